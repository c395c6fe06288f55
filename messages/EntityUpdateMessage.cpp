#include "messages/EntityUpdateMessage.h"

#include <memory>

#include "demo/DemoBlock.h"
#include "live/FreeCamera.h"
#include "messages/MessageWriteState.h"
#include "messages/ModelRegistry.h"
#include "messages/lowBitsOfTruncated.h"

namespace {
// The single-precision 256/360 (rounded up slightly) by which camera angles
// become angle bytes.
constexpr float DEGREES_TO_ANGLE_BYTE = 0.7111111f;
constexpr double ANGLE_BYTE_TO_DEGREES = 1.40625;
constexpr double COORDINATE_SCALE = 8.0;
constexpr uint16_t AXIS_FLAGS[3] = {EntityUpdateMessage::ENT_X, EntityUpdateMessage::ENT_Y,
                                    EntityUpdateMessage::ENT_Z};
constexpr uint16_t ANGLE_FLAGS[3] = {EntityUpdateMessage::ENT_PITCH, EntityUpdateMessage::ENT_YAW,
                                     EntityUpdateMessage::ENT_ROLL};
}  // namespace

bool EntityUpdateMessage::startPoseTaken = false;

EntityUpdateMessage::EntityUpdateMessage(DemoBlock& block, uint8_t firstByte)
    : flags(firstByte & ~ENT_MARKER & 0xFF) {
    if (has(ENT_MORE_FLAGS)) flags |= static_cast<uint16_t>(block.readByte() << 8);
    entity = has(ENT_WIDE_ENTITY) ? block.readShort() : block.readByte();
    if (has(ENT_MODEL)) {
        const uint8_t number = block.readByte();
        model = number != 0 ? ModelRegistry::global().remapModel(number) : 0;
    }
    readOptionalByte(block, ENT_FRAME, frame);
    readOptionalByte(block, ENT_COLORMAP, colormap);
    readOptionalByte(block, ENT_SKIN, skin);
    readOptionalByte(block, ENT_EFFECTS, effects);
    for (int axis = 0; axis < 3; ++axis) {
        if (has(AXIS_FLAGS[axis])) origin[axis] = static_cast<int16_t>(block.readShort());
        readOptionalByte(block, ANGLE_FLAGS[axis], angles[axis]);
    }
    if (!startPoseTaken && entity == PLAYER_ENTITY) takeStartPose();
}

EntityUpdateMessage::EntityUpdateMessage(int entity, const float position[3], const float angles[3])
    : flags(CAMERA_UPDATE_FLAGS), entity(static_cast<uint16_t>(entity)) {
    for (int axis = 0; axis < 3; ++axis) {
        origin[axis] = static_cast<int16_t>(lowBitsOfTruncated(position[axis] * COORDINATE_SCALE, 16));
        this->angles[axis] = static_cast<uint8_t>(
            lowBitsOfTruncated(static_cast<double>(angles[axis]) * DEGREES_TO_ANGLE_BYTE, 8));
    }
}

void EntityUpdateMessage::readOptionalByte(DemoBlock& block, uint16_t flag, uint8_t& field) const {
    if (has(flag)) field = block.readByte();
}

void EntityUpdateMessage::takeStartPose() const {
    FreeCamera& camera = FreeCamera::global();
    for (int axis = 0; axis < 3; ++axis) {
        camera.position[axis] = static_cast<float>(origin[axis] / COORDINATE_SCALE);
        camera.angles[axis] = static_cast<float>(angles[axis] * ANGLE_BYTE_TO_DEGREES);
    }
    startPoseTaken = true;
}

void EntityUpdateMessage::write(MessageBuffer& out) const {
    out.writeByte((flags & 0xFF) | ENT_MARKER);
    if (has(ENT_MORE_FLAGS)) out.writeByte(flags >> 8);
    if (has(ENT_WIDE_ENTITY)) {
        out.writeShort(entity);
    } else {
        out.writeByte(entity & 0xFF);
    }
    writeOptionalByte(out, ENT_MODEL, model & 0xFF);
    writeOptionalByte(out, ENT_FRAME, frame);
    writeOptionalByte(out, ENT_COLORMAP, colormap);
    writeOptionalByte(out, ENT_SKIN, skin);
    writeOptionalByte(out, ENT_EFFECTS, effects);
    for (int axis = 0; axis < 3; ++axis) {
        if (has(AXIS_FLAGS[axis])) out.writeShort(origin[axis]);
        writeOptionalByte(out, ANGLE_FLAGS[axis], angles[axis]);
    }
}

void EntityUpdateMessage::writeOptionalByte(MessageBuffer& out, uint16_t flag, int value) const {
    if (has(flag)) out.writeByte(value);
}

MessagePtr EntityUpdateMessage::clone() const { return std::make_unique<EntityUpdateMessage>(*this); }
