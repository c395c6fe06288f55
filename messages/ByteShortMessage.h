#pragma once

#include <cstdint>

#include "messages/MessageClass.h"

class MessageReader;
class MessageBuffer;

// Messages of a byte and a 16-bit value after the opcode.
class ByteShortMessage : public ServerMessage {
public:
    explicit ByteShortMessage(MessageReader& in);
    void write(MessageBuffer& out, const MessageWriteState& output) const override;
    bool keepsRecordedBytes() const override { return true; }

    uint8_t byteValue = 0;
    uint16_t shortValue = 0;
};

// byteValue: player slot; shortValue: frag count.
class PlayerFragsMessage final : public MessageClass<PlayerFragsMessage, ByteShortMessage, 14> {
public:
    using MessageClass::MessageClass;
};
