// A real Quake client connects to Pivora, signs on, flies the camera, places
// keys and disconnects; the script it leaves behind holds the keys.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <unistd.h>

#include "script/CameraScript.h"
#include "support/Paths.h"
#include "support/QuakeClient.h"
#include "support/RunCommand.h"

namespace {

namespace fs = std::filesystem;

const char* const FLIGHT_INPUT = R"(# fly forward, turn, place a key, play, previous and next key
sleep 0.5
keydown w
sleep 0.8
keyup w
mouse 150 0
sleep 0.3
shot flown
keydown ctrl
sleep 0.2
keyup ctrl
sleep 0.3
console impulse 205
sleep 1.5
shot playing
console impulse 101
sleep 0.5
console impulse 102
sleep 0.5
shot next-key
)";

std::vector<std::string> fileLines(const std::string& path) {
    std::vector<std::string> lines;
    std::ifstream in(path);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

std::string joined(const std::vector<std::string>& lines) {
    std::string text;
    for (const std::string& line : lines) text += line + "\n";
    return text;
}

class LiveWithTheRealClient : public ::testing::TestWithParam<const char*> {};

TEST_P(LiveWithTheRealClient, FlyPlaceKeysAndDisconnect) {
    std::string missing = quakeClientMissing();
    if (missing.empty() && ::geteuid() != 0) missing = "connect-client.sh needs root for its network namespace";
    if (missing.empty() && realDemos().empty()) missing = "no real demos";
    if (!missing.empty()) GTEST_SKIP() << "real-client check skipped: " << missing;

    const std::string demoPath = GetParam();
    const std::string name = "live-" + fs::path(demoPath).stem().string();
    const std::string dir = freshTempDir(name);
    { std::ofstream(dir + "/flight.txt") << FLIGHT_INPUT; }
    const std::string serverCommand = std::string(PIVORA_BINARY) + " " +
                                      shellQuote(sharedDir() + "/" + demoPath) + " keys.pvk out.dem";
    const CommandResult run = runCommand(
        "SERVER_CMD=" + shellQuote(serverCommand) + " SERVER_DIR=" + shellQuote(dir) +
            " INPUT=flight.txt NAME=" + shellQuote(name + "-" + std::to_string(::getpid())) + " bash " +
            shellQuote(quakeKitDir() + "/connect-client.sh") + " " + shellQuote(dir + "/run") + " 2>&1",
        dir);
    const std::vector<std::string> server = fileLines(dir + "/run/server.log");
    ASSERT_EQ(run.status, 0) << joined(run.lines) << "server:\n" << joined(server);

    // Pivora's own account of the run, in order.
    const std::vector<std::string> expectedOrder = {
        "Awaiting client", "Client connected, start editing", "got disconnect from a client",
        "Client disconnected", "Script saved", "Generated output", "Saved output"};
    auto at = server.begin();
    for (const std::string& line : expectedOrder) {
        at = std::find(at, server.end(), line);
        ASSERT_NE(at, server.end()) << "missing \"" << line << "\" in order:\n" << joined(server);
    }
    EXPECT_TRUE(fs::exists(dir + "/run/ingame.png"));

    // The created script's keys stand at the origin; the attack button put a
    // key where the camera flew (splitting the segment while playing, or
    // replacing the first key while paused on it).
    CameraScript saved;
    ASSERT_TRUE(saved.load(dir + "/keys.pvk"));
    ASSERT_GE(saved.segmentCount(), 1);
    bool placed = false;
    for (const CameraSegment& segment : saved.segments) {
        for (const CameraKey* key : {&segment.start, &segment.end}) {
            placed = placed || key->position[0] != 0 || key->position[1] != 0 || key->position[2] != 0;
        }
    }
    EXPECT_TRUE(placed) << joined(fileLines(dir + "/keys.pvk"));
}

// Protocol 15, and the kit's own recordings in 666 and 999 (whose maps the kit has).
INSTANTIATE_TEST_SUITE_P(KitDemos, LiveWithTheRealClient,
                         ::testing::Values("demos/sw106_demo1.dem", "demos/jbot_DEMO2.dem", "demos-fitz/qs_e1m1_666.dem",
                                           "demos-fitz/qs_e1m2_999.dem"),
                         [](const auto& info) { return fs::path(info.param).stem().string(); });

}  // namespace
