#pragma once

#include "app/CommandLine.h"

// The whole run for one command line: load, (edit, save), (generate, write).
// Returns the process exit status.
int runDriver(const CommandLine& line);
