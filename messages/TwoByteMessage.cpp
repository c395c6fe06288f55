/*
 * Reads two bytes and writes them back in the same order, leaving their meaning to the derived
 * messages.
 */
#include "messages/TwoByteMessage.h"

#include "base/MessageBuffer.h"
#include "messages/MessageReader.h"

TwoByteMessage::TwoByteMessage(MessageReader& in) {
    first = in.readByte();
    second = in.readByte();
}

void TwoByteMessage::write(MessageBuffer& out, const MessageWriteState&) const {
    out.writeByte(opcode());
    out.writeByte(first);
    out.writeByte(second);
}
