#pragma once

#include <ace/Time_Value.h>

#include "messages/TimeClock.h"

// The clock a live client is sent: it runs with the wall clock, whatever the
// recorded times, so playback that pauses, rewinds or repeats never shows the
// client time going backwards. One live session owns one.
class LiveClock final : public TimeClock {
public:
    using WallClock = ACE_Time_Value (*)();
    static constexpr float START_SECONDS = 1.4f;

    // Tests substitute their own readings.
    explicit LiveClock(WallClock readWallClock = &systemTime) : readWallClock(readWallClock) {}

    // Advances by the whole milliseconds since the previous call and returns
    // the clock.
    float timeFor(float recorded) override;
    bool keepsRecordedTimes() const override { return false; }

    static ACE_Time_Value systemTime();

private:
    float seconds = START_SECONDS;
    bool started = false;
    ACE_Time_Value previousReading;
    WallClock readWallClock;
};
