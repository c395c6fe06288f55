#pragma once

#include <string>
#include <vector>

struct CommandResult {
    int status = -1;  // exit status, or -1 when the command did not exit normally
    std::vector<std::string> lines;  // its standard output
};

// Runs a shell command with its standard output captured, in the given folder.
CommandResult runCommand(const std::string& command, const std::string& workingDir = ".");
// Quotes a word for the shell.
std::string shellQuote(const std::string& word);
// True when this process may create network namespaces (root with unshare).
bool canUnshareNetwork();
