/*
 * Has no fields to read, so reading only marks the block; writing follows the opcode with the view
 * set to the player entity.
 */
#include "messages/IntermissionMessage.h"

#include "base/MessageBuffer.h"
#include "messages/MessageReader.h"
#include "messages/MessageWriteState.h"
#include "messages/SetViewMessage.h"

IntermissionMessage::IntermissionMessage(MessageReader& in) { in.reportIntermission(); }

void IntermissionMessage::write(MessageBuffer& out, const MessageWriteState&) const {
    out.writeByte(opcode());
    SetViewMessage::writeView(out, PLAYER_ENTITY);
}
