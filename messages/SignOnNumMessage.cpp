#include "messages/SignOnNumMessage.h"

#include "base/MessageBuffer.h"
#include "messages/MessageReader.h"
#include "messages/BaselineMessage.h"
#include "messages/MessageWriteState.h"
#include "messages/SetViewMessage.h"

SignOnNumMessage::SignOnNumMessage(MessageReader& in) : stage(in.readByte()), format(in.format()) {}

// The camera's baseline goes into every sign-on, so that any level can
// show the camera, whichever entity the view then follows.
void SignOnNumMessage::write(MessageBuffer& out, const MessageWriteState& output) const {
    BaselineMessage(output.cameraEntity, CAMERA_MODEL, format).write(out, output);
    SetViewMessage::writeView(out, output.signOnView);
    out.writeByte(opcode());
    out.writeByte(stage);
}
