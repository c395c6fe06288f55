#include "messages/parseMessage.h"

#include <iterator>
#include <memory>
#include <string>

#include "base/MessageBuffer.h"
#include "messages/MessageReader.h"
#include "messages/BaselineMessage.h"
#include "messages/BlockRefusal.h"
#include "messages/ByteMessage.h"
#include "messages/ByteShortMessage.h"
#include "messages/ByteTextMessage.h"
#include "messages/CenterPrintMessage.h"
#include "messages/ClientDataMessage.h"
#include "messages/DamageMessage.h"
#include "messages/EmptyMessage.h"
#include "messages/EntityUpdateMessage.h"
#include "messages/FinaleMessage.h"
#include "messages/IntermissionMessage.h"
#include "messages/LocalSoundMessage.h"
#include "messages/LongMessage.h"
#include "messages/MessageVisitor.h"
#include "messages/ParticleMessage.h"
#include "messages/RawMessage.h"
#include "messages/ServerInfoMessage.h"
#include "messages/SetAngleMessage.h"
#include "messages/SetStatMessage.h"
#include "messages/SetViewMessage.h"
#include "messages/ShortMessage.h"
#include "messages/SignOnNumMessage.h"
#include "messages/SoundMessage.h"
#include "messages/StaticEntityMessage.h"
#include "messages/StaticSoundMessage.h"
#include "messages/TempEntityMessage.h"
#include "messages/TextMessage.h"
#include "messages/TimeMessage.h"
#include "messages/TwoByteMessage.h"

namespace {

// From here up the top bit marks an entity update, and the lower seven bits are flags saying what
// follows, so the update needs the opcode byte itself.
constexpr uint8_t FIRST_ENTITY_UPDATE = 0x80;

// Messages are built where they are read and handed on at once: a demo holds
// millions of them, and none needs to outlive its visit.
using Parser = void (*)(MessageReader&, uint8_t opcode, MessageVisitor&);

// The table slot has already chosen the message type, so the opcode goes unused; the parameter
// stays because every table entry must have the Parser signature.
template <class Message>
void parse(MessageReader& in, uint8_t, MessageVisitor& visitor) {
    const Message message(in);
    visitor.visit(message);
}

// For the messages that have a short and a long form.
template <class Message>
void parseForm(MessageReader& in, uint8_t opcode, MessageVisitor& visitor) {
    // One type serves two opcodes, such as 22 and 42 for BaselineMessage, so the constructor is
    // given the byte to know which form it is reading.
    const Message message(in, opcode);
    visitor.visit(message);
}

// The demo's own view angles would fight the camera's: they are read past and dropped.
void dropSetAngle(MessageReader& in, uint8_t, MessageVisitor& visitor) {
    // This temporary is built only for its reading: without it the cursor would stay on the angle
    // bytes, and the next call would take the first of them for an opcode.
    SetAngleMessage{in};
    visitor.visitDropped();
}

// Every client stops at these bytes, so nothing after them can be trusted.
[[noreturn]] void refuse(MessageReader&, uint8_t opcode, MessageVisitor&) {
    throw BlockRefusal(BlockRefusal::Reason::UNKNOWN_MESSAGE, "Unknown message " + std::to_string(opcode));
}

// Indexed by opcode, as today's engines read them in every protocol; bytes
// past the table up to the first entity update are read by none. Engines
// name 0 and 21 but stop on them as illegible, so they refuse too.
constexpr Parser PARSERS[] = {
    refuse,                                // 0
    parse<NoOpMessage>,                    // 1
    parse<DisconnectMessage>,              // 2
    parse<SetStatMessage>,                 // 3
    parse<VersionMessage>,                 // 4
    parse<SetViewMessage>,                 // 5
    parse<SoundMessage>,                   // 6
    parse<TimeMessage>,                    // 7
    parse<PrintMessage>,                   // 8
    parse<StuffTextMessage>,               // 9
    dropSetAngle,                          // 10
    parse<ServerInfoMessage>,              // 11
    parse<LightStyleMessage>,              // 12
    parse<PlayerNameMessage>,              // 13
    parse<PlayerFragsMessage>,             // 14
    parse<ClientDataMessage>,              // 15
    parse<StopSoundMessage>,               // 16
    parse<PlayerColorsMessage>,            // 17
    parse<ParticleMessage>,                // 18
    parse<DamageMessage>,                  // 19
    parseForm<StaticEntityMessage>,        // 20
    refuse,                                // 21
    parseForm<BaselineMessage>,            // 22
    parse<TempEntityMessage>,              // 23
    parse<PauseMessage>,                   // 24
    parse<SignOnNumMessage>,               // 25
    parse<CenterPrintMessage>,             // 26
    parse<MonsterKilledMessage>,           // 27
    parse<SecretFoundMessage>,             // 28
    parseForm<StaticSoundMessage>,         // 29
    parse<IntermissionMessage>,            // 30
    parse<FinaleMessage>,                  // 31
    parse<CdTrackMessage>,                 // 32
    parse<SellScreenMessage>,              // 33
    parse<CutsceneMessage>,                // 34
    refuse,                                // 35
    refuse,                                // 36
    parse<SkyboxMessage>,                  // 37
    refuse,                                // 38
    refuse,                                // 39
    parse<BonusFlashMessage>,              // 40
    parse<FogMessage>,                     // 41
    parseForm<BaselineMessage>,            // 42
    parseForm<StaticEntityMessage>,        // 43
    parseForm<StaticSoundMessage>,         // 44
    refuse, refuse, refuse, refuse, refuse, refuse, refuse,  // 45 to 51
    parse<AchievementMessage>,             // 52
    refuse, refuse, refuse,                // 53 to 55
    parse<LocalSoundMessage>,              // 56
};

}  // namespace

void parseMessage(MessageReader& in, MessageVisitor& visitor) {
    // Comes before the opcode is read, while the cursor still stands on the message's first byte.
    in.startMessage();
    const uint8_t opcode = in.readByte();
    // Tested before the table bound, because these values lie past the table's end too: 0x80 is
    // 128 and the table has 57 entries, so the check below would refuse every entity update.
    if (opcode >= FIRST_ENTITY_UPDATE) {
        const EntityUpdateMessage update(in, opcode);
        visitor.visitUpdate(update);
        return;
    }
    // Opcodes 57 to 127 end here. The call throws and does not return, which keeps the lookup
    // below inside the table.
    if (opcode >= std::size(PARSERS)) refuse(in, opcode, visitor);
    PARSERS[opcode](in, opcode, visitor);
}
