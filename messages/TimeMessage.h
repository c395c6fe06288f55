#pragma once

#include <ace/Time_Value.h>

#include "messages/MessageClass.h"

class MessageReader;
class MessageBuffer;

// The server time of a frame. Parsing stamps the block with it. Output demos
// are written with the recorded time; a live client is sent a clock that
// runs with the wall clock instead, so playback that pauses, rewinds or
// repeats never shows the client time going backwards.
class TimeMessage final : public MessageClass<TimeMessage, ServerMessage, 7> {
public:
    using WallClock = ACE_Time_Value (*)();

    // The clock shared by every live time write of the run.
    struct LiveClock {
        float seconds = 1.4f;
        bool started = false;
        ACE_Time_Value previousReading;
        WallClock readWallClock = &systemTime;  // tests substitute their own readings
    };

    explicit TimeMessage(MessageReader& in);
    void write(MessageBuffer& out, const MessageWriteState& output) const override;
    // An output demo is written with the recorded times.
    bool keepsRecordedBytes() const override { return true; }

    // Advances the live clock by the whole milliseconds since the previous
    // call and returns it.
    static float nextLiveTime();
    static ACE_Time_Value systemTime();

    static LiveClock liveClock;

    float serverTime = 0;
};
