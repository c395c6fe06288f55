#pragma once

#include "messages/MessageClass.h"

class MessageReader;
class MessageBuffer;

// The server time of a frame. Parsing stamps the block with it. It is
// written with the clock of the output that writes it (see TimeClock): the
// recorded time, or that time on an output's film clock, or a live client's
// wall clock.
class TimeMessage final : public MessageClass<TimeMessage, ServerMessage, 7> {
public:
    explicit TimeMessage(MessageReader& in);
    // A time of the output's own, on the recorded clock of its level.
    explicit TimeMessage(float serverTime) : serverTime(serverTime) {}
    void write(MessageBuffer& out, const MessageWriteState& output) const override;
    // An output demo is written with the recorded times.
    bool keepsRecordedBytes() const override { return true; }

    float serverTime = 0;
};
