#include "live/StatusText.h"

#include <cmath>
#include <cstdint>
#include <cstdio>

#include "script/CameraScript.h"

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

std::string segmentMark(bool atKey, float fraction) {
    if (atKey) return "(+)\n";
    const double dashesBefore = std::trunc(static_cast<double>(fraction) * STATUS_BAR_WIDTH + 0.5);
    // Negative: no segment covers the time. Not a number: a fraction without
    // a position to show.
    if (!(dashesBefore >= 0)) return "";
    // Inside a segment the fraction never exceeds 1; the bound keeps the bar
    // its width for any value.
    const int before = static_cast<int>(std::fmin(dashesBefore, STATUS_BAR_WIDTH));
    return "[" + std::string(static_cast<size_t>(before), '-') + "+" +
           std::string(static_cast<size_t>(STATUS_BAR_WIDTH - before), '-') + "]\n";
}

std::string speedMark(float speed) {
    if (speed == KeySettings::SPEED_DEFAULT) return "";
    char text[16];
    std::snprintf(text, sizeof text, " x%.3g", static_cast<double>(speed));
    return text;
}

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

std::string statusText(const CameraScript& script, float playbackTime, bool followScript, float blockTime,
                       const std::string& levelName) {
    const std::string mark =
        followScript ? segmentMark(script.hasKeyAt(playbackTime), script.segmentFraction(playbackTime)) : "";
    return mark + (levelName.empty() ? "" : levelName + " ") + demoClock(blockTime) +
           (followScript ? speedMark(script.speedAt(playbackTime)) : "");
}
