#include "messages/TempEntityMessage.h"

#include "demo/DemoBlock.h"

namespace {
constexpr uint8_t LIGHTNING_1 = 5;
constexpr uint8_t LIGHTNING_2 = 6;
constexpr uint8_t LIGHTNING_3 = 9;
}  // namespace

TempEntityMessage::TempEntityMessage(DemoBlock& block) {
    type = block.readByte();
    if (isBeam()) entity = block.readShort();
    for (int i = 0; i < coordinateCount(); ++i) coordinates[i] = static_cast<int16_t>(block.readShort());
}

bool TempEntityMessage::isBeam() const {
    return type == LIGHTNING_1 || type == LIGHTNING_2 || type == LIGHTNING_3;
}

void TempEntityMessage::write(MessageBuffer& out) const {
    out.writeByte(opcode());
    out.writeByte(type);
    if (isBeam()) out.writeShort(entity);
    for (int i = 0; i < coordinateCount(); ++i) out.writeShort(coordinates[i]);
}
