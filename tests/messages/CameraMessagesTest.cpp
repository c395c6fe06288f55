/*
 * Pins the exact bytes of the camera's entity update, baseline and view angle messages for each
 * listed protocol format. The table test builds the three messages directly from one pose and
 * compares them with the row's hex text. The last test goes through the parser instead: a server
 * info sets the block's format, and re-encoding must insert the camera's baseline and view in that
 * format.
 */
#include <gtest/gtest.h>

#include "MessageBytes.h"
#include "messages/BaselineMessage.h"
#include "messages/EntityUpdateMessage.h"
#include "messages/MessageWriteState.h"
#include "messages/SetAngleMessage.h"
#include "support/ProcessState.h"

namespace {

struct CameraBytesCase {
    const char* name;
    ProtocolFormat format;
    // Coordinates and angles alternate as x, pitch, y, yaw, z, roll, so a change in either size
    // moves the bytes of everything behind it.
    const char* update;    // camera 449 at (100, -50.5, 24.99) looking (10, 90, 0)
    // Apart from the camera number and the model the fields are zero, so the rows differ only in
    // length: 7 bytes, then three coordinate and angle pairs, which makes 7 + 3 * (2 + 1) = 16 in
    // the smallest format.
    const char* baseline;  // camera 449 with model 10 at the origin
    // Holds angles only, so the coordinate flags leave it unchanged.
    const char* setAngle;  // view turned to (10, -90, 0)
};

// The camera's own messages in every coordinate and angle size: 16-bit
// eighths are truncated as the camera always was placed, the wider
// coordinates and the short angles take the nearest step.
const CameraBytesCase CAMERA_BYTES_CASES[] = {
    {"NetQuake", {15, 0}, "9F 43 C1 01 20 03 07 6C FE 40 C7 00 00",
     "16 C1 01 0A 00 00 00 00 00 00 00 00 00 00 00 00", "0A 07 C1 00"},
    {"FitzQuake", {666, 0}, "9F 43 C1 01 20 03 07 6C FE 40 C7 00 00",
     "16 C1 01 0A 00 00 00 00 00 00 00 00 00 00 00 00", "0A 07 C1 00"},
    {"RmqWithoutFlags", {999, 0}, "9F 43 C1 01 20 03 07 6C FE 40 C7 00 00",
     "16 C1 01 0A 00 00 00 00 00 00 00 00 00 00 00 00", "0A 07 C1 00"},
    {"ShortAngles", {999, 0x02}, "9F 43 C1 01 20 03 1C 07 6C FE 00 40 C7 00 00 00",
     "16 C1 01 0A 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00", "0A 1C 07 00 C0 00 00"},
    {"FloatAngles", {999, 0x04}, "9F 43 C1 01 20 03 00 00 20 41 6C FE 00 00 B4 42 C7 00 00 00 00 00",
     "16 C1 01 0A 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00",
     "0A 00 00 20 41 00 00 B4 C2 00 00 00 00"},
    {"TwentyFourBitCoordinates", {999, 0x08}, "9F 43 C1 01 64 00 00 07 CD FF 80 40 18 00 FC 00",
     "16 C1 01 0A 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00", "0A 07 C1 00"},
    {"TwentyFourBitAndShortAngles", {999, 0x0A}, "9F 43 C1 01 64 00 00 1C 07 CD FF 80 00 40 18 00 FC 00 00",
     "16 C1 01 0A 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00", "0A 1C 07 00 C0 00 00"},
    {"FloatCoordinates", {999, 0x10}, "9F 43 C1 01 00 00 C8 42 07 00 00 4A C2 40 85 EB C7 41 00",
     "16 C1 01 0A 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00", "0A 07 C1 00"},
    {"FloatCoordinatesShortAngles", {999, 0x12}, "9F 43 C1 01 00 00 C8 42 1C 07 00 00 4A C2 00 40 85 EB C7 41 00 00",
     "16 C1 01 0A 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00", "0A 1C 07 00 C0 00 00"},
    {"FloatEverything", {999, 0x14},
     "9F 43 C1 01 00 00 C8 42 00 00 20 41 00 00 4A C2 00 00 B4 42 85 EB C7 41 00 00 00 00",
     "16 C1 01 0A 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00",
     "0A 00 00 20 41 00 00 B4 C2 00 00 00 00"},
    {"Int32Coordinates", {999, 0x80}, "9F 43 C1 01 40 06 00 00 07 D8 FC FF FF 40 90 01 00 00 00",
     "16 C1 01 0A 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00", "0A 07 C1 00"},
    {"Int32CoordinatesShortAngles", {999, 0x82}, "9F 43 C1 01 40 06 00 00 1C 07 D8 FC FF FF 00 40 90 01 00 00 00 00",
     "16 C1 01 0A 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00", "0A 1C 07 00 C0 00 00"},
    {"Int32CoordinatesFloatAngles", {999, 0x84},
     "9F 43 C1 01 40 06 00 00 00 00 20 41 D8 FC FF FF 00 00 B4 42 90 01 00 00 00 00 00 00",
     "16 C1 01 0A 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00",
     "0A 00 00 20 41 00 00 B4 C2 00 00 00 00"},
};

class CameraBytesTest : public ::testing::TestWithParam<CameraBytesCase> {};

}  // namespace

TEST_P(CameraBytesTest, CameraMessagesTakeTheLevelsSizes) {
    const CameraBytesCase& c = GetParam();
    // 24.99 tells truncating from rounding: in eighths it is 199.92, cut to 199 (C7 00), while in
    // the sixteenths of the int32 format it is 399.84, rounded to 400 (90 01 00 00). The negative
    // y checks the sign: -50.5 * 8 = -404 is 6C FE.
    const float position[3] = {100, -50.5f, 24.99f};
    // 10 degrees is 7.1 steps of a 256-step turn, written as 07, and 1820.4 steps of a 65536-step
    // turn, written as 1C 07.
    const float angles[3] = {10, 90, 0};
    EXPECT_EQ(writtenHex(EntityUpdateMessage(CAMERA_ENTITY, position, angles, c.format)), c.update);
    EXPECT_EQ(writtenHex(BaselineMessage(CAMERA_ENTITY, CAMERA_MODEL, c.format)), c.baseline);
    // The negative yaw wraps in the integer sizes: -90 degrees is -64 of 256 steps, byte C0, or
    // -16384 of 65536, bytes 00 C0.
    EXPECT_EQ(writtenHex(SetAngleMessage(10, -90, 0, c.format)), c.setAngle);
}

INSTANTIATE_TEST_SUITE_P(EveryLayout, CameraBytesTest, ::testing::ValuesIn(CAMERA_BYTES_CASES),
                         [](const ::testing::TestParamInfo<CameraBytesCase>& info) { return info.param.name; });

// A sign-on number gives the camera its baseline in the protocol the server
// info before it chose.
TEST(CameraBytes, SignOnBaselineFollowsTheServerInfoBeforeIt) {
    // Re-encoding takes the camera number from the process-wide write state, where another test
    // may have left its own; the bytes below need 449.
    resetProcessState();
    DemoBlock block = parsedBlock(
        "0B E7 03 00 00 82 00 00 00 01 00 00 00 00 "  // 999 with int32 coordinates and short angles
        "19 01");
    // Stops here if the server info was misread, since the byte comparison depends on this format.
    // The extra parentheses keep the comma inside the braces from splitting the macro's arguments.
    ASSERT_EQ(block.protocol, (ProtocolFormat{999, 0x82}));
    // Both camera messages go in between the server info and the sign-on number. With 4-byte
    // coordinates and 2-byte angles the baseline takes 7 + 3 * 6 = 25 bytes.
    EXPECT_EQ(reencodedHex(block),
              "0B E7 03 00 00 82 00 00 00 01 00 00 00 00 "
              "16 C1 01 0A 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 "
              "05 C1 01 19 01");
}
