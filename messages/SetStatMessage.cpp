#include "messages/SetStatMessage.h"

#include "demo/DemoBlock.h"

SetStatMessage::SetStatMessage(DemoBlock& block) {
    index = block.readByte();
    value = block.readLong();
}

void SetStatMessage::write(MessageBuffer& out) const {
    out.writeByte(opcode());
    out.writeByte(index);
    out.writeLong(value);
}
