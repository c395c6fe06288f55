/*
 * Runs commands through the shell and collects their output lines and exit status.
 */
#include "support/RunCommand.h"

#include <cstdio>
#include <sys/wait.h>
#include <unistd.h>

std::string shellQuote(const std::string& word) {
    std::string quoted = "'";
    // A single quote cannot stand inside single quotes, so it closes them, adds an escaped quote
    // and opens them again: it's becomes 'it'\''s'.
    for (char c : word) quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return quoted + "'";
}

CommandResult runCommand(const std::string& command, const std::string& workingDir) {
    CommandResult result;
    // When the folder cannot be entered the command does not run, and the status is that of cd.
    const std::string full = "cd " + shellQuote(workingDir) + " && " + command;
    std::FILE* pipe = ::popen(full.c_str(), "r");
    if (!pipe) return result;
    std::string line;
    for (int c; (c = std::fgetc(pipe)) != EOF;) {
        if (c == '\n') {
            result.lines.push_back(withoutCarriageReturn(line));
            line.clear();
        } else {
            line += static_cast<char>(c);
        }
    }
    // Text after the last newline still counts as a line.
    if (!line.empty()) result.lines.push_back(line);
    const int status = ::pclose(pipe);
    // A command ended by a signal keeps the default of -1.
    if (WIFEXITED(status)) result.status = WEXITSTATUS(status);
    return result;
}

std::string withoutCarriageReturn(const std::string& line) {
    return !line.empty() && line.back() == '\r' ? line.substr(0, line.size() - 1) : line;
}

bool canUnshareNetwork() {
    return ::geteuid() == 0 && runCommand("unshare -n true 2>/dev/null").status == 0;
}
