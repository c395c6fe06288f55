/*
 * Reads and writes one 32-bit value, which a version message also applies to the reader.
 */
#include "messages/LongMessage.h"

#include <string>

#include "base/MessageBuffer.h"
#include "messages/MessageReader.h"
#include "messages/BlockRefusal.h"

LongMessage::LongMessage(MessageReader& in) : value(in.readLong()) {}

VersionMessage::VersionMessage(MessageReader& in) : MessageClass(in) {
    const int32_t version = static_cast<int32_t>(value);
    // The check comes before the switch, so an unknown version throws and leaves the protocol in
    // effect unchanged.
    if (!ProtocolFormat::isKnown(version)) {
        throw BlockRefusal(BlockRefusal::Reason::UNSUPPORTED_PROTOCOL, "Unsupported protocol " + std::to_string(version));
    }
    in.switchVersion(version);
}

void LongMessage::write(MessageBuffer& out, const MessageWriteState&) const {
    out.writeByte(opcode());
    out.writeLong(value);
}
