#pragma once

#include <string>
#include <vector>

struct CommandResult {
    int status = -1;  // exit status, or -1 when the command did not exit normally
    std::vector<std::string> lines;  // its standard output
};

// Runs a shell command with its standard output captured, in the given
// folder; a Windows line end counts as a line end.
CommandResult runCommand(const std::string& command, const std::string& workingDir = ".");
// The line without the carriage return a Windows program ends it with.
std::string withoutCarriageReturn(const std::string& line);
// Quotes a word for the shell.
std::string shellQuote(const std::string& word);
// True when this process may create network namespaces (root with unshare).
bool canUnshareNetwork();
