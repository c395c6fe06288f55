#include "messages/SetAngleMessage.h"

#include "demo/DemoBlock.h"

SetAngleMessage::SetAngleMessage(DemoBlock& block) : format(block.protocol) {
    for (int32_t& angle : angles) angle = format.readAngle(block);
}

SetAngleMessage::SetAngleMessage(float pitch, float yaw, float roll, const ProtocolFormat& format)
    : angles{format.viewAngleFromDegrees(pitch), format.viewAngleFromDegrees(yaw), format.viewAngleFromDegrees(roll)},
      format(format) {}

void SetAngleMessage::write(MessageBuffer& out) const {
    out.writeByte(opcode());
    for (int32_t angle : angles) format.writeAngle(out, angle);
}
