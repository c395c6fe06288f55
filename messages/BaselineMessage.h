#pragma once

#include <cstdint>

#include "messages/EntityState.h"
#include "messages/TwoFormMessage.h"

class MessageReader;
class MessageBuffer;

// The state an entity starts from, before any update: opcode 22, or 42 with
// the bits that widen model and frame and add alpha and scale. It is written
// in the form it was read in, or in the long form when its merged model
// position needs two bytes.
class BaselineMessage final : public TwoFormMessage<22, 42> {
public:
    // Reads the baseline whose opcode parseMessage has consumed.
    BaselineMessage(MessageReader& in, uint8_t opcode);
    // An entity with the given model at the origin, all else zero.
    BaselineMessage(int entity, int model, const ProtocolFormat& format);
    void write(MessageBuffer& out, const MessageWriteState& output) const override;
    MessagePtr clone() const override;

    uint16_t entity = 0;
    EntityState state;
};
