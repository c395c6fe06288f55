#pragma once

#include <string>

// pivora.exe, cross-built by scripts/build-windows.sh, run under Wine with a
// Wine prefix of the test's own. Wine opens sockets in its wineserver, so a
// program in a network namespace needs a wineserver started there: a prefix
// of its own gives it one. The prefix is made of hard links to the build's
// but for the registry files, which Wine rewrites in place, so it takes no
// time to make.
class WineProgram {
public:
    // Makes dir/wine-prefix and dir/pivora-wine, the command that runs
    // pivora.exe with the arguments it is given.
    explicit WineProgram(const std::string& dir);
    const std::string& command() const { return wrapper; }

    // Why pivora.exe cannot be run here; empty when it can.
    static std::string missing();
    static std::string exePath();

private:
    std::string wrapper;
};
