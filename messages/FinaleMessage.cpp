#include "messages/FinaleMessage.h"

#include "demo/DemoBlock.h"
#include "messages/MessageWriteState.h"
#include "messages/SetViewMessage.h"

FinaleMessage::FinaleMessage(DemoBlock& block) : text(block.readString()) { block.intermission = true; }

void FinaleMessage::write(MessageBuffer& out) const {
    out.writeByte(opcode());
    out.writeString(text);
    SetViewMessage::writeView(out, PLAYER_ENTITY);
}
