/*
 * Reads the viewed entity but writes the one the output state names.
 */
#include "messages/SetViewMessage.h"

#include "base/MessageBuffer.h"
#include "messages/MessageReader.h"
#include "messages/MessageWriteState.h"

SetViewMessage::SetViewMessage(MessageReader& in) : viewEntity(in.readShort()), parsedEntity(viewEntity) {}

void SetViewMessage::write(MessageBuffer& out, const MessageWriteState& output) const {
    // Changes the mutable field even in a const write; parsedEntity still holds the number read.
    viewEntity = static_cast<uint16_t>(output.recordedView);
    writeView(out, viewEntity);
}

void SetViewMessage::writeView(MessageBuffer& out, int entity) {
    out.writeByte(OPCODE_BYTE);
    out.writeShort(entity);
}
