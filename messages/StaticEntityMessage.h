#pragma once

#include <cstdint>

#include "messages/EntityState.h"
#include "messages/TwoFormMessage.h"

class MessageReader;
class MessageBuffer;

// A fixed decoration of the level (torches, flames): opcode 20, or 43 with
// the bits that widen model and frame and add alpha and scale. Its model
// number becomes a merged position, as a baseline's does.
class StaticEntityMessage final : public TwoFormMessage<20, 43> {
public:
    // Reads the static entity whose opcode parseMessage has consumed.
    StaticEntityMessage(MessageReader& in, uint8_t opcode);
    void write(MessageBuffer& out, const MessageWriteState& output) const override;
    MessagePtr clone() const override;

    EntityState state;
};
