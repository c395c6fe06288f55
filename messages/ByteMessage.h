/*
 * Gives messages whose whole body is one byte a shared reader and writer, so that PauseMessage
 * adds little more than its opcode, 24.
 */
#pragma once

#include <cstdint>

#include "messages/MessageClass.h"

class MessageReader;
class MessageBuffer;

// Messages of one byte after the opcode.
class ByteMessage : public ServerMessage {
public:
    explicit ByteMessage(MessageReader& in);
    void write(MessageBuffer& out, const MessageWriteState& output) const override;

    uint8_t value = 0;
};

class PauseMessage final : public MessageClass<PauseMessage, ByteMessage, 24> {
public:
    using MessageClass::MessageClass;
};
