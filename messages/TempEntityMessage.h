#pragma once

#include <cstdint>

#include "messages/MessageClass.h"

class DemoBlock;
class MessageBuffer;

// A temporary effect: a point effect at one position, or a beam from an
// entity between two positions.
class TempEntityMessage final : public MessageClass<TempEntityMessage, ServerMessage, 23> {
public:
    explicit TempEntityMessage(DemoBlock& block);
    void write(MessageBuffer& out) const override;
    // The lightning beams carry an entity and two positions.
    bool isBeam() const;

    uint8_t type = 0;
    uint16_t entity = 0;
    // Start x, y, z then end x, y, z in wire order; a point effect uses the first three.
    int16_t coordinates[6] = {0, 0, 0, 0, 0, 0};

private:
    int coordinateCount() const { return isBeam() ? 6 : 3; }
};
