#pragma once

#include <cstdint>
#include <functional>

class Demo;

// Plays the demo at its recorded pace at speeds 2 and 3 (forwards) and -2
// and -3 (backwards): each pass reads the clock once and moves the cursor as
// far as the demo time due since playback last started, changed speed or
// was moved from outside. Speed 3 plays at FAST_FACTOR times the pace.
class PlaybackPace {
public:
    // Monotonic seconds; injected, so that tests drive time themselves.
    using WallClock = std::function<double()>;
    static constexpr double FAST_FACTOR = 4;
    static constexpr double SLOWEST_RATE = 0.01;
    static constexpr double FASTEST_RATE = 100;

    explicit PlaybackPace(WallClock clock);

    // The steady clock of the machine, in seconds.
    static double steadySeconds();

    // Demo seconds per wall second at speed 2. False, changing nothing, for
    // a rate that is not a number within SLOWEST_RATE and FASTEST_RATE.
    bool setRate(double rate);
    double rate() const { return playRate; }

    // The next paced pass starts the pace anew from where playback stands,
    // as after a pause: for a wait that playback should not make up for.
    void restart() { anchored = false; }

    // One pass of playback. Speeds other than +-2 and +-3 step as the demo's
    // advance does; the paced speeds leave time at the paced demo time,
    // played at the film's speed there (a camera key's, while following the
    // script) times the pace.
    void play(Demo& demo, int32_t& speed, float& time, double filmSpeed = 1);

private:
    bool movedFromOutside(const Demo& demo, int32_t speed, float time) const;
    void anchor(Demo& demo, int32_t speed, float& time, double now, double filmSpeed);

    WallClock clock;
    double playRate = 1;
    // The pace's anchor: when, at which speed, and how far it has played
    // since. The cursor and time it left tell a move from outside.
    bool anchored = false;
    double anchorSeconds = 0;
    int32_t anchorSpeed = 0;
    double anchorFilmSpeed = 1;
    double lastSeconds = 0;  // the clock at the previous paced pass
    double played = 0;
    double pacedTime = 0;
    int32_t leftCursor = -1;
    float leftTime = 0;
};
