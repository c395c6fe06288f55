#include "live/PlaybackPace.h"

#include <chrono>
#include <cmath>
#include <cstdlib>

#include "demo/Demo.h"

namespace {
constexpr int32_t PLAY_SPEED = 2;
constexpr int32_t FAST_SPEED = 3;

bool paced(int32_t speed) { return std::abs(speed) == PLAY_SPEED || std::abs(speed) == FAST_SPEED; }
}  // namespace

PlaybackPace::PlaybackPace(WallClock clock) : clock(std::move(clock)) {}

double PlaybackPace::steadySeconds() {
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

bool PlaybackPace::setRate(double rate) {
    if (!(rate >= SLOWEST_RATE && rate <= FASTEST_RATE)) return false;
    playRate = rate;
    anchored = false;  // the time due so far was at the old rate
    return true;
}

void PlaybackPace::play(Demo& demo, int32_t& speed, float& time, double filmSpeed) {
    if (!paced(speed)) {
        anchored = false;
        demo.advance(speed, time, true);
        return;
    }
    const double now = clock();
    if (!anchored || movedFromOutside(demo, speed, time)) {
        anchor(demo, speed, time, now, filmSpeed);
    } else if (filmSpeed != anchorFilmSpeed) {
        // The time due up to the previous pass was played at the old speed;
        // from there on it goes at the new one.
        anchor(demo, speed, time, lastSeconds, filmSpeed);
    }
    lastSeconds = now;
    const double factor = std::abs(speed) == FAST_SPEED ? FAST_FACTOR : 1;
    const double due = (now - anchorSeconds) * playRate * anchorFilmSpeed * factor;
    demo.playFor(speed, pacedTime, due - played);
    played = std::fmax(played, due);
    // Blocks with corrupt times give no time: the playback time stays.
    if (std::isfinite(static_cast<float>(pacedTime))) {
        time = static_cast<float>(pacedTime);
    } else {
        pacedTime = time;
    }
    leftCursor = demo.cursor;
    leftTime = time;
}

void PlaybackPace::anchor(Demo& demo, int32_t speed, float& time, double now, double filmSpeed) {
    anchored = true;
    anchorSeconds = now;
    anchorSpeed = speed;
    anchorFilmSpeed = filmSpeed;
    played = 0;
    demo.keepInsideCurrentBlock(time);
    pacedTime = time;
}

// A speed impulse, a key jump or a seek since the last pass starts the pace
// anew from where playback stands.
bool PlaybackPace::movedFromOutside(const Demo& demo, int32_t speed, float time) const {
    return speed != anchorSpeed || demo.cursor != leftCursor || time != leftTime;
}
