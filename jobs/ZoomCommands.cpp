/*
 * Compares commands as text, so changes too small to alter the rounded value send nothing.
 */
#include "jobs/ZoomCommands.h"

#include <cmath>

#include "script/CameraScript.h"

ZoomCommands::ZoomCommands(const CameraScript& script) : script(script), active(script.hasFov()) {}

std::string ZoomCommands::commandFor(float fov) {
    // Rounding to whole tenths first lets a carry reach the degrees: 89.96 becomes 900 and prints
    // "fov 90".
    const long tenths = std::lround(static_cast<double>(fov) * 10);
    std::string text = "fov " + std::to_string(tenths / 10);
    if (tenths % 10 != 0) text += "." + std::to_string(tenths % 10);
    return text + "\n";
}

std::string ZoomCommands::filmed(float t) {
    if (!active) return "";
    const std::string command = commandFor(script.fovAt(t));
    if (command == last) return "";
    last = command;
    return command;
}

std::string ZoomCommands::released() {
    if (last.empty()) return "";
    // Forgetting the command makes a second release silent and the next filmed block send its zoom
    // again.
    last.clear();
    return commandFor(KeySettings::FOV_DEFAULT);
}
