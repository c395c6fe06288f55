/*
 * Writes small demos to a temporary folder, loads them, saves them under another name and checks
 * the saved bytes. A save writes its own header and encodes each block anew, so blocks can shrink,
 * grow or end up empty, and the tests cover all three. A save that fails must leave the target as
 * it was. The inputs have at least four blocks, as a load with fewer does not succeed.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "demo/Demo.h"
#include "support/CoutCapture.h"
#include "support/FileSizeCap.h"
#include "support/Paths.h"
#include "support/ProcessState.h"
#include "support/SyntheticDemo.h"

namespace {

namespace fs = std::filesystem;

Bytes readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(in), {});
}

// Keeps the load's lines out of the test output; the capture ends on return, before the caller
// saves.
Demo loaded(const std::string& path) {
    CoutCapture quiet;
    Demo demo;
    EXPECT_TRUE(demo.load(path));
    return demo;
}

TEST(DemoSave, WritesTheHeaderAndReencodedBlocks) {
    resetProcessState();
    const std::string dir = freshTempDir("save-header");
    const Bytes nop = {1};
    // A set-angle message: its opcode 10 and three angle bytes. Saving drops it.
    const Bytes angle = {10, 1, 2, 3};
    ASSERT_TRUE(SyntheticDemo("some cd track text\n")
                    .block(nop, 1, 2, 3)
                    .block(wire::concat({angle, wire::printMessage("a")}))
                    .block(nop)
                    .block(nop)
                    .writeTo(dir + "/in.dem"));
    Demo demo = loaded(dir + "/in.dem");
    ASSERT_TRUE(demo.save(dir + "/out.dem"));
    // The header text of the input is not carried over, but the view angles 1, 2, 3 of the first
    // block are. The second block's size must shrink along with its messages.
    const Bytes expected = SyntheticDemo("-1\n")
                               .block(nop, 1, 2, 3)
                               .block(wire::printMessage("a"))  // the set-angle message is gone
                               .block(nop)
                               .block(nop)
                               .bytes();
    EXPECT_EQ(readFile(dir + "/out.dem"), expected);
}

TEST(DemoSave, AFailedSaveLeavesThePreviousFile) {
    resetProcessState();
    const std::string dir = freshTempDir("save-fails");
    ASSERT_TRUE(sampleDemo(200).writeTo(dir + "/in.dem"));
    Demo demo = loaded(dir + "/in.dem");
    // The stream is a temporary and closes at the end of the statement, so the old contents are on
    // disk before the save begins.
    const Bytes previous = {'o', 'l', 'd'};
    { std::ofstream(dir + "/out.dem", std::ios::binary).write("old", 3); }
    {
        // The cap holds for this scope only; the save repeated below needs it lifted.
        const FileSizeCap cap(1024);  // the demo is several kilobytes
        ASSERT_TRUE(cap.active());
        EXPECT_FALSE(demo.save(dir + "/out.dem"));
    }
    EXPECT_EQ(readFile(dir + "/out.dem"), previous);
    // The two entries are in.dem and out.dem. A third would be something the failed save left
    // behind.
    EXPECT_EQ(std::distance(fs::directory_iterator(dir), fs::directory_iterator()), 2) << "no temporary file left";
    EXPECT_TRUE(demo.save(dir + "/out.dem")) << "the same save works without the cap";
    EXPECT_FALSE(demo.save(dir + "/no folder/out.dem"));
}

// The second block holds nothing but a set-angle message, so encoding leaves it with no bytes. A
// block of size 0 would end a later load, so the save is refused as a whole and creates no file.
TEST(DemoSave, ABlockWhoseMessagesAllDroppedCannotBeWritten) {
    resetProcessState();
    const std::string dir = freshTempDir("save-empty-block");
    const Bytes nop = {1};
    ASSERT_TRUE(SyntheticDemo().block(nop).block({10, 1, 2, 3}).block(nop).block(nop).writeTo(dir + "/in.dem"));
    Demo demo = loaded(dir + "/in.dem");
    EXPECT_FALSE(demo.save(dir + "/out.dem"));
    EXPECT_FALSE(fs::exists(dir + "/out.dem"));
}

// A demo that changes level: the first level's server info is written with
// the models of both levels, far more than its block's spare room holds.
TEST(DemoSave, ReencodingGrowsABlockWhoseMessagesOutgrewIt) {
    resetProcessState();
    std::vector<std::string> firstModels, secondModels;
    for (int i = 0; i < 40; ++i) {
        firstModels.push_back("progs/first_level_model_number_" + std::to_string(i) + ".mdl");
        secondModels.push_back("progs/second_level_model_number_" + std::to_string(i) + ".mdl");
    }
    const Bytes firstInfo = wire::serverInfo("one", firstModels, {});
    const Bytes nop = {1};
    const SyntheticDemo file = SyntheticDemo()
                                   .block(firstInfo)
                                   .block(nop)
                                   .block(nop)
                                   .block(wire::serverInfo("two", secondModels, {}));
    const std::string dir = freshTempDir("save-grows");
    ASSERT_TRUE(file.writeTo(dir + "/in.dem"));
    Demo demo = loaded(dir + "/in.dem");
    // Refers to a block inside the demo, so the block list must not change while it is in use.
    const DemoBlock& first = demo.blocks[0];
    const MessageBuffer written = first.encoded(demo.liveWriting());

    // As long as the merged list: level one's models, then its world where
    // level two's stand.
    std::vector<std::string> merged = firstModels;
    // Adds 40 names of 36 characters each, 1440 characters more than the block was loaded with.
    // The first level's own models keep their places at the front.
    merged.insert(merged.end(), secondModels.size(), firstModels.front());
    const Bytes expected = wire::serverInfo("one", merged, {});
    ASSERT_GT(static_cast<int32_t>(expected.size()), first.length());
    // Compares just the first length bytes, as the storage may be larger than what was written.
    EXPECT_EQ(Bytes(written.storage.begin(), written.storage.begin() + written.length), expected);
    EXPECT_EQ(written.cursor, 0);
    EXPECT_LE(written.length, written.capacity);
    EXPECT_TRUE(demo.save(dir + "/out.dem"));
}

}  // namespace
