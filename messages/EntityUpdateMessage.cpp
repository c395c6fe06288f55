/*
 * Turns an entity update into flags and fields and back into bytes. The flags tell which fields
 * are on the wire, so reading and writing must walk the fields in the same order. A model number
 * becomes a merged position while reading, and that position may need more bytes than the recorded
 * number; writing therefore works from flags computed afresh and leaves the stored ones alone.
 * Updates of the player entity also report their pose to the reader.
 */
#include "messages/EntityUpdateMessage.h"

#include <cstring>
#include <memory>

#include "base/MessageBuffer.h"
#include "messages/MessageReader.h"
#include "messages/MessageWriteState.h"
#include "messages/ModelRegistry.h"

namespace {
constexpr int32_t LARGEST_BYTE_MODEL = 255;
// Nehahra sends a third transparency float when the first one says so.
constexpr float THREE_TRANSPARENCY_FLOATS = 2.0f;

// Without the flag no byte is consumed and the field keeps the value it had, which for the members
// is their default of 0.
void readOptionalByte(MessageReader& in, bool present, uint8_t& field) {
    if (present) field = in.readByte();
}

void writeOptionalByte(MessageBuffer& out, bool present, int value) {
    if (present) out.writeByte(value);
}

}  // namespace

EntityUpdateMessage::EntityUpdateMessage(MessageReader& in, uint8_t firstByte) : format(in.format()) {
    readFlags(in, firstByte);
    entity = has(ENT_WIDE_ENTITY) ? in.readShort() : in.readByte();
    uint8_t modelLow = 0;
    readOptionalByte(in, has(ENT_MODEL), modelLow);
    uint8_t frameLow = 0;
    readOptionalByte(in, has(ENT_FRAME), frameLow);
    frame = frameLow;
    readOptionalByte(in, has(ENT_COLORMAP), colormap);
    readOptionalByte(in, has(ENT_SKIN), skin);
    readOptionalByte(in, has(ENT_EFFECTS), effects);
    for (int axis = 0; axis < 3; ++axis) {
        if (has(AXIS_FLAGS[axis])) origin[axis] = in.readCoord();
        if (has(ANGLE_FLAGS[axis])) angles[axis] = in.readAngle();
    }
    readExtensions(in);
    if (has(ENT_MODEL)) {
        // The two bytes lie apart on the wire, so the number can only be joined once the
        // extensions are read: low 0x2C and high 0x01 give 0x12C, model 300.
        const int number = modelLow | (hasExtended(ENT_MODEL_HIGH) ? modelHigh << 8 : 0);
        recordedModel = number;
        // Number 0 means no model and is not looked up in the merged list.
        model = number != 0 ? in.remapModel(number) : 0;
        modelHigh = 0;  // written from the merged position
    }
    // Has to follow the reading of origin and angles, which make up the pose.
    if (entity == PLAYER_ENTITY) reportPose(in);
}

// Converts to the raw values of the protocol here, so that write() treats a built update like one
// read. The wide flag is set for any entity number, which is therefore written in two bytes.
EntityUpdateMessage::EntityUpdateMessage(int entity, const float position[3], const float angles[3],
                                         const ProtocolFormat& format)
    : flags(CAMERA_UPDATE_FLAGS), entity(static_cast<uint16_t>(entity)), format(format) {
    for (int axis = 0; axis < 3; ++axis) {
        origin[axis] = format.coordFromUnits(position[axis]);
        this->angles[axis] = format.angleFromDegrees(angles[axis]);
    }
}

EntityUpdateMessage::EntityUpdateMessage(int entity, int32_t model, uint8_t effects, const float position[3],
                                         const float angles[3], const ProtocolFormat& format)
    : EntityUpdateMessage(entity, position, angles, format) {
    // Only the low model byte is flagged here; writtenFlags() adds the high one for a position
    // above 255.
    flags |= ENT_MODEL | ENT_EFFECTS;
    this->model = model;
    recordedModel = model;
    this->effects = effects;
}

// Each flag byte announces the next. A first byte 0x81 is stored as 0x01, which calls for a second
// byte; if that is 0x80, bit 15 is set and an extended protocol reads a third one into bits 16 to
// 23.
void EntityUpdateMessage::readFlags(MessageReader& in, uint8_t firstByte) {
    flags = firstByte & ~ENT_MARKER & 0xFF;
    if (has(ENT_MORE_FLAGS)) flags |= static_cast<uint32_t>(in.readByte()) << 8;
    if (hasExtended(ENT_EXTEND1)) flags |= static_cast<uint32_t>(in.readByte()) << 16;
    if (hasExtended(ENT_EXTEND2)) flags |= static_cast<uint32_t>(in.readByte()) << 24;
}

// 666 and 999 send their extra fields after the angles, scale before the
// high bytes; protocol 15 may carry Nehahra's floats there instead.
void EntityUpdateMessage::readExtensions(MessageReader& in) {
    if (format.extended()) {
        readOptionalByte(in, has(ENT_ALPHA), alpha);
        readOptionalByte(in, has(ENT_SCALE), scale);
        // The low byte is already in frame, or 0 when it was not sent: low 0x05 and high 0x01 give
        // 0x105, frame 261.
        if (has(ENT_FRAME_HIGH)) frame = static_cast<uint16_t>(frame | in.readByte() << 8);
        readOptionalByte(in, has(ENT_MODEL_HIGH), modelHigh);
        readOptionalByte(in, has(ENT_LERP_FINISH), lerpFinish);
        // ENT_TRANSPARENCY shares its bit with ENT_EXTEND1, so an extended update must not go on
        // to the floats below.
        return;
    }
    if (!has(ENT_TRANSPARENCY)) return;
    transparency[0] = in.readLong();
    transparency[1] = in.readLong();
    if (transparencyCount() == 3) transparency[2] = in.readLong();
}

int EntityUpdateMessage::transparencyCount() const {
    float first = 0;
    // Copies the bits without converting them: the pattern 0x40000000 is 2.0 and means three
    // values. Reading and writing both ask here, so they agree on the count.
    std::memcpy(&first, &transparency[0], sizeof first);
    return first == THREE_TRANSPARENCY_FLOATS ? 3 : 2;
}

// Fields absent from the update count as 0.
void EntityUpdateMessage::reportPose(MessageReader& in) const {
    float position[3], degrees[3];
    for (int axis = 0; axis < 3; ++axis) {
        position[axis] = static_cast<float>(format.unitsFromCoord(origin[axis]));
        degrees[axis] = static_cast<float>(format.degreesFromAngle(angles[axis]));
    }
    in.reportPlayerPose(position, degrees);
}

// A merged position the level's protocol cannot name becomes no model
// rather than the model some cut-off number would name.
int32_t EntityUpdateMessage::writtenModel() const { return model <= format.modelLimit() ? model : 0; }

// A position past one byte needs the high model byte, and with it the flag
// bytes that carry its bit.
uint32_t EntityUpdateMessage::writtenFlags(int32_t modelPosition) const {
    // Position 300 adds the high byte flag, and the two flag bits without which the byte holding
    // it would not be sent. At 255 or below the recorded flags stay, so a recorded high byte flag
    // remains and its byte is written as 0.
    if (!has(ENT_MODEL) || modelPosition <= LARGEST_BYTE_MODEL) return flags;
    return flags | ENT_MODEL_HIGH | ENT_EXTEND1 | ENT_MORE_FLAGS;
}

void EntityUpdateMessage::write(MessageBuffer& out, const MessageWriteState&) const {
    const int32_t modelPosition = writtenModel();
    const uint32_t written = writtenFlags(modelPosition);
    // Tests the flags being sent, not the stored ones; otherwise a newly needed high model byte
    // would be announced but not written.
    auto present = [written](uint32_t flag) { return (written & flag) != 0; };
    const bool extended = format.extended();
    out.writeByte((written & 0xFF) | ENT_MARKER);
    writeOptionalByte(out, present(ENT_MORE_FLAGS), (written >> 8) & 0xFF);
    // In protocol 15 this bit announces the floats, so no third flag byte may follow.
    writeOptionalByte(out, extended && present(ENT_EXTEND1), (written >> 16) & 0xFF);
    writeOptionalByte(out, extended && present(ENT_EXTEND2), (written >> 24) & 0xFF);
    if (present(ENT_WIDE_ENTITY)) {
        out.writeShort(entity);
    } else {
        out.writeByte(entity & 0xFF);
    }
    writeOptionalByte(out, present(ENT_MODEL), modelPosition & 0xFF);
    writeOptionalByte(out, present(ENT_FRAME), frame & 0xFF);
    writeOptionalByte(out, present(ENT_COLORMAP), colormap);
    writeOptionalByte(out, present(ENT_SKIN), skin);
    writeOptionalByte(out, present(ENT_EFFECTS), effects);
    for (int axis = 0; axis < 3; ++axis) {
        if (present(AXIS_FLAGS[axis])) format.writeCoord(out, origin[axis]);
        if (present(ANGLE_FLAGS[axis])) format.writeAngle(out, angles[axis]);
    }
    if (extended) {
        writeOptionalByte(out, present(ENT_ALPHA), alpha);
        writeOptionalByte(out, present(ENT_SCALE), scale);
        writeOptionalByte(out, present(ENT_FRAME_HIGH), frame >> 8);
        // With a model the byte comes from the merged position, 1 for position 300; without one
        // the byte that was read goes back unchanged.
        writeOptionalByte(out, present(ENT_MODEL_HIGH), present(ENT_MODEL) ? modelPosition >> 8 : modelHigh);
        writeOptionalByte(out, present(ENT_LERP_FINISH), lerpFinish);
    } else if (present(ENT_TRANSPARENCY)) {
        for (int i = 0; i < transparencyCount(); ++i) out.writeLong(transparency[i]);
    }
}

// Merging can change nothing but the model, so an update without one still matches its bytes. A
// model recorded as 5 and merged to 9 does not. The flag comparison also rejects a built update
// whose position needs the high byte.
bool EntityUpdateMessage::keepsRecordedBytes() const {
    if (!has(ENT_MODEL)) return true;
    const int32_t position = writtenModel();
    return position == recordedModel && writtenFlags(position) == flags;
}

MessagePtr EntityUpdateMessage::clone() const { return std::make_unique<EntityUpdateMessage>(*this); }
