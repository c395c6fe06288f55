#include "messages/ByteShortMessage.h"

#include "demo/DemoBlock.h"

ByteShortMessage::ByteShortMessage(DemoBlock& block) {
    byteValue = block.readByte();
    shortValue = block.readShort();
}

void ByteShortMessage::write(MessageBuffer& out) const {
    out.writeByte(opcode());
    out.writeByte(byteValue);
    out.writeShort(shortValue);
}
