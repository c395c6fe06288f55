#pragma once

#include <cstdint>
#include <string>
#include <vector>

using Bytes = std::vector<uint8_t>;

// Builds demo files byte by byte: a header line, then blocks of a size, three
// view angles and message bytes. Also writes malformed files on purpose.
class SyntheticDemo {
public:
    explicit SyntheticDemo(const std::string& header = "-1\n");

    SyntheticDemo& block(const Bytes& messages, float pitch = 0, float yaw = 0, float roll = 0);
    // Appends bytes as they stand, for sizes and blocks that lie.
    SyntheticDemo& raw(const Bytes& bytes);
    SyntheticDemo& rawSize(int32_t size);

    const Bytes& bytes() const { return content; }
    bool writeTo(const std::string& path) const;

private:
    Bytes content;
};

// Message bytes, as a server writes them.
namespace wire {
Bytes concat(std::initializer_list<Bytes> parts);
Bytes text(const std::string& value);  // the text and its NUL
Bytes shortValue(int value);
Bytes floatValue(float value);
Bytes timeMessage(float seconds);
Bytes printMessage(const std::string& value);
// Protocol 999 is followed by its flags.
Bytes serverInfo(const std::string& level, const std::vector<std::string>& models,
                 const std::vector<std::string>& sounds, int32_t protocol = 15, uint32_t flags = 0);
Bytes signOnNum(int stage);
Bytes setView(int entity);
Bytes intermission();
Bytes disconnect();
// An update of an entity's origin (world units) and yaw (degrees).
Bytes entityOrigin(int entity, float x, float y, float z, float yawDegrees);
}  // namespace wire

// A small, complete demo of the kind a client records: a server info and the
// three sign-on stages in blocks 0 to 2, then blockCount timed game blocks in
// which the player walks along x, an intermission block and a final
// disconnect block.
SyntheticDemo sampleDemo(int blockCount = 40);
// Level one from 1.5 s to 2.4 s, then a reconnect, level two's sign-on
// (its third stage at 1.0 s) and level two from 1.1 s to 3.0 s: on the
// timeline its sign-on is at 3.4 s and its play from 3.5 s to 5.4 s. The
// player walks along x on both.
SyntheticDemo twoLevelSampleDemo();
