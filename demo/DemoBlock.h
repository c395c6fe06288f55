#pragma once

#include <cstdint>
#include <vector>

#include "demo/MessageBuffer.h"
#include "messages/ProtocolFormat.h"
#include "messages/ServerMessage.h"

class BinaryFile;

// One block of a demo: its message bytes (with spare room for re-encoding),
// the player's view angles, and the messages parsed from the bytes.
class DemoBlock : public MessageBuffer {
public:
    static constexpr int32_t SPARE_BYTES = 500;

    DemoBlock();
    // Reads one raw block at the file's position and parses it in the
    // protocol the blocks before it left in effect. Throws a TextError with
    // the loader's line when the block cannot be read.
    DemoBlock(BinaryFile& file, const ProtocolFormat& format);
    // A block of the given message bytes, parsed; for generated demos and tests.
    DemoBlock(const uint8_t* bytes, int32_t count, const float angles[3], const ProtocolFormat& format = {});

    DemoBlock(const DemoBlock& other);
    DemoBlock& operator=(const DemoBlock& other);
    DemoBlock(DemoBlock&&) = default;
    DemoBlock& operator=(DemoBlock&&) = default;
    ~DemoBlock() override = default;

    // Rewrites the bytes from the messages, enlarging the storage when the
    // messages have outgrown it; leaves the cursor at 0.
    void reencode();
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
    void parseMessages();
    void copyMessagesFrom(const DemoBlock& other);
};
