#pragma once

#include <cstdint>

#include "messages/EntityState.h"
#include "messages/ServerMessage.h"

class MessageReader;
class MessageBuffer;

// A fixed decoration of the level (torches, flames): opcode 20, or 43 with
// the bits that widen model and frame and add alpha and scale. Its model
// number becomes a merged position, as a baseline's does.
class StaticEntityMessage final : public ServerMessage {
public:
    static constexpr uint8_t OPCODE_BYTE = 20;
    static constexpr uint8_t LONG_OPCODE_BYTE = 43;

    // Reads the static entity whose opcode parseMessage has consumed.
    StaticEntityMessage(MessageReader& in, uint8_t opcode);
    void write(MessageBuffer& out) const override;
    uint8_t opcode() const override { return readOpcode; }
    MessagePtr clone() const override;

    EntityState state;

private:
    uint8_t readOpcode = OPCODE_BYTE;
};
