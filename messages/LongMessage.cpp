#include "messages/LongMessage.h"

#include "demo/DemoBlock.h"

LongMessage::LongMessage(DemoBlock& block) : value(block.readLong()) {}

void LongMessage::write(MessageBuffer& out) const {
    out.writeByte(opcode());
    out.writeLong(value);
}
