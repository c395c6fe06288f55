/*
 * Adds up wall clock differences in whole milliseconds, ignoring the recorded time; the first call
 * has no difference and returns the starting value.
 */
#include "messages/LiveClock.h"

#include <cstdint>

#include <ace/OS_NS_sys_time.h>

float LiveClock::timeFor(float) {
    const ACE_Time_Value reading = readWallClock();
    if (!started) {
        previousReading = reading;
        started = true;
    }
    const int64_t elapsedMicroseconds = (static_cast<int64_t>(reading.sec()) - previousReading.sec()) * 1000000 +
                                        (reading.usec() - previousReading.usec());
    // The sub-millisecond rest is dropped; a clock stepping back adds nothing.
    const int64_t elapsedMilliseconds = elapsedMicroseconds / 1000;
    if (elapsedMilliseconds > 0) {
        seconds = static_cast<float>(seconds + static_cast<double>(elapsedMilliseconds) * 0.001);
    }
    // Moves on even when nothing was added, so after a step back time counts from the new reading.
    previousReading = reading;
    return seconds;
}

ACE_Time_Value LiveClock::systemTime() { return ACE_OS::gettimeofday(); }
