#pragma once

#include <cstdint>
#include <cstdio>
#include <string>

// The few file calls that differ between Windows and POSIX systems. Paths are
// UTF-8 everywhere inside the program; on Windows they reach the system as
// UTF-16, so that names outside the ANSI code page open too.

// std::fopen for a UTF-8 path.
std::FILE* openFile(const std::string& path, const char* mode);
// Whether a folder stands at the path.
bool isFolder(const std::string& path);
// Whether a regular file stands at the path.
bool isRegularFile(const std::string& path);
// The byte size of an open regular file; 0 for anything else (a folder, a pipe).
uint64_t regularFileSize(std::FILE* file);
// A new file beside target, opened for binary writing, that no one else has
// opened; its name goes to temporaryPath. A file that will replace an
// existing target gets the target's permissions. Null on failure.
std::FILE* createTemporaryBeside(const std::string& target, std::string& temporaryPath);
// Flushes the stream and has the system put its bytes on the disk.
bool syncFile(std::FILE* file);
// Puts from in the place of to in one step: to is either its old self or from.
bool replaceFile(const std::string& from, const std::string& to);
bool removeFile(const std::string& path);
// "Cannot open PATH: REASON", with the reason in the system's words for the
// last failed call of this thread.
std::string openFailureLine(const std::string& path);
