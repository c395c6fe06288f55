#pragma once

// The whole run for one command line: load, (edit, save), (generate, write).
// Returns the process exit status.
int runDriver(int argc, char** argv);
