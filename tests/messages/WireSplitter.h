#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "support/SyntheticDemo.h"

// One server message as it stands in a block: its first byte (the opcode,
// or an entity update's flags) and all its bytes. A message cut off by the
// end of the block is completed with zeros, as the loader reads it.
struct WireMessage {
    uint8_t first = 0;
    Bytes bytes;
};

// Splits a block's message bytes into messages by the protocol's layouts,
// independently of the message classes, so that tests can compare the
// messages of two demos one by one.
std::vector<WireMessage> splitMessages(const Bytes& data);

// Reads little-endian fields of one message, yielding zeros past its end.
class WireReader {
public:
    explicit WireReader(const Bytes& bytes, size_t at = 0) : bytes(bytes), at(at) {}
    uint8_t byte();
    uint16_t shortValue();
    uint32_t longValue();
    std::string text();
    void skip(size_t count) { at += count; }
    size_t position() const { return at; }

private:
    const Bytes& bytes;
    size_t at;
};
