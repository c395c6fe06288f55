#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "demo/CameraEntityChoice.h"
#include "demo/DemoBlock.h"

class BinaryFile;

// A loaded demo: its blocks in file order and the playback cursor that live
// editing moves between the first and the last playable block.
class Demo {
public:
    // Blocks 0 to 2 carry the sign-on: never played back, never given a camera.
    static constexpr int32_t SIGNON_BLOCKS = 3;

    // Reads a demo file, printing the loader's lines. False when the file
    // cannot be opened, holds three blocks or fewer, or its first level is in
    // a protocol this program does not read.
    bool load(const std::string& path);
    // The same from an open file (or bytes in memory).
    bool load(BinaryFile& file);
    // Writes the demo, re-encoding every block; an existing file is replaced
    // only once the whole demo has been written.
    bool save(const std::string& path) const;

    // Playback cursor.
    DemoBlock& currentBlock() { return blocks[static_cast<size_t>(cursor)]; }
    void markStart() { startIndex = cursor; }
    float startTime() const;
    float endTime() const;
    void advance(int32_t& speed, float& time, bool skipRepeats);
    void stepForward(int32_t& speed, bool skipRepeats);
    void stepBack(int32_t& speed, bool skipRepeats);
    void seek(float time);

    std::vector<DemoBlock> blocks;
    // The recording player's first pose, where the free camera starts.
    PlayerPose playerStart;
    int32_t cursor = 0;
    int32_t startIndex = 0;
    int32_t endIndex = 0;

private:
    bool readBlocks(BinaryFile& file);
    bool readUntilFailure(BinaryFile& file, ParseState& state);

    // Sees every message while the demo is read, for the camera's number.
    EntityCensus census;
    void placeBounds();
};
