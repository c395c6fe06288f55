/*
 * Reads one 16-bit value and writes it back unchanged after the derived class's opcode.
 */
#include "messages/ShortMessage.h"

#include "base/MessageBuffer.h"
#include "messages/MessageReader.h"

ShortMessage::ShortMessage(MessageReader& in) : value(in.readShort()) {}

void ShortMessage::write(MessageBuffer& out, const MessageWriteState&) const {
    out.writeByte(opcode());
    out.writeShort(value);
}
