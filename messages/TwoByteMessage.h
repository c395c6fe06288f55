#pragma once

#include <cstdint>

#include "messages/MessageClass.h"

class MessageReader;
class MessageBuffer;

// Messages of two bytes after the opcode.
class TwoByteMessage : public ServerMessage {
public:
    explicit TwoByteMessage(MessageReader& in);
    void write(MessageBuffer& out, const MessageWriteState& output) const override;
    bool keepsRecordedBytes() const override { return true; }

    uint8_t first = 0;
    uint8_t second = 0;
};

// first: player slot; second: shirt and pants colours.
class PlayerColorsMessage final : public MessageClass<PlayerColorsMessage, TwoByteMessage, 17> {
public:
    using MessageClass::MessageClass;
};
// first: CD track; second: loop track.
class CdTrackMessage final : public MessageClass<CdTrackMessage, TwoByteMessage, 32> {
public:
    using MessageClass::MessageClass;
};
