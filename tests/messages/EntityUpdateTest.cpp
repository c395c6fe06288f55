#include <gtest/gtest.h>

#include <limits>

#include "MessageBytes.h"
#include "live/FreeCamera.h"
#include "messages/EntityUpdateMessage.h"
#include "support/ProcessState.h"

namespace {

// Server infos that leave model number 3 remapped to merged position 12:
// the first lists n1 … n12, the second n1, n2, n12.
const char* const TWELFTH_MODEL_AS_THIRD =
    "0B 0F 00 00 00 01 00 00 "
    "6E 31 00 6E 32 00 6E 33 00 6E 34 00 6E 35 00 6E 36 00 6E 37 00 6E 38 00 6E 39 00 6E 31 30 00 6E 31 31 00 "
    "6E 31 32 00 00 00 "
    "0B 0F 00 00 00 01 00 00 6E 31 00 6E 32 00 6E 31 32 00 00 00";

struct ParseCase {
    const char* name;
    const char* before;  // blocks parsed first, for the model list
    uint8_t firstByte;
    const char* rest;
    uint16_t flags;
    uint16_t entity;
    int32_t model;
    const char* out;
};

const ParseCase PARSE_CASES[] = {
    {"WideEntityFromSecondFlagByte", "", 0x81, "40 C1 01", 0x4001, 449, 0, "81 40 C1 01"},
    // Without the marker bit (the dispatcher's values below 0x80): only origin x follows the entity.
    {"FirstByteWithoutMarker", "", 0x22, "07 10 00", 0x22, 7, 0, "A2 07 10 00"},
    {"ModelZeroIsNotRemapped", TWELFTH_MODEL_AS_THIRD, 0x81, "04 07 00", 0x0401, 7, 0, "81 04 07 00"},
    {"ModelBecomesItsMergedPosition", TWELFTH_MODEL_AS_THIRD, 0x81, "04 07 03", 0x0401, 7, 12, "81 04 07 0C"},
    {"BitWithoutDataIsKept", "", 0x81, "80 07", 0x8001, 7, 0, "81 80 07"},
};

class EntityUpdateParseTest : public ::testing::TestWithParam<ParseCase> {
protected:
    void SetUp() override { resetProcessState(); }
};

}  // namespace

TEST_P(EntityUpdateParseTest, ReadsTheFlaggedFieldsAndWritesThemBack) {
    const ParseCase& c = GetParam();
    parsedBlock(c.before);
    DemoBlock rest = parsedBlock(c.rest);
    rest.messages.clear();
    rest.cursor = 0;
    const EntityUpdateMessage update(rest, c.firstByte);
    EXPECT_EQ(update.flags, c.flags);
    EXPECT_EQ(update.entity, c.entity);
    EXPECT_EQ(update.model, c.model);
    EXPECT_EQ(rest.cursor, rest.length) << "bytes consumed";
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

TEST_P(CameraUpdateTest, WritesOriginAndAnglesOnly) {
    const CameraCase& c = GetParam();
    const EntityUpdateMessage update(c.entity, c.position, c.angles);
    EXPECT_EQ(update.flags, EntityUpdateMessage::CAMERA_UPDATE_FLAGS);
    EXPECT_EQ(writtenHex(update), c.out);
}

INSTANTIATE_TEST_SUITE_P(Cases, CameraUpdateTest, ::testing::ValuesIn(CAMERA_CASES),
                         [](const ::testing::TestParamInfo<CameraCase>& info) { return info.param.name; });

TEST(EntityUpdateStartPose, TakenFromTheFirstUpdateOfThePlayerOnly) {
    resetProcessState();
    // Entity 2 at x 8; entity 1 with all coordinates and angles; entity 1 again elsewhere.
    parsedBlock(
        "82 02 40 00 "
        "9F 03 01 D4 FE 40 10 00 80 20 00 FF "
        "9F 03 01 00 01 01 00 01 01 00 01 01");
    const FreeCamera& camera = FreeCamera::global();
    EXPECT_EQ(camera.position[0], -37.5f);
    EXPECT_EQ(camera.position[1], 2.0f);
    EXPECT_EQ(camera.position[2], 4.0f);
    EXPECT_EQ(camera.angles[0], 90.0f);
    EXPECT_EQ(camera.angles[1], 180.0f);
    EXPECT_EQ(camera.angles[2], 358.59375f);
    EXPECT_TRUE(EntityUpdateMessage::startPoseTaken);
}

TEST(EntityUpdateStartPose, FieldsMissingFromThatUpdateCountAsZero) {
    resetProcessState();
    FreeCamera::global().position[1] = 7;
    FreeCamera::global().angles[1] = 7;
    parsedBlock("82 01 10 00 9F 03 01 08 00 40 08 00 40 08 00 40");
    const FreeCamera& camera = FreeCamera::global();
    EXPECT_EQ(camera.position[0], 2.0f);
    for (int axis = 1; axis < 3; ++axis) EXPECT_EQ(camera.position[axis], 0.0f);
    for (float angle : camera.angles) EXPECT_EQ(angle, 0.0f);
}
