// Whole editing runs of the pivora program over real UDP, in a network
// namespace of the test's own, with the test as the game client->
#include <gtest/gtest.h>

#include <random>

#include <algorithm>
#include <array>
#include <chrono>
#include <csignal>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "EditorFixtures.h"
#include "LiveFrameReader.h"
#include "OverlayReader.h"
#include "messages/MessageWriteState.h"
#include "support/PivoraProcess.h"
#include "support/ClientWire.h"
#include "support/PrivateNetwork.h"
#include "support/UdpPeer.h"
#include "support/Paths.h"
#include "support/RunCommand.h"
#include "support/SyntheticDemo.h"

namespace {

constexpr uint16_t CONTROL_PORT = 26000;
constexpr uint16_t FLAG_LAST_RELIABLE = 0x0009;
constexpr uint16_t FLAG_UNRELIABLE = 0x0010;
constexpr uint8_t ATTACK = 1;
constexpr int FRAME_WAIT_MS = 5000;
// A free-flight step after a longer pause is 10 ms, which keeps positions exact.
constexpr std::chrono::milliseconds FLIGHT_PAUSE(1200);

using View = std::array<uint8_t, 3>;  // pitch, yaw, roll bytes
const View AHEAD = {0, 0, 0};
const View LEFT = {0, 64, 0};  // yaw 90

Bytes moves(int16_t forward, int16_t side, int16_t up) {
    return wire::concat({wire::shortValue(forward), wire::shortValue(side), wire::shortValue(up)});
}

std::string bar(int before) {
    return "[" + std::string(static_cast<size_t>(before), '-') + "+" + std::string(static_cast<size_t>(30 - before), '-') +
           "]\n";
}

// The status line's last line: the level and time shown.
std::string clockOf(const LiveFrame& frame) { return frame.status.substr(frame.status.rfind('\n') + 1); }

// The blocks of a demo file, each its message bytes.
std::vector<Bytes> demoBlocks(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::string header;
    std::getline(in, header);
    std::vector<Bytes> blocks;
    for (int32_t size = 0; in.read(reinterpret_cast<char*>(&size), sizeof size) && size >= 0;) {
        in.ignore(12);  // view angles
        Bytes bytes(static_cast<size_t>(size));
        if (!in.read(reinterpret_cast<char*>(bytes.data()), size)) break;
        blocks.push_back(std::move(bytes));
    }
    return blocks;
}

// The camera update that ends a generated block: x, y, z in eighths, yaw byte.
std::array<int, 4> cameraAtEnd(const Bytes& block) {
    if (block.size() < 13) return {-1, -1, -1, -1};
    const size_t at = block.size() - 13;
    const auto shortAt = [&](size_t offset) { return static_cast<int>(static_cast<int16_t>(block[offset] | block[offset + 1] << 8)); };
    return {shortAt(at + 4), shortAt(at + 7), shortAt(at + 10), block[at + 9]};
}

class LiveSessionTest : public ::testing::Test {
protected:
    void SetUp() override {
        const std::string whyNot = enterPrivateNetwork(loopbackAndVeth());
        if (!whyNot.empty()) GTEST_SKIP() << "live session skipped: " << whyNot;
        folder = freshTempDir("live-session");
        demoPath = folder + "/sample.dem";
        scriptPath = folder + "/sample.pvk";
        ASSERT_TRUE(sampleDemo(40).writeTo(demoPath));
        client = std::make_unique<UdpPeer>();
    }

    // Starts pivora on the sample demo, connects and signs on; the first
    // frame is then read.
    void startEditing() {
        pivora = std::make_unique<PivoraProcess>(std::vector<std::string>{demoPath, scriptPath, folder + "/live.dem"},
                                                 folder);
        ASSERT_TRUE(pivora->started());
        ASSERT_TRUE(waitForUdpPort(CONTROL_PORT)) << "pivora never listened on the control port";
        client->sendTo(SERVER_ADDRESS, CONTROL_PORT, connectRequest);
        Received accept;
        ASSERT_TRUE(client->receive(accept, FRAME_WAIT_MS));
        ASSERT_EQ(accept.bytes.size(), 9u);
        ASSERT_EQ(accept.bytes[4], 0x81);
        dataPort = static_cast<uint16_t>(accept.bytes[5] | accept.bytes[6] << 8);
        for (const char* answer : {"prespawn", "spawn ", "begin"}) {
            ASSERT_TRUE(awaitLastChunk()) << "no sign-on block before " << answer;
            client->sendTo(SERVER_ADDRESS, dataPort, clientWire::reliable(reliableSequence++, clientWire::command(answer)));
        }
        frame = nextFrame();
    }

    bool awaitLastChunk() {
        for (Received datagram; client->receive(datagram, FRAME_WAIT_MS);) {
            if (clientWire::readData(datagram.bytes).flags == FLAG_LAST_RELIABLE) return true;
        }
        return false;
    }

    // The next live frame, skipping acknowledgements.
    LiveFrame nextFrame() {
        LiveFrame next;
        for (Received datagram; client->receive(datagram, FRAME_WAIT_MS);) {
            const clientWire::Data data = clientWire::readData(datagram.bytes);
            if (data.flags == FLAG_LAST_RELIABLE) reliablesBetweenFrames.push_back(data.payload);
            if (data.flags != FLAG_UNRELIABLE) continue;
            EXPECT_TRUE(readLiveFrame(datagram.bytes, next));
            frameBytes = datagram.bytes;
            EXPECT_EQ(next.length, datagram.bytes.size());
            EXPECT_EQ(next.sequence, expectedSequence++);
            return next;
        }
        ADD_FAILURE() << "no frame came";
        return next;
    }

    // One movement datagram, answered by the next frame.
    void send(const View& view, const Bytes& moveValues, uint8_t buttons, uint8_t impulse) {
        client->sendTo(SERVER_ADDRESS, dataPort,
                      clientWire::datagram(FLAG_UNRELIABLE, unreliableSequence++,
                                           clientWire::move(view, moveValues, buttons, impulse)));
        frame = nextFrame();
    }
    void impulse(uint8_t number) { send(AHEAD, moves(0, 0, 0), 0, number); }
    void command(const std::string& line) {
        client->sendTo(SERVER_ADDRESS, dataPort, clientWire::reliable(reliableSequence++, clientWire::command(line)));
    }

    // The next reliable message, acknowledged as the client does; empty when
    // frames alone come.
    Bytes nextReliable() {
        for (Received datagram; client->receive(datagram, FRAME_WAIT_MS);) {
            const clientWire::Data data = clientWire::readData(datagram.bytes);
            if (data.flags != FLAG_LAST_RELIABLE) continue;
            client->sendTo(SERVER_ADDRESS, dataPort, clientWire::ackFor(data.sequence));
            return data.payload;
        }
        return {};
    }

    // A level change as the client lives it: told to reconnect, it answers
    // with the stuffed command, then signs on to the level; the frame after.
    void signOnToLevel(const std::string& level) {
        const std::string stuffed = std::string("\x09reconnect\ncmd pivora-level\n") + '\0';
        ASSERT_EQ(nextReliable(), Bytes(stuffed.begin(), stuffed.end()));
        command("pivora-level");
        const Bytes serverInfo = nextReliable();
        const std::string levelName = "\x0b\x0f" + std::string(3, '\0') + std::string(1, '\x01') + '\0' + level + '\0';
        EXPECT_NE(std::search(serverInfo.begin(), serverInfo.end(), levelName.begin(), levelName.end()),
                  serverInfo.end())
            << "no server info of level " << level;
        command("prespawn");
        ASSERT_FALSE(nextReliable().empty());
        command("spawn ");
        ASSERT_FALSE(nextReliable().empty());
        command("begin");
        frame = nextFrame();
    }

    void expectCamera(int x, int y, int z, int yaw) {
        EXPECT_EQ(frame.cameraOrigin[0], x);
        EXPECT_EQ(frame.cameraOrigin[1], y);
        EXPECT_EQ(frame.cameraOrigin[2], z);
        EXPECT_EQ(frame.cameraAngles[1], yaw);
    }

    // The lines pivora printed after the client connected.
    std::vector<std::string> linesAfterConnect() const {
        const std::vector<std::string>& lines = pivora->lines();
        auto connected = std::find(lines.begin(), lines.end(), "Client connected, start editing");
        return connected == lines.end() ? lines : std::vector<std::string>(std::next(connected), lines.end());
    }

    std::string folder, demoPath, scriptPath;
    Bytes connectRequest = clientWire::connectRequest();
    // Reliable messages that came while a frame was awaited.
    std::vector<Bytes> reliablesBetweenFrames;
    std::unique_ptr<PivoraProcess> pivora;
    std::unique_ptr<UdpPeer> client;  // made inside the namespace
    uint16_t dataPort = 0;
    uint32_t reliableSequence = 0;
    uint32_t unreliableSequence = 0;
    uint32_t expectedSequence = 0;
    LiveFrame frame;
    Bytes frameBytes;  // the datagram of the last frame
};

bool holdsText(const Bytes& bytes, const std::string& text) {
    return std::search(bytes.begin(), bytes.end(), text.begin(), text.end()) != bytes.end();
}

TEST_F(LiveSessionTest, FlyPlaceKeysUseEveryImpulseAndDisconnect) {
    ASSERT_NO_FATAL_FAILURE(startEditing());
    // A created script whose next key after 1.5 s is the demo's end: paused,
    // in free flight, at the player's first pose (0, 0, 24) looking along y.
    EXPECT_FALSE(frame.turnsView);
    EXPECT_EQ(frame.status, "1.50");
    expectCamera(0, 0, 192, 64);

    send(AHEAD, moves(300, 0, 0), 0, 0);  // the run's first flight step: 10 ms
    expectCamera(80, 0, 192, 0);
    EXPECT_EQ(frame.status, "1.50");
    // Playing goes at the demo's pace, which this test's quick datagrams
    // would not see; single steps move by whole blocks.
    impulse(204);  // one step forward
    EXPECT_EQ(frame.status, "1.60");
    send(AHEAD, moves(0, 0, 0), ATTACK, 0);  // key 1 at 1.6 s, then follow
    EXPECT_TRUE(frame.turnsView);
    EXPECT_EQ(frame.status, "(+)\n1.60");
    expectCamera(80, 0, 192, 0);
    impulse(204);
    EXPECT_EQ(frame.status, bar(1) + "1.70");
    send(AHEAD, moves(0, 0, 0), ATTACK, 0);  // standing still while following: no key
    EXPECT_EQ(frame.status, bar(1) + "1.70");
    impulse(204);
    EXPECT_EQ(frame.status, bar(2) + "1.79");  // the block time is the float just below 1.8
    impulse(203);  // pause
    EXPECT_EQ(frame.status, bar(2) + "1.79");

    std::this_thread::sleep_for(FLIGHT_PAUSE);
    send(LEFT, moves(0, 0, 300), 0, 0);  // climb 10 in free flight
    EXPECT_FALSE(frame.turnsView);
    expectCamera(80, 0, 272, 64);
    send(LEFT, moves(0, 0, 0), ATTACK, 0);  // key 2 at 1.8 s
    EXPECT_TRUE(frame.turnsView);
    EXPECT_EQ(frame.status, "(+)\n1.79");
    expectCamera(80, 0, 272, 64);

    impulse(101);  // back to key 1
    EXPECT_EQ(frame.status, "(+)\n1.60");
    expectCamera(80, 0, 192, 0);
    impulse(102);  // on to key 2, on the block that holds its time
    EXPECT_EQ(frame.status, "(+)\n1.79");
    expectCamera(80, 0, 272, 64);
    impulse(103);  // delete key 2
    EXPECT_EQ(clockOf(frame), "1.79");
    EXPECT_NE(frame.status.substr(0, 4), "(+)\n") << "no key is left there";
    impulse(202);  // one step back, to the start of the block
    EXPECT_EQ(frame.status, bar(1) + "1.70");
    impulse(100);  // free flight
    EXPECT_FALSE(frame.turnsView);
    EXPECT_EQ(frame.status, "1.70");
    impulse(100);  // following again
    EXPECT_TRUE(frame.turnsView);
    for (int step = 0; step < 3; ++step) impulse(204);
    EXPECT_EQ(clockOf(frame), "2.00");
    impulse(202);  // one step back
    EXPECT_EQ(clockOf(frame), "1.89");
    for (int step = 0; step < 3; ++step) impulse(202);  // stopped by the playback start after two
    EXPECT_EQ(frame.status, "(+)\n1.60");
    impulse(204);  // one step forward
    EXPECT_EQ(clockOf(frame), "1.70");
    impulse(202);  // one step back, onto key 1
    EXPECT_EQ(frame.status, "(+)\n1.60");
    impulse(150);  // nothing
    EXPECT_EQ(frame.status, "(+)\n1.60");

    std::this_thread::sleep_for(FLIGHT_PAUSE);
    send(AHEAD, moves(300, 0, 0), 0, 0);  // forward 10 from key 1
    expectCamera(160, 0, 192, 0);
    send(AHEAD, moves(0, 0, 0), ATTACK, 0);  // replaces key 1 as the end of the first segment
    EXPECT_EQ(frame.status, "(+)\n1.60");
    expectCamera(160, 0, 192, 0);

    client->sendTo(SERVER_ADDRESS, dataPort, clientWire::datagram(FLAG_UNRELIABLE, unreliableSequence, clientWire::disconnect()));
    EXPECT_EQ(pivora->finish(), 0);
    EXPECT_EQ(linesAfterConnect(), (std::vector<std::string>{"got disconnect from a client", "Client disconnected",
                                                             "Script saved", "Generated output", "Saved output"}));

    // The script holds the keys placed: a cut at 1.6 s between the moved key
    // 1 and its first position, and key 2's view handed to the final key.
    CameraScript saved;
    ASSERT_TRUE(saved.load(scriptPath));
    ASSERT_EQ(saved.segmentCount(), 2);
    const CameraSegment& first = saved.segments.front();
    const CameraSegment& second = saved.segments.back();
    EXPECT_FLOAT_EQ(first.start.time, 1.5f);
    EXPECT_EQ(first.start.position[0], 0);
    EXPECT_FLOAT_EQ(first.end.time, 1.6f);
    EXPECT_EQ(first.end.position[0], 20);
    EXPECT_EQ(first.end.position[2], 24);
    EXPECT_FLOAT_EQ(second.start.time, 1.6f);
    EXPECT_EQ(second.start.position[0], 10);
    EXPECT_EQ(second.start.position[2], 24);
    EXPECT_FLOAT_EQ(second.end.time, 5.4f);
    EXPECT_EQ(second.end.position[0], 10);
    EXPECT_EQ(second.end.position[2], 34);
    EXPECT_EQ(second.end.angles[1], 90);

    // Converting with the saved script gives a camera that passes through them.
    const CommandResult noedit = runCommand(shellQuote(PIVORA_BINARY) + " " + shellQuote(demoPath) + " " +
                                            shellQuote(scriptPath) + " converted.dem noedit", folder);
    ASSERT_EQ(noedit.status, 0);
    for (const std::string& output : {folder + "/converted.dem", folder + "/live.dem"}) {
        const std::vector<Bytes> blocks = demoBlocks(output);
        ASSERT_EQ(blocks.size(), 45u) << output;
        EXPECT_EQ(cameraAtEnd(blocks[sampleBlock(0)]), (std::array<int, 4>{0, 0, 0, 0})) << output;
        EXPECT_EQ(cameraAtEnd(blocks[sampleBlock(1)]), (std::array<int, 4>{160, 0, 192, 0})) << output;
        EXPECT_EQ(cameraAtEnd(blocks[sampleBlock(39)]), (std::array<int, 4>{80, 0, 272, 64})) << output;
    }
}

struct StopCase {
    int signalNumber;
    const char* line;
};

class LiveStopTest : public LiveSessionTest, public ::testing::WithParamInterface<StopCase> {};

TEST_P(LiveStopTest, SignalEndsEditingAndTheEditsAreSavedDespiteASecondOne) {
    ASSERT_NO_FATAL_FAILURE(startEditing());
    send(AHEAD, moves(300, 0, 0), 0, 0);
    send(AHEAD, moves(0, 0, 0), ATTACK, 0);  // replaces the first key
    pivora->signal(GetParam().signalNumber);
    EXPECT_TRUE(pivora->waitForLine(GetParam().line));
    pivora->signal(GetParam().signalNumber);  // while the script is saved and the output generated
    EXPECT_EQ(pivora->finish(), 0);
    EXPECT_EQ(linesAfterConnect(), (std::vector<std::string>{GetParam().line, "Client disconnected", "Script saved",
                                                             "Generated output", "Saved output"}));
    CameraScript saved;
    ASSERT_TRUE(saved.load(scriptPath));
    ASSERT_EQ(saved.segmentCount(), 1);
    EXPECT_FLOAT_EQ(saved.segments.front().start.time, 1.5f);
    EXPECT_EQ(saved.segments.front().start.position[0], 10);
    EXPECT_EQ(saved.segments.front().end.position[0], 10);  // the final key takes the view of the last key placed
}

INSTANTIATE_TEST_SUITE_P(Signals, LiveStopTest,
                         ::testing::Values(StopCase{SIGINT, "got interrupt signal (SIGINT)"},
                                           StopCase{SIGTERM, "got terminate signal (SIGTERM)"}));

// Two keys placed, then flown away from: every frame marks both keys where
// the saved script has them, the refreshed frames draw dots on its path, and
// show keys and show off leave out what they say. The output is the one a
// conversion of the saved script writes, byte for byte.
TEST_F(LiveSessionTest, TheOverlayMarksTheKeysAndStaysOutOfTheOutput) {
    ASSERT_NO_FATAL_FAILURE(startEditing());
    send(AHEAD, moves(300, 0, 0), 0, 0);
    send(AHEAD, moves(0, 0, 0), ATTACK, 0);  // the first key, where the created script starts
    command("seek 4");
    nextFrame();
    std::this_thread::sleep_for(FLIGHT_PAUSE);
    send(LEFT, moves(300, 0, 150), 0, 0);
    send(LEFT, moves(0, 0, 0), ATTACK, 0);  // a key at 4.0 s
    command("path smooth");
    nextFrame();
    send(AHEAD, moves(-300, 300, 0), 0, 0);  // away from both

    // Paused on one block, a frame without the overlay tells where it goes.
    command("show off");
    nextFrame();
    impulse(0);
    const size_t blockEnd = frame.cameraAt;
    const auto overlayOf = [&](const LiveFrame& drawn, const Bytes& bytes) {
        Overlay overlay;
        EXPECT_TRUE(readOverlay(Bytes(bytes.begin() + static_cast<long>(blockEnd),
                                      bytes.begin() + static_cast<long>(drawn.cameraAt)),
                                overlay));
        return overlay;
    };
    // The frames as they come, with their bytes.
    const auto drawnFrames = [&](int count) {
        std::vector<Overlay> overlays;
        for (int i = 0; i < count; ++i) {
            std::this_thread::sleep_for(std::chrono::milliseconds(40));
            client->sendTo(SERVER_ADDRESS, dataPort,
                           clientWire::datagram(FLAG_UNRELIABLE, unreliableSequence++,
                                                clientWire::move(AHEAD, moves(0, 0, 0), 0, 0)));
            for (Received datagram; client->receive(datagram, FRAME_WAIT_MS);) {
                if (clientWire::readData(datagram.bytes).flags != FLAG_UNRELIABLE) continue;
                EXPECT_TRUE(readLiveFrame(datagram.bytes, frame));
                ++expectedSequence;
                overlays.push_back(overlayOf(frame, datagram.bytes));
                break;
            }
        }
        return overlays;
    };
    EXPECT_EQ(frame.cameraAt, blockEnd);
    const std::vector<Overlay> off = drawnFrames(3);
    command("show all");
    nextFrame();  // the answer's frame
    const std::vector<Overlay> all = drawnFrames(12);
    command("show keys");
    nextFrame();
    const std::vector<Overlay> keys = drawnFrames(8);

    client->sendTo(SERVER_ADDRESS, dataPort, clientWire::datagram(FLAG_UNRELIABLE, unreliableSequence, clientWire::disconnect()));
    EXPECT_EQ(pivora->finish(), 0);
    CameraScript saved;
    ASSERT_TRUE(saved.load(scriptPath));
    const std::vector<CameraKey> placed = saved.keysInPathOrder();
    ASSERT_EQ(placed.size(), 3u);  // the two placed and the created script's final key

    size_t dots = 0;
    for (const std::vector<Overlay>* shown : {&all, &keys}) {
        for (const Overlay& overlay : *shown) {
            ASSERT_EQ(overlay.markers.size(), placed.size());
            for (size_t i = 0; i < placed.size(); ++i) {
                double at[3];
                unitsOf(overlay.markers[i].origin, at);
                for (int axis = 0; axis < 3; ++axis) EXPECT_NEAR(at[axis], placed[i].position[axis], 1.0 / 16);
            }
            if (shown == &keys) EXPECT_TRUE(overlay.dots.empty());
            for (const OverlayDots& dot : overlay.dots) {
                double at[3];
                unitsOf(dot.origin, at);
                EXPECT_LE(distanceToPath(saved, placed.front().time, placed.back().time, at), 0.5);
                ++dots;
            }
        }
    }
    EXPECT_GT(dots, 0u) << "no frame refreshed the path";
    for (const Overlay& overlay : off) {
        EXPECT_TRUE(overlay.markers.empty() && overlay.beams.empty() && overlay.dots.empty());
    }

    const CommandResult noedit = runCommand(shellQuote(PIVORA_BINARY) + " " + shellQuote(demoPath) + " " +
                                            shellQuote(scriptPath) + " converted.dem noedit", folder);
    ASSERT_EQ(noedit.status, 0);
    EXPECT_EQ(demoBlocks(folder + "/live.dem"), demoBlocks(folder + "/converted.dem"));
}

// The stuffed commands of one message, "" for none.
std::string stuffedText(const std::vector<Bytes>& messages) {
    std::string text;
    for (const Bytes& message : messages) {
        if (message.size() >= 2 && message.front() == 9) text.append(message.begin() + 1, message.end() - 1);
    }
    return text;
}

struct ConsoleCase {
    const char* name;
    bool proQuake;
    const char* atStart;
    const char* atEnd;
};

class ClientConsoleTest : public LiveSessionTest, public ::testing::WithParamInterface<ConsoleCase> {};

// A quakespasm client stops copying the status line into its console when
// editing starts and copies centre prints again when Pivora ends editing; a
// client that announced ProQuake's extension (DarkPlaces) neither copies
// them nor knows the variable, and gets neither command.
TEST_P(ClientConsoleTest, CentrePrintsStayOutOfTheConsoleWhileEditing) {
    if (GetParam().proQuake) connectRequest = clientWire::proQuakeConnectRequest();
    ASSERT_NO_FATAL_FAILURE(startEditing());
    EXPECT_EQ(stuffedText(reliablesBetweenFrames), GetParam().atStart);
    reliablesBetweenFrames.clear();
    impulse(0);
    pivora->signal(SIGINT);
    EXPECT_TRUE(pivora->waitForLine("got interrupt signal (SIGINT)"));
    for (Received datagram; client->receive(datagram, 1000);) {
        const clientWire::Data data = clientWire::readData(datagram.bytes);
        if (data.flags == FLAG_LAST_RELIABLE) reliablesBetweenFrames.push_back(data.payload);
    }
    EXPECT_EQ(stuffedText(reliablesBetweenFrames), GetParam().atEnd);
    EXPECT_EQ(pivora->finish(), 0);
}

INSTANTIATE_TEST_SUITE_P(
    Clients, ClientConsoleTest,
    ::testing::Values(ConsoleCase{"Quakespasm", false, "con_logcenterprint 0\n", "con_logcenterprint 1\n"},
                      ConsoleCase{"DarkPlaces", true, "", ""}),
    [](const ::testing::TestParamInfo<ConsoleCase>& info) { return std::string(info.param.name); });

// AddressSanitizer keeps freed memory in quarantine, so resident memory says
// nothing there; its leak check at exit (a non-zero status) stands in.
#if defined(__SANITIZE_ADDRESS__)
constexpr bool MEMORY_IS_MEASURABLE = false;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
constexpr bool MEMORY_IS_MEASURABLE = false;
#else
constexpr bool MEMORY_IS_MEASURABLE = true;
#endif
#else
constexpr bool MEMORY_IS_MEASURABLE = true;
#endif

// The program's resident memory, from /proc; 0 when it cannot be read.
long residentKilobytes(pid_t pid) {
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    for (std::string line; std::getline(status, line);) {
        if (line.rfind("VmRSS:", 0) == 0) return std::stol(line.substr(6));
    }
    return 0;
}

// A second sender floods the client port and the control port with random
// and malformed datagrams. The session goes on with the real client, that
// sender gets nothing back, and the program's memory stays flat.
// The status line of a demo of several levels: the level's map, then the time.
std::string shownLevel(const LiveFrame& frame) { return clockOf(frame).substr(0, clockOf(frame).find(' ')); }
float shownTime(const LiveFrame& frame) { return std::stof(frame.status.substr(frame.status.rfind(' ') + 1)); }

void stepWithoutFrame(UdpPeer& client, uint16_t dataPort, uint32_t& sequence, uint8_t impulse) {
    client.sendTo(SERVER_ADDRESS, dataPort,
                  clientWire::datagram(FLAG_UNRELIABLE, sequence++, clientWire::move(AHEAD, moves(0, 0, 0), 0, impulse)));
}

// Stepping over a level change, forwards and backwards, and seeking to a
// time of the other level, each takes the client to that level. A key placed
// there is saved at its timeline time, and the output films that level.
TEST_F(LiveSessionTest, LevelChangesTakeTheClientAlong) {
    ASSERT_TRUE(twoLevelSampleDemo().writeTo(demoPath));
    ASSERT_NO_FATAL_FAILURE(startEditing());
    EXPECT_EQ(shownLevel(frame), "one");
    command("seek 1.5");  // paused, whatever the start did
    frame = nextFrame();
    EXPECT_EQ(frame.status, "(+)\none 1.50");
    for (int step = 0; step < 9; ++step) impulse(204);
    EXPECT_EQ(frame.status, "(+)\none 2.40");  // the created script's end: level one's last moment

    stepWithoutFrame(*client, dataPort, unreliableSequence, 204);
    ASSERT_NO_FATAL_FAILURE(signOnToLevel("two"));
    EXPECT_EQ(shownLevel(frame), "two");
    EXPECT_NEAR(shownTime(frame), 3.5f, 0.011f);

    stepWithoutFrame(*client, dataPort, unreliableSequence, 202);
    ASSERT_NO_FATAL_FAILURE(signOnToLevel("one"));
    EXPECT_EQ(frame.status, "(+)\none 2.40");

    command("seek 4.85");
    ASSERT_NO_FATAL_FAILURE(signOnToLevel("two"));
    EXPECT_EQ(clockOf(frame), "two 4.80");
    impulse(100);                              // free flight
    send(AHEAD, moves(0, 0, 0), ATTACK, 0);    // a key on level two, at the seek's time
    EXPECT_EQ(frame.status, "(+)\ntwo 4.80");

    client->sendTo(SERVER_ADDRESS, dataPort, clientWire::datagram(FLAG_UNRELIABLE, unreliableSequence, clientWire::disconnect()));
    EXPECT_EQ(pivora->finish(), 0);
    std::ifstream saved(scriptPath);
    const std::string script((std::istreambuf_iterator<char>(saved)), std::istreambuf_iterator<char>());
    EXPECT_NE(script.find("4.850000:("), std::string::npos) << script;
    // Level two's play, blocks 17 to 36, ends each block with the camera.
    const std::vector<Bytes> blocks = demoBlocks(folder + "/live.dem");
    ASSERT_EQ(blocks.size(), 38u);
    for (size_t i = 17; i <= 36; ++i) {
        const Bytes& block = blocks[i];
        ASSERT_GE(block.size(), 13u) << i;
        EXPECT_EQ(block[block.size() - 11] | block[block.size() - 10] << 8, CAMERA_ENTITY) << "block " << i;
    }
}

// The sample, each of its game blocks printing a line the recording player saw.
SyntheticDemo printingDemo() {
    SyntheticDemo demo("-1\n");
    demo.block(wire::concat({wire::serverInfo("sample", {"maps/sample.bsp", "progs/player.mdl"}, {}), wire::signOnNum(1)}));
    demo.block(wire::concat({wire::setView(1), wire::signOnNum(2)}));
    demo.block(wire::signOnNum(3));
    for (int i = 0; i < 20; ++i) {
        demo.block(wire::concat({wire::timeMessage(1.5f + 0.1f * static_cast<float>(i)),
                                 wire::entityOrigin(1, 16.0f * i, 0, 24, 90), wire::printMessage("Kill!\n")}));
    }
    demo.block(wire::concat({wire::timeMessage(3.5f), wire::intermission(), wire::printMessage("Kill!\n")}));
    demo.block(wire::disconnect());
    return demo;
}

// cmd clean takes the player's prints out of what the client sees along the
// script, not in free flight; keys shows it, and the script and the output
// keep it.
TEST_F(LiveSessionTest, CleanCommandCleansTheViewAlongTheScript) {
    ASSERT_TRUE(printingDemo().writeTo(demoPath));
    ASSERT_NO_FATAL_FAILURE(startEditing());
    command("seek 1.5");  // paused, following the script
    frame = nextFrame();
    EXPECT_TRUE(holdsText(frameBytes, "Kill!"));
    command("clean on");
    frame = nextFrame();
    EXPECT_TRUE(holdsText(frameBytes, "clean: on"));
    EXPECT_FALSE(holdsText(frameBytes, "Kill!"));
    command("keys");
    frame = nextFrame();
    EXPECT_TRUE(holdsText(frameBytes, "keys: 2, the camera clean\n"));
    impulse(100);  // free flight shows the block as recorded
    EXPECT_TRUE(holdsText(frameBytes, "Kill!"));

    client->sendTo(SERVER_ADDRESS, dataPort, clientWire::datagram(FLAG_UNRELIABLE, unreliableSequence, clientWire::disconnect()));
    EXPECT_EQ(pivora->finish(), 0);
    std::ifstream saved(scriptPath);
    const std::string script((std::istreambuf_iterator<char>(saved)), std::istreambuf_iterator<char>());
    EXPECT_NE(script.find("\nclean   \n"), std::string::npos) << script;
    // The filmed blocks 3 to 22 print nothing; the intermission's block still does.
    const std::vector<Bytes> blocks = demoBlocks(folder + "/live.dem");
    ASSERT_EQ(blocks.size(), 25u);
    for (size_t i = 3; i <= 22; ++i) EXPECT_FALSE(holdsText(blocks[i], "Kill!")) << "block " << i;
    EXPECT_TRUE(holdsText(blocks[23], "Kill!"));
}

TEST_F(LiveSessionTest, HostileSenderBurstChangesNothing) {
    constexpr int BURST = 10000;
    constexpr int CLIENT_EVERY = 200;  // the real client keeps playing meanwhile
    ASSERT_NO_FATAL_FAILURE(startEditing());
    send(AHEAD, moves(0, 0, 0), 0, 0);
    const long before = residentKilobytes(pivora->processId());
    ASSERT_GT(before, 0);

    UdpPeer hostile;
    std::mt19937 random(20261222);
    std::uniform_int_distribution<int> length(0, 1500), byte(0, 255);
    const std::vector<Bytes> shapes = {
        clientWire::datagram(0x0009, 1, clientWire::command("prespawn")),  // a client's datagram, wrong sender
        clientWire::datagram(0x0010, 1, clientWire::disconnect()),         // a disconnect, wrong sender
        {0x00, 0x10, 0xFF, 0xFF},                                          // a length that lies
        clientWire::connectRequest(),                                      // a connect after acceptance
    };
    int framesSeen = 0;
    for (int i = 0; i < BURST; ++i) {
        Bytes junk = shapes[static_cast<size_t>(i) % shapes.size()];
        if (i % 2 == 0) {
            junk.resize(static_cast<size_t>(length(random)));
            for (uint8_t& b : junk) b = static_cast<uint8_t>(byte(random));
        }
        hostile.sendTo(SERVER_ADDRESS, i % 3 == 0 ? CONTROL_PORT : dataPort, junk);
        if (i % CLIENT_EVERY != 0) continue;
        client->sendTo(SERVER_ADDRESS, dataPort,
                       clientWire::datagram(FLAG_UNRELIABLE, unreliableSequence++,
                                            clientWire::move(AHEAD, moves(0, 0, 0), 0, 0)));
        for (Received datagram; client->receive(datagram, 0);) {
            ASSERT_EQ(datagram.port, dataPort);
            framesSeen += clientWire::readData(datagram.bytes).flags == FLAG_UNRELIABLE;
        }
    }
    // Every dropped datagram still lets a pass send a frame; they come to the client only.
    Received datagram;
    while (client->receive(datagram, 200)) framesSeen += clientWire::readData(datagram.bytes).flags == FLAG_UNRELIABLE;
    EXPECT_GE(framesSeen, BURST / CLIENT_EVERY);
    EXPECT_FALSE(hostile.receive(datagram, 500)) << "the other sender got " << datagram.bytes.size() << " bytes";

    const long after = residentKilobytes(pivora->processId());
    if (MEMORY_IS_MEASURABLE) {
        EXPECT_LT(after - before, 2048) << "resident memory grew from " << before << " to " << after << " kB";
    }

    client->sendTo(SERVER_ADDRESS, dataPort,
                   clientWire::datagram(FLAG_UNRELIABLE, unreliableSequence, clientWire::disconnect()));
    EXPECT_EQ(pivora->finish(), 0);
    EXPECT_EQ(linesAfterConnect(), (std::vector<std::string>{"got disconnect from a client", "Client disconnected",
                                                             "Script saved", "Generated output", "Saved output"}));
}

}  // namespace
