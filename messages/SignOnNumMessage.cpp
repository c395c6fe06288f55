/*
 * Reads a sign-on stage and writes it behind two added messages, so the output is longer than what
 * was read.
 */
#include "messages/SignOnNumMessage.h"

#include "base/MessageBuffer.h"
#include "messages/MessageReader.h"
#include "messages/BaselineMessage.h"
#include "messages/MessageWriteState.h"
#include "messages/SetViewMessage.h"

SignOnNumMessage::SignOnNumMessage(MessageReader& in) : stage(in.readByte()), format(in.format()) {}

void SignOnNumMessage::write(MessageBuffer& out) const {
    const int camera = MessageWriteState::global().cameraEntity;
    // The baseline goes out first, so the camera entity is described before the view moves to it.
    BaselineMessage(camera, CAMERA_MODEL, format).write(out);
    SetViewMessage::writeView(out, camera);
    out.writeByte(opcode());
    out.writeByte(stage);
}
