#include "support/WineProgram.h"

#include <filesystem>
#include <fstream>

#include "support/RunCommand.h"

namespace fs = std::filesystem;

namespace {

std::string buildPrefix() { return std::string(PIVORA_SOURCE_DIR) + "/build-windows/wine-prefix"; }

}  // namespace

std::string WineProgram::exePath() { return std::string(PIVORA_SOURCE_DIR) + "/build-windows/pivora.exe"; }

std::string WineProgram::missing() {
    if (!fs::exists(exePath())) return "no " + exePath() + " (bash scripts/build-windows.sh makes it)";
    if (!fs::exists("/usr/lib/wine/wine64")) return "Wine is not installed (scripts/install-deps.sh windows)";
    if (!fs::exists(buildPrefix() + "/system.reg")) return "no Wine prefix yet (scripts/wine-run.sh makes it)";
    return "";
}

WineProgram::WineProgram(const std::string& dir) : wrapper(dir + "/pivora-wine") {
    const std::string prefix = dir + "/wine-prefix";
    // The registry files are rewritten in place, so they are real copies.
    runCommand("cp -al " + shellQuote(buildPrefix()) + " " + shellQuote(prefix) + " 2>/dev/null || cp -a " +
               shellQuote(buildPrefix()) + " " + shellQuote(prefix) + "; cp --remove-destination " +
               shellQuote(buildPrefix()) + "/*.reg " + shellQuote(prefix) + "/");
    std::ofstream(wrapper) << "#!/bin/sh\nPIVORA_WINEPREFIX=" << shellQuote(prefix) << " exec "
                           << shellQuote(std::string(PIVORA_SOURCE_DIR) + "/scripts/wine-run.sh") << " "
                           << shellQuote(exePath()) << " \"$@\"\n";
    fs::permissions(wrapper, fs::perms::owner_all | fs::perms::group_read | fs::perms::others_read);
}
