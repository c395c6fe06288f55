#pragma once

#include <memory>

#include "base/MessageBuffer.h"
#include "messages/ServerMessage.h"

// A message of a chosen size whose bytes tell their position, so a block can
// be made exactly as long as a test needs and its chunks checked byte by byte.
class FillerMessage : public ServerMessage {
public:
    FillerMessage(uint8_t code, int size) : code(code), size(size) {}
    void write(MessageBuffer& out) const override {
        out.writeByte(code);
        for (int i = 1; i < size; ++i) out.writeByte(i * 7 & 0xFF);
    }
    uint8_t opcode() const override { return code; }
    std::unique_ptr<ServerMessage> clone() const override { return std::make_unique<FillerMessage>(*this); }

private:
    uint8_t code;
    int size;
};
