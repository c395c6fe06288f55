// Messages of protocols 666 and 999, and what today's engines read under 15
// too: each read in the layout of the protocol in effect and written back.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "MessageBytes.h"
#include "messages/ModelRegistry.h"
#include "messages/MessageWriteState.h"
#include "support/ParsedLength.h"
#include "support/ProcessState.h"
#include "support/ReadingContext.h"

namespace {

const ProtocolFormat NETQUAKE{};
const ProtocolFormat FITZQUAKE{ProtocolFormat::FITZQUAKE, 0};
const ProtocolFormat RMQ_PLAIN{ProtocolFormat::RMQ, 0};
// With these flags a coordinate takes four bytes and an angle two. Coordinates count sixteenths:
// 80 25 00 00 is 0x2580 = 9600, which stands for 600.
const ProtocolFormat RMQ_WIDE{ProtocolFormat::RMQ, 0x82};

struct LayoutCase {
    const char* name;
    ProtocolFormat format;  // in effect when the block starts
    const char* in;
    // The messages left after parsing, in order. A set-angle message (0A) is read to its end but
    // not kept, so its cases list just the no-op behind it.
    std::vector<std::string> classes;
    // This differs from the input where fields are dropped or models have no merged position. In
    // ClientDataDropsArmourAndViewFields the flag bytes 03 A0 83 01 become 00 00 and the fields
    // they announced go with them, so 24 bytes shrink to 16, the no-op included.
    const char* out;
};

// Most messages are followed by a no-op, so one that reads too few or too
// many bytes shows up as a wrong class list. Model numbers name no merged
// model here (no server info came first), so they are written as 0.
const LayoutCase LAYOUT_CASES[] = {
    {"Skybox", NETQUAKE, "25 7A 7A 00 01", {"SkyboxMessage", "NoOpMessage"}, "25 7A 7A 00 01"},
    {"BonusFlash", NETQUAKE, "28 01", {"BonusFlashMessage", "NoOpMessage"}, "28 01"},
    {"Fog", FITZQUAKE, "29 0A 80 40 20 FA 00 01", {"FogMessage", "NoOpMessage"}, "29 0A 80 40 20 FA 00 01"},
    {"Achievement", NETQUAKE, "34 61 00 01", {"AchievementMessage", "NoOpMessage"}, "34 61 00 01"},
    {"LocalSoundLarge", FITZQUAKE, "38 10 6B 01 01", {"LocalSoundMessage", "NoOpMessage"}, "38 10 6B 01 01"},
    {"LocalSoundByte", NETQUAKE, "38 00 6B 01", {"LocalSoundMessage", "NoOpMessage"}, "38 00 6B 01"},
    {"BaselineTwoKeepsItsWideModel", RMQ_PLAIN, "2A 01 00 01 09 01 00 01 00 00 00 00 00 00 00 00 00 00 01",
     {"BaselineMessage", "NoOpMessage"}, "2A 01 00 01 00 00 00 01 00 00 00 00 00 00 00 00 00 00 01"},
    {"StaticTwoWithAlpha", RMQ_PLAIN, "2B 04 36 00 00 00 00 00 00 00 00 00 00 00 00 4D 01",
     {"StaticEntityMessage", "NoOpMessage"}, "2B 04 00 00 00 00 00 00 00 00 00 00 00 00 00 4D 01"},
    {"StaticTwoWideFrameAndScale", RMQ_WIDE,
     "2B 0B 78 01 04 01 00 00 80 25 00 00 00 00 00 E7 FF FF 00 00 80 02 00 00 00 00 18 01",
     {"StaticEntityMessage", "NoOpMessage"},
     "2B 0B 00 00 04 01 00 00 80 25 00 00 00 00 00 E7 FF FF 00 00 80 02 00 00 00 00 18 01"},
    {"StaticSoundTwo666", FITZQUAKE, "2C C0 12 80 F3 40 01 6B 01 7F C0 01", {"StaticSoundMessage", "NoOpMessage"},
     "2C C0 12 80 F3 40 01 6B 01 7F C0 01"},
    {"StaticSoundTwoWide", RMQ_WIDE, "2C 80 25 00 00 00 E7 FF FF 80 02 00 00 6B 01 7F C0 01",
     {"StaticSoundMessage", "NoOpMessage"}, "2C 80 25 00 00 00 E7 FF FF 80 02 00 00 6B 01 7F C0 01"},
    {"StaticSoundWide", RMQ_WIDE, "1D 80 25 00 00 00 E7 FF FF 80 02 00 00 6B 7F C0 01",
     {"StaticSoundMessage", "NoOpMessage"}, "1D 80 25 00 00 00 E7 FF FF 80 02 00 00 6B 7F C0 01"},
    {"SoundLargeNumber", FITZQUAKE, "06 10 82 00 6F 01 A0 03 40 38 80 FB 01", {"SoundMessage", "NoOpMessage"},
     "06 10 82 00 6F 01 A0 03 40 38 80 FB 01"},
    {"SoundLargeEntityWide", RMQ_WIDE, "06 08 14 21 04 4A 0B 22 00 00 00 EA FF FF EB 03 00 00 01",
     {"SoundMessage", "NoOpMessage"}, "06 08 14 21 04 4A 0B 22 00 00 00 EA FF FF EB 03 00 00 01"},
    {"SoundLargeBitsUnder15", NETQUAKE, "06 18 14 21 04 6A 01 01 00 02 00 03 00 01", {"SoundMessage", "NoOpMessage"},
     "06 18 14 21 04 6A 01 01 00 02 00 03 00 01"},
    {"TempEntityWide", RMQ_WIDE, "17 03 85 38 01 00 75 C7 FE FF 41 06 00 00 01", {"TempEntityMessage", "NoOpMessage"},
     "17 03 85 38 01 00 75 C7 FE FF 41 06 00 00 01"},
    {"ColouredExplosion", NETQUAKE, "17 0C 01 00 02 00 03 00 05 06 01", {"TempEntityMessage", "NoOpMessage"},
     "17 0C 01 00 02 00 03 00 05 06 01"},
    {"GrapplingBeam", NETQUAKE, "17 0D 07 00 01 00 02 00 03 00 04 00 05 00 06 00 01",
     {"TempEntityMessage", "NoOpMessage"}, "17 0D 07 00 01 00 02 00 03 00 04 00 05 00 06 00 01"},
    {"BeamTwentyFourBit", {ProtocolFormat::RMQ, 0x08}, "17 05 07 00 01 00 10 02 00 20 03 00 30 04 00 40 05 00 50 06 00 60 01",
     {"TempEntityMessage", "NoOpMessage"}, "17 05 07 00 01 00 10 02 00 20 03 00 30 04 00 40 05 00 50 06 00 60 01"},
    {"ParticleWide", RMQ_WIDE, "12 01 00 00 00 02 00 00 00 03 00 00 00 F0 10 00 14 49 01",
     {"ParticleMessage", "NoOpMessage"}, "12 01 00 00 00 02 00 00 00 03 00 00 00 F0 10 00 14 49 01"},
    {"DamageFloat", {ProtocolFormat::RMQ, 0x10}, "13 05 0A 00 00 80 3F 00 00 00 40 00 00 40 40 01",
     {"DamageMessage", "NoOpMessage"}, "13 05 0A 00 00 80 3F 00 00 00 40 00 00 40 40 01"},
    {"SetAngleShortDropped", RMQ_WIDE, "0A E2 FA 39 E4 00 00 01", {"NoOpMessage"}, "01"},
    {"SetAngleFloatDropped", {ProtocolFormat::RMQ, 0x04}, "0A 00 00 20 41 00 00 B4 C2 00 00 00 00 01",
     {"NoOpMessage"}, "01"},
    // The view weapon and its high byte go; the items, health and ammunition stay.
    {"ClientDataDropsTheWideViewWeapon", RMQ_PLAIN, "0F 00 C6 01 3F 12 02 00 13 64 00 C8 5A C8 0F 00 04 01 01",
     {"ClientDataMessage", "NoOpMessage"}, "0F 00 00 3F 12 02 00 64 00 C8 5A C8 0F 00 04 01"},
    // Ammunition past 255 keeps its high byte, in every protocol.
    {"ClientDataKeepsAmmunitionHighBytes", NETQUAKE, "0F 00 80 0C 00 00 00 00 64 00 05 0A 0B 0C 0D 01 02 03 01",
     {"ClientDataMessage", "NoOpMessage"}, "0F 00 80 0C 00 00 00 00 64 00 05 0A 0B 0C 0D 01 02 03 01"},
    {"ClientDataDropsArmourAndViewFields", FITZQUAKE,
     "0F 03 A0 83 01 16 0A 00 00 00 00 C8 64 00 05 0A 0B 0C 0D 01 01 07 02 01",
     {"ClientDataMessage", "NoOpMessage"}, "0F 00 00 00 00 00 00 64 00 05 0A 0B 0C 0D 01 01"},
    // A version message switches the protocol and keeps the flags in effect.
    {"VersionSwitchesTheLayout", NETQUAKE, "04 9A 02 00 00 81 80 01 07 80 01",
     {"VersionMessage", "EntityUpdateMessage", "NoOpMessage"}, "04 9A 02 00 00 81 80 01 07 80 01"},
    {"ServerInfoSetsTheLayoutForWhatFollows", NETQUAKE,
     "0B E7 03 00 00 82 00 00 00 01 00 00 00 00 13 05 0A 01 00 00 00 02 00 00 00 03 00 00 00 01",
     {"ServerInfoMessage", "DamageMessage", "NoOpMessage"},
     "0B E7 03 00 00 82 00 00 00 01 00 00 00 00 13 05 0A 01 00 00 00 02 00 00 00 03 00 00 00 01"},
};

class ExtendedLayoutTest : public ::testing::TestWithParam<LayoutCase> {
protected:
    void SetUp() override { resetProcessState(); }
};

}  // namespace

TEST_P(ExtendedLayoutTest, ReadsTheLayoutOfItsProtocolAndWritesItBack) {
    const LayoutCase& c = GetParam();
    DemoBlock block = parsedBlock(c.in, c.format);
    EXPECT_EQ(classNames(block), c.classes);
    // The second parse gets a fresh state with the case's starting format, because a version or
    // server info message inside the block changes the format for what follows.
    ParseState start;
    start.format = c.format;
    EXPECT_EQ(bytesParsed(hexBytes(c.in), start), block.length()) << "bytes consumed";
    // This output has no model list, so model numbers come out as 0 but keep their width: the 09
    // 01 of BaselineTwoKeepsItsWideModel is written as 00 00, and its flag byte still announces
    // two bytes.
    MessageWriteState output;
    EXPECT_EQ(reencodedHex(block, output), c.out);
}

INSTANTIATE_TEST_SUITE_P(Layouts, ExtendedLayoutTest, ::testing::ValuesIn(LAYOUT_CASES),
                         [](const ::testing::TestParamInfo<LayoutCase>& info) { return info.param.name; });

namespace {

// Counting from 1 makes a name's number equal its place in the list, so in a first level m300 is
// model 300.
std::vector<std::string> names(const std::string& prefix, int count) {
    std::vector<std::string> list;
    for (int i = 1; i <= count; ++i) list.push_back(prefix + std::to_string(i));
    return list;
}

// Returned as text so that a test can append the hex of further messages and parse everything as
// one block.
std::string serverInfoHex(const std::vector<std::string>& models, int32_t protocol, uint32_t flags = 0) {
    return hexText(wire::serverInfo("", models, {}, protocol, flags));
}

}  // namespace

// A static entity of a later level names its model by that level's list; it
// is written with the model's merged position, as a baseline is.
TEST(StaticEntityModels, ALaterLevelsStaticTakesItsMergedPosition) {
    ReadingContext reading;
    // The first level takes the merged positions 1 to 3, with the flame at 3. Passing
    // reading.state to both blocks is what lets the second level build on them.
    parsedBlock(serverInfoHex({"maps/one.bsp", "progs/health.mdl", "progs/flame.mdl"}, 15), reading.state);
    // Of the second level's models, the map is new and takes 4, the flame is already at 3, and the
    // torch takes 5. The three statics name the level's models 2, 3 and 0, so they should be
    // written with 3, 5 and 0.
    DemoBlock second = parsedBlock(serverInfoHex({"maps/two.bsp", "progs/flame.mdl", "progs/torch.mdl"}, 15) +
                                   " 14 02 00 00 00 10 00 00 20 00 00 30 00 00"
                                   " 14 03 00 00 00 10 00 00 20 00 00 30 00 00"
                                   " 14 00 00 00 00 10 00 00 20 00 00 30 00 00",
                                   reading.state);
    // The merged positions are asserted first, since the bytes expected below are meaningless if
    // the list was merged differently.
    ASSERT_EQ(reading.models.modelName(3), "progs/flame.mdl");
    ASSERT_EQ(reading.models.modelName(5), "progs/torch.mdl");
    // The output has to come from the same reading context, because the default one has no model
    // list and would write each static with model 0.
    const std::string written = reencodedHex(second, reading.live());
    // The server info stands before the statics in the same block, so the test searches for their
    // bytes instead of comparing the whole text.
    EXPECT_NE(written.find("14 03 00 00 00 10 00 00 20 00 00 30 00 00 14 05 00 00 00 10 00 00 20 00 00 30 00 00 "
                           "14 00 00 00 00 10 00 00 20 00 00 30 00 00"),
              std::string::npos)
        << written;
}

// What a level's protocol cannot name is never cut short: a merged position
// past one byte becomes the long form under 666 and 999, and no model under
// 15, where no engine reads two-byte models.
TEST(StaticEntityModels, APositionPastOneByteTakesTheLongFormOrNoModel) {
    // Position 300 is 0x012C. Under 666 the static becomes message 2B with flag byte 01 and the
    // model as 2C 01, and the rest of its fields follow unchanged. Under 15 it stays message 14
    // and its model becomes 00, not the cut-off low byte 2C, which would name model 44.
    const struct {
        int32_t protocol;
        const char* written;
    } cases[] = {
        {666, "2B 01 2C 01 00 00 00 10 00 00 20 00 00 30 00 00"},
        {15, "14 00 00 00 00 10 00 00 20 00 00 30 00 00"},
    };
    for (const auto& c : cases) {
        ReadingContext reading;
        // The long first list puts m300 at position 300. The second level lists it as its model 2,
        // so a one-byte number in the input leads to a position that needs two.
        parsedBlock(serverInfoHex(names("m", 300), c.protocol), reading.state);
        DemoBlock second = parsedBlock(serverInfoHex({"m1", "m300"}, c.protocol) +
                                           " 14 02 00 00 00 10 00 00 20 00 00 30 00 00",
                                       reading.state);
        const std::string written = reencodedHex(second, reading.live());
        // Only the end of the text is compared, as the server info comes first. Were the written
        // text shorter than the expected one, the unsigned subtraction would wrap and substr would
        // throw, which also fails the test. The protocol number tells which case failed.
        EXPECT_EQ(written.substr(written.size() - std::string(c.written).size()), c.written) << c.protocol;
    }
}
