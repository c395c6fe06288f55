#pragma once

// Where the time that an output's time messages write comes from: the
// output or the live session that writes them owns one and names it in its
// MessageWriteState. Without one, time messages write their recorded time.
class TimeClock {
public:
    virtual ~TimeClock() = default;
    // The time written for a time message recorded with the given time.
    virtual float timeFor(float recorded) = 0;
    // Whether every time message written just now gives back its recorded
    // time, so that a block's recorded bytes may be copied as they are.
    virtual bool keepsRecordedTimes() const = 0;
};
