/*
 * Keeps the text and marks the block as an intermission on reading; on writing, the view goes to
 * the player entity after the text.
 */
#include "messages/FinaleMessage.h"

#include "base/MessageBuffer.h"
#include "messages/MessageReader.h"
#include "messages/MessageWriteState.h"
#include "messages/SetViewMessage.h"

FinaleMessage::FinaleMessage(MessageReader& in) : text(in.readString()) { in.reportIntermission(); }

void FinaleMessage::write(MessageBuffer& out, const MessageWriteState&) const {
    out.writeByte(opcode());
    out.writeString(text);
    SetViewMessage::writeView(out, PLAYER_ENTITY);
}
