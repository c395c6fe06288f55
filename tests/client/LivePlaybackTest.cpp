// Live editing with a real client, at the demo's own pace: the demo time the
// frames show against the capture's clock, console commands, and level
// changes that take the client along.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include "demo/Demo.h"
#include "live/PlaybackPace.h"
#include "support/ConnectClient.h"
#include "support/CoutCapture.h"
#include "support/PacketCapture.h"
#include "support/Paths.h"
#include "support/QuakeClient.h"

namespace {

constexpr uint16_t CONTROL_PORT = 26000;
constexpr size_t IMPULSE_OFFSET = 23;  // header 8, code 1, time 4, angles 3, moves 6, buttons 1
constexpr uint8_t PLAY = 205, FAST = 206, PAUSE = 203;

// Play for 10 s, fast forward for 4 s, pause.
const char* const PACE_INPUT = R"(sleep 2
console impulse 205
sleep 10
console impulse 206
sleep 4
console impulse 203
sleep 0.5
)";

// The demo time a live frame shows: the last line of its status text,
// minutes:seconds.hundredths or seconds.hundredths; negative when the
// datagram is no live frame.
double shownDemoTime(const Bytes& payload) {
    if (payload.size() < 10 || payload[0] != 0x00 || payload[1] != 0x10 || payload.back() != 0) return -1;
    const auto status = std::find(payload.rbegin(), payload.rend(), 0x1A);
    if (status == payload.rend()) return -1;
    std::string text(status.base(), payload.end() - 1);
    text = text.substr(text.rfind('\n') + 1);
    unsigned minutes = 0, seconds = 0, hundredths = 0;
    if (std::sscanf(text.c_str(), "%u:%u.%u", &minutes, &seconds, &hundredths) == 3) {
        return minutes * 60.0 + seconds + hundredths / 100.0;
    }
    if (std::sscanf(text.c_str(), "%u.%u", &seconds, &hundredths) == 2) return seconds + hundredths / 100.0;
    return -1;
}

// What the capture shows: when the client sent each impulse, and the demo
// time of each frame Pivora sent.
struct PaceTrace {
    std::vector<std::pair<double, uint8_t>> impulses;
    std::vector<std::pair<double, double>> demoTimes;

    explicit PaceTrace(const std::vector<CapturedDatagram>& datagrams) {
        for (const CapturedDatagram& datagram : datagrams) {
            if (datagram.sourcePort == CONTROL_PORT || datagram.destinationPort == CONTROL_PORT) continue;
            const Bytes& bytes = datagram.payload;
            const bool move = bytes.size() == IMPULSE_OFFSET + 1 && bytes[1] == 0x10 && bytes[8] == 3;
            if (move && bytes[IMPULSE_OFFSET] != 0) impulses.emplace_back(datagram.seconds, bytes[IMPULSE_OFFSET]);
            const double shown = shownDemoTime(bytes);
            if (shown >= 0) demoTimes.emplace_back(datagram.seconds, shown);
        }
    }
    // When the client first sent the impulse; negative when it never did.
    double impulseAt(uint8_t impulse) const {
        for (const auto& [seconds, sent] : impulses) {
            if (sent == impulse) return seconds;
        }
        return -1;
    }
    // The demo time of the first frame sent after the moment.
    double demoTimeAfter(double seconds) const {
        const auto after = std::find_if(demoTimes.begin(), demoTimes.end(),
                                        [seconds](const auto& frame) { return frame.first > seconds; });
        return after == demoTimes.end() ? -1 : after->second;
    }
};

// The recorded interval of the block that a frame showing a demo time
// carried: from its time to the next block's. A frame shows its block's
// time, truncated to hundredths, while the paced time runs on through the
// interval; in a demo with long gaps between blocks it lags behind.
struct Interval {
    double start = -1, end = -1;
};

Interval intervalShowing(const Demo& demo, double shown) {
    for (size_t i = 0; i < demo.blocks.size(); ++i) {
        const double time = demo.blocks[i].time;
        if (time < shown - 1e-4 || time >= shown + 0.01) continue;
        for (size_t next = i + 1; next < demo.blocks.size(); ++next) {
            if (demo.blocks[next].time > time) return {time, demo.blocks[next].time};
        }
        return {time, time};
    }
    return {};
}

// Whether playing between two impulses went at the given pace: the demo
// time due in that wall time lies between the least and the most that the
// frames shown at both ends allow.
::testing::AssertionResult playedAtPace(const PaceTrace& trace, const Demo& demo, uint8_t from, uint8_t to,
                                        double pace, double tolerance) {
    const double start = trace.impulseAt(from), end = trace.impulseAt(to);
    if (start < 0 || end <= start) return ::testing::AssertionFailure() << "impulses not in the capture";
    const Interval first = intervalShowing(demo, trace.demoTimeAfter(start));
    const Interval last = intervalShowing(demo, trace.demoTimeAfter(end));
    if (first.start < 0 || last.start < 0) return ::testing::AssertionFailure() << "a shown time no block has";
    const double wall = end - start;
    const double least = last.start - first.end, most = last.end - first.start;
    std::printf("pace %.3f: %.3f to %.3f demo s per s shown over %.2f s\n", pace, least / wall, most / wall, wall);
    if (least < wall * pace * (1 + tolerance) && most > wall * pace * (1 - tolerance)) {
        return ::testing::AssertionSuccess();
    }
    return ::testing::AssertionFailure() << "played " << least / wall << " to " << most / wall
                                         << " demo seconds per second, not " << pace;
}

// The kit's data lacks some models that some demos name; a client that
// refuses a level without them cannot show that demo here.
std::string missingModel(const ClientSession& session) {
    for (const std::string& line : session.run.lines) {
        if (line.find("error:") != std::string::npos && line.find("not found") != std::string::npos) return line;
    }
    return "";
}

class PaceWithTheRealClient : public ::testing::TestWithParam<ClientDemo> {};

// Whatever rate the client sends its datagrams at, the demo plays at its
// recorded pace, and four times it fast.
TEST_P(PaceWithTheRealClient, PlaysAtTheRecordedPace) {
    const std::string client = GetParam().client;
    const std::string missing = liveClientMissing(client);
    if (!missing.empty()) GTEST_SKIP() << "real-client check skipped: " << missing;
    if (runCommand("command -v tcpdump >/dev/null").status != 0) GTEST_SKIP() << "tcpdump is not installed";
    const std::string demo = GetParam().demo;
    const std::string name = "pace-" + client.substr(0, 2) + "-" + demo.substr(0, demo.find('.'));
    const std::string dir = freshTempDir(name);
    const ClientSession session =
        connectClient(client, shellQuote(sharedDir() + "/demos/" + demo) + " keys.pvk", PACE_INPUT, name, dir, true);
    const std::string model = missingModel(session);
    if (!model.empty()) GTEST_SKIP() << client << " cannot show " << demo << " with the kit's data: " << model;
    ASSERT_EQ(session.run.status, 0) << joined(session.run.lines) << "server:\n" << joined(session.serverLog);

    const PaceTrace trace(readCapture(session.outDir + "/cap.pcap"));
    ASSERT_GT(trace.demoTimes.size(), 100u) << "no frames in the capture";
    Demo recorded;
    {
        CoutCapture quiet;
        ASSERT_TRUE(recorded.load(sharedDir() + "/demos/" + demo));
    }
    std::printf("%s, %s:\n", client.c_str(), demo.c_str());
    EXPECT_TRUE(playedAtPace(trace, recorded, PLAY, FAST, 1, 0.05));
    EXPECT_TRUE(playedAtPace(trace, recorded, FAST, PAUSE, PlaybackPace::FAST_FACTOR, 0.05));
}

INSTANTIATE_TEST_SUITE_P(KitDemos, PaceWithTheRealClient,
                         ::testing::Values(ClientDemo{"quakespasm", "sw106_demo1.dem"},
                                           ClientDemo{"quakespasm", "mikebot_mikebot9.dem"},
                                           ClientDemo{"quakespasm", "omicron_OBOTS2.dem"},
                                           ClientDemo{"darkplaces", "sw106_demo1.dem"},
                                           ClientDemo{"darkplaces", "mikebot_mikebot9.dem"},
                                           ClientDemo{"darkplaces", "omicron_OBOTS2.dem"}),
                         [](const auto& info) { return clientDemoName(info.param); });

// Three seconds of e1m1, a changelevel to e1m2, and about four seconds of it.
const char* const LEVEL_CHANGE_RECORDING = R"(keydown w
sleep 2
keyup w
sleep 1
console changelevel e1m2
sleep 1
keydown w
sleep 2
keyup w
)";

// Plays from e1m1 (1.3 to 4.3 s) into e1m2 (5.3 to 9.3 s on the timeline),
// plays back into e1m1 (with time for a loaded machine to load the map
// again), seeks into e1m2 and then back into e1m1, and saves, all from the
// console; the camera stays put, so the two maps show around it. Playback
// first goes back to the start, however far editing has played meanwhile.
const char* const LEVEL_INPUT = R"(sleep 2
console cmd seek 1.5
sleep 1
console impulse 205
sleep 1
shot first-level
sleep 5
shot second-level
console impulse 201
sleep 6
shot played-back
console cmd seek 7
sleep 2
shot seeked-on
console cmd seek 2
sleep 2
shot seeked-back
console cmd save
sleep 1
)";

// A script whose only segment lies far beyond these short demos: editing
// starts paused in free flight at the player, as the inputs above expect,
// and not playing as it does with a script made for the run.
const char* const PAUSED_START_SCRIPT =
    "0.000000:(0.000000,0.000000,0.000000)->(0.000000,0.000000,0.000000)   "
    "1000.000000:(0.000000,0.000000,0.000000)->(0.000000,0.000000,0.000000)   \n";

class LevelsWithTheRealClient : public ::testing::TestWithParam<const char*> {};

TEST_P(LevelsWithTheRealClient, ConsoleCommandsAndLevelChangesLive) {
    const std::string client = GetParam();
    const std::string missing = liveClientMissing(client);
    if (!missing.empty()) GTEST_SKIP() << "real-client check skipped: " << missing;
    const std::string name = "levels-" + client.substr(0, 2);
    const std::string dir = freshTempDir(name);
    // The demo that changes level is recorded for this run, in protocol 15.
    { std::ofstream(dir + "/recording.txt") << LEVEL_CHANGE_RECORDING; }
    const CommandResult recorded =
        runCommand("INPUT=recording.txt OUT=" + shellQuote(dir + "/recording") + " bash " +
                       shellQuote(quakeKitDir() + "/record-demo.sh") + " levels.dem 15 e1m1 7 2>&1",
                   dir);
    ASSERT_EQ(recorded.status, 0) << joined(recorded.lines);
    { std::ofstream(dir + "/keys.pvk") << PAUSED_START_SCRIPT; }

    const ClientSession session = connectClient(client, "levels.dem keys.pvk", LEVEL_INPUT, name, dir);
    ASSERT_EQ(session.run.status, 0) << joined(session.run.lines) << "server:\n" << joined(session.serverLog);
    const std::string first = "the Slipgate Complex", second = "Castle of the Damned", in = "CL_SignonReply: 4";
    EXPECT_TRUE(containsInOrder(session.clientLog,
                                {first, in, second, in, "impulse 201", first, in, "cmd seek 7", second, in,
                                 "seek: at 7, paused", "cmd seek 2", first, in, "seek: at 2, paused",
                                 "save: script saved to keys.pvk"}))
        << joined(session.clientLog);
    EXPECT_TRUE(containsInOrder(session.serverLog, {"Client connected, start editing", "got disconnect from a client",
                                                    "Script saved"}))
        << joined(session.serverLog);
    // Each shot after a level change looks unlike the one before it.
    const std::vector<std::string> shots = {"first-level", "second-level", "played-back", "seeked-on", "seeked-back"};
    for (size_t i = 1; i < shots.size(); ++i) {
        const std::string before = session.outDir + "/" + shots[i - 1] + ".png";
        const std::string after = session.outDir + "/" + shots[i] + ".png";
        EXPECT_GT(screenshotDifference(before, after), 0.3) << shots[i] << " looks like " << shots[i - 1];
    }
}

INSTANTIATE_TEST_SUITE_P(Clients, LevelsWithTheRealClient, ::testing::ValuesIn(KIT_CLIENTS));

// Plays through a demo whose levels are in 666, 999 and 15, at the recorded pace.
const char* const PROTOCOL_SWITCH_INPUT = R"(sleep 2
console impulse 205
sleep 4
shot second-level
sleep 6
shot third-level
)";

// quakespasm follows each level change into the level's own protocol, and
// sends its moves in that protocol's layout all along.
TEST(ProtocolsWithTheRealClient, LevelChangesSwitchTheProtocolLive) {
    const std::string missing = liveClientMissing("quakespasm");
    if (!missing.empty()) GTEST_SKIP() << "real-client check skipped: " << missing;
    const std::string name = "protocol-switch";
    const std::string dir = freshTempDir(name);
    const std::string demo = shellQuote(sharedDir() + "/demos-fitz/qsx_switch_666_999_15.dem");
    { std::ofstream(dir + "/keys.pvk") << PAUSED_START_SCRIPT; }
    const ClientSession session = connectClient("quakespasm", demo + " keys.pvk", PROTOCOL_SWITCH_INPUT, name, dir);
    ASSERT_EQ(session.run.status, 0) << joined(session.run.lines) << "server:\n" << joined(session.serverLog);
    EXPECT_TRUE(containsInOrder(session.clientLog, {"Using protocol 666", "CL_SignonReply: 4", "Using protocol 999",
                                                    "CL_SignonReply: 4", "Using protocol 15", "CL_SignonReply: 4"}))
        << joined(session.clientLog);
    EXPECT_TRUE(containsInOrder(session.serverLog, {"Client connected, start editing", "got disconnect from a client",
                                                    "Script saved"}))
        << joined(session.serverLog);
    const std::string shot = session.outDir + "/";
    EXPECT_GT(screenshotDifference(shot + "second-level.png", shot + "third-level.png"), 0.3)
        << "the third level looks like the second";
}

}  // namespace
