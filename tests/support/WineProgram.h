#pragma once

#include <string>

// pivora.exe, cross-built by scripts/build-windows.sh, run under Wine with a
// Wine prefix of the test's own. Wine opens sockets in its wineserver, so a
// program in a network namespace needs a wineserver started there: a prefix
// of its own gives it one. The prefix is made of hard links to the build's
// but for the registry files, which Wine rewrites in place, so it takes no
// time and little room to make. Hard links reach only within one file
// system, so the prefix goes beside the build's own (never under the system's
// temporary folder, often a RAM disk), and it is removed with the object.
class WineProgram {
public:
    // Makes a prefix of its own and dir/pivora-wine, the command that runs
    // pivora.exe in it with the arguments it is given; dir is the test's own
    // folder (see freshTempDir), one a test.
    explicit WineProgram(const std::string& dir);
    ~WineProgram();
    WineProgram(const WineProgram&) = delete;
    WineProgram& operator=(const WineProgram&) = delete;

    const std::string& command() const { return wrapper; }
    const std::string& prefixDir() const { return prefix; }

    // Why pivora.exe cannot be run here; empty when it can.
    static std::string missing();
    static std::string exePath();

private:
    std::string prefix;
    std::string wrapper;
};
