#pragma once

#include <cstdint>

#include "messages/MessageClass.h"
#include "messages/ProtocolFormat.h"

class MessageReader;
class MessageBuffer;

// A burst of particles: origin, direction (three signed bytes), count and colour.
class ParticleMessage final : public MessageClass<ParticleMessage, ServerMessage, 18> {
public:
    explicit ParticleMessage(MessageReader& in);
    // Particles standing at a position (world units), in the given protocol.
    ParticleMessage(const float position[3], uint8_t count, uint8_t colour, const ProtocolFormat& format);
    void write(MessageBuffer& out, const MessageWriteState& output) const override;
    bool keepsRecordedBytes() const override { return true; }

    int32_t origin[3] = {0, 0, 0};  // raw coordinates of the protocol
    uint8_t direction[3] = {0, 0, 0};
    uint8_t count = 0;
    uint8_t colour = 0;
    ProtocolFormat format;
};
