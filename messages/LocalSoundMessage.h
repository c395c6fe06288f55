#pragma once

#include <cstdint>

#include "messages/MessageClass.h"

class MessageReader;
class MessageBuffer;

// A sound played to the player alone, without a place: a flags byte and the
// sound number, two bytes wide with the start sound's SOUND_LARGE_SOUND.
class LocalSoundMessage final : public MessageClass<LocalSoundMessage, ServerMessage, 56> {
public:
    explicit LocalSoundMessage(MessageReader& in);
    void write(MessageBuffer& out, const MessageWriteState& output) const override;

    uint8_t flags = 0;
    uint16_t sound = 0;
};
