#pragma once

#include <string>

// Ctrl-C (SIGINT) and SIGTERM end live editing the way a disconnect does, so
// that the edits are saved before the program ends; on Windows so do the
// console's Ctrl-C, Ctrl-Break and close events. Once installed the
// handler stays for the rest of the run: a second signal during the save
// only repeats the request and cannot cut the save short.
class StopSignal {
public:
    // Catches both signals (or the console's events) from now on. Blocking
    // system calls they interrupt are not restarted, so a wait returns and
    // sees the request.
    static void install();
    static bool requested();
    // The line that tells why editing ended, for the first request.
    static std::string reason();
    // Default handling again and no request; for tests.
    static void reset();
};
