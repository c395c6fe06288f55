/*
 * Checks that messages with simple layouts survive reading and writing byte for byte, and that
 * messages built from values are written correctly. The layout table goes through the parser and
 * back, whereas the angle table constructs its messages directly and looks only at the written
 * bytes. Two single tests cover a message built from a string and the clone of a message that
 * shares its layout with another class.
 */
#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

#include "MessageBytes.h"
#include "messages/CenterPrintMessage.h"
#include "messages/SetAngleMessage.h"
#include "support/ProcessState.h"

namespace {

// The sound rows show which flag bits add data: flags 03 are followed by two extra bytes, C8 and
// 20, flags 02 by one, and flags E4 by none. A misread flag would shift the later bytes and change
// the class list.
struct LayoutCase {
    const char* name;
    const char* in;
    std::vector<std::string> classes;
    const char* out;
};

// The trailing no-op shows where each message ended.
const LayoutCase LAYOUT_CASES[] = {
    {"SoundWithVolumeAndAttenuation", "06 03 C8 20 01 02 03 04 05 06 07 08 09 01", {"SoundMessage", "NoOpMessage"},
     "06 03 C8 20 01 02 03 04 05 06 07 08 09 01"},
    {"SoundWithDefaults", "06 00 01 02 03 04 05 06 07 08 09 01", {"SoundMessage", "NoOpMessage"},
     "06 00 01 02 03 04 05 06 07 08 09 01"},
    {"SoundWithAttenuationOnly", "06 02 20 01 02 03 04 05 06 07 08 09 01", {"SoundMessage", "NoOpMessage"},
     "06 02 20 01 02 03 04 05 06 07 08 09 01"},
    {"SoundFlagWithoutData", "06 E4 01 02 03 04 05 06 07 08 09 01", {"SoundMessage", "NoOpMessage"},
     "06 E4 01 02 03 04 05 06 07 08 09 01"},
    {"BeamTempEntity", "17 05 07 00 01 00 02 00 03 00 04 00 05 00 06 00 01", {"TempEntityMessage", "NoOpMessage"},
     "17 05 07 00 01 00 02 00 03 00 04 00 05 00 06 00 01"},
    {"OtherBeamTypes", "17 06 07 00 01 00 02 00 03 00 04 00 05 00 06 00 17 09 07 00 01 00 02 00 03 00 04 00 05 00 06 00",
     {"TempEntityMessage", "TempEntityMessage"},
     "17 06 07 00 01 00 02 00 03 00 04 00 05 00 06 00 17 09 07 00 01 00 02 00 03 00 04 00 05 00 06 00"},
    {"PointTempEntity", "17 02 01 00 02 00 03 00 01", {"TempEntityMessage", "NoOpMessage"},
     "17 02 01 00 02 00 03 00 01"},
    {"EmptyText", "08 00 01", {"PrintMessage", "NoOpMessage"}, "08 00 01"},
    {"EmptyCenterText", "1A 00 01", {"CenterPrintMessage", "NoOpMessage"}, "1A 00 01"},
    {"ByteAndEmptyText", "0D 03 00 01", {"PlayerNameMessage", "NoOpMessage"}, "0D 03 00 01"},
    {"NegativeStat", "03 01 FF FF FF FF 01", {"SetStatMessage", "NoOpMessage"}, "03 01 FF FF FF FF 01"},
    {"RawPayloadKeepsSoundNumber", "1D 00 01 00 02 00 03 FF 80 40 01", {"StaticSoundMessage", "NoOpMessage"},
     "1D 00 01 00 02 00 03 FF 80 40 01"},
};

class PlainCatalogueTest : public ::testing::TestWithParam<LayoutCase> {
protected:
    void SetUp() override { resetProcessState(); }
};

}  // namespace

TEST_P(PlainCatalogueTest, ReadsItsLayoutAndWritesItUnchanged) {
    const LayoutCase& c = GetParam();
    // No registry or output state is needed here, as no row holds a server info or a model number
    // to remap.
    DemoBlock block = parsedBlock(c.in);
    EXPECT_EQ(classNames(block), c.classes);
    EXPECT_EQ(reencodedHex(block), c.out);
}

INSTANTIATE_TEST_SUITE_P(Layouts, PlainCatalogueTest, ::testing::ValuesIn(LAYOUT_CASES),
                         [](const ::testing::TestParamInfo<LayoutCase>& info) { return info.param.name; });

namespace {

// Converting a NaN or an infinity to an integer is undefined in C++, so the expected zeros depend
// on these values being caught before the conversion.
constexpr float NOT_A_NUMBER = std::numeric_limits<float>::quiet_NaN();
constexpr float INFINITE = std::numeric_limits<float>::infinity();

struct SetAngleCase {
    const char* name;
    // Degrees, written in this order after the opcode: pitch 10 gives 07 and yaw 90 gives 3F in
    // the first row.
    float pitch, yaw, roll;
    const char* out;
};

// 255/360 per byte: 90° is 63, 180° 127, 360° 255, -90° 193, 720° 254.
const SetAngleCase SET_ANGLE_CASES[] = {
    {"Example", 10, 90, 0, "0A 07 3F 00"},
    {"HalfAndFullTurn", 180, 360, 0, "0A 7F FF 00"},
    {"NegativeAndTwoTurns", -90, 720, 0, "0A C1 FE 00"},
    {"NonFiniteBecomesZero", NOT_A_NUMBER, INFINITE, -INFINITE, "0A 00 00 00"},
    {"HugeKeepsItsLowBits", 1e10f, -1e10f, 1e30f, "0A D5 2B 00"},
};

class SetAngleFromDegreesTest : public ::testing::TestWithParam<SetAngleCase> {};

}  // namespace

// The scaled value is cut towards zero and its low byte kept: -90 gives -63.75, then -63, then C1,
// where rounding down would give C0. For 1e10 the product is 7083333333, whose low byte is D5.
// Single precision steps by 512 at that size and would lose it, so the scaling needs a wider type.
TEST_P(SetAngleFromDegreesTest, ScalesBy255Over360) {
    const SetAngleCase& c = GetParam();
    // With a default-constructed format each angle takes one byte.
    EXPECT_EQ(writtenHex(SetAngleMessage(c.pitch, c.yaw, c.roll, ProtocolFormat())), c.out);
}

INSTANTIATE_TEST_SUITE_P(Angles, SetAngleFromDegreesTest, ::testing::ValuesIn(SET_ANGLE_CASES),
                         [](const ::testing::TestParamInfo<SetAngleCase>& info) { return info.param.name; });

// The string holds only 61 62 63, so the closing 00 has to come from the message.
TEST(PlainCatalogue, CenterPrintBuiltFromATextWritesItWithItsTerminator) {
    EXPECT_EQ(writtenHex(CenterPrintMessage(std::string("abc"))), "1A 61 62 63 00");
}

// Both messages consist of an opcode, a byte and a text, so only the opcode separates them on the
// wire. Cloning the second one shows that 0D is kept and does not turn into the 0C of its
// neighbour.
TEST(PlainCatalogue, CloneOfAByteTextMessageKeepsItsOwnOpcode) {
    resetProcessState();
    const std::vector<MessagePtr> messages = parsedBlock("0C 01 6D 00 0D 02 71 00").parsedMessages(nullptr);
    ASSERT_EQ(messages.size(), 2u);
    const MessagePtr copy = messages[1]->clone();
    EXPECT_EQ(className(*copy), "PlayerNameMessage");
    EXPECT_EQ(writtenHex(*copy), "0D 02 71 00");
}
