#include "messages/ByteTextMessage.h"

#include "demo/DemoBlock.h"

ByteTextMessage::ByteTextMessage(DemoBlock& block) {
    number = block.readByte();
    text = block.readString();
}

void ByteTextMessage::write(MessageBuffer& out) const {
    out.writeByte(opcode());
    out.writeByte(number);
    out.writeString(text);
}
