// A real Quake client connects to Pivora, signs on, flies the camera, places
// keys and disconnects; the script it leaves behind holds the keys.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <memory>

#include "script/CameraScript.h"
#include "support/ConnectClient.h"
#include "support/Paths.h"
#include "support/QuakeClient.h"
#include "support/WineProgram.h"

namespace {

namespace fs = std::filesystem;

// Sent to the client once it is connected. The sleeps add up to 4.6 s and leave the client and the
// server time to act on each step; a keydown without its keyup would leave the key held for the
// steps after it.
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

// Each row names a client, a demo and whether Pivora itself runs under Wine.
class LiveWithTheRealClient : public ::testing::TestWithParam<ClientDemo> {};

TEST_P(LiveWithTheRealClient, FlyPlaceKeysAndDisconnect) {
    const std::string client = GetParam().client;
    // Holds the reason to skip, empty when the test can run. Wine is asked about only when the
    // client is there and the row needs it.
    std::string missing = liveClientMissing(client);
    if (missing.empty() && GetParam().underWine) missing = WineProgram::missing();
    if (!missing.empty()) GTEST_SKIP() << "real-client check skipped: " << missing;

    const std::string demoPath = GetParam().demo;
    // One demo can appear in several rows, so the name carries the client and the Wine mark:
    // sw106_demo1 gives live-qu-sw106_demo1, live-quw-sw106_demo1 and live-da-sw106_demo1. Without
    // them rows would share a folder.
    const std::string name = "live-" + client.substr(0, 2) + (GetParam().underWine ? "w-" : "-") +
                             fs::path(demoPath).stem().string();
    const std::string dir = freshTempDir(name);
    // Declared outside the branch so that it lives until the test ends; it stays null for the
    // native program.
    std::unique_ptr<WineProgram> wine;
    if (GetParam().underWine) wine = std::make_unique<WineProgram>(dir);
    const std::string program = wine ? wine->command() : std::string(PIVORA_BINARY);
    const ClientSession session = connectClient(client, shellQuote(sharedDir() + "/" + demoPath) + " keys.pvk out.dem",
                                                FLIGHT_INPUT, name, dir, false, program);
    const std::vector<std::string>& server = session.serverLog;
    ASSERT_EQ(session.run.status, 0) << joined(session.run.lines) << "server:\n" << joined(server);

    // Pivora's own account of the run, in order.
    const std::vector<std::string> expectedOrder = {
        "Awaiting client", "Client connected, start editing", "got disconnect from a client",
        "Client disconnected", "Script saved", "Generated output", "Saved output"};
    // The search for each line starts where the last one was found, so other messages may stand
    // between them but a line out of order is not found. The position is not moved past a match,
    // so two equal neighbours in the list would both match one log line; these seven all differ.
    auto at = server.begin();
    for (const std::string& line : expectedOrder) {
        at = std::find(at, server.end(), line);
        ASSERT_NE(at, server.end()) << "missing \"" << line << "\" in order:\n" << joined(server);
    }
    EXPECT_TRUE(fs::exists(session.outDir + "/ingame.png"));

    // The created script's keys stand at the origin; the attack button put a
    // key where the camera flew (splitting the segment while playing, or
    // replacing the first key while paused on it).
    CameraScript saved;
    // Reading the file back with the program's own loader also shows that what was saved is a
    // valid script.
    ASSERT_TRUE(saved.load(dir + "/keys.pvk"));
    ASSERT_GE(saved.segmentCount(), 1);
    // One coordinate other than zero at either end of a segment is enough: a key at (0, 0, 24)
    // counts as placed.
    bool placed = false;
    for (const CameraSegment& segment : saved.segments) {
        for (const CameraKey* key : {&segment.start, &segment.end}) {
            placed = placed || key->position[0] != 0 || key->position[1] != 0 || key->position[2] != 0;
        }
    }
    EXPECT_TRUE(placed) << joined(fileLines(dir + "/keys.pvk"));

    // The same client plays the demo written from the edited script.
    const CommandResult played = runCommand("CLIENT=" + client + " OUT=" + shellQuote(dir + "/played") + " bash " +
                                                shellQuote(quakeKitDir() + "/play-demo.sh") + " " +
                                                shellQuote(dir + "/out.dem") + " 8 2>&1",
                                            dir);
    EXPECT_EQ(played.status, 0) << joined(played.lines);
}

// Both clients read protocol 15; quakespasm also edits the kit's own
// recordings in 666 and 999, whose maps the kit has, and edits with
// pivora.exe under Wine.
INSTANTIATE_TEST_SUITE_P(KitDemos, LiveWithTheRealClient,
                         ::testing::Values(ClientDemo{"quakespasm", "demos/sw106_demo1.dem"},
                                           ClientDemo{"quakespasm", "demos/jbot_DEMO2.dem"},
                                           ClientDemo{"quakespasm", "demos-fitz/qs_e1m1_666.dem"},
                                           ClientDemo{"quakespasm", "demos-fitz/qs_e1m2_999.dem"},
                                           ClientDemo{"darkplaces", "demos/sw106_demo1.dem"},
                                           ClientDemo{"darkplaces", "demos/jbot_DEMO2.dem"},
                                           ClientDemo{"quakespasm", "demos/sw106_demo1.dem", true},
                                           ClientDemo{"quakespasm", "demos-fitz/qs_e1m2_999.dem", true}),
                         [](const auto& info) { return clientDemoName(info.param); });

// Pauses, places a key where the camera stands, then gives it its settings
// from the console, one bad value among them, and lists the keys.
const char* const PATH_COMMAND_INPUT = R"(sleep 1
console impulse 203
sleep 0.5
keydown ctrl
sleep 0.2
keyup ctrl
sleep 0.5
console cmd fov 50
sleep 0.3
console cmd look 1
sleep 0.3
console cmd roll 15
sleep 0.3
console cmd fov 5
sleep 0.3
console cmd segment smooth
sleep 0.3
console cmd path smooth
sleep 0.3
console cmd keys
sleep 1
shot following
)";

class PathCommandsWithTheRealClient : public ::testing::TestWithParam<const char*> {};

TEST_P(PathCommandsWithTheRealClient, AnswerOnTheConsoleAndTheSavedScriptKeepsThem) {
    const std::string client = GetParam();
    const std::string missing = liveClientMissing(client);
    if (!missing.empty()) GTEST_SKIP() << "real-client check skipped: " << missing;
    // Gives path-commands-qu and path-commands-da, a folder for each client.
    const std::string name = "path-commands-" + client.substr(0, 2);
    const std::string dir = freshTempDir(name);
    const ClientSession session = connectClient(
        client, shellQuote(sharedDir() + "/demos/sw106_demo1.dem") + " keys.pvk out.dem", PATH_COMMAND_INPUT, name, dir);
    ASSERT_EQ(session.run.status, 0) << joined(session.run.lines) << "server:\n" << joined(session.serverLog);
    // The pieces stop before the key's time, which depends on when the key was placed. The fourth
    // is the answer to "fov 5", which lies below the lowest value, 10.
    EXPECT_TRUE(containsInOrder(session.clientLog,
                                {"fov: 50 at", "look: 1 at", "roll: 15 at", "fov: give a field of view from 10 to 170",
                                 "segment: smooth from", "path: smooth wherever", "keys: 3", "fov 50 look 1"}))
        << joined(session.clientLog);

    const std::vector<std::string> saved = fileLines(dir + "/keys.pvk");
    // Tests the two ends of a line and ignores what lies between, such as a key's time. The size
    // check must come before compare: for a shorter line the subtraction would wrap round to a
    // huge position and compare would throw. The start and the end may overlap.
    const auto hasLine = [&saved](const std::string& start, const std::string& end) {
        return std::any_of(saved.begin(), saved.end(), [&](const std::string& line) {
            return line.rfind(start, 0) == 0 && line.size() >= end.size() &&
                   line.compare(line.size() - end.size(), end.size(), end) == 0;
        });
    };
    // The setting for the whole path, on a line of its own; the trailing spaces are part of the
    // match.
    EXPECT_TRUE(hasLine("path smooth", "path smooth   ")) << joined(saved);
    // The setting from "segment smooth", kept on a key line apart from the path's own.
    EXPECT_TRUE(hasLine("key ", " path smooth   ")) << joined(saved);
    // Still 50 after the refused 5, so a bad value leaves the earlier one alone. The file writes
    // six decimals where the console's list shows "fov 50".
    EXPECT_TRUE(hasLine("key ", " fov 50.000000 look 1   ")) << joined(saved);
    CameraScript script;
    ASSERT_TRUE(script.load(dir + "/keys.pvk")) << joined(saved);
    // Three keys make two segments, the placed key being the end of the first and the start of the
    // second.
    EXPECT_EQ(script.segmentCount(), 2);
    // Angles are in the order pitch, yaw, roll, so index 2 is the roll set from the console. An
    // exact comparison works because a float holds 15 without rounding.
    EXPECT_EQ(script.segments.front().end.angles[2], 15);
}

// With no naming function given, gtest numbers these cases from 0 in the order of the list.
INSTANTIATE_TEST_SUITE_P(Clients, PathCommandsWithTheRealClient, ::testing::ValuesIn(KIT_CLIENTS));

}  // namespace
