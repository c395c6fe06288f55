#pragma once

#include <cstdint>

#include "messages/MessageClass.h"

class MessageReader;
class MessageBuffer;

// Messages of one 16-bit value after the opcode.
class ShortMessage : public ServerMessage {
public:
    explicit ShortMessage(MessageReader& in);
    void write(MessageBuffer& out, const MessageWriteState& output) const override;

    uint16_t value = 0;
};

// value: entity number × 8 + sound channel.
class StopSoundMessage final : public MessageClass<StopSoundMessage, ShortMessage, 16> {
public:
    using MessageClass::MessageClass;
};
