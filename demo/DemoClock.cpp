#include "demo/DemoClock.h"

#include <cmath>
#include <cstdint>
#include <cstdio>

namespace {

// Times beyond this (a corrupt time message) are shown as this, so that the
// integer conversions below stay defined.
constexpr double LARGEST_SHOWN_SECONDS = 1e12;

std::string twoDigits(int64_t value) {
    char text[8];
    std::snprintf(text, sizeof text, "%02d", static_cast<int>(value));
    return text;
}

}  // namespace

std::string demoClock(float seconds) {
    double time = static_cast<double>(seconds);
    if (std::isnan(time)) time = 0;
    if (time < 0) return "-" + demoClock(-seconds);
    time = std::fmin(time, LARGEST_SHOWN_SECONDS);
    const int64_t whole = static_cast<int64_t>(time);
    const int64_t hundredths = static_cast<int64_t>(time * 100) % 100;
    const std::string wholePart =
        whole >= 60 ? std::to_string(whole / 60) + ":" + twoDigits(whole % 60) : std::to_string(whole);
    return wholePart + "." + twoDigits(hundredths);
}
