#include "messages/TimeMessage.h"

#include <ace/OS_NS_sys_time.h>

#include "base/MessageBuffer.h"
#include "messages/MessageReader.h"
#include "messages/MessageWriteState.h"

TimeMessage::LiveClock TimeMessage::liveClock;

TimeMessage::TimeMessage(MessageReader& in) : serverTime(in.readFloat()) { in.reportTime(serverTime); }

void TimeMessage::write(MessageBuffer& out, const MessageWriteState& output) const {
    out.writeByte(opcode());
    out.writeFloat(output.writeRecordedTime ? serverTime : nextLiveTime());
}

float TimeMessage::nextLiveTime() {
    LiveClock& clock = liveClock;
    const ACE_Time_Value reading = clock.readWallClock();
    if (!clock.started) {
        clock.previousReading = reading;
        clock.started = true;
    }
    const int64_t elapsedMicroseconds =
        (static_cast<int64_t>(reading.sec()) - clock.previousReading.sec()) * 1000000 +
        (reading.usec() - clock.previousReading.usec());
    // The sub-millisecond rest is dropped; a clock stepping back adds nothing.
    const int64_t elapsedMilliseconds = elapsedMicroseconds / 1000;
    if (elapsedMilliseconds > 0) {
        clock.seconds = static_cast<float>(clock.seconds + static_cast<double>(elapsedMilliseconds) * 0.001);
    }
    clock.previousReading = reading;
    return clock.seconds;
}

ACE_Time_Value TimeMessage::systemTime() { return ACE_OS::gettimeofday(); }
