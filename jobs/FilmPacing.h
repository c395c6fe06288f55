#pragma once

#include <cstdint>

#include "base/MessageBuffer.h"
#include "demo/EntityBaselines.h"
#include "jobs/MergedMessages.h"

class CameraShots;
class Demo;
class DemoWriter;
class FilmClock;
struct MessageWriteState;

// Where the film's speed differs from the recording's, what an output
// writes around the recorded blocks of a level. Slower than the recording,
// in-between blocks (see InBetweenBlock) come between two timed blocks so
// that no two blocks lie more than LONGEST_GAP of film apart; faster, a
// block closer than SHORTEST_GAP of film to the block written before it is
// merged into the next: its messages that happen once go there, its state
// gives way to the next block's. At speed 1 the recorded blocks are written
// as they are.
class FilmPacing {
public:
    static constexpr double LONGEST_GAP = 0.05;        // seconds of film
    static constexpr double SHORTEST_GAP = 1.0 / 72;  // seconds of film

    FilmPacing(const Demo& demo, const FilmClock& film);

    // Blocks of a level follow, the first its first block.
    void enterLevel(int32_t level);
    // Whether the playable block at index merges into the next: its messages
    // are then taken in, and it is not written.
    bool merges(int32_t index);
    // Writes the in-between blocks due before the playable block at index,
    // filmed when the block written before them was; false when the file
    // could not take them.
    bool writeInBetweens(int32_t index, DemoWriter& file, const MessageWriteState& writing, CameraShots& shots);
    // What merged blocks left for the next block written, or none.
    const ServerMessage* merged() const { return mergedMessages.messages.empty() ? nullptr : &mergedMessages; }
    // The block at index is written, filmed or not, with what was merged.
    void wrote(int32_t index, bool filmed);

private:
    bool isMoment(int32_t index) const;

    const Demo& demo;
    const FilmClock& film;
    int32_t level = 0;
    EntityBaselines baselines;
    // The last timed block written on the level, -1 for none; whether it was
    // filmed, and the timeline and film times of the last timed block written.
    int32_t earlier = -1;
    bool earlierFilmed = false;
    double lastTime = 0;
    double lastFilm = 0;
    MergedMessages mergedMessages;
    MessageBuffer bytes{0};  // reused for every in-between block
};
