// The edit loop's wait for the client. An untimed receive alone would wait
// without end for a client that vanished without a disconnect; this wait also
// ends for a stop signal, and for a client that has gone silent: a stock
// client sends a datagram with every frame it renders, idle or not.
#include <algorithm>

#include "base/TextError.h"
#include "live/LiveEditor.h"
#include "live/StopSignal.h"

namespace {

std::chrono::microseconds toDuration(const ACE_Time_Value& value) {
    return std::chrono::seconds(value.sec()) + std::chrono::microseconds(value.usec());
}

ACE_Time_Value toTimeValue(std::chrono::microseconds duration) {
    return ACE_Time_Value(static_cast<time_t>(duration.count() / 1000000),
                          static_cast<suseconds_t>(duration.count() % 1000000));
}

}  // namespace

bool LiveEditor::receiveInput(ClientInput& input) {
    awaitDatagram();
    if (!receive(input, false)) return false;
    lastHeard = Clock::now();
    return true;
}

bool LiveEditor::stopRequested() const { return StopSignal::requested(); }

void LiveEditor::awaitDatagram() const {
    const auto left = std::chrono::duration_cast<std::chrono::microseconds>(lastHeard + toDuration(receiveTimeout) -
                                                                           Clock::now());
    if (awaitReadable(toTimeValue(std::max(left, std::chrono::microseconds(0))))) return;
    if (StopSignal::requested()) throw TextError(StopSignal::reason());
    throw TextError("time out waiting for client message");
}
