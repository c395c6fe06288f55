#pragma once

#include <cstdint>
#include <vector>

#include "base/MessageBuffer.h"
#include "messages/ParseState.h"
#include "messages/ServerMessage.h"

class BinaryFile;

// One block of a demo: its message bytes, exactly as many as it holds, the
// player's view angles, and the messages parsed from the bytes. A block whose
// re-encoding outgrows its bytes grows then, and only then.
class DemoBlock : public MessageBuffer {
public:
    // The least a block grows by when its re-encoding does not fit.
    static constexpr int32_t GROWTH_BYTES = 512;

    DemoBlock();
    // Reads one raw block at the file's position and parses it, carrying the
    // parse state on from the blocks before it. Throws a TextError with the
    // loader's line when the block cannot be read.
    DemoBlock(BinaryFile& file, ParseState& state);
    // A block of the given message bytes, parsed from the given state; for
    // generated demos and tests.
    DemoBlock(const uint8_t* bytes, int32_t count, const float angles[3], ParseState& state);
    DemoBlock(const uint8_t* bytes, int32_t count, const float angles[3], const ProtocolFormat& format = {});

    DemoBlock(const DemoBlock& other);
    DemoBlock& operator=(const DemoBlock& other);
    DemoBlock(DemoBlock&&) = default;
    DemoBlock& operator=(DemoBlock&&) = default;
    ~DemoBlock() override = default;

    // Rewrites the bytes from the messages, enlarging the storage when the
    // messages have outgrown it; leaves the cursor at 0.
    void reencode();
    // Writes the messages at the buffer's cursor, leaving the block as it is;
    // the buffer's overflow mark tells whether they fitted.
    void encodeInto(MessageBuffer& out) const;
    void setViewAngles(const float angles[3]);
    void append(MessagePtr message);

    std::vector<MessagePtr> messages;
    float time = 0;
    bool intermission = false;
    // While parsing, the protocol at the read position (a server info
    // changes it); afterwards the one in effect at the block's end, in which
    // messages added to the block are written.
    ProtocolFormat protocol;

private:
    void takeBytes(const uint8_t* bytes, int32_t count, const float angles[3]);
    void parseMessages(ParseState& state);
    void copyMessagesFrom(const DemoBlock& other);
};
