#pragma once

#include <cmath>
#include <cstdint>
#include <deque>
#include <memory>
#include <vector>

#include "base/ByteCursor.h"
#include "base/MessageBuffer.h"
#include "messages/ParseState.h"
#include "messages/ServerMessage.h"

class BinaryFile;
class MessageVisitor;
class ModelRegistry;
struct MessageWriteState;

// One block of a demo: its message bytes as recorded, the player's view
// angles, and what reading its messages told: the block's time, whether it
// holds an intermission, the protocol at its end. A block read from a file
// views the file's own bytes, which the demo keeps; a block made from bytes
// keeps a copy of its own. The messages themselves are read again from the
// bytes whenever they are needed, from the parse state the block was first
// read in, so a demo takes little more room than its file.
class DemoBlock {
public:
    DemoBlock() = default;
    // Reads one raw block at the file's position and parses it, carrying the
    // parse state on from the blocks before it and showing each message to
    // the observer, if any. The block views the file's bytes, so the file
    // must outlive it. Throws a TextError with the loader's line when the
    // block cannot be read.
    DemoBlock(BinaryFile& file, ParseState& state, MessageVisitor* observer = nullptr);
    // A block of a copy of the given message bytes, parsed from the given
    // state; for generated demos and tests.
    DemoBlock(const uint8_t* bytes, int32_t count, const float angles[3], ParseState& state);
    DemoBlock(const uint8_t* bytes, int32_t count, const float angles[3], const ProtocolFormat& format = {});
    // A copy keeps its own copy of bytes the block keeps, and views what it views.
    DemoBlock(const DemoBlock& other);
    DemoBlock& operator=(const DemoBlock& other);
    DemoBlock(DemoBlock&&) = default;
    DemoBlock& operator=(DemoBlock&&) = default;

    // The recorded message bytes.
    const uint8_t* bytes() const { return data; }
    int32_t length() const { return size; }
    ByteCursor reader() const { return ByteCursor(data, size); }

    // Reads the messages again, in byte order, with the model list of the
    // demo the block was read into, and hands each to the visitor.
    void visitMessages(MessageVisitor& visitor, const ModelRegistry* models) const;
    // The messages as objects of their own, for a close look at them.
    std::vector<MessagePtr> parsedMessages(const ModelRegistry* models) const;
    // Writes the messages as the output wants them, and then the extra
    // message if one is given, at the buffer's cursor; its overflow mark
    // tells whether they fitted. The recorded bytes of the messages that keep
    // them are copied, and only the others are read again (and the time,
    // where the output's clock changes it).
    void encodeInto(MessageBuffer& out, const MessageWriteState& output, const ServerMessage* extra = nullptr,
                    const ServerMessage* leading = nullptr) const;
    // The messages (and the extra one) written into a buffer of their own,
    // as large as they need, its cursor at 0.
    MessageBuffer encoded(const MessageWriteState& output, const ServerMessage* extra = nullptr) const;
    // The same into a buffer that is reused from block to block: its bytes
    // are replaced, and it grows when they do not fit. A leading message, if
    // one is given, is written before the block's own.
    void encodeReplacing(MessageBuffer& out, const MessageWriteState& output, const ServerMessage* extra = nullptr,
                         const ServerMessage* leading = nullptr) const;

    // Whether the block tells a moment of the game: a finite, nonzero time.
    // A block without a time message, or with a corrupt one, tells none; it
    // belongs to the moment of the timed block before it.
    bool timed() const { return std::isfinite(time) && time != 0; }

    float viewAngles[3] = {0, 0, 0};
    float time = 0;
    bool intermission = false;
    // Whether the block tells the client its next sign-on stage. Such blocks
    // belong to a level's sign-on: sent to a client in the game, they would
    // end its game, so skipping steps pass over them.
    bool holdsSignOnNumber = false;
    bool holdsServerInfo = false;
    // Whether the block holds a message that a clean camera leaves out or
    // cuts (see CleanCamera): such a block is written anew for it.
    bool holdsPlayerScreen = false;
    // The protocol in effect at the block's end, in which messages added to
    // the block are written.
    ProtocolFormat protocol;

    // The recorded messages an output cannot copy: their byte ranges, at
    // most MAX_REWRITES of them, or none kept when the block is to be read
    // again whole (more of them, or a server info or version message, after
    // which the rest reads in another protocol or level).
    static constexpr uint8_t MAX_REWRITES = 2;
    static constexpr uint8_t REWRITE_WHOLE = 0xFF;
    void noteRewrite(int32_t start, int32_t end);
    void rewriteWhole() { rewriteCount = REWRITE_WHOLE; }
    // Where the block's first time message starts, when it lies whole in
    // the first 64 KB; an output on a clock of its own writes it again, and
    // copies the bytes around it. Later time messages are rewrites.
    static constexpr uint16_t NO_TIME = UINT16_MAX;
    void noteTime(int32_t start, int32_t end);

private:
    void copyBytes(const uint8_t* bytes, int32_t count, const float angles[3]);
    void parse(ParseState& state, MessageVisitor* observer);
    ParseState replayState(const ModelRegistry* models) const;
    void copyRecordedBytes(MessageBuffer& out, const MessageWriteState& output) const;
    void rewriteAt(int32_t start, MessageBuffer& out, const MessageWriteState& output) const;

    // Ordered so that a block, of which a demo holds millions, packs tight.
    const uint8_t* data = nullptr;
    // Set only for a block made from bytes rather than read from a file.
    std::unique_ptr<uint8_t[]> ownBytes;
    int32_t size = 0;
    // Where the block's first reading started, and the first level a server
    // info of the block began.
    int32_t startLevel = -1;
    int32_t firstOwnLevel = 0;
    ProtocolFormat startFormat;
    // Offsets in the block, which a client keeps below 64000 bytes; a
    // longer block is read again whole.
    uint16_t rewriteStart[MAX_REWRITES] = {0, 0};
    uint16_t rewriteEnd[MAX_REWRITES] = {0, 0};
    uint8_t rewriteCount = 0;
    uint16_t timeStart = NO_TIME;
};

// A demo's blocks in file order. Growing it never moves the blocks already
// read, so a long demo is never held twice while it loads.
using BlockList = std::deque<DemoBlock>;
