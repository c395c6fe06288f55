#pragma once

#include <cstdint>

#include "messages/MessageClass.h"
#include "messages/ProtocolFormat.h"

class MessageReader;
class MessageBuffer;

// A temporary effect: a point effect at one position, a coloured explosion,
// or a beam from an entity between two positions.
class TempEntityMessage final : public MessageClass<TempEntityMessage, ServerMessage, 23> {
public:
    // Throws a BlockRefusal for a type no client reads.
    explicit TempEntityMessage(MessageReader& in);
    static constexpr uint8_t LIGHTNING_1 = 5;  // progs/bolt.mdl
    static constexpr uint8_t LIGHTNING_2 = 6;  // progs/bolt2.mdl
    static constexpr uint8_t LIGHTNING_3 = 9;  // progs/bolt3.mdl
    // A lightning beam of entity from start to end (world units), in the given protocol.
    TempEntityMessage(uint8_t lightning, int entity, const float start[3], const float end[3],
                      const ProtocolFormat& format);
    void write(MessageBuffer& out, const MessageWriteState& output) const override;
    bool keepsRecordedBytes() const override { return true; }
    // The lightning beams and the grappling beam carry an entity and two positions.
    bool isBeam() const;

    uint8_t type = 0;
    uint16_t entity = 0;
    // Start x, y, z then end x, y, z in wire order, as raw coordinates of
    // the protocol; a point effect uses the first three.
    int32_t coordinates[6] = {0, 0, 0, 0, 0, 0};
    uint8_t colours[2] = {0, 0};  // the coloured explosion's first colour and count
    ProtocolFormat format;

private:
    bool isColouredExplosion() const;
    int coordinateCount() const { return isBeam() ? 6 : 3; }
};
