#include "messages/parseMessage.h"

#include <iterator>
#include <memory>

#include "demo/DemoBlock.h"
#include "messages/BaselineMessage.h"
#include "messages/ByteMessage.h"
#include "messages/ByteShortMessage.h"
#include "messages/ByteTextMessage.h"
#include "messages/CenterPrintMessage.h"
#include "messages/ClientDataMessage.h"
#include "messages/EmptyMessage.h"
#include "messages/EntityUpdateMessage.h"
#include "messages/FinaleMessage.h"
#include "messages/IntermissionMessage.h"
#include "messages/LongMessage.h"
#include "messages/RawMessage.h"
#include "messages/ServerInfoMessage.h"
#include "messages/SetAngleMessage.h"
#include "messages/SetStatMessage.h"
#include "messages/SetViewMessage.h"
#include "messages/ShortMessage.h"
#include "messages/SignOnNumMessage.h"
#include "messages/SoundMessage.h"
#include "messages/TempEntityMessage.h"
#include "messages/TextMessage.h"
#include "messages/TimeMessage.h"
#include "messages/TwoByteMessage.h"

namespace {

using Parser = MessagePtr (*)(DemoBlock&);

template <class Message>
MessagePtr parse(DemoBlock& block) {
    return std::make_unique<Message>(block);
}

// The demo's own view angles would fight the camera's: they are read past and dropped.
MessagePtr dropSetAngle(DemoBlock& block) {
    SetAngleMessage{block};
    return nullptr;
}

// Indexed by opcode; every byte past the table starts an entity update.
constexpr Parser PARSERS[] = {
    parse<InvalidMessage>,       // 0
    parse<NoOpMessage>,          // 1
    parse<DisconnectMessage>,    // 2
    parse<SetStatMessage>,       // 3
    parse<VersionMessage>,       // 4
    parse<SetViewMessage>,       // 5
    parse<SoundMessage>,         // 6
    parse<TimeMessage>,          // 7
    parse<PrintMessage>,         // 8
    parse<StuffTextMessage>,     // 9
    dropSetAngle,                // 10
    parse<ServerInfoMessage>,    // 11
    parse<LightStyleMessage>,    // 12
    parse<PlayerNameMessage>,    // 13
    parse<PlayerFragsMessage>,   // 14
    parse<ClientDataMessage>,    // 15
    parse<StopSoundMessage>,     // 16
    parse<PlayerColorsMessage>,  // 17
    parse<ParticleMessage>,      // 18
    parse<DamageMessage>,        // 19
    parse<StaticEntityMessage>,  // 20
    parse<LegacySpawnMessage>,   // 21
    parse<BaselineMessage>,      // 22
    parse<TempEntityMessage>,    // 23
    parse<PauseMessage>,         // 24
    parse<SignOnNumMessage>,     // 25
    parse<CenterPrintMessage>,   // 26
    parse<MonsterKilledMessage>, // 27
    parse<SecretFoundMessage>,   // 28
    parse<StaticSoundMessage>,   // 29
    parse<IntermissionMessage>,  // 30
    parse<FinaleMessage>,        // 31
    parse<CdTrackMessage>,       // 32
    parse<SellScreenMessage>,    // 33
    parse<CutsceneMessage>,      // 34
};

}  // namespace

MessagePtr parseMessage(DemoBlock& block) {
    const uint8_t opcode = block.readByte();
    if (opcode >= std::size(PARSERS)) return std::make_unique<EntityUpdateMessage>(block, opcode);
    return PARSERS[opcode](block);
}
