/*
 * Loads real, cut, malformed and synthetic demos and checks what the loader prints to cout, how
 * many blocks it keeps and whether it returns true. Loads from memory go through loadBytes, which
 * gathers these results, and expectedLines builds the usual pair of lines to compare them with.
 * For real demos blockSpans works out the expected blocks from the raw bytes, so the loader is not
 * measured against itself. A load keeps the blocks before the place where it stopped, and returns
 * true here once it holds more than three. The refusal tests put an unreadable message in a known
 * block of a small level, and the last test checks the search for free entity numbers.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <utility>

#include "base/BinaryFile.h"
#include "demo/CameraEntityChoice.h"
#include "demo/Demo.h"
#include "messages/EntityUpdateMessage.h"
#include "support/CoutCapture.h"
#include "support/Paths.h"
#include "support/ProcessState.h"
#include "support/SyntheticDemo.h"

namespace {

// A file that cannot be opened yields no bytes, because the iterator over the failed stream is at
// its end from the start. The tests that need one particular demo rely on this: they skip when the
// result is empty.
Bytes readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(in), {});
}

// What one load shows from outside. The lines are kept apart from blockCount so that a test can
// compare the printed total with the blocks really held.
struct LoadResult {
    bool loaded;
    size_t blockCount;
    std::vector<std::string> lines;
};

// Process state is reset first, so that a load does not depend on the demo loaded before it; the
// prefix and refusal tests call this many times in one process. The capture must exist before the
// load and be read before it goes out of scope.
LoadResult loadBytes(const Bytes& bytes) {
    resetProcessState();
    CoutCapture capture;
    BinaryFile file;
    // EXPECT rather than ASSERT, since a fatal assertion returns without a value and so does not
    // compile in a function that returns a result.
    EXPECT_TRUE(file.openMemory(bytes.data(), bytes.size()));
    Demo demo;
    const bool loaded = demo.load(std::move(file));
    return {loaded, demo.blocks.size(), capture.lines()};
}

// A load that gets as far as reading blocks prints two lines, first why it stopped and then the
// total. Reaching the regular end of a file counts as such a reason too: it reads as a failed
// block size.
std::vector<std::string> expectedLines(const std::string& ending, size_t blocks) {
    return {ending, "Loaded total of " + std::to_string(blocks) + " blocks."};
}

// Where each block of a well-formed demo file starts: the offsets of its
// size field, angles and data, found without the loader.
struct BlockSpan {
    // Each field is an offset from the start of the file. The size field takes 4 bytes and the
    // angles 12, so a block at 3 with 5 bytes of data has its angles at 7, its data at 19 and its
    // end at 24, where the next block starts.
    size_t sizeAt, anglesAt, dataAt, endAt;
};

// Lists the blocks that lie wholly inside the bytes, stopping at the first one that does not.
// Without a line end in the header the offset runs past the end and the list stays empty.
std::vector<BlockSpan> blockSpans(const Bytes& bytes) {
    std::vector<BlockSpan> spans;
    size_t at = 0;
    while (at < bytes.size() && bytes[at] != '\n') ++at;
    // Steps over the line end itself; the first block's size field follows directly.
    ++at;
    while (at + 4 <= bytes.size()) {
        // The size is little-endian. The top byte is widened to unsigned before its shift, as a
        // byte of 0x80 or more would otherwise be shifted into the sign bit of an int. A negative
        // size thus reads as a huge one, which ends beyond the file.
        const uint32_t size = bytes[at] | bytes[at + 1] << 8 | bytes[at + 2] << 16 | uint32_t(bytes[at + 3]) << 24;
        const BlockSpan span{at, at + 4, at + 16, at + 16 + size};
        if (span.endAt > bytes.size()) break;
        spans.push_back(span);
        at = span.endAt;
    }
    return spans;
}

// The path is relative to the shared folder, and ending is the first of the two lines the load
// prints.
struct KnownDemo {
    const char* name;
    size_t blocks;
    const char* ending;
};

// Block counts the client kit's and the demo folders' own READMEs measured.
TEST(DemoLoad, RealDemosLoadWithTheirBlockCounts) {
    const KnownDemo known[] = {
        {"demos/sw106_demo1.dem", 975, "Failed to read block size"},
        {"demos/sw106_demo3.dem", 1096, "Failed to read block size"},
        {"demos/jbot_DEMO2.dem", 7994, "Failed to read block size"},
        {"demos/qcbot002_START.dem", 1391, "Failed to read block size"},
        {"demos/omicron_OBOTS2.dem", 26163, "Failed to read block size"},
        {"demos-fitz/vgio_test.dem", 168, "Failed to read block size"},
        {"demos-fitz/lqold_demo3_999.dem", 4568, "Failed to read block size"},
        {"demos-fitz/lq_demo3_999.dem", 1238, "Failed to read block size"},
        {"demos-fitz/lqhist_misslav-forefront2_666.dem", 17864, "Failed to read block size"},
        {"demos-fitz/qsx_switch_666_999_15.dem", 551, "Failed to read block size"},
    };
    // Skips only when one of the two sets of demos is missing altogether. A single missing file is
    // read as empty and fails its expectations below.
    if (realDemos().empty() || realFitzDemos().empty()) GTEST_SKIP() << "no real demos in " << sharedDir();
    for (const KnownDemo& demo : known) {
        const LoadResult result = loadBytes(readFile(sharedDir() + "/" + demo.name));
        EXPECT_TRUE(result.loaded) << demo.name;
        EXPECT_EQ(result.lines, expectedLines(demo.ending, demo.blocks)) << demo.name;
    }
}

TEST(DemoLoad, EveryRealDemoLoadsItsCompleteBlocks) {
    if (everyRealDemo().empty()) GTEST_SKIP() << "no real demos in " << sharedDir();
    for (const std::string& path : everyRealDemo()) {
        const Bytes bytes = readFile(path);
        const std::vector<BlockSpan> spans = blockSpans(bytes);
        // Bytes left over after the last whole block mean that the file was cut. With no whole
        // block at all, a file that has any bytes counts as cut. The cut is then expected in the
        // data, not in a size field or in the angles.
        const bool cutInside = spans.empty() ? bytes.size() > 0 : spans.back().endAt < bytes.size();
        const LoadResult result = loadBytes(bytes);
        EXPECT_EQ(result.lines, expectedLines(cutInside ? "Failed to read data" : "Failed to read block size",
                                              spans.size()))
            << path;
        EXPECT_TRUE(result.loaded) << path;
    }
}

// Uses a demo that itself ends in the middle of a block's data, so no bytes need to be removed.
TEST(DemoLoad, CutDemoKeepsTheBlocksBeforeTheCut) {
    const std::string path = sharedDir() + "/demos/mikebot_mikebot9.dem";
    const Bytes bytes = readFile(path);
    if (bytes.empty()) GTEST_SKIP() << "missing " << path;
    const LoadResult result = loadBytes(bytes);
    // Fatal, because the next check indexes the lines.
    ASSERT_EQ(result.lines.size(), 2u);
    EXPECT_EQ(result.lines[0], "Failed to read data");
    EXPECT_EQ(result.blockCount, blockSpans(bytes).size());
}

// Cutting a real demo at every byte offset: the blocks wholly before the cut
// stay, and the line names the field the cut fell in.
TEST(DemoLoad, EveryPrefixOfARealDemo) {
    const std::string path = sharedDir() + "/demos/3wctf_6SECRET.dem";
    const Bytes bytes = readFile(path);
    if (bytes.empty()) GTEST_SKIP() << "missing " << path;
    const std::vector<BlockSpan> spans = blockSpans(bytes);
    ASSERT_FALSE(spans.empty());
    // Only ever moves forward, as the cuts grow by one byte each time, so the spans are walked
    // once for all prefixes.
    size_t next = 0;  // the first block not wholly inside the prefix
    for (size_t cut = 0; cut <= bytes.size(); ++cut) {
        while (next < spans.size() && spans[next].endAt <= cut) ++next;
        std::string ending = "Failed to read block size";
        // A cut in the header or in a size field keeps the default ending. From anglesAt on, fewer
        // than 12 bytes means that the angles are incomplete: with anglesAt at 7, a cut at 18
        // leaves 11 bytes and fails on the angles, while a cut at 19 leaves all 12 and fails on
        // the data.
        if (next < spans.size() && cut >= spans[next].anglesAt) {
            ending = cut - spans[next].anglesAt < 12 ? "Failed to read camera angles" : "Failed to read data";
        }
        const LoadResult result = loadBytes(Bytes(bytes.begin(), bytes.begin() + cut));
        ASSERT_EQ(result.lines, expectedLines(ending, next)) << "cut at " << cut;
        // Four whole blocks are the fewest that make a load succeed, however the file ends after
        // them.
        ASSERT_EQ(result.loaded, next > 3) << "cut at " << cut;
    }
}

// The expected return value is not stored, as it follows from blocks: true above three.
struct MalformedCase {
    const char* name;
    Bytes bytes;
    const char* ending;
    size_t blocks;
};

TEST(DemoLoad, MalformedFiles) {
    const Bytes good = wire::printMessage("x");
    // Despite its name this appends four good blocks, just enough for the load to return true. The
    // cases can then add a broken tail and still expect four blocks and success.
    const auto threeGood = [&](const std::string& header = "-1\n") {
        return SyntheticDemo(header).block(good).block(good).block(good).block(good);
    };
    // The raw tails are measured against the 12 bytes of angles. A size of 5 followed by 16 bytes
    // leaves 4 bytes of data, one too few, so the data fails. A size of -5 followed by 3 bytes
    // already fails on the angles, before the size matters. A size of 0 ends the load at once, so
    // the good block after it is not counted.
    const MalformedCase cases[] = {
        {"regular end", threeGood().bytes(), "Failed to read block size", 4},
        {"header without a line end", Bytes{'-', '1'}, "Failed to read block size", 0},
        {"empty file", Bytes{}, "Failed to read block size", 0},
        {"lone line end as header", threeGood("\n").bytes(), "Failed to read block size", 4},
        {"long header", threeGood(std::string(5000, 'h') + "\n").bytes(), "Failed to read block size", 4},
        {"zero size in the middle", threeGood().rawSize(0).block(good).bytes(), "Total size of block is 0", 4},
        {"negative size", threeGood().rawSize(-5).raw(Bytes(40, 1)).bytes(), "Failed to read data", 4},
        {"negative size, no angles", threeGood().rawSize(-5).raw(Bytes(3, 1)).bytes(),
         "Failed to read camera angles", 4},
        {"size beyond the file", threeGood().rawSize(0x7FFFFFF0).raw(Bytes(40, 1)).bytes(),
         "Failed to read data", 4},
        {"size one beyond the file", threeGood().rawSize(5).raw(Bytes(16, 1)).bytes(), "Failed to read data", 4},
        {"short size field", threeGood().raw({1, 0}).bytes(), "Failed to read block size", 4},
        {"three blocks only", SyntheticDemo().block(good).block(good).block(good).bytes(),
         "Failed to read block size", 3},
    };
    for (const MalformedCase& c : cases) {
        const LoadResult result = loadBytes(c.bytes);
        EXPECT_EQ(result.lines, expectedLines(c.ending, c.blocks)) << c.name;
        EXPECT_EQ(result.blockCount, c.blocks) << c.name;
        EXPECT_EQ(result.loaded, c.blocks > 3) << c.name;
    }
}

// The system's reason is the only line: the caller says what failed.
TEST(DemoLoad, MissingFileSaysWhyItCannotBeOpened) {
    CoutCapture capture;
    Demo demo;
    const std::string path = freshTempDir("missing") + "/none.dem";
    EXPECT_FALSE(demo.load(path));
    EXPECT_EQ(capture.lines(), std::vector<std::string>{"Cannot open " + path + ": No such file or directory"});
}

// A folder opens but holds no bytes, as an empty file.
// Windows opens no folder as a file, and says so.
TEST(DemoLoad, AFolderLoadsAsAnEmptyFile) {
    resetProcessState();
    CoutCapture capture;
    Demo demo;
    const std::string folder = freshTempDir("folder");
    // False on either platform: where the folder does open, it gives 0 blocks, too few for a load
    // to succeed.
    EXPECT_FALSE(demo.load(folder));
#ifdef _WIN32
    EXPECT_EQ(capture.lines(), std::vector<std::string>{"Cannot open " + folder + ": Permission denied"});
#else
    EXPECT_EQ(capture.lines(), expectedLines("Failed to read block size", 0));
#endif
}

// Copies the contents of each block, so that two demos can be compared by what their blocks hold
// and not by where their bytes lie. Times and angles are not part of it.
std::vector<Bytes> blockBytes(const Demo& demo) {
    std::vector<Bytes> all;
    for (const DemoBlock& block : demo.blocks) all.emplace_back(block.bytes(), block.bytes() + block.length());
    return all;
}

// Files from a few megabytes on are read into pages of their own: their
// blocks must read as those of the same bytes copied from memory.
TEST(DemoLoad, ALargeFileReadsAsTheSameBytesInMemory) {
    const SyntheticDemo file = sampleDemo(70000);
    // Makes sure that the sample is really large, above 2 MiB (2097152 bytes); a smaller one would
    // not test the reading of large files.
    ASSERT_GT(file.bytes().size(), 2u << 20);
    const std::string path = freshTempDir("large") + "/large.dem";
    ASSERT_TRUE(file.writeTo(path));
    const CoutCapture quiet;
    Demo fromDisk;
    ASSERT_TRUE(fromDisk.load(path));
    BinaryFile memory;
    ASSERT_TRUE(memory.openMemory(file.bytes().data(), file.bytes().size()));
    Demo fromMemory;
    ASSERT_TRUE(fromMemory.load(std::move(memory)));
    // The sample holds five blocks more than the number asked for.
    ASSERT_EQ(fromDisk.blocks.size(), 70000u + 5);
    EXPECT_EQ(blockBytes(fromDisk), blockBytes(fromMemory));
    // Block times are not among the compared bytes, so the last one is checked by itself.
    EXPECT_EQ(fromDisk.blocks.back().time, fromMemory.blocks.back().time);
}

// Blocks view their file's bytes: loading another file must leave none of
// the first file's blocks behind, pointing into bytes that are gone.
TEST(DemoLoad, ADemoLoadedAgainHoldsOnlyItsNewFile) {
    const std::string dir = freshTempDir("reload");
    // The longer file is loaded first, so that blocks left over from it would show in the
    // comparison.
    ASSERT_TRUE(sampleDemo(40).writeTo(dir + "/long.dem"));
    ASSERT_TRUE(sampleDemo(8).writeTo(dir + "/short.dem"));
    const CoutCapture quiet;
    Demo reloaded;
    ASSERT_TRUE(reloaded.load(dir + "/long.dem"));
    ASSERT_TRUE(reloaded.load(dir + "/short.dem"));
    Demo fresh;
    ASSERT_TRUE(fresh.load(dir + "/short.dem"));
    EXPECT_EQ(blockBytes(reloaded), blockBytes(fresh));
}

}  // namespace

namespace {

// A demo whose level starts with the given server info, then its sign-on
// blocks, then game blocks of which the third carries extra bytes.
Bytes levelWith(const Bytes& serverInfo, const Bytes& thirdGameBlockExtra) {
    // Blocks 0 to 2 hold the sign-on and blocks 3 to 6 the game, at 1.5, 1.6, 1.7 and 1.8 seconds.
    // The extra bytes go into block 5, after its time. A load that stops there keeps blocks 0 to
    // 4, which is why the refusal tests expect both "in block 5" and a total of 5.
    SyntheticDemo demo;
    demo.block(wire::concat({serverInfo, wire::signOnNum(1)}));
    demo.block(wire::signOnNum(2));
    demo.block(wire::signOnNum(3));
    for (int i = 0; i < 4; ++i) {
        const Bytes time = wire::timeMessage(1.5f + 0.1f * static_cast<float>(i));
        demo.block(i == 2 ? wire::concat({time, thirdGameBlockExtra}) : time);
    }
    return demo.bytes();
}

Bytes serverInfoOf(int32_t protocol, uint32_t flags = 0) {
    return wire::serverInfo("", {"maps/a.bsp"}, {}, protocol, flags);
}

// The lines are written out in full, because the reason for a refusal differs from case to case.
struct RefusalCase {
    const char* name;
    Bytes bytes;
    std::vector<std::string> lines;
    bool loaded;
};

// Where the server info itself is refused, block 0 is lost, so the total is 0 and the load fails.
// Where block 5 is refused, five blocks remain and it succeeds. The version message carries its
// number in little-endian order: 0x12, 0x27, 0, 0 is 0x2712, or 10002. The flags 0x82 are accepted
// under protocol 999, while 0xC2, which adds 0x40, is not.
const std::vector<RefusalCase> REFUSAL_CASES = {
    {"UnknownMessageStopsAtItsBlock", levelWith(serverInfoOf(15), {38, 1}),
     {"Unknown message 38 in block 5", "Loaded total of 5 blocks."}, true},
    {"UnknownMessageUnder999", levelWith(serverInfoOf(999, 0x82), {127}),
     {"Unknown message 127 in block 5", "Loaded total of 5 blocks."}, true},
    {"UnknownTempEntity", levelWith(serverInfoOf(666), {23, 14, 0, 0, 0, 0, 0, 0}),
     {"Unknown temp entity 14 in block 5", "Loaded total of 5 blocks."}, true},
    {"FirstLevelInAnotherProtocol", levelWith(serverInfoOf(10002), {}),
     {"Unsupported protocol 10002", "Loaded total of 0 blocks."}, false},
    {"ExtensionPrefixOfAnotherEngine", levelWith(serverInfoOf(843404358), {}),
     {"Unsupported protocol 843404358", "Loaded total of 0 blocks."}, false},
    {"UnsupportedFlags", levelWith(serverInfoOf(999, 0xC2), {}),
     {"Unsupported protocol flags 0xC2", "Loaded total of 0 blocks."}, false},
    {"FlagsOfNoDefinedMeaning", levelWith(serverInfoOf(999, 0x80000001), {}),
     {"Unsupported protocol flags 0x80000001", "Loaded total of 0 blocks."}, false},
    // A later level in another protocol ends the demo there; the first level stays.
    {"LaterLevelInAnotherProtocol", levelWith(serverInfoOf(666), serverInfoOf(10002)),
     {"Unsupported protocol 10002", "Loaded total of 5 blocks."}, true},
    {"VersionMessageOfAnotherProtocol", levelWith(serverInfoOf(15), {4, 0x12, 0x27, 0, 0}),
     {"Unsupported protocol 10002", "Loaded total of 5 blocks."}, true},
};

class DemoRefusalTest : public ::testing::TestWithParam<RefusalCase> {};

}  // namespace

TEST_P(DemoRefusalTest, StopsAtTheBlockNoClientCouldRead) {
    const RefusalCase& c = GetParam();
    const LoadResult result = loadBytes(c.bytes);
    EXPECT_EQ(result.lines, c.lines);
    EXPECT_EQ(result.loaded, c.loaded);
}

// The case name becomes part of the test name, so it must be unique and may hold only letters,
// digits and underscores. That is why these names are written without spaces, unlike those in the
// other tables.
INSTANTIATE_TEST_SUITE_P(Cases, DemoRefusalTest, ::testing::ValuesIn(REFUSAL_CASES),
                         [](const ::testing::TestParamInfo<RefusalCase>& info) { return info.param.name; });

// Every byte that no engine reads as a message refuses its block, in every
// protocol: 0 and 21 too, which engines name but stop on as illegible.
TEST(DemoRefusal, EveryUnreadOpcodeNamesItself) {
    const int unread[] = {0, 21, 35, 36, 38, 39, 45, 46, 47, 48, 49, 50, 51, 53, 54, 55, 57, 100, 127};
    for (int32_t protocol : {15, 666, 999}) {
        for (int opcode : unread) {
            const LoadResult result = loadBytes(levelWith(serverInfoOf(protocol), {static_cast<uint8_t>(opcode)}));
            // The vector stands in its own parentheses because the macro would take the comma
            // inside the braces as the start of another argument.
            EXPECT_EQ(result.lines, (std::vector<std::string>{"Unknown message " + std::to_string(opcode) + " in block 5",
                                                              "Loaded total of 5 blocks."}))
                << protocol << " " << opcode;
        }
    }
}

namespace {

// The overlay's numbers: a run the demo leaves free above the camera, none
// of them the camera's, else below it; none in a demo that leaves no run.
TEST(OverlayEntities, ARunOfFreeNumbersBesideTheCamera) {
    struct Case {
        const char* name;
        std::vector<int> used;
        int camera;
        int count;
        int first;
    };
    std::vector<int> crowded;
    // Uses 1, 51, 101 and so on, which leaves gaps of 49 numbers: too short for 96, long enough
    // for 40. Around camera 449 the used numbers are 401, 451 and 501, so the first fitting run
    // above it is 452 to 500.
    for (int entity = 1; entity <= 8191; entity += 50) crowded.push_back(entity);
    std::vector<int> everything;
    // Uses all odd numbers up to 8191, so no two free numbers lie side by side. As 8191 is used
    // too, a search that went on above it would find a run and not give 0.
    for (int entity = 1; entity <= 8191; entity += 2) everything.push_back(entity);
    // With 460 used, only 450 to 459 are free next to the camera, so the run starts at 461. With
    // 500 used as well, 461 to 499 are just 39 numbers and the run moves on to 501. With 600 in
    // its place, 461 to 599 are 139 numbers, which is enough. A first of 0 stands for no run.
    const std::vector<Case> cases = {
        {"empty demo", {1, 2}, 449, 96, 450},
        {"numbers above the camera", {1, 460}, 449, 96, 461},
        {"run between them", {1, 460, 600}, 449, 96, 461},
        {"run too short there", {1, 460, 500}, 449, 96, 501},
        {"crowded: none of 96", crowded, 449, 96, 0},
        {"crowded: a short run", crowded, 449, 40, 452},
        {"every other number", everything, 449, 2, 0},
    };
    for (const Case& c : cases) {
        // A new census for each case, as the numbers it has seen add up.
        EntityCensus census;
        for (int entity : c.used) {
            const float origin[3] = {0, 0, 0}, angles[3] = {0, 0, 0};
            census.visitUpdate(EntityUpdateMessage(entity, origin, angles, ProtocolFormat{}));
        }
        EXPECT_EQ(census.freeRun(c.count, c.camera), c.first) << c.name;
    }
}

}  // namespace
