#pragma once

#include <optional>
#include <string>
#include <vector>

// What the words of a command line ask for: the options before the demo,
// then the words that name the files and modes.
struct RunOptions {
    std::optional<std::string> picture;  // --picture path.svg: draw the path, and only that
    std::optional<std::string> game;     // --game DIR: the Quake folder that holds id1/
    std::vector<std::string> words;      // indemo.dem script.pvk [outdemo.dem] [noedit]
    std::string error;                   // the line that says what is wrong, "" when they read
};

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
    // The options and the other words. An option is a word before the demo
    // that starts with "--"; each takes the word after it.
    RunOptions options() const;
    // The value of an environment variable, as UTF-8 text; none when it is
    // not set or empty.
    static std::optional<std::string> environmentValue(const char* name);
};
