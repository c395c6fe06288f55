/*
 * Keeps the entity the demo named but writes the one the global write state calls for at that
 * moment, so the same message can give different bytes at different times.
 */
#include "messages/SetViewMessage.h"

#include "base/MessageBuffer.h"
#include "messages/MessageReader.h"
#include "messages/MessageWriteState.h"

SetViewMessage::SetViewMessage(MessageReader& in) : viewEntity(in.readShort()), parsedEntity(viewEntity) {}

void SetViewMessage::write(MessageBuffer& out) const {
    const MessageWriteState& state = MessageWriteState::global();
    viewEntity = static_cast<uint16_t>(state.cameraReleased ? PLAYER_ENTITY : state.cameraEntity);
    writeView(out, viewEntity);
}

// Static, so that SignOnNumMessage can send a view message without having read one.
void SetViewMessage::writeView(MessageBuffer& out, int entity) {
    out.writeByte(OPCODE_BYTE);
    out.writeShort(entity);
}
