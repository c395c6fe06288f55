#pragma once

#include <cstdint>

#include "messages/ProtocolFormat.h"
#include "messages/TwoFormMessage.h"

class MessageReader;
class MessageBuffer;

// A sound that plays for the whole level at a place: opcode 29, or 44 with a
// two-byte sound number. Sound numbers are kept as recorded: sound lists are
// not merged.
class StaticSoundMessage final : public TwoFormMessage<29, 44> {
public:
    // Reads the static sound whose opcode parseMessage has consumed.
    StaticSoundMessage(MessageReader& in, uint8_t opcode);
    void write(MessageBuffer& out, const MessageWriteState& output) const override;
    MessagePtr clone() const override;

    int32_t origin[3] = {0, 0, 0};  // raw coordinates of the protocol
    uint16_t sound = 0;
    uint8_t volume = 0;
    uint8_t attenuation = 0;
    ProtocolFormat format;
};
