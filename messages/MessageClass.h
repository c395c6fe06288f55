#pragma once

#include <cstdint>
#include <memory>

#include "messages/ServerMessage.h"

// Supplies opcode() and clone() for a message class, so that each class only
// declares its fields and wire format. Base is the shape class (or
// ServerMessage for a class with its own layout) and Derived the class itself;
// the constructors of Base are inherited.
template <class Derived, class Base, uint8_t OPCODE>
class MessageClass : public Base {
public:
    using Base::Base;

    static constexpr uint8_t OPCODE_BYTE = OPCODE;

    uint8_t opcode() const override { return OPCODE; }
    MessagePtr clone() const override {
        return std::make_unique<Derived>(static_cast<const Derived&>(*this));
    }
};
