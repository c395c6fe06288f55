#pragma once

#include <array>
#include <cstdint>

#include "demo/DemoBlock.h"
#include "messages/MessageClass.h"

// Messages of a fixed number of payload bytes after the opcode, copied
// without being interpreted: model and sound numbers inside stay as recorded.
template <int N>
class RawMessage : public ServerMessage {
public:
    explicit RawMessage(DemoBlock& block) {
        for (uint8_t& byte : payload) byte = block.readByte();
    }
    void write(MessageBuffer& out) const override {
        out.writeByte(opcode());
        for (uint8_t byte : payload) out.writeByte(byte);
    }

    std::array<uint8_t, N> payload{};
};

// Origin (3 coordinates), direction (3 bytes), count, colour.
class ParticleMessage final : public MessageClass<ParticleMessage, RawMessage<11>, 18> {
public:
    using MessageClass::MessageClass;
};
// Armour, blood, origin (3 coordinates).
class DamageMessage final : public MessageClass<DamageMessage, RawMessage<8>, 19> {
public:
    using MessageClass::MessageClass;
};
// Model, frame, colormap, skin, then 3 × (coordinate, angle).
class StaticEntityMessage final : public MessageClass<StaticEntityMessage, RawMessage<13>, 20> {
public:
    using MessageClass::MessageClass;
};
// Origin (3 coordinates), sound number, volume, attenuation.
class StaticSoundMessage final : public MessageClass<StaticSoundMessage, RawMessage<9>, 29> {
public:
    using MessageClass::MessageClass;
};
