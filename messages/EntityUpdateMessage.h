#pragma once

#include <cstdint>

#include "messages/ProtocolFormat.h"
#include "messages/ServerMessage.h"

class MessageReader;
class MessageBuffer;

// The state of one entity in one frame. It has no opcode: its first byte is
// the low bits of its field flags, with bit 0x80 set. Read from the demo, and
// built for the camera entity.
class EntityUpdateMessage final : public ServerMessage {
public:
    static constexpr uint32_t ENT_MORE_FLAGS = 0x0001;
    static constexpr uint32_t ENT_X = 0x0002;
    static constexpr uint32_t ENT_Y = 0x0004;
    static constexpr uint32_t ENT_Z = 0x0008;
    static constexpr uint32_t ENT_YAW = 0x0010;
    static constexpr uint32_t ENT_NO_LERP = 0x0020;
    static constexpr uint32_t ENT_FRAME = 0x0040;
    static constexpr uint32_t ENT_MARKER = 0x0080;  // set in every first byte of an update
    static constexpr uint32_t ENT_PITCH = 0x0100;
    static constexpr uint32_t ENT_ROLL = 0x0200;
    static constexpr uint32_t ENT_MODEL = 0x0400;
    static constexpr uint32_t ENT_COLORMAP = 0x0800;
    static constexpr uint32_t ENT_SKIN = 0x1000;
    static constexpr uint32_t ENT_EFFECTS = 0x2000;
    static constexpr uint32_t ENT_WIDE_ENTITY = 0x4000;
    // Bit 15: under 15 Nehahra's transparency floats follow the angles;
    // under 666 and 999 a third flag byte follows the second.
    static constexpr uint32_t ENT_TRANSPARENCY = 0x8000;
    static constexpr uint32_t ENT_EXTEND1 = 0x8000;
    static constexpr uint32_t ENT_ALPHA = 0x10000;
    static constexpr uint32_t ENT_FRAME_HIGH = 0x20000;
    static constexpr uint32_t ENT_MODEL_HIGH = 0x40000;
    static constexpr uint32_t ENT_LERP_FINISH = 0x80000;
    static constexpr uint32_t ENT_SCALE = 0x100000;
    static constexpr uint32_t ENT_EXTEND2 = 0x800000;
    // The flags of the coordinates x, y, z and of the angles pitch, yaw, roll.
    static constexpr uint32_t AXIS_FLAGS[3] = {ENT_X, ENT_Y, ENT_Z};
    static constexpr uint32_t ANGLE_FLAGS[3] = {ENT_PITCH, ENT_YAW, ENT_ROLL};
    // The camera's update carries only its origin and angles: its model comes
    // from the camera baseline.
    static constexpr uint32_t CAMERA_UPDATE_FLAGS =
        ENT_WIDE_ENTITY | ENT_ROLL | ENT_PITCH | ENT_YAW | ENT_Z | ENT_Y | ENT_X | ENT_MORE_FLAGS;

    // Reads the update whose first byte parseMessage has consumed; an update
    // of the player reports its pose, of which the demo keeps the first.
    EntityUpdateMessage(MessageReader& in, uint8_t firstByte);
    // An update placing an entity at a position (world units) with angles
    // (degrees: pitch, yaw, roll), in the given protocol.
    EntityUpdateMessage(int entity, const float position[3], const float angles[3], const ProtocolFormat& format);
    // The same for an entity that the demo never names, which the client
    // starts from nothing: with its model (a merged position) and effects.
    EntityUpdateMessage(int entity, int32_t model, uint8_t effects, const float position[3], const float angles[3],
                        const ProtocolFormat& format);
    static constexpr uint8_t EFFECT_BRIGHT_FIELD = 1;
    static constexpr uint8_t EFFECT_DIM_LIGHT = 8;

    void write(MessageBuffer& out, const MessageWriteState& output) const override;
    // Its first byte, which is 128 or more, as no opcode is.
    uint8_t opcode() const override { return static_cast<uint8_t>((flags & 0xFF) | ENT_MARKER); }
    MessagePtr clone() const override;
    // True when the model, if any, stands at the position it was recorded with.
    bool keepsRecordedBytes() const override;

    uint32_t flags = 0;  // ENT_MARKER is never stored
    uint16_t entity = 0;
    int32_t model = 0;      // merged model position, 0 for none
    int32_t recordedModel = 0;  // the model number as recorded
    uint8_t modelHigh = 0;  // a high model byte sent without a model, kept as read
    uint16_t frame = 0;     // with its high byte where the protocol sends one
    uint8_t colormap = 0;
    uint8_t skin = 0;
    uint8_t effects = 0;
    int32_t origin[3] = {0, 0, 0};  // raw coordinates of the protocol
    int32_t angles[3] = {0, 0, 0};  // raw pitch, yaw, roll of the protocol
    uint8_t alpha = 0;
    uint8_t scale = 0;
    uint8_t lerpFinish = 0;
    uint32_t transparency[3] = {0, 0, 0};  // Nehahra's floats, as bit patterns
    ProtocolFormat format;

private:
    bool has(uint32_t flag) const { return (flags & flag) != 0; }
    bool hasExtended(uint32_t flag) const { return format.extended() && has(flag); }
    void readFlags(MessageReader& in, uint8_t firstByte);
    void readModel(MessageReader& in);
    void readExtensions(MessageReader& in);
    int transparencyCount() const;
    int32_t writtenModel() const;
    uint32_t writtenFlags(int32_t modelPosition) const;
    void reportPose(MessageReader& in) const;
};
