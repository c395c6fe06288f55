#pragma once

#include <cstdint>

#include "messages/MessageClass.h"

class MessageReader;
class MessageBuffer;

// Messages of one 32-bit value after the opcode.
class LongMessage : public ServerMessage {
public:
    explicit LongMessage(MessageReader& in);
    void write(MessageBuffer& out, const MessageWriteState& output) const override;

    uint32_t value = 0;
};

// value: the protocol version. It switches the protocol for the messages
// after it, keeping the 999 flags in effect.
class VersionMessage final : public MessageClass<VersionMessage, LongMessage, 4> {
public:
    // Throws a BlockRefusal for a protocol no client reads.
    explicit VersionMessage(MessageReader& in);
};
