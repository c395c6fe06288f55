#pragma once

#include <string>
#include <vector>

// The words the program was started with, as UTF-8 text whatever the
// system's own encoding, and the name of its file.
struct CommandLine {
    std::string programName;             // "pivora", "pivora.exe"
    std::vector<std::string> arguments;  // without the program itself

    // On Windows the words come from the wide command line, so that paths
    // outside the ANSI code page arrive intact; argv there holds them only
    // in that code page.
    static CommandLine ofProcess(int argc, char** argv);
    // The words that ask for help: "--help" and "-h", and on Windows "/?".
    static const std::vector<std::string>& helpWords();
};
