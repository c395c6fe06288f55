#pragma once

#include <string>
#include <vector>

#include "support/RunCommand.h"

// One run of the kit's connect-client.sh: a real client, in a network
// namespace of the run's own, plays an input script against pivora.
struct ClientSession {
    CommandResult run;                    // the kit's own account
    std::vector<std::string> serverLog;   // what pivora printed
    std::vector<std::string> clientLog;   // the client's console log
    std::string outDir;                   // screenshots, logs, the capture
};

// Runs pivora with the given arguments in dir (its working folder) and the
// client on input; name keeps parallel runs apart; capture records the UDP
// traffic to outDir/cap.pcap; program is the Linux build or a command that
// runs the Windows one.
ClientSession connectClient(const std::string& client, const std::string& pivoraArguments, const std::string& input,
                            const std::string& name, const std::string& dir, bool capture = false,
                            const std::string& program = PIVORA_BINARY);

// Why a live run with this client cannot be made here; empty when it can.
std::string liveClientMissing(const std::string& client);

// A real client and a demo it is run on, for the suites that try each
// client on several demos.
struct ClientDemo {
    const char* client;
    const char* demo;  // a path below the shared folder, or a file name
    bool underWine = false;  // pivora.exe under Wine in place of the Linux build
};
// The case's name in the test list: the client and the demo's file stem
// (and "wine" for pivora.exe).
std::string clientDemoName(const ClientDemo& run);

// The file's lines, whichever line end they have.
std::vector<std::string> fileLines(const std::string& path);
// Whether each part stands in a line after the line of the part before it.
bool containsInOrder(const std::vector<std::string>& lines, const std::vector<std::string>& parts);
std::string joined(const std::vector<std::string>& lines);
