#pragma once

#include <string>

class CameraScript;

// The console commands that carry a script's field of view into an output:
// "fov F" wherever the field of view, rounded to 0.1 degrees, changes from
// the block before (the first filmed block included), and "fov 90" where the
// camera stops applying, so a client that plays the output on is left with
// its own view. A script that sets no field of view gets none of them.
class ZoomCommands {
public:
    explicit ZoomCommands(const CameraScript& script);

    // The command for a block filmed at time t, or "" when it needs none. The
    // field of view is looked up only for a script that sets one.
    std::string filmed(float t);
    // The command for the block where filming stops, or "" when nothing was zoomed.
    std::string released();
    // The command text, "fov 72.5\n", of a field of view rounded to 0.1 degrees.
    static std::string commandFor(float fov);

private:
    const CameraScript& script;
    bool active;
    std::string last;  // the command written last since filming began, "" for none
};
