// The path overlay and the console in the real clients: a script of three
// keys near the player's start, flown away from and looked back at, with the
// overlay and without it, then the keys listed on the open console.
#include <gtest/gtest.h>

#include <fstream>
#include <regex>

#include "support/ConnectClient.h"
#include "support/Paths.h"
#include "support/QuakeClient.h"

namespace {

// Keys along the player's first view on sw106_demo1.dem's map, a smooth bend.
const char* const THREE_KEYS =
    "2.000000:(-736.000000,-1592.000000,88.000000)->(0.000000,0.000000,0.000000)   "
    "5.000000:(-560.000000,-1592.000000,88.000000)->(0.000000,20.000000,0.000000)   \n"
    "5.000000:(-560.000000,-1592.000000,88.000000)->(0.000000,20.000000,0.000000)   "
    "8.000000:(-420.000000,-1500.000000,110.000000)->(10.000000,60.000000,0.000000)   \n"
    "8.000000:(-420.000000,-1500.000000,110.000000)->(10.000000,60.000000,0.000000)   "
    "70.000000:(-420.000000,-1500.000000,110.000000)->(10.000000,60.000000,0.000000)   \n"
    "path smooth   \n";

// Paused on the path, back and to the side of the keys, turned towards them.
// The waits leave a client slowed by a busy machine time to draw the frames
// that show the overlay, then the frames without it.
const char* const LOOK_BACK_INPUT = R"(sleep 0.5
console impulse 203
console cmd seek 3
sleep 0.3
keydown s
sleep 0.15
keyup s
keydown a
sleep 0.2
keyup a
mouse 600 0
sleep 1.5
shot overlay
console cmd show off
sleep 1.5
shot plain
console cmd show all
console cmd keys
key grave
sleep 2
shot console
key grave
)";

class OverlayWithTheRealClient : public ::testing::TestWithParam<const char*> {};

TEST_P(OverlayWithTheRealClient, MarkersAndPathShowAndTheConsoleKeepsTheKeys) {
    const std::string client = GetParam();
    const std::string missing = liveClientMissing(client);
    if (!missing.empty()) GTEST_SKIP() << "real-client check skipped: " << missing;
    const std::string name = "overlay-" + client.substr(0, 2);
    const std::string dir = freshTempDir(name);
    { std::ofstream(dir + "/keys.pvk") << THREE_KEYS; }
    const ClientSession session = connectClient(
        client, shellQuote(sharedDir() + "/demos/sw106_demo1.dem") + " keys.pvk", LOOK_BACK_INPUT, name, dir);
    ASSERT_EQ(session.run.status, 0) << joined(session.run.lines) << "server:\n" << joined(session.serverLog);

    // The overlay is what tells the two views apart: the scene is paused.
    const double drawn = screenshotDifference(session.outDir + "/overlay.png", session.outDir + "/plain.png");
    EXPECT_GT(drawn, 0.002) << "no markers or path to be seen; shots in " << session.outDir;
    std::cout << client << ": the overlay changes " << drawn * 100 << "% of the view; shots in " << session.outDir
              << "\n";

    // The console holds the answer and not one status line, not even the
    // first frame's: no centre print is copied there.
    const std::vector<std::string>& lines = session.clientLog;
    ASSERT_TRUE(containsInOrder(lines, {"keys: 4", "2.00 at (-736.0 -1592.0 88.0)", "1:10.00 at"})) << joined(lines);
    const std::regex statusLine(R"(^\s*(\(\+\))?\s*[0-9:]+\.[0-9][0-9]\s*$)");
    for (const std::string& line : lines) {
        EXPECT_FALSE(std::regex_search(line, statusLine)) << "a status line in the console: " << line;
    }
}

INSTANTIATE_TEST_SUITE_P(Clients, OverlayWithTheRealClient, ::testing::ValuesIn(KIT_CLIENTS));

}  // namespace
