#pragma once

#include <string>

// The outcome of loading a camera script file. A file that cannot be opened
// is no script at all (the run makes one); a file that is there but cannot be
// read whole is refused, with the line that says why, so that a save never
// drops what the reader could not understand.
struct ScriptLoad {
    enum class Outcome { LOADED, NOT_OPENED, REFUSED };
    Outcome outcome = Outcome::LOADED;
    std::string error;  // for REFUSED: "Camera script S, line N: ..."

    explicit operator bool() const { return outcome == Outcome::LOADED; }
    bool refused() const { return outcome == Outcome::REFUSED; }
};
