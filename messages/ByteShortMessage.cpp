/*
 * Reads a byte and then a 16-bit value, and writes both back in that order after the opcode.
 */
#include "messages/ByteShortMessage.h"

#include "base/MessageBuffer.h"
#include "messages/MessageReader.h"

ByteShortMessage::ByteShortMessage(MessageReader& in) {
    byteValue = in.readByte();
    shortValue = in.readShort();
}

void ByteShortMessage::write(MessageBuffer& out, const MessageWriteState&) const {
    out.writeByte(opcode());
    out.writeByte(byteValue);
    out.writeShort(shortValue);
}
