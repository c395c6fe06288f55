#pragma once

#include <cstdint>
#include <string>

#include "base/ByteCursor.h"
#include "messages/ParseState.h"

// What a message sees while it reads itself: the bytes at the cursor, the
// protocol and the level in effect, and where it reports what parsing tells
// about its block (the time, an intermission) and the demo (the protocol and
// level a server info switches to, the player's first pose).
class MessageReader {
public:
    MessageReader(ByteCursor bytes, ParseState& state) : bytes(bytes), state(state) {}

    uint8_t readByte() { return bytes.readByte(); }
    uint16_t readShort() { return bytes.readShort(); }
    uint32_t readLong() { return bytes.readLong(); }
    float readFloat() { return bytes.readFloat(); }
    std::string readString() { return bytes.readString(); }
    // A coordinate or an angle in the sizes of the protocol in effect.
    int32_t readCoord() { return state.format.readCoord(bytes); }
    int32_t readAngle() { return state.format.readAngle(bytes); }
    // True once the cursor has reached or passed the end of the bytes.
    bool atEnd() const { return bytes.atEnd(); }
    int32_t position() const { return bytes.position(); }
    // Where the message being read began.
    void startMessage() { messageBegin = bytes.position(); }
    int32_t messageStart() const { return messageBegin; }

    const ProtocolFormat& format() const { return state.format; }
    void switchFormat(const ProtocolFormat& format) { state.format = format; }
    // A version message changes the protocol and keeps the 999 flags.
    void switchVersion(int32_t version) { state.format.version = version; }

    // The merged position of a model number of the level in effect, and the
    // name at a merged position (empty outside the list).
    int32_t remapModel(int number) const;
    const std::string& modelName(int position) const;
    // A server info starts a level: its model names are merged into the
    // demo's list the first time it is read, and only looked up when
    // replayed, in the level that the first reading began.
    int32_t beginLevel();
    void registerModel(int number, const std::string& name);
    void enterLevel(int32_t level) { state.level = level; }

    void reportTime(float seconds) { blockTime = seconds; }
    void reportIntermission() { blockIntermission = true; }
    // Only the player's first pose of the demo is kept.
    void reportPlayerPose(const float position[3], const float angles[3]);

    // The block's time (of its last time message, 0 without one) and whether
    // it holds an intermission or a finale.
    float time() const { return blockTime; }
    bool intermission() const { return blockIntermission; }

private:
    // The level the next replayed server info began when first read.
    int32_t nextReplayedLevel() { return state.replayedLevel++; }

    ByteCursor bytes;
    ParseState& state;
    int32_t messageBegin = 0;
    float blockTime = 0;
    bool blockIntermission = false;
};
