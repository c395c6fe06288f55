#include "messages/LongMessage.h"

#include <string>

#include "demo/DemoBlock.h"
#include "messages/BlockRefusal.h"

LongMessage::LongMessage(DemoBlock& block) : value(block.readLong()) {}

VersionMessage::VersionMessage(DemoBlock& block) : MessageClass(block) {
    const int32_t version = static_cast<int32_t>(value);
    if (!ProtocolFormat::isKnown(version)) {
        throw BlockRefusal(BlockRefusal::Reason::UNSUPPORTED_PROTOCOL, "Unsupported protocol " + std::to_string(version));
    }
    block.protocol.version = version;
}

void LongMessage::write(MessageBuffer& out) const {
    out.writeByte(opcode());
    out.writeLong(value);
}
