#pragma once

#include <cstdint>

#include "messages/ServerMessage.h"

class DemoBlock;
class MessageBuffer;

// The state of one entity in one frame. It has no opcode: its first byte is
// the low half of its field flags, with bit 0x80 set. Read from the demo, and
// built for the camera entity.
class EntityUpdateMessage final : public ServerMessage {
public:
    static constexpr uint16_t ENT_MORE_FLAGS = 0x0001;
    static constexpr uint16_t ENT_X = 0x0002;
    static constexpr uint16_t ENT_Y = 0x0004;
    static constexpr uint16_t ENT_Z = 0x0008;
    static constexpr uint16_t ENT_YAW = 0x0010;
    static constexpr uint16_t ENT_NO_LERP = 0x0020;
    static constexpr uint16_t ENT_FRAME = 0x0040;
    static constexpr uint16_t ENT_MARKER = 0x0080;
    static constexpr uint16_t ENT_PITCH = 0x0100;
    static constexpr uint16_t ENT_ROLL = 0x0200;
    static constexpr uint16_t ENT_MODEL = 0x0400;
    static constexpr uint16_t ENT_COLORMAP = 0x0800;
    static constexpr uint16_t ENT_SKIN = 0x1000;
    static constexpr uint16_t ENT_EFFECTS = 0x2000;
    static constexpr uint16_t ENT_WIDE_ENTITY = 0x4000;
    // The camera's update carries only its origin and angles: its model comes
    // from the camera baseline.
    static constexpr uint16_t CAMERA_UPDATE_FLAGS =
        ENT_WIDE_ENTITY | ENT_ROLL | ENT_PITCH | ENT_YAW | ENT_Z | ENT_Y | ENT_X | ENT_MORE_FLAGS;

    // Reads the update whose first byte parseMessage has consumed; the first
    // update of the player also gives the free camera its start pose.
    EntityUpdateMessage(DemoBlock& block, uint8_t firstByte);
    // An update placing an entity at a position (world units) with angles
    // (degrees: pitch, yaw, roll).
    EntityUpdateMessage(int entity, const float position[3], const float angles[3]);

    void write(MessageBuffer& out) const override;
    MessagePtr clone() const override;

    // Set once the free camera's start pose has been taken, for the rest of the run.
    static bool startPoseTaken;

    uint16_t flags = 0;  // ENT_MARKER is never stored
    uint16_t entity = 0;
    int32_t model = 0;  // merged model position, 0 for none
    uint8_t frame = 0;
    uint8_t colormap = 0;
    uint8_t skin = 0;
    uint8_t effects = 0;
    int16_t origin[3] = {0, 0, 0};  // eighths of a world unit
    uint8_t angles[3] = {0, 0, 0};  // pitch, yaw, roll in 1/256 of a turn

private:
    bool has(uint16_t flag) const { return (flags & flag) != 0; }
    void readOptionalByte(DemoBlock& block, uint16_t flag, uint8_t& field) const;
    void writeOptionalByte(MessageBuffer& out, uint16_t flag, int value) const;
    void takeStartPose() const;
};
