/*
 * Runs a real client against the server program through a shell script and gathers what both
 * logged. liveClientMissing tells beforehand whether such a run is possible. connectClient writes
 * the input, runs the script and reads the logs from its output folder, and containsInOrder can
 * then check those lines.
 */
#include "support/ConnectClient.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <unistd.h>

#include "support/Paths.h"
#include "support/QuakeClient.h"

std::vector<std::string> fileLines(const std::string& path) {
    std::vector<std::string> lines;
    std::ifstream in(path);
    // getline takes off the newline, and a file that cannot be opened gives no lines.
    for (std::string line; std::getline(in, line);) lines.push_back(withoutCarriageReturn(line));
    return lines;
}

std::string joined(const std::vector<std::string>& lines) {
    std::string text;
    for (const std::string& line : lines) text += line + "\n";
    return text;
}

std::string liveClientMissing(const std::string& client) {
    std::string missing = quakeClientMissing(client);
    // Each later check runs only while no reason has been found, so the first one is reported.
    if (missing.empty() && ::geteuid() != 0) missing = "connect-client.sh needs root for its network namespace";
    if (missing.empty() && realDemos().empty()) missing = "no real demos";
    return missing;
}

ClientSession connectClient(const std::string& client, const std::string& pivoraArguments, const std::string& input,
                            const std::string& name, const std::string& dir, bool capture,
                            const std::string& program) {
    ClientSession session;
    session.outDir = dir + "/run";
    { std::ofstream(dir + "/input.txt") << input; }
    // The braces above have closed the input file, so it is flushed before the script starts. The
    // program is quoted as one word here, and the whole command is quoted again below to stay one
    // variable.
    const std::string serverCommand = shellQuote(program) + " " + pivoraArguments;
    // The process id in NAME keeps test processes that use the same name apart.
    session.run = runCommand("CLIENT=" + client + " SERVER_CMD=" + shellQuote(serverCommand) +
                                 " SERVER_DIR=" + shellQuote(dir) + " INPUT=input.txt" + (capture ? " CAPTURE=1" : "") +
                                 " NAME=" + shellQuote(name + "-" + std::to_string(::getpid())) + " bash " +
                                 shellQuote(quakeKitDir() + "/connect-client.sh") + " " + shellQuote(session.outDir) +
                                 " 2>&1",
                             dir);
    session.serverLog = fileLines(session.outDir + "/server.log");
    session.clientLog = fileLines(session.outDir + "/client/qconsole.log");
    return session;
}

std::string clientDemoName(const ClientDemo& run) {
    // Client "x" with "demos/a.dem" gives "x_a".
    return std::string(run.client) + "_" + std::filesystem::path(run.demo).stem().string() +
           (run.underWine ? "_wine" : "");
}

bool containsInOrder(const std::vector<std::string>& lines, const std::vector<std::string>& parts) {
    auto at = lines.begin();
    for (const std::string& part : parts) {
        at = std::find_if(at, lines.end(), [&part](const std::string& line) { return line.find(part) != std::string::npos; });
        if (at == lines.end()) return false;
        // Stepping past the match keeps two parts from sharing a line: "a" then "b" is not found
        // in the single line "ab".
        ++at;
    }
    return true;
}
