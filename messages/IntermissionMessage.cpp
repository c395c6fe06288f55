#include "messages/IntermissionMessage.h"

#include "demo/DemoBlock.h"
#include "messages/MessageWriteState.h"
#include "messages/SetViewMessage.h"

IntermissionMessage::IntermissionMessage(DemoBlock& block) { block.intermission = true; }

void IntermissionMessage::write(MessageBuffer& out) const {
    out.writeByte(opcode());
    SetViewMessage::writeView(out, PLAYER_ENTITY);
}
