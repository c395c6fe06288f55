#pragma once

#include <cstdint>
#include <string>

#include "messages/MessageClass.h"

class MessageReader;
class MessageBuffer;

// Messages of a byte and a NUL-terminated text after the opcode.
class ByteTextMessage : public ServerMessage {
public:
    explicit ByteTextMessage(MessageReader& in);
    void write(MessageBuffer& out, const MessageWriteState& output) const override;
    bool keepsRecordedBytes() const override { return true; }

    uint8_t number = 0;
    std::string text;
};

// number: light style; text: its brightness pattern.
class LightStyleMessage final : public MessageClass<LightStyleMessage, ByteTextMessage, 12> {
public:
    using MessageClass::MessageClass;
};
// number: player slot; text: the player's name.
class PlayerNameMessage final : public MessageClass<PlayerNameMessage, ByteTextMessage, 13> {
public:
    using MessageClass::MessageClass;
};
