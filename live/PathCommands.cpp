// Console lines that change how the camera moves and what it shows: the
// path of the script or of the segment played, the zoom, roll, target and
// speed of the key played, and the clean camera.
// Each is answered; a bad value changes nothing. The frames show the change
// at once while the camera follows the script, as the output will.
#include <cmath>

#include "base/MessageBuffer.h"
#include "jobs/ZoomCommands.h"
#include "live/CommandWords.h"
#include "live/LiveEditor.h"
#include "live/StatusText.h"
#include "messages/TextMessage.h"
#include "script/CameraScript.h"
#include "script/ClassicLocaleScope.h"
#include "script/ScriptSyntax.h"

namespace {

constexpr double ROLL_LIMIT = 360;  // degrees either way

const char* wordOf(PathKind kind) { return kind == PathKind::SMOOTH ? PATH_WORD_SMOOTH : PATH_WORD_LINEAR; }

bool oneKindIn(const std::vector<std::string>& arguments, PathKind& kind) {
    return arguments.size() == 1 && kindIn(arguments[0], kind);
}

}  // namespace

bool LiveEditor::runPathCommand(const std::string& command, const std::vector<std::string>& arguments) {
    if (command == "path") {
        pathCommand(arguments);
    } else if (command == "segment") {
        segmentCommand(arguments);
    } else if (command == "fov" || command == "roll" || command == "look" || command == "speed") {
        keySettingCommand(command, arguments);
    } else if (command == CLEAN_WORD) {
        cleanCommand(arguments);
    } else {
        return false;
    }
    return true;
}

void LiveEditor::pathCommand(const std::vector<std::string>& arguments) {
    PathKind kind;
    if (!oneKindIn(arguments, kind)) return answer("path: give smooth or linear, as in path smooth");
    script.path = kind;
    answer(std::string("path: ") + wordOf(kind) + " wherever a segment has no path of its own");
}

void LiveEditor::cleanCommand(const std::vector<std::string>& arguments) {
    const std::string now = script.clean ? "on" : "off";
    if (arguments.size() != 1 || (arguments[0] != "on" && arguments[0] != "off")) {
        return answer("clean: give on or off, as in clean on; now " + now);
    }
    script.clean = arguments[0] == "on";
    answer(script.clean ? "clean: on, the camera shows no damage, bonus flash, powerup tint, print or centre print"
                        : "clean: off, the camera shows the recording player's screen effects");
}

void LiveEditor::segmentCommand(const std::vector<std::string>& arguments) {
    PathKind kind;
    if (!oneKindIn(arguments, kind)) return answer("segment: give smooth or linear, as in segment smooth");
    const auto segment = script.segmentAt(playbackTime);
    if (segment == script.segments.end()) return answer("segment: no segment at " + demoClock(playbackTime));
    script.settings[segment->start.time].path = kind;
    answer(std::string("segment: ") + wordOf(kind) + " from " + demoClock(segment->start.time) + " to " +
           demoClock(segment->end.time));
}

// fov, roll, look and speed change the key at the playback time, where a key jump,
// a seek to a key's time or the attack button puts it.
void LiveEditor::keySettingCommand(const std::string& command, const std::vector<std::string>& arguments) {
    const ClassicLocaleScope classic;
    const std::string value = arguments.size() == 1 ? arguments[0] : "";
    float fov = 0;
    double roll = 0;
    int entity = 0;
    float speed = 0;
    if (command == "fov" && !fovIn(value, fov)) return answer("fov: give a field of view from 10 to 170 degrees");
    if (command == "roll" && (!numberIn(value, roll) || std::fabs(roll) > ROLL_LIMIT)) {
        return answer("roll: give a roll from -360 to 360 degrees");
    }
    if (command == "look" && !lookIn(value, entity)) return answer("look: give an entity from 1 to 65535, or off");
    if (command == "speed" && !speedIn(value, speed)) return answer("speed: give a speed from 0.05 to 20");
    if (!script.isKeyTime(playbackTime)) return answer("no key at " + demoClock(playbackTime));
    if (command == "fov") script.settings[playbackTime].fov = fov;
    if (command == "roll") script.setKeyRoll(playbackTime, static_cast<float>(roll));
    if (command == "look") script.settings[playbackTime].look = entity;
    if (command == "speed") script.settings[playbackTime].speed = speed;
    answer(command + ": " + value + " at " + demoClock(playbackTime));
}

// Sent in every frame, not only where it changes: frames are unreliable,
// and a lost one would leave the client at the wrong zoom.
std::string LiveEditor::zoomCommand() const {
    if (!script.hasFov()) return "";
    return ZoomCommands::commandFor(followScript ? script.fovAt(playbackTime) : KeySettings::FOV_DEFAULT);
}
