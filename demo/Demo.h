#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "base/BinaryFile.h"
#include "demo/CameraEntityChoice.h"
#include "demo/DemoBlock.h"
#include "demo/DemoLevels.h"
#include "messages/MessageWriteState.h"
#include "messages/ModelRegistry.h"

// A loaded demo: its blocks in file order, its levels on one timeline, the
// model list its levels merge into, and the playback cursor that live
// editing moves between the first and the last playable block. Block times
// are timeline times (see DemoLevels).
class Demo {
public:
    // Blocks 0 to 2 carry the sign-on: never played back, never given a camera.
    static constexpr int32_t SIGNON_BLOCKS = DemoLevels::FIRST_SIGNON_BLOCKS;

    // Reads a demo file, printing the loader's lines. False when the file
    // cannot be opened, holds three blocks or fewer, or its first level is in
    // a protocol this program does not read.
    bool load(const std::string& path);
    // The same from an open file (or bytes in memory), which the demo keeps:
    // its blocks view the file's bytes. A demo loaded again holds only the
    // blocks of its new file.
    bool load(BinaryFile file);
    // Writes the demo, re-encoding every block; an existing file is replaced
    // only once the whole demo has been written.
    bool save(const std::string& path) const;

    // How the demo's messages are written for a live client: every view on
    // the camera, with no clock of its own (the recorded times). Outputs and
    // live sessions start from it and name their clock.
    MessageWriteState liveWriting() const;

    // Playback cursor.
    DemoBlock& currentBlock() { return blocks[static_cast<size_t>(cursor)]; }
    void markStart() { startIndex = cursor; }
    float startTime() const;
    float endTime() const;
    // The time of a level's last playable block.
    float levelEndTime(int32_t level) const;
    void advance(int32_t& speed, float& time, bool skipRepeats);
    // A time outside the current block's interval becomes the block's time.
    void keepInsideCurrentBlock(float& time) const;
    void stepForward(int32_t& speed, bool skipRepeats);
    void stepBack(int32_t& speed, bool skipRepeats);
    // Plays on by distance demo seconds from time, forwards for a positive
    // speed, backwards for a negative one: the cursor steps (skipping
    // repeats) while the moved-on time has reached the block it would step
    // to, and time ends at the moved-on time inside the current block's
    // interval. At a bound the speed becomes 0 and time is the bound block's
    // time.
    void playFor(int32_t& speed, double& time, double distance);
    // Puts the cursor on the block that shows the moment at time: the last
    // block between the bounds that shows a moment of the game (timed, not
    // a sign-on stage) at or before it, while a later one does not come
    // first. The time is then inside the block's interval, which reaches to
    // the next such block. False, with the cursor left where it was, for a
    // time before the start bound's moment or past the end bound's.
    bool seek(float time);

    BlockList blocks;
    DemoLevels levels;
    ModelRegistry models;
    // The entity the camera is written as, which the demo leaves free.
    int cameraEntity = CAMERA_ENTITY;
    // The first of OVERLAY_ENTITY_COUNT numbers the demo leaves free (0: none).
    int overlayEntity = 0;
    // The recording player's first pose, where the free camera starts.
    PlayerPose playerStart;
    int32_t cursor = 0;
    int32_t startIndex = 0;
    int32_t endIndex = 0;

private:
    BinaryFile source;
    // The census sees every message while the demo is read, for the camera's number.
    bool readBlocks(BinaryFile& file, EntityCensus& census);
    bool readUntilFailure(BinaryFile& file, ParseState& state, EntityCensus& census);
    void placeBounds();
    // The next block after index, up to the end bound, that a skipping step
    // may stop on; the end bound's own index when there is none.
    int32_t nextMomentAfter(int32_t index) const;
    void playForwardsFor(int32_t& speed, double& time, double distance);
    void playBackwardsFor(int32_t& speed, double& time, double distance);
    // One skipping step that moved; false, with the speed 0, at a bound.
    bool steppedForward(int32_t& speed);
    bool steppedBack(int32_t& speed);
};
