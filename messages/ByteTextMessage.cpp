/*
 * Reads a byte and then a text, and writes them back in the same order behind the message's
 * opcode.
 */
#include "messages/ByteTextMessage.h"

#include "base/MessageBuffer.h"
#include "messages/MessageReader.h"

ByteTextMessage::ByteTextMessage(MessageReader& in) {
    number = in.readByte();
    text = in.readString();
}

void ByteTextMessage::write(MessageBuffer& out, const MessageWriteState&) const {
    out.writeByte(opcode());
    out.writeByte(number);
    out.writeString(text);
}
