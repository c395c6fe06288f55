#pragma once

#include <cstdint>
#include <string>

#include "base/MessageBuffer.h"
#include "messages/ParseState.h"

// What a message sees while it reads itself: the bytes at the cursor, the
// protocol in effect, and where it reports what parsing tells about its
// block (the time, an intermission) and the demo (the protocol a server info
// switches to, the player's first pose).
class MessageReader {
public:
    MessageReader(MessageBuffer& bytes, ParseState& state) : bytes(bytes), state(state) {}

    uint8_t readByte() { return bytes.readByte(); }
    uint16_t readShort() { return bytes.readShort(); }
    uint32_t readLong() { return bytes.readLong(); }
    float readFloat() { return bytes.readFloat(); }
    std::string readString() { return bytes.readString(); }
    // A coordinate or an angle in the sizes of the protocol in effect.
    int32_t readCoord() { return state.format.readCoord(bytes); }
    int32_t readAngle() { return state.format.readAngle(bytes); }
    // True once the cursor has reached or passed the end of the bytes.
    bool atEnd() const { return bytes.cursor >= bytes.length; }

    const ProtocolFormat& format() const { return state.format; }
    void switchFormat(const ProtocolFormat& format) { state.format = format; }
    // A version message changes the protocol and keeps the 999 flags.
    void switchVersion(int32_t version) { state.format.version = version; }

    void reportTime(float seconds) { blockTime = seconds; }
    void reportIntermission() { blockIntermission = true; }
    // Only the player's first pose of the demo is kept.
    void reportPlayerPose(const float position[3], const float angles[3]);

    // The block's time (of its last time message, 0 without one) and whether
    // it holds an intermission or a finale.
    float time() const { return blockTime; }
    bool intermission() const { return blockIntermission; }

private:
    MessageBuffer& bytes;
    ParseState& state;
    float blockTime = 0;
    bool blockIntermission = false;
};
