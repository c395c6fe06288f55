/*
 * Reads the single byte after an opcode and writes it back behind that opcode.
 */
#include "messages/ByteMessage.h"

#include "base/MessageBuffer.h"
#include "messages/MessageReader.h"

ByteMessage::ByteMessage(MessageReader& in) : value(in.readByte()) {}

void ByteMessage::write(MessageBuffer& out, const MessageWriteState&) const {
    out.writeByte(opcode());
    out.writeByte(value);
}
