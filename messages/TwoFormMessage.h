#pragma once

#include <cstdint>

#include "messages/ServerMessage.h"

// A message with a short and a long form, each under an opcode of its own
// (a baseline, a static entity, a static sound): it keeps the form it was
// read in, which its write() starts from.
template <uint8_t SHORT_OPCODE, uint8_t LONG_OPCODE>
class TwoFormMessage : public ServerMessage {
public:
    static constexpr uint8_t OPCODE_BYTE = SHORT_OPCODE;
    static constexpr uint8_t LONG_OPCODE_BYTE = LONG_OPCODE;

    uint8_t opcode() const override { return readOpcode; }

protected:
    explicit TwoFormMessage(uint8_t opcode = SHORT_OPCODE) : readOpcode(opcode) {}
    bool readInLongForm() const { return readOpcode == LONG_OPCODE; }

private:
    uint8_t readOpcode;
};
