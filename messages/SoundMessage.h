#pragma once

#include <cstdint>

#include "messages/MessageClass.h"
#include "messages/ProtocolFormat.h"

class MessageReader;
class MessageBuffer;

// A sound started at an entity; volume and attenuation are on the wire only
// when they differ from the defaults. Entity and sound numbers are kept as
// recorded, at the widths their bits give.
class SoundMessage final : public MessageClass<SoundMessage, ServerMessage, 6> {
public:
    static constexpr uint8_t SOUND_VOLUME = 0x01;
    static constexpr uint8_t SOUND_ATTENUATION = 0x02;
    // The entity is a short and the channel a byte, instead of one short.
    static constexpr uint8_t SOUND_LARGE_ENTITY = 0x08;
    // The sound number is a short instead of a byte.
    static constexpr uint8_t SOUND_LARGE_SOUND = 0x10;
    static constexpr uint8_t DEFAULT_VOLUME = 255;
    static constexpr uint8_t DEFAULT_ATTENUATION = 64;

    explicit SoundMessage(MessageReader& in);
    void write(MessageBuffer& out, const MessageWriteState& output) const override;
    bool keepsRecordedBytes() const override { return true; }

    uint8_t flags = 0;  // bits other than the four above are kept as read
    uint8_t volume = DEFAULT_VOLUME;
    uint8_t attenuation = DEFAULT_ATTENUATION;
    // entity × 8 + channel, or with SOUND_LARGE_ENTITY the entity alone
    uint16_t entityChannel = 0;
    uint8_t channel = 0;  // with SOUND_LARGE_ENTITY only
    uint16_t sound = 0;
    int32_t origin[3] = {0, 0, 0};  // raw coordinates of the protocol
    ProtocolFormat format;
};
