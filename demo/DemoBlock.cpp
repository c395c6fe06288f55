#include "demo/DemoBlock.h"

#include <algorithm>
#include <cstring>
#include <type_traits>

#include "base/BinaryFile.h"
#include "base/TextError.h"
#include "messages/MessageReader.h"
#include "messages/MessageVisitor.h"
#include "messages/ModelRegistry.h"
#include "messages/ServerInfoMessage.h"
#include "messages/SignOnNumMessage.h"
#include "messages/parseMessage.h"

namespace {

constexpr int64_t ANGLE_BYTES = 12;
// The least an encoding buffer grows by when the messages do not fit.
constexpr int32_t GROWTH_BYTES = 512;

// Notes what the sign-on and the loader ask of a block, and shows each
// message to whoever else watches the first reading.
class FirstReading : public MessageVisitor {
public:
    FirstReading(DemoBlock& block, MessageVisitor* observer) : block(block), observer(observer) {}
    void visit(const ServerMessage& message) override {
        const uint8_t opcode = message.opcode();
        block.holdsSignOnNumber = block.holdsSignOnNumber || opcode == SignOnNumMessage::OPCODE_BYTE;
        block.holdsServerInfo = block.holdsServerInfo || opcode == ServerInfoMessage::OPCODE_BYTE;
        if (observer) observer->visit(message);
    }

private:
    DemoBlock& block;
    MessageVisitor* observer;
};

class Encoder : public MessageVisitor {
public:
    explicit Encoder(MessageBuffer& out) : out(out) {}
    void visit(const ServerMessage& message) override { message.write(out); }

private:
    MessageBuffer& out;
};

class Collector : public MessageVisitor {
public:
    void visit(const ServerMessage& message) override { messages.push_back(message.clone()); }
    std::vector<MessagePtr> messages;
};

}  // namespace

// A demo's block list grows by moving its blocks.
static_assert(std::is_nothrow_move_constructible_v<DemoBlock>);

DemoBlock::DemoBlock() : MessageBuffer(0) {}

DemoBlock::DemoBlock(BinaryFile& file, ParseState& state, MessageVisitor* observer) : MessageBuffer(0) {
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
    parse(state, observer);
}

DemoBlock::DemoBlock(const uint8_t* bytes, int32_t count, const float angles[3], ParseState& state)
    : MessageBuffer(std::max(count, 0)) {
    takeBytes(bytes, count, angles);
    parse(state, nullptr);
}

DemoBlock::DemoBlock(const uint8_t* bytes, int32_t count, const float angles[3], const ProtocolFormat& format)
    : MessageBuffer(std::max(count, 0)) {
    ParseState state;
    state.format = format;
    takeBytes(bytes, count, angles);
    parse(state, nullptr);
}

void DemoBlock::takeBytes(const uint8_t* bytes, int32_t count, const float angles[3]) {
    if (count > 0) std::memcpy(storage.data(), bytes, static_cast<size_t>(count));
    length = std::max(count, 0);
    setViewAngles(angles);
}

// The first reading: it merges the models of the block's server infos and
// tells the block's time and intermission.
void DemoBlock::parse(ParseState& state, MessageVisitor* observer) {
    startFormat = state.format;
    startLevel = state.level;
    firstOwnLevel = ModelRegistry::global().levelCount();
    FirstReading reading(*this, observer);
    MessageReader reader(MessageBuffer::reader(), state);
    while (!reader.atEnd()) parseMessage(reader, reading);
    time = reader.time();
    intermission = reader.intermission();
    protocol = state.format;
}

ParseState DemoBlock::replayState() const {
    ParseState state;
    state.format = startFormat;
    state.level = startLevel;
    state.replaying = true;
    state.replayedLevel = firstOwnLevel;
    return state;
}

void DemoBlock::visitMessages(MessageVisitor& visitor) const {
    ParseState state = replayState();
    MessageReader reader(MessageBuffer::reader(), state);
    while (!reader.atEnd()) parseMessage(reader, visitor);
}

std::vector<MessagePtr> DemoBlock::parsedMessages() const {
    Collector collector;
    visitMessages(collector);
    return std::move(collector.messages);
}

void DemoBlock::encodeInto(MessageBuffer& out, const ServerMessage* extra) const {
    Encoder encoder(out);
    visitMessages(encoder);
    if (extra) extra->write(out);
}

MessageBuffer DemoBlock::encoded(const ServerMessage* extra) const {
    MessageBuffer out(length + GROWTH_BYTES);
    for (;;) {
        encodeInto(out, extra);
        if (!out.overflowed()) break;
        const int32_t larger = out.capacity * 2;
        out.clear();
        out.reserve(larger);
    }
    out.cursor = 0;
    return out;
}

void DemoBlock::setViewAngles(const float angles[3]) {
    for (int i = 0; i < 3; ++i) viewAngles[i] = angles[i];
}
