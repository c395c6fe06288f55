#include "live/StatusText.h"

#include <cmath>
#include <cstdint>
#include <cstdio>

#include "script/CameraScript.h"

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

std::string statusText(const CameraScript& script, float playbackTime, bool followScript, float blockTime,
                       const std::string& levelName) {
    const std::string mark =
        followScript ? segmentMark(script.hasKeyAt(playbackTime), script.segmentFraction(playbackTime)) : "";
    return mark + (levelName.empty() ? "" : levelName + " ") + demoClock(blockTime);
}
