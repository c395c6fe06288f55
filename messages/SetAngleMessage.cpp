#include "messages/SetAngleMessage.h"

#include "demo/DemoBlock.h"
#include "messages/lowBitsOfTruncated.h"

namespace {
constexpr double DEGREES_TO_BYTE = 255.0 / 360.0;

uint8_t angleByte(float degrees) {
    return static_cast<uint8_t>(lowBitsOfTruncated(degrees * DEGREES_TO_BYTE, 8));
}
}  // namespace

SetAngleMessage::SetAngleMessage(DemoBlock& block) {
    for (uint8_t& angle : angles) angle = block.readByte();
}

SetAngleMessage::SetAngleMessage(float pitch, float yaw, float roll)
    : angles{angleByte(pitch), angleByte(yaw), angleByte(roll)} {}

void SetAngleMessage::write(MessageBuffer& out) const {
    out.writeByte(opcode());
    for (uint8_t angle : angles) out.writeByte(angle);
}
