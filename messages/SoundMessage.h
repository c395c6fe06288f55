#pragma once

#include <array>
#include <cstdint>

#include "messages/MessageClass.h"

class DemoBlock;
class MessageBuffer;

// A sound started at an entity; volume and attenuation are on the wire only
// when they differ from the defaults.
class SoundMessage final : public MessageClass<SoundMessage, ServerMessage, 6> {
public:
    static constexpr uint8_t SOUND_VOLUME = 0x01;
    static constexpr uint8_t SOUND_ATTENUATION = 0x02;
    static constexpr uint8_t DEFAULT_VOLUME = 255;
    static constexpr uint8_t DEFAULT_ATTENUATION = 64;

    explicit SoundMessage(DemoBlock& block);
    void write(MessageBuffer& out) const override;

    uint8_t flags = 0;  // bits other than the two above are kept as read
    uint8_t volume = DEFAULT_VOLUME;
    uint8_t attenuation = DEFAULT_ATTENUATION;
    // Entity and channel (short), sound number, origin (3 coordinates); the
    // sound number is kept as recorded.
    std::array<uint8_t, 9> payload{};
};
