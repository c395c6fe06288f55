/*
 * Holds three raw angles together with their format, so that they are written at the width they
 * were read or converted in.
 */
#include "messages/SetAngleMessage.h"

#include "base/MessageBuffer.h"
#include "messages/MessageReader.h"

SetAngleMessage::SetAngleMessage(MessageReader& in) : format(in.format()) {
    for (int32_t& angle : angles) angle = in.readAngle();
}

// With byte angles, a yaw of 90 degrees becomes 63, the whole part of 63.75.
SetAngleMessage::SetAngleMessage(float pitch, float yaw, float roll, const ProtocolFormat& format)
    : angles{format.viewAngleFromDegrees(pitch), format.viewAngleFromDegrees(yaw), format.viewAngleFromDegrees(roll)},
      format(format) {}

void SetAngleMessage::write(MessageBuffer& out, const MessageWriteState&) const {
    out.writeByte(opcode());
    for (int32_t angle : angles) format.writeAngle(out, angle);
}
