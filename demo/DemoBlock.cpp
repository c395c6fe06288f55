/*
 * Reads a block's messages once, notes which byte ranges cannot be copied as recorded, and later
 * encodes the block by copying what lies around them. The constructors that take a file or bytes
 * end in parse, where FirstReading fills the block's flags and ranges while the parse state moves
 * on to the next block. Encoding then either copies around the noted ranges or reads the whole
 * block again through an Encoder. Each later reading starts from replayState, which restores the
 * format and level saved before the first one, so blocks are first parsed in sequence but can be
 * replayed in any order.
 */
#include "demo/DemoBlock.h"

#include <algorithm>
#include <cstring>

#include "base/BinaryFile.h"
#include "base/TextError.h"
#include "messages/CleanCamera.h"
#include "messages/EntityUpdateMessage.h"
#include "messages/MessageReader.h"
#include "messages/LongMessage.h"
#include "messages/MessageVisitor.h"
#include "messages/MessageWriteState.h"
#include "messages/ModelRegistry.h"
#include "messages/ServerInfoMessage.h"
#include "messages/SignOnNumMessage.h"
#include "messages/TimeClock.h"
#include "messages/TimeMessage.h"
#include "messages/parseMessage.h"

namespace {

// Three floats of four bytes, the size of viewAngles; they lie between a block's byte count and
// its messages.
constexpr int64_t ANGLE_BYTES = 12;
constexpr int32_t TIME_MESSAGE_BYTES = 5;  // opcode and float
// The least an encoding buffer grows by when the messages do not fit.
constexpr int32_t GROWTH_BYTES = 512;

// Notes what the sign-on and the loader ask of a block and which recorded
// messages an output cannot copy, and shows each message to whoever else
// watches the first reading.
class FirstReading : public MessageVisitor {
public:
    FirstReading(DemoBlock& block, const MessageReader& reader, MessageVisitor* observer)
        : block(block), reader(reader), observer(observer) {}
    void visit(const ServerMessage& message) override {
        const uint8_t opcode = message.opcode();
        // The three flags only ever turn on, so one such message anywhere in the block is enough.
        block.holdsSignOnNumber = block.holdsSignOnNumber || opcode == SignOnNumMessage::OPCODE_BYTE;
        block.holdsServerInfo = block.holdsServerInfo || opcode == ServerInfoMessage::OPCODE_BYTE;
        block.holdsPlayerScreen = block.holdsPlayerScreen || cleanCameraChanges(message);
        if (opcode == ServerInfoMessage::OPCODE_BYTE || opcode == VersionMessage::OPCODE_BYTE) {
            block.rewriteWhole();
        } else if (opcode == TimeMessage::OPCODE_BYTE && reader.position() <= block.length()) {
            // A time message cut off by the block's end fails this test and becomes a rewrite
            // below, so timeStart always has its five bytes inside the block.
            block.noteTime(reader.messageStart(), reader.position());
        } else {
            noteUnlessCopied(message.keepsRecordedBytes());
        }
        if (observer) observer->visit(message);
    }
    void visitUpdate(const EntityUpdateMessage& update) override {
        noteUnlessCopied(update.keepsRecordedBytes());
        if (observer) observer->visitUpdate(update);
    }
    // A dropped message's range is noted as well, so its recorded bytes are not copied along with
    // their neighbours.
    void visitDropped() override { block.noteRewrite(reader.messageStart(), reader.position()); }

private:
    // A message cut off by the block's end is written whole, with zeros.
    void noteUnlessCopied(bool keepsRecordedBytes) {
        if (!keepsRecordedBytes || reader.position() > block.length()) {
            block.noteRewrite(reader.messageStart(), reader.position());
        }
    }

    DemoBlock& block;
    // Asked for its positions during each visit, so it must be the very reader that is parsing the
    // messages shown here.
    const MessageReader& reader;
    MessageVisitor* observer;
};

// Writes each visited message at the buffer's cursor, in the form the output's settings ask for.
class Encoder : public MessageVisitor {
public:
    Encoder(MessageBuffer& out, const MessageWriteState& output) : out(out), output(output) {}
    void visit(const ServerMessage& message) override { writeAsShown(message, out, output); }

private:
    MessageBuffer& out;
    const MessageWriteState& output;
};

// Clones each message, so that the list stays valid after the reading that produced it.
class Collector : public MessageVisitor {
public:
    void visit(const ServerMessage& message) override { messages.push_back(message.clone()); }
    std::vector<MessagePtr> messages;
};

}  // namespace

DemoBlock::DemoBlock(BinaryFile& file, ParseState& state, MessageVisitor* observer) {
    int32_t count = 0;
    if (!file.read(&count, sizeof count)) throw TextError("Failed to read block size");
    if (count == 0) throw TextError("Total size of block is 0");
    // A size the rest of the file cannot hold is never taken.
    const int64_t rest = file.remaining();
    // Tested before the subtraction below, which therefore cannot go negative. With 20 bytes left,
    // a count of 8 passes and a count of 9 is refused before the angles are read.
    if (rest < ANGLE_BYTES) throw TextError("Failed to read camera angles");
    if (count < 0 || count > rest - ANGLE_BYTES) throw TextError("Failed to read data");
    if (!file.read(viewAngles, sizeof viewAngles)) throw TextError("Failed to read camera angles");
    data = file.take(static_cast<size_t>(count));
    size = count;
    parse(state, observer);
}

DemoBlock::DemoBlock(const uint8_t* bytes, int32_t count, const float angles[3], ParseState& state) {
    copyBytes(bytes, count, angles);
    parse(state, nullptr);
}

// The parse state lives only for this call, so nothing is carried over from or to another block.
DemoBlock::DemoBlock(const uint8_t* bytes, int32_t count, const float angles[3], const ProtocolFormat& format) {
    ParseState state;
    state.format = format;
    copyBytes(bytes, count, angles);
    parse(state, nullptr);
}

DemoBlock::DemoBlock(const DemoBlock& other) { *this = other; }

DemoBlock& DemoBlock::operator=(const DemoBlock& other) {
    // Without this, copyBytes would free the block's own buffer and then copy from it.
    if (this == &other) return *this;
    std::memcpy(viewAngles, other.viewAngles, sizeof viewAngles);
    time = other.time;
    intermission = other.intermission;
    holdsSignOnNumber = other.holdsSignOnNumber;
    holdsServerInfo = other.holdsServerInfo;
    holdsPlayerScreen = other.holdsPlayerScreen;
    protocol = other.protocol;
    if (other.ownBytes) {
        copyBytes(other.data, other.size, other.viewAngles);
    } else {
        // Frees bytes this block kept until now, since data is about to view bytes held elsewhere.
        ownBytes.reset();
        data = other.data;
        size = other.size;
    }
    startLevel = other.startLevel;
    firstOwnLevel = other.firstOwnLevel;
    startFormat = other.startFormat;
    std::memcpy(rewriteStart, other.rewriteStart, sizeof rewriteStart);
    std::memcpy(rewriteEnd, other.rewriteEnd, sizeof rewriteEnd);
    rewriteCount = other.rewriteCount;
    timeStart = other.timeStart;
    return *this;
}

void DemoBlock::copyBytes(const uint8_t* bytes, int32_t count, const float angles[3]) {
    // A negative count gives an empty block, and bytes is then not touched.
    size = std::max(count, 0);
    ownBytes.reset(new uint8_t[static_cast<size_t>(size)]);
    if (size > 0) std::memcpy(ownBytes.get(), bytes, static_cast<size_t>(size));
    data = ownBytes.get();
    for (int i = 0; i < 3; ++i) viewAngles[i] = angles[i];
}

// The first reading: it merges the models of the block's server infos and
// tells the block's time and intermission.
void DemoBlock::parse(ParseState& state, MessageVisitor* observer) {
    // Saved before the first message is read, because reading moves the state on and every replay
    // has to start from here.
    startFormat = state.format;
    startLevel = state.level;
    // Without a list to merge into, levels are counted by the parse state alone.
    firstOwnLevel = state.merging ? state.merging->levelCount() : state.replayedLevel;
    MessageReader reader(this->reader(), state);
    FirstReading reading(*this, reader, observer);
    while (!reader.atEnd()) parseMessage(reader, reading);
    time = reader.time();
    intermission = reader.intermission();
    protocol = state.format;
}

ParseState DemoBlock::replayState(const ModelRegistry* models) const {
    ParseState state;
    state.models = models;
    state.format = startFormat;
    state.level = startLevel;
    state.replaying = true;
    state.replayedLevel = firstOwnLevel;
    return state;
}

void DemoBlock::visitMessages(MessageVisitor& visitor, const ModelRegistry* models) const {
    ParseState state = replayState(models);
    MessageReader reader(this->reader(), state);
    while (!reader.atEnd()) parseMessage(reader, visitor);
}

std::vector<MessagePtr> DemoBlock::parsedMessages(const ModelRegistry* models) const {
    Collector collector;
    visitMessages(collector, models);
    return std::move(collector.messages);
}

void DemoBlock::noteRewrite(int32_t start, int32_t end) {
    // The marker is 0xFF, so going on would index far past the two-entry arrays.
    if (rewriteCount == REWRITE_WHOLE) return;
    if (rewriteCount == MAX_REWRITES || end > UINT16_MAX) {
        rewriteWhole();
        return;
    }
    // The first reading runs in byte order, so the ranges are stored ascending, as
    // copyRecordedBytes needs.
    rewriteStart[rewriteCount] = static_cast<uint16_t>(start);
    rewriteEnd[rewriteCount] = static_cast<uint16_t>(end);
    ++rewriteCount;
}

void DemoBlock::noteTime(int32_t start, int32_t end) {
    // An end strictly below NO_TIME also keeps a real start from being mistaken for the marker.
    if (timeStart == NO_TIME && end < NO_TIME) {
        timeStart = static_cast<uint16_t>(start);
    } else {
        noteRewrite(start, end);
    }
}

void DemoBlock::encodeInto(MessageBuffer& out, const MessageWriteState& output, const ServerMessage* extra,
                           const ServerMessage* leading) const {
    if (leading) leading->write(out, output);
    // A clean camera leaves some of the copied messages out.
    const bool cleaned = holdsPlayerScreen && output.blockView == BlockView::CLEAN_CAMERA;
    if (rewriteCount != REWRITE_WHOLE && !cleaned) {
        copyRecordedBytes(out, output);
    } else {
        Encoder encoder(out, output);
        visitMessages(encoder, output.models);
    }
    if (extra) extra->write(out, output);
}

// Times are the one kept message whose bytes depend on how the block is
// written: recorded, on an output's film clock, or a live client's clock.
// The first is written again only for a clock that changes it.
void DemoBlock::copyRecordedBytes(MessageBuffer& out, const MessageWriteState& output) const {
    bool timePending = timeStart != NO_TIME && output.clock && !output.clock->keepsRecordedTimes();
    int32_t from = 0;
    // One pass more than there are rewrites, to catch a time message after the last one. With 100
    // bytes, a rewrite at 40 to 50 and a changed time at 60, pass 0 copies 0 to 40 and rewrites;
    // pass 1 copies 50 to 60 and writes the time; the end copies 65 to 100.
    for (uint8_t k = 0; k <= rewriteCount; ++k) {
        const int32_t nextRewrite = k < rewriteCount ? rewriteStart[k] : size;
        if (timePending && timeStart < nextRewrite) {
            out.writeBytes(data + from, timeStart - from);
            // Starts one byte on, past the opcode, at the recorded float.
            ByteCursor recorded(data, size, timeStart + 1);
            TimeMessage(recorded.readFloat()).write(out, output);
            from = timeStart + TIME_MESSAGE_BYTES;
            timePending = false;
        }
        if (k == rewriteCount) break;
        out.writeBytes(data + from, rewriteStart[k] - from);
        rewriteAt(rewriteStart[k], out, output);
        // A message cut off by the block's end is noted with an end past size; unclamped, the
        // final copy would get a negative length.
        from = std::min<int32_t>(rewriteEnd[k], size);
    }
    out.writeBytes(data + from, size - from);
}

// The message at start, read again in the protocol and level the whole
// block is in (a block that changes them is always read again whole).
void DemoBlock::rewriteAt(int32_t start, MessageBuffer& out, const MessageWriteState& output) const {
    ParseState state = replayState(output.models);
    MessageReader reader(ByteCursor(data, size, start), state);
    Encoder encoder(out, output);
    // Parses just one message; the caller skips its recorded bytes by the noted end, whatever
    // length was written.
    parseMessage(reader, encoder);
}

MessageBuffer DemoBlock::encoded(const MessageWriteState& output, const ServerMessage* extra) const {
    MessageBuffer out(size + GROWTH_BYTES);
    encodeReplacing(out, output, extra);
    return out;
}

void DemoBlock::encodeReplacing(MessageBuffer& out, const MessageWriteState& output, const ServerMessage* extra,
                                const ServerMessage* leading) const {
    out.clear();
    out.reserve(size + GROWTH_BYTES);
    // Overflow is only looked at after a full attempt, and each retry writes everything again from
    // an empty buffer of twice the capacity: 1512 bytes, then 3024.
    for (;;) {
        encodeInto(out, output, extra, leading);
        if (!out.overflowed()) break;
        const int32_t larger = out.capacity * 2;
        out.clear();
        out.reserve(larger);
    }
    // Rewinds the buffer, so that the caller starts at the first byte written.
    out.cursor = 0;
}
