// The sign-on over UDP: which blocks each stage sends, which answers end a
// stage, the numbering of chunks and frames, and how a sign-on fails.
#include <chrono>
#include <set>

#include <gtest/gtest.h>

#include "support/ClientWire.h"
#include "LinkOverUdp.h"
#include "SignOnPlayer.h"
#include "TestBlocks.h"
#include "TestLink.h"
#include "demo/Demo.h"
#include "base/TextError.h"

namespace {

constexpr uint8_t SIGNON_NUM = 25;  // the opcode the sign-on looks for

// count blocks told apart by their lengths (or the lengths given); the listed
// ones hold a sign-on number. Bounds as loading leaves them.
Demo signOnDemo(int count, const std::set<int>& withSignOnNumber, int32_t endIndex, std::vector<int> lengths = {}) {
    Demo demo;
    for (int i = 0; i < count; ++i) {
        const int length = i < static_cast<int>(lengths.size()) ? lengths[static_cast<size_t>(i)] : 10 + i;
        demo.blocks.push_back(blockOfLength(length, withSignOnNumber.count(i) ? SIGNON_NUM : 0x01));
    }
    demo.startIndex = 3;
    demo.endIndex = endIndex;
    return demo;
}

using SignOnOverUdp = LinkOverUdp;

TEST_F(SignOnOverUdp, NumbersTheChunksOfAllStagesFromZeroAndTheFirstFrameFromZero) {
    Demo demo = signOnDemo(6, {0, 1, 2}, 5, {1500, 100, 2500});
    open(signOnServer(demo));
    SignOnPlayer player(client(), SERVER_ADDRESS, dataPort);

    const std::vector<SignOnPlayer::Message> first = player.receiveMessages(1);
    ASSERT_EQ(first.size(), 1u);
    EXPECT_EQ(first[0].sequences, (std::vector<uint32_t>{0, 1}));
    // A repeated answer is read and dropped while the next stage waits.
    player.answer("prespawn");
    player.answer("prespawn");

    const std::vector<SignOnPlayer::Message> second = player.receiveMessages(1);
    ASSERT_EQ(second.size(), 1u);
    EXPECT_EQ(second[0].sequences, std::vector<uint32_t>{2});
    EXPECT_EQ(second[0].bytes, bytesOf(demo, demo.blocks[1]));
    player.answer(clientWire::concat(
        {clientWire::command("name \"tester\"\n"), clientWire::command("color 0 0\n"), clientWire::command("spawn ")}));

    const std::vector<SignOnPlayer::Message> third = player.receiveMessages(1);
    ASSERT_EQ(third.size(), 1u);
    EXPECT_EQ(third[0].sequences, (std::vector<uint32_t>{3, 4, 5}));
    EXPECT_EQ(third[0].bytes, bytesOf(demo, demo.blocks[2]));
    player.answer("begin");

    const clientWire::Data frame = clientWire::readData(player.nextFromLink());
    EXPECT_EQ(frame.flags, 0x0010);
    EXPECT_EQ(frame.sequence, 0u);
    EXPECT_EQ(reports(), (std::vector<std::string>{"signed on", "cursor 3 start 3 sequence 0"}));
}

// Which blocks each stage sends, by where the sign-on numbers are.
struct StageCase {
    const char* name;
    int blockCount;
    std::set<int> withSignOnNumber;
    int32_t endIndex;
    std::vector<std::vector<int>> stages;  // block indices per stage
    int32_t start;
};

class SignOnStages : public LinkOverUdp, public ::testing::WithParamInterface<StageCase> {};

TEST_P(SignOnStages, SendEveryBlockUpToTheNextSignOnNumber) {
    const StageCase& stageCase = GetParam();
    Demo demo = signOnDemo(stageCase.blockCount, stageCase.withSignOnNumber, stageCase.endIndex);
    open(signOnServer(demo));
    SignOnPlayer player(client(), SERVER_ADDRESS, dataPort);
    const char* answers[] = {"prespawn", "spawn ", "begin"};
    for (size_t stage = 0; stage < 3; ++stage) {
        const std::vector<int>& blocks = stageCase.stages[stage];
        const std::vector<SignOnPlayer::Message> messages = player.receiveMessages(blocks.size());
        ASSERT_EQ(messages.size(), blocks.size()) << "stage " << stage + 1;
        for (size_t i = 0; i < blocks.size(); ++i) {
            EXPECT_EQ(messages[i].bytes, bytesOf(demo, demo.blocks[static_cast<size_t>(blocks[i])]))
                << "stage " << stage + 1 << ", message " << i << " should be block " << blocks[i];
        }
        player.answer(answers[stage]);
    }
    // Nothing more was sent before the first frame.
    EXPECT_EQ(clientWire::readData(player.nextFromLink()).flags, 0x0010);
    const std::string state = "cursor " + std::to_string(stageCase.start) + " start " +
                              std::to_string(stageCase.start) + " sequence 0";
    EXPECT_EQ(reports(), (std::vector<std::string>{"signed on", state}));
}

INSTANTIATE_TEST_SUITE_P(
    Demos, SignOnStages,
    ::testing::Values(StageCase{"OneNumberPerBlock", 8, {0, 1, 2}, 6, {{0}, {1}, {2}}, 3},
                      // Recorded like mbot_MBOT2.dem: the numbers are in blocks 1, 2 and 3.
                      StageCase{"NumbersFromTheSecondBlock", 8, {1, 2, 3}, 6, {{0, 1}, {2}, {3}}, 4},
                      StageCase{"GapsBeforeNumbers", 10, {2, 3, 6}, 8, {{0, 1, 2}, {3}, {4, 5, 6}}, 7},
                      StageCase{"NoNumbers", 8, {}, 6, {{0}, {1}, {2}}, 3},
                      StageCase{"NumbersOnlyAtTheEnd", 8, {6, 7}, 6, {{0}, {1}, {2}}, 3},
                      // At the last playable block the stages that follow send it again.
                      StageCase{"DemoEndsFirst", 3, {}, 1, {{0}, {1}, {1}}, 1}),
    [](const ::testing::TestParamInfo<StageCase>& info) { return std::string(info.param.name); });

// Which texts end the second stage. Each is followed by a marker: if the text
// ended the stage, the third stage's block arrives before the marker's
// acknowledgement.
struct SpawnCase {
    const char* text;
    bool endsStage;
};

class SpawnAnswer : public LinkOverUdp, public ::testing::WithParamInterface<SpawnCase> {};

TEST_P(SpawnAnswer, EndsTheSecondStageOnlyWhenItIsASpawnCommand) {
    Demo demo = signOnDemo(6, {0, 1, 2}, 5);
    open(signOnServer(demo));
    SignOnPlayer player(client(), SERVER_ADDRESS, dataPort);
    player.receiveMessages(1);
    player.answer("prespawn");
    player.receiveMessages(1);
    player.answer(GetParam().text);
    sendMarker(500);
    const clientWire::Data first = clientWire::readData(player.nextFromLink());
    if (GetParam().endsStage) {
        EXPECT_EQ(first.flags, 0x0009);
        EXPECT_EQ(first.payload, bytesOf(demo, demo.blocks[2]));
    } else {
        EXPECT_EQ(first.flags, 0x0002);
        EXPECT_EQ(first.sequence, 500u);
    }
}

INSTANTIATE_TEST_SUITE_P(Texts, SpawnAnswer,
                         ::testing::Values(SpawnCase{"spawn ", true}, SpawnCase{"spawn", true},
                                           SpawnCase{"spawn 0 0 1.5 ", true}, SpawnCase{"spawnx", false},
                                           SpawnCase{"Spawn ", false}, SpawnCase{" spawn ", false},
                                           SpawnCase{"respawn", false}, SpawnCase{"prespawn", false},
                                           SpawnCase{"", false}),
                         [](const ::testing::TestParamInfo<SpawnCase>& info) {
                             std::string name = std::to_string(info.index) + "_";
                             for (char c : std::string(info.param.text)) name += std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
                             return name;
                         });

// A sign-on that fails leaves the playback start and the frames' sequence as they were.
TEST_F(SignOnOverUdp, EndsOnADisconnect) {
    Demo demo = signOnDemo(6, {0, 1, 2}, 5);
    open(signOnServer(demo));
    SignOnPlayer player(client(), SERVER_ADDRESS, dataPort);
    player.receiveMessages(1);
    sendData(client(), clientWire::datagram(0x0010, 0, clientWire::disconnect()));
    EXPECT_EQ(reports(), (std::vector<std::string>{"got disconnect from a client", "cursor 1 start 3 sequence 0"}));
}

TEST_F(SignOnOverUdp, EndsWhenTheClientStaysSilent) {
    Demo demo = signOnDemo(6, {0, 1, 2}, 5);
    open(signOnServer(demo, ACE_Time_Value(0, 100000)));
    SignOnPlayer player(client(), SERVER_ADDRESS, dataPort);
    player.receiveMessages(1);
    player.answer("prespawn");
    player.receiveMessages(1);
    EXPECT_EQ(reports(),
              (std::vector<std::string>{"time out waiting for client message", "cursor 2 start 3 sequence 0"}));
}

// The pause lies between the connect request and the first block; the test
// starts its clock before it sends the request.
TEST_F(SignOnOverUdp, SendsTheFirstBlockOnlyAfterTheSignOnPause) {
    Demo demo = signOnDemo(6, {0, 1, 2}, 5);
    startServer(signOnServer(demo, ClientLink::RECEIVE_TIMEOUT, ClientLink::SIGNON_DELAY));
    clientPeer = std::make_unique<UdpPeer>(SERVER_ADDRESS);
    const auto requested = std::chrono::steady_clock::now();
    ASSERT_TRUE(connect(client()));
    SignOnPlayer player(client(), SERVER_ADDRESS, dataPort);
    ASSERT_EQ(player.receiveMessages(1).size(), 1u);
    EXPECT_GE(std::chrono::steady_clock::now() - requested, std::chrono::milliseconds(1000));
}

}  // namespace
