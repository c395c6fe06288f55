#include <gtest/gtest.h>

#include <cctype>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "MessageBytes.h"
#include "RawDemoFile.h"
#include "ReencodingOracle.h"
#include "WireSplitter.h"
#include "demo/Demo.h"
#include "messages/MessageWriteState.h"
#include "support/Paths.h"
#include "support/ProcessState.h"
#include "support/SyntheticDemo.h"

namespace {

// Comparison stops after this many differing blocks, so an error that touches every block doesn't
// print the whole demo.
constexpr int REPORTED_DIFFERENCES = 3;

std::vector<Bytes> messageBytes(const std::vector<WireMessage>& messages) {
    std::vector<Bytes> bytes;
    for (const WireMessage& message : messages) bytes.push_back(message.bytes);
    return bytes;
}

std::string listing(const std::vector<Bytes>& messages) {
    std::string text;
    for (const Bytes& message : messages) text += "\n  " + hexText(message);
    return text;
}

class RealDemoRoundTripTest : public ::testing::TestWithParam<std::string> {
protected:
    // One run of the program that loads a demo and saves it at once, with
    // recorded times as output generation writes them.
    void loadAndSave(const std::string& in, const std::string& out) {
        resetProcessState();
        Demo demo;
        ASSERT_TRUE(demo.load(in));
        loadedBlocks = demo.blocks.size();
        loadedCamera = demo.cameraEntity;
        ASSERT_TRUE(demo.save(out));
    }

    // Compares the saved file with its input message by message.
    void expectRewritten(const std::string& inPath, const std::string& outPath) {
        RawDemoFile in, out;
        ASSERT_TRUE(in.read(inPath));
        ASSERT_TRUE(out.read(outPath));
        EXPECT_EQ(out.header, "-1\n");
        EXPECT_TRUE(out.complete);
        EXPECT_EQ(loadedBlocks, in.blocks.size());
        // Fatal, unlike the checks above, because the loop below uses one index for both files.
        ASSERT_EQ(out.blocks.size(), in.blocks.size());

        const std::vector<std::vector<WireMessage>> inBlocks = splitDemo(in);
        const std::vector<std::vector<WireMessage>> outBlocks = splitDemo(out);
        // Built from the whole input, since the merged model list and the camera depend on every
        // block. The loop then calls rewrite in demo order, as the oracle requires.
        ReencodingOracle oracle(inBlocks);
        EXPECT_EQ(loadedCamera, oracle.cameraEntity());
        int differences = 0;
        for (size_t i = 0; i < in.blocks.size() && differences < REPORTED_DIFFERENCES; ++i) {
            const std::vector<Bytes> expected = oracle.rewrite(inBlocks[i]);
            const std::vector<Bytes> written = messageBytes(outBlocks[i]);
            // Compares bit patterns, so a changed sign of zero counts as a difference and an
            // unchanged NaN doesn't.
            const bool sameAngles = std::memcmp(in.blocks[i].angles, out.blocks[i].angles, sizeof in.blocks[i].angles) == 0;
            if (expected == written && sameAngles) continue;
            ++differences;
            ADD_FAILURE() << "block " << i << (sameAngles ? "" : " (view angles differ)") << "\nexpected:"
                          << listing(expected) << "\nwritten:" << listing(written);
        }
    }

    size_t loadedBlocks = 0;
    int loadedCamera = 0;
};

std::string demoName(const ::testing::TestParamInfo<std::string>& info) {
    std::string name = std::filesystem::path(info.param).stem().string();
    for (char& c : name) {
        // Test names may hold only letters, digits and underscores, so "a-b.dem" becomes "a_b".
        // The cast keeps negative char values out of isalnum, which isn't defined for them.
        if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
    }
    return name;
}

}  // namespace

TEST_P(RealDemoRoundTripTest, SavingRewritesOnlyWhatTheCameraNeeds) {
    const std::string dir = freshTempDir("messages-" + demoName({GetParam(), 0}));
    const std::string once = dir + "/once.dem";
    loadAndSave(GetParam(), once);
    expectRewritten(GetParam(), once);
}

// The first output is the second input. If the first pass chose camera 449, its output views 449
// at each sign-on, and the highest view from 449 up is taken as the camera again.
TEST_P(RealDemoRoundTripTest, ASecondPassAddsWhatOnePassAddsAndNothingElse) {
    const std::string dir = freshTempDir("messages-twice-" + demoName({GetParam(), 0}));
    const std::string once = dir + "/once.dem";
    const std::string twice = dir + "/twice.dem";
    loadAndSave(GetParam(), once);
    // Kept aside because the second run overwrites loadedCamera.
    const int firstCamera = loadedCamera;
    loadAndSave(once, twice);
    EXPECT_EQ(loadedCamera, firstCamera);
    expectRewritten(once, twice);
}

INSTANTIATE_TEST_SUITE_P(RealDemos, RealDemoRoundTripTest, ::testing::ValuesIn(everyRealDemo()), demoName);

namespace {

// An input the demo_block harness stopped on, kept as it was found but for
// its empty messages, which are no-ops here since opcode 0 refuses its block:
// the harness's layout selector (0, protocol 15), then one block holding
// server infos of 15 and 999 in turn, the 999 ones and some 15 ones with
// long model lists, among entity updates. Its levels merge 344 model names,
// so a protocol-15 level holds model numbers that its own list never named
// but an earlier level's table maps past 255, the last position 15 can name.
const char* const MANY_SERVER_INFOS = "/tests/messages/fixtures/block-of-server-infos-15-and-999.bin";

// The fixture's block as the first block of a demo, followed by the no-op
// blocks that a demo needs past its sign-on to load at all.
std::string demoOfFixtureBlock(const std::string& dir) {
    std::ifstream in(std::string(PIVORA_SOURCE_DIR) + MANY_SERVER_INFOS, std::ios::binary);
    const Bytes input{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    EXPECT_GT(input.size(), 1u);
    SyntheticDemo demo;
    demo.block(Bytes(input.begin() + 1, input.end()));
    for (int i = 0; i < 3; ++i) demo.block({1});
    const std::string path = dir + "/fuzzed.dem";
    EXPECT_TRUE(demo.writeTo(path));
    return path;
}

class FuzzedBlockRoundTripTest : public RealDemoRoundTripTest {};

}  // namespace

// Such a model is written as none, and reading the output again gives none.
TEST_F(FuzzedBlockRoundTripTest, ModelsPastWhatTheirLevelCanNameStayNoneWhenReadAgain) {
    const std::string dir = freshTempDir("messages-fuzzed-block");
    const std::string input = demoOfFixtureBlock(dir);
    loadAndSave(input, dir + "/once.dem");
    expectRewritten(input, dir + "/once.dem");
    loadAndSave(dir + "/once.dem", dir + "/twice.dem");
    expectRewritten(dir + "/once.dem", dir + "/twice.dem");
}
