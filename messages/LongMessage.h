#pragma once

#include <cstdint>

#include "messages/MessageClass.h"

class DemoBlock;
class MessageBuffer;

// Messages of one 32-bit value after the opcode.
class LongMessage : public ServerMessage {
public:
    explicit LongMessage(DemoBlock& block);
    void write(MessageBuffer& out) const override;

    uint32_t value = 0;
};

// value: the protocol version. It switches the protocol for the messages
// after it, keeping the 999 flags in effect.
class VersionMessage final : public MessageClass<VersionMessage, LongMessage, 4> {
public:
    // Throws a BlockRefusal for a protocol no client reads.
    explicit VersionMessage(DemoBlock& block);
};
