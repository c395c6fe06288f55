#include "messages/ByteMessage.h"

#include "demo/DemoBlock.h"

ByteMessage::ByteMessage(DemoBlock& block) : value(block.readByte()) {}

void ByteMessage::write(MessageBuffer& out) const {
    out.writeByte(opcode());
    out.writeByte(value);
}
