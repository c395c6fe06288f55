/*
 * Checks entity updates from three sides: reading their bytes and writing them back, building the
 * camera's update from a position and angles, and taking the player's start pose while blocks are
 * parsed. The parse table runs each case through one ParseState, which server infos may fill first
 * with a model list and which then gets the case's protocol format. The camera table needs no such
 * state, as its updates come straight from floats. The start pose tests parse whole blocks and
 * read the pose from the state afterwards.
 */
#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

#include "MessageBytes.h"
#include "messages/MessageReader.h"
#include "messages/EntityUpdateMessage.h"
#include "support/ProcessState.h"
#include "support/ReadingContext.h"
#include "support/SyntheticDemo.h"

namespace {

const ProtocolFormat NETQUAKE{};
const ProtocolFormat FITZQUAKE{ProtocolFormat::FITZQUAKE, 0};
const ProtocolFormat RMQ_PLAIN{ProtocolFormat::RMQ, 0};
const ProtocolFormat RMQ_WIDE{ProtocolFormat::RMQ, 0x82};

std::vector<std::string> names(const std::string& prefix, int count) {
    std::vector<std::string> list;
    for (int i = 1; i <= count; ++i) list.push_back(prefix + std::to_string(i));
    return list;
}

// Server infos that leave model number 3 remapped to merged position 12:
// the first lists n1 … n12, the second n1, n2, n12.
std::string twelfthModelAsThird() {
    return hexText(wire::concat({wire::serverInfo("", names("n", 12), {}),
                                 wire::serverInfo("", {"n1", "n2", "n12"}, {})}));
}

// Model number 2 remapped to merged position 300: m1 … m300, then m1, m300.
std::string model300AsSecond(int32_t protocol) {
    return hexText(wire::concat({wire::serverInfo("", names("m", 300), {}, protocol),
                                 wire::serverInfo("", {"m1", "m300"}, {}, protocol)}));
}

// 400 models, each its own merged position.
std::string fourHundredModels() { return hexText(wire::serverInfo("", names("m", 400), {}, 666)); }

// The first byte is missing from rest, but out begins with it. The expected flags are those read,
// without the marker 0x80: the bytes A1 80 08 combine to 0x0880A1 and are kept as 0x88021.
struct ParseCase {
    const char* name;
    ProtocolFormat format;
    std::string before;  // blocks parsed first, for the model list
    uint8_t firstByte;
    const char* rest;
    uint32_t flags;
    uint16_t entity;
    int32_t model;
    const char* out;
};

// Flag bytes announce each other: 0x01 brings the second, and under 666 0x8000 brings the third
// and 0x800000 the fourth. A two-byte model is split: in LargeModelAlphaAndScale666 the low byte
// 81 follows the entity and the high byte 01 ends the message, giving 0x0181 = 385. When a
// one-byte model moves to position 300 (0x012C), the extra flag bytes appear in the output, while
// flags still holds the 0x0401 that was read.
const ParseCase PARSE_CASES[] = {
    {"WideEntityFromSecondFlagByte", NETQUAKE, "", 0x81, "40 C1 01", 0x4001, 449, 0, "81 40 C1 01"},
    // Without the marker bit (the dispatcher's values below 0x80): only origin x follows the entity.
    {"FirstByteWithoutMarker", NETQUAKE, "", 0x22, "07 10 00", 0x22, 7, 0, "A2 07 10 00"},
    {"ModelZeroIsNotRemapped", NETQUAKE, twelfthModelAsThird(), 0x81, "04 07 00", 0x0401, 7, 0, "81 04 07 00"},
    {"ModelBecomesItsMergedPosition", NETQUAKE, twelfthModelAsThird(), 0x81, "04 07 03", 0x0401, 7, 12,
     "81 04 07 0C"},
    // Under 15 bit 15 carries Nehahra's transparency: two floats, three when the first is 2.
    {"TransparencyFloats", NETQUAKE, "", 0x81, "80 07 00 00 80 3F 00 00 00 3F", 0x8001, 7, 0,
     "81 80 07 00 00 80 3F 00 00 00 3F"},
    {"ThreeTransparencyFloats", NETQUAKE, "", 0x81, "80 07 00 00 00 40 00 00 00 3F 00 00 80 3F", 0x8001, 7, 0,
     "81 80 07 00 00 00 40 00 00 00 3F 00 00 80 3F"},
    {"PositionPastOneByteIsNoModelUnder15", NETQUAKE, model300AsSecond(15), 0x81, "04 07 02", 0x0401, 7, 300,
     "81 04 07 00"},
    // Under 666 and 999 bit 15 brings a third flag byte; the extra fields follow the angles.
    {"LerpFinish666", FITZQUAKE, "", 0xA1, "80 08 22 16", 0x88021, 34, 0, "A1 80 08 22 16"},
    {"FrameAndLerpFinish999", RMQ_PLAIN, "", 0xC1, "80 08 78 C4 0A", 0x88041, 120, 0, "C1 80 08 78 C4 0A"},
    {"LongEntity999", RMQ_PLAIN, "", 0x81, "40 14 01", 0x4001, 276, 0, "81 40 14 01"},
    {"WideCoordinatesAndShortAngles", RMQ_WIDE, "", 0xDF, "01 01 0E 5F D5 FF FF 5A 04 1A 77 00 00 FD D4 35 F4 FF FF",
     0x15F, 1, 0, "DF 01 01 0E 5F D5 FF FF 5A 04 1A 77 00 00 FD D4 35 F4 FF FF"},
    {"LargeModelAlphaAndScale666", FITZQUAKE, fourHundredModels(), 0x93, "84 15 06 81 48 11 7B CC 08 01", 0x158413,
     6, 385, "93 84 15 06 81 48 11 7B CC 08 01"},
    {"LargeModelUnderWideCoordinates", RMQ_WIDE, hexText(wire::serverInfo("", names("m", 400), {}, 999, 0x82)), 0x93,
     "84 15 06 81 90 22 00 00 3C 7B CC 08 01", 0x158413, 6, 385, "93 84 15 06 81 90 22 00 00 3C 7B CC 08 01"},
    // A one-byte model whose merged position needs two gains the high byte and the flag bytes for its bit.
    {"PositionPastOneByteGainsTheHighByte", FITZQUAKE, model300AsSecond(666), 0x81, "04 07 02", 0x0401, 7, 300,
     "81 84 04 07 2C 01"},
    {"UnusedExtensionBitsAreKept", FITZQUAKE, "", 0x81, "80 80 80 07", 0x80808001, 7, 0, "81 80 80 80 07"},
};

class EntityUpdateParseTest : public ::testing::TestWithParam<ParseCase> {
protected:
    void SetUp() override { resetProcessState(); }
};

}  // namespace

TEST_P(EntityUpdateParseTest, ReadsTheFlaggedFieldsAndWritesThemBack) {
    const ParseCase& c = GetParam();
    ReadingContext reading;
    ParseState& state = reading.state;
    if (!c.before.empty()) parsedBlock(c.before, state);
    // This must come after the server infos, because parsing one sets the format in effect and
    // would replace the case's own.
    state.format = c.format;
    const Bytes rest = hexBytes(c.rest);
    MessageReader reader(ByteCursor(rest.data(), static_cast<int32_t>(rest.size())), state);
    // The first byte is handed over separately, so the reader starts behind it and its final
    // position is compared with the size of rest alone.
    const EntityUpdateMessage update(reader, c.firstByte);
    EXPECT_EQ(update.flags, c.flags);
    EXPECT_EQ(update.entity, c.entity);
    EXPECT_EQ(update.model, c.model);
    EXPECT_EQ(reader.position(), static_cast<int32_t>(rest.size())) << "bytes consumed";
    EXPECT_EQ(writtenHex(update), c.out);
    EXPECT_EQ(writtenHex(*update.clone()), c.out);
}

INSTANTIATE_TEST_SUITE_P(Cases, EntityUpdateParseTest, ::testing::ValuesIn(PARSE_CASES),
                         [](const ::testing::TestParamInfo<ParseCase>& info) { return info.param.name; });

namespace {

constexpr float NOT_A_NUMBER = std::numeric_limits<float>::quiet_NaN();
constexpr float INFINITE = std::numeric_limits<float>::infinity();

struct CameraCase {
    const char* name;
    int entity;
    float position[3];
    float angles[3];
    const char* out;
};

// Layout: 9F 43, entity, x, pitch, y, yaw, z, roll.
const CameraCase CAMERA_CASES[] = {
    {"Example", 449, {100, -50.5f, 24.99f}, {10, 90, 0}, "9F 43 C1 01 20 03 07 6C FE 40 C7 00 00"},
    {"FarCoordinate", 449, {5000, 0, 0}, {0, 0, 0}, "9F 43 C1 01 40 9C 00 00 00 00 00 00 00"},
    {"AnglesBelowAFullTurn", 449, {0, 0, 0}, {90, 45, 359.99f}, "9F 43 C1 01 00 00 40 00 00 20 00 00 FF"},
    {"FullTurnAndNegativeAngle", 449, {0, 0, 0}, {360, -90, 0}, "9F 43 C1 01 00 00 00 00 00 C0 00 00 00"},
    {"NonFiniteValuesBecomeZero", 449, {NOT_A_NUMBER, INFINITE, -INFINITE}, {NOT_A_NUMBER, INFINITE, -INFINITE},
     "9F 43 C1 01 00 00 00 00 00 00 00 00 00"},
    // 8e10 and -8e10 end in 0x2000 and 0xE000; 1e10 and -1e10 degrees in 0x73 and 0x8D.
    {"HugeValuesKeepTheirLowBits", 449, {1e10f, -1e10f, 1e30f}, {1e10f, -1e10f, 1e30f},
     "9F 43 C1 01 00 20 73 00 E0 8D 00 00 00"},
    {"OtherCameraNumber", 600, {-0.125f, 0, 0}, {0, 0, 0}, "9F 43 58 02 FF FF 00 00 00 00 00 00 00"},
};

class CameraUpdateTest : public ::testing::TestWithParam<CameraCase> {};

}  // namespace

// A coordinate is written as eighths in 16 bits and an angle as 256ths of a turn in 8 bits.
// Fractions are cut: 24.99 * 8 = 199.92 becomes C7 00, and 359.99 degrees, 255.99 steps, becomes
// FF. Values too large for the field keep their low bits, so 5000 * 8 = 40000 is written as 40 9C.
TEST_P(CameraUpdateTest, WritesOriginAndAnglesOnly) {
    const CameraCase& c = GetParam();
    const EntityUpdateMessage update(c.entity, c.position, c.angles, ProtocolFormat());
    EXPECT_EQ(update.flags, EntityUpdateMessage::CAMERA_UPDATE_FLAGS);
    EXPECT_EQ(writtenHex(update), c.out);
}

INSTANTIATE_TEST_SUITE_P(Cases, CameraUpdateTest, ::testing::ValuesIn(CAMERA_CASES),
                         [](const ::testing::TestParamInfo<CameraCase>& info) { return info.param.name; });

TEST(EntityUpdateStartPose, TakenFromTheFirstUpdateOfThePlayerOnly) {
    resetProcessState();
    // Entity 2 at x 8; entity 1 with all coordinates and angles; entity 1 again elsewhere.
    ParseState state;
    // Entity 2 comes first and must be passed over. In the update of entity 1, x is D4 FE = -300
    // eighths = -37.5, pitch 40 is 90 degrees, y is 16 / 8 = 2, yaw 80 is 180, z is 32 / 8 = 4 and
    // roll FF is 255 * 360 / 256 = 358.59375.
    parsedBlock("82 02 40 00 9F 03 01 D4 FE 40 10 00 80 20 00 FF", state);
    // The same state is passed on, so this later update would show up in the checks if it replaced
    // the pose already taken.
    parsedBlock("9F 03 01 00 01 01 00 01 01 00 01 01", state);
    const PlayerPose& start = state.playerStart;
    EXPECT_TRUE(start.taken);
    EXPECT_EQ(std::vector<float>(start.position, start.position + 3), (std::vector<float>{-37.5f, 2.0f, 4.0f}));
    EXPECT_EQ(std::vector<float>(start.angles, start.angles + 3), (std::vector<float>{90.0f, 180.0f, 358.59375f}));
}

TEST(EntityUpdateStartPose, FieldsMissingFromThatUpdateCountAsZero) {
    resetProcessState();
    ParseState state;
    // The first update has x alone, 10 00 = 16 / 8 = 2. The second has every coordinate at 1 and
    // every angle at 90 degrees, so a pose completed from it would not have the expected zeros.
    parsedBlock("82 01 10 00 9F 03 01 08 00 40 08 00 40 08 00 40", state);
    EXPECT_EQ(std::vector<float>(state.playerStart.position, state.playerStart.position + 3),
              (std::vector<float>{2.0f, 0, 0}));
    EXPECT_EQ(std::vector<float>(state.playerStart.angles, state.playerStart.angles + 3),
              (std::vector<float>{0, 0, 0}));
}

// Under 999 with int32 coordinates and short angles the pose is read at their precision.
TEST(EntityUpdateStartPose, ReadInTheProtocolsSizes) {
    resetProcessState();
    ParseState state;
    state.format = {ProtocolFormat::RMQ, 0x82};
    // Coordinates count sixteenths here: 5F D5 FF FF is -10913, and -10913 / 16 = -682.0625.
    // Angles are 65536ths of a turn, so 5A 04 is 0x045A = 1114 steps. The byte 0E before x is not
    // part of the pose.
    parsedBlock("DF 01 01 0E 5F D5 FF FF 5A 04 1A 77 00 00 FD D4 35 F4 FF FF", state);
    const PlayerPose& start = state.playerStart;
    EXPECT_EQ(std::vector<float>(start.position, start.position + 3),
              (std::vector<float>{-682.0625f, 1905.625f, -188.6875f}));
    EXPECT_FLOAT_EQ(start.angles[0], 1114 * 360.0f / 65536);
    EXPECT_FLOAT_EQ(start.angles[1], 54525 * 360.0f / 65536);
    // The second flag byte is 01, without the 02 that announces a roll, so the roll stays zero.
    EXPECT_EQ(start.angles[2], 0.0f);
}
