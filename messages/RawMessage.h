#pragma once

#include <array>
#include <cstdint>

#include "base/MessageBuffer.h"
#include "messages/MessageReader.h"
#include "messages/MessageClass.h"

// Messages of a fixed number of payload bytes after the opcode, copied
// without being interpreted.
template <int N>
class RawMessage : public ServerMessage {
public:
    explicit RawMessage(MessageReader& in) {
        for (uint8_t& byte : payload) byte = in.readByte();
    }
    void write(MessageBuffer& out, const MessageWriteState&) const override {
        out.writeByte(opcode());
        for (uint8_t byte : payload) out.writeByte(byte);
    }

    std::array<uint8_t, N> payload{};
};

// Density, red, green, blue (bytes), fade time (short, 1/100 s).
class FogMessage final : public MessageClass<FogMessage, RawMessage<6>, 41> {
public:
    using MessageClass::MessageClass;
};
