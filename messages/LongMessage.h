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

// value: the protocol version.
class VersionMessage final : public MessageClass<VersionMessage, LongMessage, 4> {
public:
    using MessageClass::MessageClass;
};
