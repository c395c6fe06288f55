#include "demo/DemoBlock.h"

#include <algorithm>
#include <cstring>
#include <type_traits>

#include "base/BinaryFile.h"
#include "base/TextError.h"
#include "messages/MessageReader.h"
#include "messages/parseMessage.h"

namespace {
constexpr int64_t ANGLE_BYTES = 12;
}

// A demo's block list grows by moving its blocks; a copy would clone every message.
static_assert(std::is_nothrow_move_constructible_v<DemoBlock>);

DemoBlock::DemoBlock() : MessageBuffer(0) {}

DemoBlock::DemoBlock(BinaryFile& file, ParseState& state) : MessageBuffer(0) {
    int32_t size = 0;
    if (!file.read(&size, sizeof size)) throw TextError("Failed to read block size");
    if (size == 0) throw TextError("Total size of block is 0");
    // A size the rest of the file cannot hold is never allocated or read.
    const int64_t rest = file.remaining();
    if (rest < ANGLE_BYTES) throw TextError("Failed to read camera angles");
    if (size < 0 || size > rest - ANGLE_BYTES) throw TextError("Failed to read data");

    reserve(size);
    length = size;
    if (!file.read(viewAngles, sizeof viewAngles)) throw TextError("Failed to read camera angles");
    if (!file.read(storage.data(), static_cast<size_t>(size))) throw TextError("Failed to read data");
    parseMessages(state);
}

DemoBlock::DemoBlock(const uint8_t* bytes, int32_t count, const float angles[3], ParseState& state)
    : MessageBuffer(std::max(count, 0)) {
    takeBytes(bytes, count, angles);
    parseMessages(state);
}

DemoBlock::DemoBlock(const uint8_t* bytes, int32_t count, const float angles[3], const ProtocolFormat& format)
    : MessageBuffer(std::max(count, 0)) {
    ParseState state{format, {}};
    takeBytes(bytes, count, angles);
    parseMessages(state);
}

void DemoBlock::takeBytes(const uint8_t* bytes, int32_t count, const float angles[3]) {
    if (count > 0) std::memcpy(storage.data(), bytes, static_cast<size_t>(count));
    length = std::max(count, 0);
    setViewAngles(angles);
}

DemoBlock::DemoBlock(const DemoBlock& other)
    : MessageBuffer(other), time(other.time), intermission(other.intermission), protocol(other.protocol) {
    copyMessagesFrom(other);
}

DemoBlock& DemoBlock::operator=(const DemoBlock& other) {
    if (this == &other) return *this;
    MessageBuffer::operator=(other);
    time = other.time;
    intermission = other.intermission;
    protocol = other.protocol;
    copyMessagesFrom(other);
    return *this;
}

void DemoBlock::copyMessagesFrom(const DemoBlock& other) {
    messages.clear();
    messages.reserve(other.messages.size());
    for (const MessagePtr& message : other.messages) messages.push_back(message->clone());
}

void DemoBlock::parseMessages(ParseState& state) {
    // Collected in a list that keeps its room from block to block, then
    // moved into one allocation of the exact size: a demo holds millions of
    // messages, and growing every block's list step by step costs more than
    // parsing them.
    static thread_local std::vector<MessagePtr> parsed;
    parsed.clear();
    cursor = 0;
    MessageReader reader(*this, state);
    while (!reader.atEnd()) {
        MessagePtr message = parseMessage(reader);
        if (message) parsed.push_back(std::move(message));
    }
    messages.reserve(messages.size() + parsed.size());
    for (MessagePtr& message : parsed) messages.push_back(std::move(message));
    parsed.clear();
    time = reader.time();
    intermission = reader.intermission();
    protocol = state.format;
}

void DemoBlock::encodeInto(MessageBuffer& out) const {
    for (const MessagePtr& message : messages) message->write(out);
}

void DemoBlock::reencode() {
    for (;;) {
        clear();
        encodeInto(*this);
        if (!overflowed()) break;
        reserve(capacity * 2 + GROWTH_BYTES);
    }
    cursor = 0;
}

void DemoBlock::setViewAngles(const float angles[3]) {
    for (int i = 0; i < 3; ++i) viewAngles[i] = angles[i];
}

void DemoBlock::append(MessagePtr message) { messages.push_back(std::move(message)); }
