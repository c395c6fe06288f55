#include "messages/ShortMessage.h"

#include "demo/DemoBlock.h"

ShortMessage::ShortMessage(DemoBlock& block) : value(block.readShort()) {}

void ShortMessage::write(MessageBuffer& out) const {
    out.writeByte(opcode());
    out.writeShort(value);
}
