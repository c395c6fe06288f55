// The edit loop's wait for the client. An untimed receive alone would wait
// without end for a client that vanished without a disconnect; this wait also
// ends for a stop signal, and for a client that has gone silent: a stock
// client sends a datagram with every frame it renders, idle or not.
#include <algorithm>
#include <cerrno>

#include <ace/ACE.h>

#include "demo/TextError.h"
#include "live/LiveEditor.h"
#include "live/StopSignal.h"

namespace {

// A signal that lands between the check and the wait is seen this late at most.
constexpr std::chrono::milliseconds STOP_CHECK_INTERVAL(250);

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

void LiveEditor::awaitDatagram() const {
    const Clock::time_point silenceEnd = lastHeard + toDuration(receiveTimeout);
    for (;;) {
        if (StopSignal::requested()) throw TextError(StopSignal::reason());
        const Clock::time_point now = Clock::now();
        if (now >= silenceEnd) throw TextError("time out waiting for client message");
        const auto left = std::chrono::duration_cast<std::chrono::microseconds>(silenceEnd - now);
        ACE_Time_Value wait = toTimeValue(std::min<std::chrono::microseconds>(left, STOP_CHECK_INTERVAL));
        errno = 0;
        const int ready = ACE::handle_read_ready(clientSocket.get_handle(), &wait);
        if (ready > 0) return;
        // Any failure but a time-out or a signal is the receive's to report.
        if (ready < 0 && errno != ETIME && errno != EINTR) return;
    }
}
