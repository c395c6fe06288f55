#pragma once

#include <string>

// Writes one console line to standard output and flushes it at once.
void printLine(const std::string& line);
// Lines hold UTF-8 text (paths among them); a Windows console shows its ANSI
// code page unless told otherwise. Nothing to do elsewhere.
void showUtf8OnConsole();
