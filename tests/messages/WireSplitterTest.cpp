/*
 * Checks that Quake network blocks are cut into messages at the right bytes, and that the oracle's
 * rewriting of those messages is itself well formed. Blocks go through a WireSplitter, which
 * carries the layout set by a server info from one block to the next, so they have to be split in
 * demo order. The messages then feed the entity update reader and writer, or a ReencodingOracle
 * that takes the whole demo at construction and is asked to rewrite its blocks afterwards. Real
 * demos check general rules over many blocks, while the tables pin small messages to exact sizes,
 * fields or bytes.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "RawDemoFile.h"
#include "ReencodingOracle.h"
#include "WireSplitter.h"
#include "support/Paths.h"
#include "support/SyntheticDemo.h"

namespace {

// A layout is a protocol number and its flags, and it decides how long a message is. A set-angle
// message, for example, takes 7 bytes with short angles and 13 with float angles.
constexpr WireLayout NETQUAKE = {15, 0};
constexpr WireLayout FITZQUAKE = {666, 0};
constexpr WireLayout RMQ_PLAIN = {999, 0};
constexpr WireLayout RMQ_QUAKESPASM = {999, 0x82};  // int32 coordinates, short angles
constexpr WireLayout RMQ_24BIT = {999, 0x08};
constexpr WireLayout RMQ_FLOAT_ANGLES = {999, 0x14};

std::string hex(const Bytes& bytes) {
    std::string text;
    // Two digits, a space and the terminating zero fill these four characters exactly.
    char pair[4];
    for (uint8_t b : bytes) {
        std::snprintf(pair, sizeof pair, "%02X ", b);
        text += pair;
    }
    return text;
}

// A server info of one player in coop, no level name and no sounds.
Bytes serverInfo(const WireLayout& layout, const std::vector<std::string>& models) {
    return wire::serverInfo("", models, {}, static_cast<int32_t>(layout.protocol), layout.flags);
}

// GoogleTest takes only letters, digits and underscores in a parameter's name, and the names must
// differ within a suite. Two demos whose stems differ only in replaced characters would therefore
// clash.
std::string demoName(const ::testing::TestParamInfo<std::string>& info) {
    std::string name = std::filesystem::path(info.param).stem().string();
    // The cast matters because isalnum is undefined for the negative values a plain char can have.
    std::replace_if(name.begin(), name.end(), [](char c) { return !std::isalnum(static_cast<unsigned char>(c)); }, '_');
    return name;
}

// Where a block's split goes wrong: empty when its messages are all
// readable and end exactly at its last byte.
std::string splitFault(const Bytes& block, const std::vector<WireMessage>& messages) {
    size_t total = 0;
    for (const WireMessage& message : messages) {
        // Readability is tested before the total, because an unreadable message can take the rest
        // of the block and make the sizes add up anyway. In TempEntityOfNoType the sizes 1 and 8
        // cover all 9 bytes although the second message is unreadable.
        if (!message.readable) return "unreadable message " + hex(message.bytes);
        total += message.bytes.size();
    }
    if (total == block.size()) return "";
    return "messages end at " + std::to_string(total) + " of " + std::to_string(block.size()) + "; last " +
           hex(messages.back().bytes);
}

class RealDemoSplitTest : public ::testing::TestWithParam<std::string> {};

}  // namespace

// The limit of three faults is shared by both checks and by all blocks of a demo, so one early
// mistake that shifts everything after it does not flood the output.
TEST_P(RealDemoSplitTest, EveryBlockSplitsToItsLastByteAndEveryUpdateWritesBackAsRead) {
    RawDemoFile file;
    ASSERT_TRUE(file.read(GetParam()));
    ASSERT_FALSE(file.blocks.empty());
    const std::vector<std::vector<WireMessage>> blocks = splitDemo(file);
    int faults = 0;
    for (size_t i = 0; i < blocks.size() && faults < 3; ++i) {
        const std::string fault = splitFault(file.blocks[i].data, blocks[i]);
        if (!fault.empty()) {
            ADD_FAILURE() << "block " << i << ": " << fault;
            ++faults;
        }
        for (const WireMessage& message : blocks[i]) {
            // A first byte with its high bit set marks an entity update; smaller values are the
            // numbers of other messages.
            if (message.first < 128 || faults >= 3) continue;
            // Each message brings the layout it was read in. One layout for the whole demo would
            // not do, since a later server info can change it.
            const Bytes written = writeEntityUpdate(readEntityUpdate(message.bytes, message.layout), message.layout);
            if (written != message.bytes) {
                ADD_FAILURE() << "block " << i << ": update " << hex(message.bytes);
                ++faults;
            }
        }
    }
}

// The oracle's messages must themselves be messages of their level's layout,
// or no product output could ever equal them.
TEST_P(RealDemoSplitTest, TheExpectedRewriteSplitsIntoTheSameMessages) {
    RawDemoFile file;
    ASSERT_TRUE(file.read(GetParam()));
    const std::vector<std::vector<WireMessage>> blocks = splitDemo(file);
    // The oracle gets all blocks before it rewrites the first, because its choice of camera entity
    // depends on the entity numbers used in the demo.
    ReencodingOracle oracle(blocks);
    // One splitter serves all rewritten blocks, so the layout comes from the rewritten server
    // infos, just as a reader of the finished demo would find it.
    WireSplitter rewritten;
    int faults = 0;
    for (size_t i = 0; i < blocks.size() && faults < 3; ++i) {
        const std::vector<Bytes> expected = oracle.rewrite(blocks[i]);
        Bytes block;
        for (const Bytes& message : expected) block.insert(block.end(), message.begin(), message.end());
        const std::vector<WireMessage> messages = rewritten.split(block);
        std::vector<Bytes> split;
        for (const WireMessage& message : messages) split.push_back(message.bytes);
        const std::string fault = splitFault(block, messages);
        // The sizes can add up to the block's length while a boundary inside it has moved, so the
        // messages are compared one by one as well. In that case the fault text is empty and only
        // the block number is printed.
        if (!fault.empty() || split != expected) {
            ADD_FAILURE() << "block " << i << ": " << fault;
            ++faults;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(RealDemos, RealDemoSplitTest, ::testing::ValuesIn(everyRealDemo()), demoName);

// The demo joins levels of protocols 666, 999 and 15, so a splitter that kept its first layout
// would fail at block 151.
TEST(WireSplitter, EachServerInfoSetsTheLayoutOfTheBlocksAfterIt) {
    RawDemoFile file;
    ASSERT_TRUE(file.read(sharedDir() + "/demos-fitz/qsx_switch_666_999_15.dem"));
    std::vector<std::pair<size_t, WireLayout>> switches;
    WireSplitter splitter;
    for (size_t i = 0; i < file.blocks.size(); ++i) {
        for (const WireMessage& message : splitter.split(file.blocks[i].data)) {
            // Message 11 is the server info. It already carries the layout it announces, not the
            // one in force before it, which is why block 0 is expected to report protocol 666.
            if (message.first == 11) switches.emplace_back(i, message.layout);
        }
    }
    const std::vector<std::pair<size_t, WireLayout>> expected = {
        {0, FITZQUAKE}, {151, RMQ_QUAKESPASM}, {351, NETQUAKE}};
    EXPECT_EQ(switches, expected);
    EXPECT_EQ(splitter.layout(), NETQUAKE);
}

namespace {

// One block and the lengths it must split into. For example a1 80 08 22 16 under 666 has three
// flag bytes, since 0x01 announces the second and 0x80 in the second announces the third; then
// come the entity 0x22 and one lerp-finish byte, 5 bytes in all.
struct SplitCase {
    // Becomes the test's name, so it must be unique in the table and hold only letters, digits and
    // underscores.
    const char* name;
    // The same flag can mean different things by layout. Under protocol 15, 81 80 01 is followed
    // by two floats, giving 2 + 1 + 8 = 11 bytes, and by a third float when the first is 2.0,
    // giving 15. Under 666 the second flag byte 0x80 announces another flag byte instead.
    WireLayout layout;
    Bytes block;
    std::vector<size_t> sizes;  // of each message, in order
    // Unreadable bytes end the split: the message that starts with them takes the rest of the
    // block, as in the sizes 1 and 3 of ByteNoEngineReads. That is why checking the last message
    // is enough.
    bool lastReadable;
};

// Bytes from real files where the source is named, the rest as the engine reads them.
const SplitCase SPLIT_CASES[] = {
    {"FitzUpdateWithLerpFinish", FITZQUAKE, {0xa1, 0x80, 0x08, 0x22, 0x16}, {5}, true},  // ademanlq_demo2
    {"FitzUpdateWithLargeModelAlphaScale", FITZQUAKE,
     {0x93, 0x84, 0x15, 0x06, 0x81, 0x48, 0x11, 0x7b, 0xcc, 0x08, 0x01},
     {11}, true},  // ext666
    {"RmqUpdateInInt32CoordsAndShortAngles", RMQ_QUAKESPASM,
     {0x93, 0x84, 0x15, 0x06, 0x81, 0x90, 0x22, 0x00, 0x00, 0x3c, 0x7b, 0xcc, 0x08, 0x01}, {14}, true},  // ext999
    {"RmqUpdateOfEveryAxis", RMQ_QUAKESPASM, {0xdf, 0x01, 0x01, 0x0e, 0x5f, 0xd5, 0xff, 0xff, 0x5a, 0x04, 0x1a, 0x77,
                                              0x00, 0x00, 0xfd, 0xd4, 0x35, 0xf4, 0xff, 0xff},
     {20}, true},  // lq_demo3_999
    {"NetQuakeBit15IsTwoNehahraFloats", NETQUAKE, {0x81, 0x80, 0x01, 0, 0, 0x80, 0x3f, 0, 0, 0, 0x3f, 0x01}, {11, 1},
     true},
    {"NehahraFloatTwoAnnouncesAThird", NETQUAKE, {0x81, 0x80, 0x01, 0, 0, 0, 0x40, 0, 0, 0, 0x3f, 0, 0, 0, 0}, {15},
     true},
    {"Baseline2WithLargeModel", RMQ_PLAIN,
     {0x2a, 0x01, 0x00, 0x01, 0x09, 0x01, 0x00, 0x01, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0},
     {18}, true},  // lqold_demo3_999
    {"Static2WithAlpha", RMQ_PLAIN, {0x2b, 0x04, 0x36, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0x4d}, {16}, true},
    {"Baseline2WithScaleInInt32Coords", RMQ_QUAKESPASM,
     {0x2a, 0x06, 0x00, 0x0b, 0x6e, 0x01, 0x2c, 0x01, 0x00, 0x00, 0x00, 0x22, 0x00, 0x00, 0x53, 0x07, 0x40, 0xed, 0xff,
      0xff, 0x81, 0xdf, 0x80, 0x02, 0x00, 0x00, 0x41, 0x87, 0x20},
     {29}, true},  // ext999
    {"ClientDataWithViewModelHighByte", RMQ_PLAIN, {0x0f, 0x00, 0xc6, 0x01, 0x3f, 0x12, 0x02, 0x00, 0x13, 0x64, 0x00,
                                                    0xc8, 0x5a, 0xc8, 0x0f, 0x00, 0x04, 0x01},
     {18}, true},  // lqold_demo3_999
    {"ClientDataExtensionUnderNetQuake", NETQUAKE, {0x0f, 0x00, 0x80, 0x04, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0x01},
     {17}, true},
    {"SoundWithLargeNumber", FITZQUAKE, {0x06, 0x10, 0x82, 0x00, 0x6f, 0x01, 0xa0, 0x03, 0x40, 0x38, 0x80, 0xfb}, {12},
     true},  // ext666
    {"SoundWithLargeEntity", RMQ_QUAKESPASM, {0x06, 0x08, 0x14, 0x21, 0x04, 0x4a, 0x0b, 0x22, 0x00, 0x00, 0x00, 0xea,
                                              0xff, 0xff, 0xeb, 0x03, 0x00, 0x00},
     {18}, true},  // big999
    {"StaticSound2", RMQ_QUAKESPASM, {0x2c, 0x80, 0x25, 0x00, 0x00, 0x00, 0xe7, 0xff, 0xff, 0x80, 0x02, 0x00, 0x00,
                                      0x6b, 0x01, 0x7f, 0xc0},
     {17}, true},  // ext999
    {"FogOnAndOff", RMQ_QUAKESPASM, {0x29, 0x0a, 0x80, 0x40, 0x20, 0xfa, 0x00, 0x29, 0, 0, 0, 0, 0, 0}, {7, 7}, true},
    {"FarTempEntityInInt32Coords", RMQ_QUAKESPASM,
     {0x17, 0x03, 0x85, 0x38, 0x01, 0x00, 0x75, 0xc7, 0xfe, 0xff, 0x41, 0x06, 0x00, 0x00}, {14}, true},  // ext999
    {"ExplosionTwoAndBeamUnderNetQuake", NETQUAKE,
     {0x17, 0x0c, 0, 0, 0, 0, 0, 0, 7, 8, 0x17, 0x0d, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}, {10, 16}, true},
    {"TempEntityOfNoType", NETQUAKE, {0x01, 0x17, 0x0e, 0, 0, 0, 0, 0, 0}, {1, 8}, false},
    {"SetAngleInShortAngles", RMQ_QUAKESPASM, {0x0a, 0x1c, 0x07, 0x39, 0x0e, 0x00, 0x00}, {7}, true},
    {"SetAngleInFloatAngles", RMQ_FLOAT_ANGLES, {0x0a, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}, {13}, true},
    {"ParticleIn24BitCoords", RMQ_24BIT, {0x12, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 2, 3, 20, 73}, {15}, true},
    {"SkyboxBonusFlashAchievement", NETQUAKE, {0x25, 0x7a, 0x7a, 0x00, 0x28, 0x34, 0x61, 0x00}, {4, 1, 3}, true},
    {"LocalSoundByteAndShort", NETQUAKE, {0x38, 0x00, 0x05, 0x38, 0x10, 0x6b, 0x01}, {3, 4}, true},
    {"ByteNoEngineReads", FITZQUAKE, {0x01, 0x26, 0x01, 0x01}, {1, 3}, false},
    {"IllegibleZero", NETQUAKE, {0x01, 0x00, 0x01}, {1, 2}, false},
    {"IllegibleLegacySpawn", RMQ_PLAIN, {0x15, 0x01}, {2}, false},
};

class SplitCaseTest : public ::testing::TestWithParam<SplitCase> {};

}  // namespace

TEST_P(SplitCaseTest, SplitsAsTheEngineReads) {
    const SplitCase& c = GetParam();
    // The layout is handed over directly because the blocks in the table hold no server info to
    // set it.
    const std::vector<WireMessage> messages = WireSplitter(c.layout).split(c.block);
    std::vector<size_t> sizes;
    for (const WireMessage& message : messages) sizes.push_back(message.bytes.size());
    EXPECT_EQ(sizes, c.sizes);
    // Stops the test here, since calling back() on an empty vector is undefined.
    ASSERT_FALSE(messages.empty());
    EXPECT_EQ(messages.back().readable, c.lastReadable);
}

INSTANTIATE_TEST_SUITE_P(ProtocolExamples, SplitCaseTest, ::testing::ValuesIn(SPLIT_CASES),
                         [](const ::testing::TestParamInfo<SplitCase>& info) { return info.param.name; });

// The set-angle message shares a block with the server info, so the new layout has to apply at
// once and not from the next block on.
TEST(WireSplitter, AServerInfoSwitchesTheLayoutWithinItsBlock) {
    const Bytes setAngle = {0x0a, 0x1c, 0x07, 0x39, 0x0e, 0x00, 0x00};
    const Bytes block = wire::concat({serverInfo(RMQ_QUAKESPASM, {"maps/x.bsp"}), setAngle});
    const std::vector<WireMessage> messages = splitMessages(block);
    ASSERT_EQ(messages.size(), 2u);
    // One opcode byte and three angles of two bytes. With one-byte angles the message would end
    // after 4 bytes and the other 3 would be read as something else.
    EXPECT_EQ(messages[1].bytes.size(), 7u);
    EXPECT_EQ(messages[1].layout, RMQ_QUAKESPASM);
}

namespace {

struct DecodeCase {
    const char* name;
    Bytes message;
    // The flag bytes joined with the lowest first, so 93 84 15 gives 0x158493. The mark 0x80 of
    // the first byte and the flags that announce further bytes stay in.
    uint32_t bits;
    // One byte, or two with the low byte first when flag 0x4000 is set: 2c 01 is 300.
    int entity;
    // Raw wire bytes under the flag that announces them; flags without bytes of their own have no
    // entry. The map sorts by flag, which is not the wire order: scale (0x100000) is sent before
    // the high byte of the frame (0x20000).
    std::map<uint32_t, Bytes> fields;
};

// Under 666 the trailing bytes come as alpha, scale, frame2, model2, lerp-finish.
const DecodeCase DECODE_CASES[] = {
    // ext666: model 0x181, x 553.0, yaw 173°, alpha 204, scale 8.
    {"AlphaScaleModelHighByte", {0x93, 0x84, 0x15, 0x06, 0x81, 0x48, 0x11, 0x7b, 0xcc, 0x08, 0x01}, 0x158493, 6,
     {{0x400, {0x81}}, {0x2, {0x48, 0x11}}, {0x10, {0x7b}}, {0x10000, {0xcc}}, {0x100000, {0x08}}, {0x40000, {0x01}}}},
    {"ScaleFrameHighByteLerpFinish", {0xc1, 0xc0, 0x1a, 0x2c, 0x01, 0x05, 0x20, 0x03, 0x16}, 0x1ac0c1, 300,
     {{0x40, {0x05}}, {0x100000, {0x20}}, {0x20000, {0x03}}, {0x80000, {0x16}}}},
};

class DecodeCaseTest : public ::testing::TestWithParam<DecodeCase> {};

}  // namespace

TEST_P(DecodeCaseTest, TakesAnUpdateApartIntoItsFields) {
    const DecodeCase& c = GetParam();
    const EntityUpdate update = readEntityUpdate(c.message, FITZQUAKE);
    EXPECT_EQ(update.bits, c.bits);
    EXPECT_EQ(update.entity, c.entity);
    EXPECT_EQ(update.fields, c.fields);
}

INSTANTIATE_TEST_SUITE_P(FitzUpdates, DecodeCaseTest, ::testing::ValuesIn(DECODE_CASES),
                         [](const ::testing::TestParamInfo<DecodeCase>& info) { return info.param.name; });

namespace {

// The first level lists 300 models, the 300th a shotgun view model; the
// second level lists only that one, so its model 1 is merged position 300.
std::vector<std::string> firstLevelModels() {
    std::vector<std::string> models;
    // Adds 299 names, so the shotgun lands on number 300, which is 0x12c and does not fit in one
    // byte.
    for (int i = 1; i < 300; ++i) models.push_back("progs/m" + std::to_string(i) + ".mdl");
    models.push_back("progs/v_shot.mdl");
    return models;
}

struct RewriteCase {
    const char* name;
    // Decides how model 300 can be written: as 2c with a high byte 01 under 666 and 999, or as 0,
    // no model, under protocol 15.
    WireLayout secondLevel;
    Bytes message;
    // One message may become several, as the sign-on number does, or none at all, as the set angle
    // does.
    std::vector<Bytes> expected;
};

// Three axes, each a two-byte coordinate and a one-byte angle. With int32 coordinates and short
// angles the same zeros take 3 * (4 + 2) = 18 bytes. This must stay above the table that uses it,
// because objects in one source file are initialized in the order they are defined.
const Bytes NO_AXES(9, 0);

const RewriteCase REWRITE_CASES[] = {
    {"UpdateGainsTheModelHighByte", FITZQUAKE, {0x81, 0x04, 0x05, 0x01}, {{0x81, 0x84, 0x04, 0x05, 0x2c, 0x01}}},
    {"UpdateModelPastTheNetQuakeLimitIsNone", NETQUAKE, {0x81, 0x04, 0x05, 0x01}, {{0x81, 0x04, 0x05, 0x00}}},
    {"UpdateHighByteAtItsWirePlace", RMQ_QUAKESPASM, {0x81, 0x94, 0x1a, 0x05, 0x01, 0xaa, 0x20, 0x03, 0x16},
     {{0x81, 0x94, 0x1e, 0x05, 0x2c, 0xaa, 0x20, 0x03, 0x01, 0x16}}},
    {"BaselineBecomesBaseline2", FITZQUAKE, wire::concat({{0x16, 0x05, 0x00, 0x01, 0x02, 0x03, 0x04}, NO_AXES}),
     {wire::concat({{0x2a, 0x05, 0x00, 0x01, 0x2c, 0x01, 0x02, 0x03, 0x04}, NO_AXES})}},
    {"StaticBecomesStatic2", RMQ_PLAIN, wire::concat({{0x14, 0x01, 0x02, 0x03, 0x04}, NO_AXES}),
     {wire::concat({{0x2b, 0x01, 0x2c, 0x01, 0x02, 0x03, 0x04}, NO_AXES})}},
    {"Static2GainsLargeModel", FITZQUAKE, wire::concat({{0x2b, 0x04, 0x01, 0x02, 0x03, 0x04}, NO_AXES, {0x4d}}),
     {wire::concat({{0x2b, 0x05, 0x2c, 0x01, 0x02, 0x03, 0x04}, NO_AXES, {0x4d}})}},
    {"ClientDataKeepsAmmoHighBytesAndNamesTheWeapon", FITZQUAKE,
     {0x0f, 0x01, 0xc0, 0x05, 0x16, 1, 2, 3, 4, 0x01, 100, 0, 5, 6, 7, 8, 9, 0, 0x00, 0x02},
     {{0x0f, 0x00, 0x80, 0x04, 1, 2, 3, 4, 100, 0, 5, 6, 7, 8, 9, 0x01, 0x02}}},
    {"SignOnNumberGainsACameraBaselineInTheLevelsSizes", RMQ_QUAKESPASM, {0x19, 0x02},
     {wire::concat({{0x16, 0xc1, 0x01, 0x0a, 0, 0, 0}, Bytes(18, 0)}), {0x05, 0xc1, 0x01}, {0x19, 0x02}}},
    {"SetAngleVanishes", RMQ_QUAKESPASM, {0x0a, 0x1c, 0x07, 0x39, 0x0e, 0x00, 0x00}, {}},
};

class RewriteCaseTest : public ::testing::TestWithParam<RewriteCase> {};

}  // namespace

TEST_P(RewriteCaseTest, RewritesTheModelsOfAMixedDemo) {
    const RewriteCase& c = GetParam();
    WireSplitter splitter;
    // The three calls share one splitter, and each depends on the layout the previous one left. A
    // braced list evaluates its elements from left to right, which keeps that order; function
    // arguments would not.
    const std::vector<std::vector<WireMessage>> blocks = {
        splitter.split(serverInfo(FITZQUAKE, firstLevelModels())),
        splitter.split(serverInfo(c.secondLevel, {"progs/v_shot.mdl"})), splitter.split(c.message)};
    ReencodingOracle oracle(blocks);
    // The sign-on case has this number written into its expected bytes, c1 01, so another choice
    // would make that comparison meaningless.
    ASSERT_EQ(oracle.cameraEntity(), 449);
    // The result is dropped; the call takes the oracle through the first level before the second
    // level's messages are rewritten.
    oracle.rewrite(blocks[0]);
    const std::vector<Bytes> secondInfo = oracle.rewrite(blocks[1]);
    ASSERT_EQ(secondInfo.size(), 1u);
    const size_t modelsListed = readServerInfo(secondInfo[0]).models.size();
    // The second level named one model but must now list the merged ones. Without the extended
    // protocols a model number is one byte, so the list stops at 255 and model 300 is left out.
    EXPECT_EQ(modelsListed, c.secondLevel.extended() ? 300u : 255u);
    EXPECT_EQ(oracle.rewrite(blocks[2]), c.expected);
}

INSTANTIATE_TEST_SUITE_P(MixedDemo, RewriteCaseTest, ::testing::ValuesIn(REWRITE_CASES),
                         [](const ::testing::TestParamInfo<RewriteCase>& info) { return info.param.name; });

namespace {

struct CameraCase {
    const char* name;
    std::vector<Bytes> messages;
    // The number is 449 when that is unused, otherwise one past the largest in use. If the largest
    // is 8191, the next would be 8192, so the first gap above 449 is taken: with 449 and 450 in
    // use, 451. In HighViewKept the view is already on entity 464 (d0 01), and that number is
    // kept.
    int expected;
};

// An update without fields. The 0x40 in the second byte is flag 0x4000, which makes the entity
// number two bytes, so 600 is written as 58 02.
Bytes longUpdate(int entity) { return {0x81, 0x40, static_cast<uint8_t>(entity), static_cast<uint8_t>(entity >> 8)}; }

const CameraCase CAMERA_CASES[] = {
    {"Unused", {longUpdate(448)}, 449},
    {"OnePastTheLargest", {longUpdate(449), longUpdate(600)}, 601},
    {"Baseline2Counts", {longUpdate(449), wire::concat({{0x2a, 0x58, 0x02, 0x00, 0x01, 0, 0, 0}, NO_AXES})}, 601},
    {"LargestAtTheClientLimit", {longUpdate(449), longUpdate(450), longUpdate(8191)}, 451},
    {"HighViewKept", {{0x05, 0xd0, 0x01}, longUpdate(449)}, 464},
};

class CameraCaseTest : public ::testing::TestWithParam<CameraCase> {};

}  // namespace

TEST_P(CameraCaseTest, ChoosesANumberTheClientKeeps) {
    const CameraCase& c = GetParam();
    WireSplitter splitter(FITZQUAKE);
    std::vector<std::vector<WireMessage>> blocks;
    for (const Bytes& message : c.messages) blocks.push_back(splitter.split(message));
    // The number is settled by the constructor; no block has to be rewritten first.
    EXPECT_EQ(ReencodingOracle(blocks).cameraEntity(), c.expected);
}

INSTANTIATE_TEST_SUITE_P(Demos, CameraCaseTest, ::testing::ValuesIn(CAMERA_CASES),
                         [](const ::testing::TestParamInfo<CameraCase>& info) { return info.param.name; });
