#include "support/WineProgram.h"

#include <filesystem>
#include <fstream>

#include <gtest/gtest.h>

#include "support/RunCommand.h"

namespace fs = std::filesystem;

namespace {

std::string buildWindowsDir() { return std::string(PIVORA_SOURCE_DIR) + "/build-windows"; }
std::string buildPrefix() { return buildWindowsDir() + "/wine-prefix"; }

// A folder for one test's prefix beside the build's prefix, named after the
// test's own folder, which no test running beside it shares.
std::string testPrefixFor(const std::string& dir) {
    return buildWindowsDir() + "/test-prefixes/" + fs::path(dir).filename().string();
}

}  // namespace

std::string WineProgram::exePath() { return buildWindowsDir() + "/pivora.exe"; }

std::string WineProgram::missing() {
    if (!fs::exists(exePath())) return "no " + exePath() + " (bash scripts/build-windows.sh makes it)";
    if (!fs::exists("/usr/lib/wine/wine64")) return "Wine is not installed (scripts/install-deps.sh windows)";
    if (!fs::exists(buildPrefix() + "/system.reg")) return "no Wine prefix yet (scripts/wine-run.sh makes it)";
    return "";
}

WineProgram::WineProgram(const std::string& dir) : prefix(testPrefixFor(dir)), wrapper(dir + "/pivora-wine") {
    // One left by a run that was killed goes first, as cp would link into it.
    fs::remove_all(prefix);
    fs::create_directories(fs::path(prefix).parent_path());
    // Links only: a copy of the whole prefix would take hundreds of
    // megabytes. The registry files are rewritten in place, so they are
    // real copies.
    const CommandResult made =
        runCommand("cp -al " + shellQuote(buildPrefix()) + " " + shellQuote(prefix) + " && cp --remove-destination " +
                   shellQuote(buildPrefix()) + "/*.reg " + shellQuote(prefix) + "/");
    if (made.status != 0) ADD_FAILURE() << "cannot link a Wine prefix at " << prefix;
    std::ofstream(wrapper) << "#!/bin/sh\nPIVORA_WINEPREFIX=" << shellQuote(prefix) << " exec "
                           << shellQuote(std::string(PIVORA_SOURCE_DIR) + "/scripts/wine-run.sh") << " "
                           << shellQuote(exePath()) << " \"$@\"\n";
    fs::permissions(wrapper, fs::perms::owner_all | fs::perms::group_read | fs::perms::others_read);
}

WineProgram::~WineProgram() {
    // The prefix's wineserver lingers after its last program; it goes first,
    // so that nothing writes into the prefix while it is removed.
    runCommand("WINEPREFIX=" + shellQuote(prefix) + " /usr/lib/wine/wineserver -k 2>/dev/null");
    std::error_code ignored;
    fs::remove_all(prefix, ignored);
}
