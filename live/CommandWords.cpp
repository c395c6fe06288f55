/*
 * Reads numbers from command words and writes a key's settings back as words, leaving out those
 * not set.
 */
#include "live/CommandWords.h"

#include <charconv>
#include <cmath>
#include <cstdio>

#include "script/CameraScript.h"

bool numberIn(const std::string& word, double& value) {
    const char* end = word.data() + word.size();
    const auto [at, error] = std::from_chars(word.data(), end, value);
    // The whole word must be the number: "12x" stops early, an empty word is an error, and "inf"
    // parses but is not finite.
    return error == std::errc() && at == end && std::isfinite(value);
}

std::string number(double value) {
    char text[32];
    std::snprintf(text, sizeof text, "%g", value);
    return text;
}

std::string settingsText(const CameraScript& script, float keyTime) {
    // Finds a key only by its exact time, not the nearest one.
    const auto found = script.settings.find(keyTime);
    if (found == script.settings.end()) return "";
    const KeySettings& settings = found->second;
    std::string text;
    if (settings.path) text += *settings.path == PathKind::SMOOTH ? " path smooth" : " path linear";
    if (settings.fov) text += " fov " + number(*settings.fov);
    if (settings.look) text += " look " + (*settings.look == KeySettings::LOOK_OFF ? std::string("off") : std::to_string(*settings.look));
    if (settings.speed) text += " speed " + number(*settings.speed);
    return text;
}
