#include "messages/TwoByteMessage.h"

#include "demo/DemoBlock.h"

TwoByteMessage::TwoByteMessage(DemoBlock& block) {
    first = block.readByte();
    second = block.readByte();
}

void TwoByteMessage::write(MessageBuffer& out) const {
    out.writeByte(opcode());
    out.writeByte(first);
    out.writeByte(second);
}
