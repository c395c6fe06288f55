// The sign-on of every real demo, played over UDP by a client that answers
// each stage when it meets the stage's sign-on number, as a Quake client does.
#include <filesystem>
#include <map>

#include <gtest/gtest.h>

#include "LinkOverUdp.h"
#include "SignOnPlayer.h"
#include "TestBlocks.h"
#include "demo/Demo.h"
#include "messages/MessageWriteState.h"
#include "messages/SignOnNumMessage.h"
#include "support/CoutCapture.h"
#include "support/Paths.h"

namespace {

constexpr size_t MOST_BLOCKS_PER_STAGE = 16;  // bounds the exchange if stages never end

// The sign-on number a block carries; 0 when it has none.
int signOnStageOf(const DemoBlock& block) {
    for (const MessagePtr& message : block.parsedMessages(nullptr)) {
        if (const auto* signOn = dynamic_cast<const SignOnNumMessage*>(message.get())) return signOn->stage;
    }
    return 0;
}

class RealDemoLink : public LinkOverUdp {
protected:
    virtual std::string demoPath() const = 0;

    void SetUp() override {
        LinkOverUdp::SetUp();
        if (IsSkipped()) return;
        if (!std::filesystem::exists(demoPath())) GTEST_SKIP() << demoPath() << " is missing";
        const CoutCapture quiet;
        ASSERT_TRUE(demo.load(demoPath()));
        first = demo.cursor;
    }

    // The state line of a sign-on that made block start the playback start.
    static std::vector<std::string> signedOnAt(int32_t start) {
        const std::string at = std::to_string(start);
        return {"signed on", "cursor " + at + " start " + at + " sequence 0"};
    }

    // Plays the client's side; the blocks each stage sent, by index.
    std::vector<std::vector<int32_t>> playSignOn() {
        std::vector<std::vector<int32_t>> stages;
        SignOnPlayer player(client(), SERVER_ADDRESS, dataPort);
        const char* answers[] = {"prespawn", "spawn ", "begin"};
        int32_t index = first;
        for (int stage = 1; stage <= 3; ++stage) {
            stages.emplace_back();
            for (int stageOf = 0; stageOf == 0 && stages.back().size() < MOST_BLOCKS_PER_STAGE; ++index) {
                const std::vector<SignOnPlayer::Message> messages = player.receiveMessages(1);
                if (messages.empty()) return stages;
                EXPECT_EQ(messages[0].bytes, expected.at(index)) << "block " << index;
                stages.back().push_back(index);
                stageOf = signOnStageOf(demo.blocks[static_cast<size_t>(index)]);
                if (stageOf != 0) {
                    EXPECT_EQ(stageOf, stage) << "block " << index;
                }
            }
            player.answer(answers[stage - 1]);
        }
        EXPECT_EQ(clientWire::readData(player.nextFromLink()).flags, 0x0010);
        return stages;
    }

    // The bytes of the first blocks, re-encoded before the exchange starts,
    // in the same process state the child has.
    void expectBlocks() {
        const int32_t last = std::min<int32_t>(first + 3 * MOST_BLOCKS_PER_STAGE, demo.endIndex);
        for (int32_t i = first; i <= last; ++i) expected[i] = bytesOf(demo, demo.blocks[static_cast<size_t>(i)]);
    }

    Demo demo;
    int32_t first = 0;
    std::map<int32_t, Bytes> expected;
};

class RealDemoSignOn : public RealDemoLink, public ::testing::WithParamInterface<std::string> {
protected:
    std::string demoPath() const override { return GetParam(); }
};

TEST_P(RealDemoSignOn, EndsEachStageWithItsSignOnNumber) {
    expectBlocks();
    open(signOnServer(demo));
    const std::vector<std::vector<int32_t>> stages = playSignOn();
    ASSERT_EQ(stages.size(), 3u);
    ASSERT_FALSE(stages.back().empty());
    EXPECT_EQ(reports(), signedOnAt(stages.back().back() + 1));
}

// This demo recorded a block before the one with its first sign-on number.
class Mbot2SignOn : public RealDemoLink {
protected:
    std::string demoPath() const override { return sharedDir() + "/demos/mbot_MBOT2.dem"; }
};

TEST_F(Mbot2SignOn, SendsTwoBlocksInItsFirstStage) {
    expectBlocks();
    open(signOnServer(demo));
    EXPECT_EQ(playSignOn(), (std::vector<std::vector<int32_t>>{{0, 1}, {2}, {3}}));
    EXPECT_EQ(reports(), signedOnAt(4));
}

std::string testNameOf(const ::testing::TestParamInfo<std::string>& info) {
    std::string name = std::filesystem::path(info.param).stem().string();
    for (char& c : name) {
        if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
    }
    return name;
}

GTEST_ALLOW_UNINSTANTIATED_PARAMETERIZED_TEST(RealDemoSignOn);
INSTANTIATE_TEST_SUITE_P(Demos, RealDemoSignOn, ::testing::ValuesIn(everyRealDemo()), testNameOf);

}  // namespace
