#pragma once

#include <string>

// Writes one console line to standard output and flushes it at once.
void printLine(const std::string& line);
