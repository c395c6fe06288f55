#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "MessageBytes.h"
#include "demo/CameraEntityChoice.h"
#include "messages/MessageWriteState.h"
#include "support/ProcessState.h"

namespace {

struct ChoiceCase {
    const char* name;
    std::vector<const char*> blocks;
    int expected;
};

// Entity updates 82 <byte entity> / 81 40 <short entity>, baselines 16
// <short entity> …, views 05 <short entity>.
const ChoiceCase CHOICE_CASES[] = {
    {"NoEntities", {"01"}, 449},
    {"EntitiesBelowTheCamera", {"82 01 00 00", "81 40 C0 01", "05 01 00"}, 449},
    {"UpdateOfTheCameraNumber", {"82 01 00 00", "81 40 C1 01", "81 40 F4 01"}, 501},
    {"BaselineOfTheCameraNumber", {"16 C1 01 00 00 00 00 00 00 00 00 00 00 00 00 00", "81 40 58 02"}, 601},
    {"ViewOfTheCameraNumberKeepsIt", {"05 C1 01", "16 C1 01 0A 00 00 00 00 00 00 00 00 00 00 00 00", "81 40 58 02"},
     449},
    {"LargestHighViewWins", {"05 CC 01", "05 D2 01", "05 01 00", "81 40 C1 01"}, 466},
    {"ViewBelowTheCameraNumberDoesNotCount", {"05 C0 01", "81 40 C1 01 81 40 D0 01"}, 465},
    // The number after 65535 would wrap to 0, the world, in the 16-bit field
    // (found by fuzzing): the first free number above the camera's is taken.
    {"CameraNumberAndTheLargestWireNumber", {"81 40 C1 01", "81 40 FF FF"}, 450},
    {"NumbersAboveTheCameraTakenToo", {"81 40 C1 01 81 40 C2 01", "81 40 C3 01 81 40 FF FF"}, 452},
};

class CameraEntityChoiceTest : public ::testing::TestWithParam<ChoiceCase> {
protected:
    void SetUp() override { resetProcessState(); }
};

BlockList parsedBlocks(const std::vector<const char*>& hexBlocks) {
    BlockList blocks;
    for (const char* hex : hexBlocks) blocks.push_back(parsedBlock(hex));
    return blocks;
}

}  // namespace

TEST_P(CameraEntityChoiceTest, AvoidsTheNumbersTheDemoUses) {
    const ChoiceCase& c = GetParam();
    EXPECT_EQ(chooseCameraEntity(parsedBlocks(c.blocks)), c.expected);
}

INSTANTIATE_TEST_SUITE_P(Demos, CameraEntityChoiceTest, ::testing::ValuesIn(CHOICE_CASES),
                         [](const ::testing::TestParamInfo<ChoiceCase>& info) { return info.param.name; });

TEST(CameraEntityChoice, CountsTheViewEntityAsReadNotAsLastWritten) {
    resetProcessState();
    BlockList blocks = parsedBlocks({"05 01 00", "81 40 C1 01"});
    // A write names the camera; were that counted, 600 would look like the demo's own view.
    MessageWriteState writing;
    writing.cameraEntity = 600;
    writing.recordedView = 600;
    blocks[0].encoded(writing);
    EXPECT_EQ(chooseCameraEntity(blocks), 450);
}

TEST(CameraEntityChoice, SignOnViewNamesTheChosenCameraNotTheWorld) {
    resetProcessState();
    BlockList blocks = parsedBlocks({"81 40 C1 01 81 40 FF FF", "19 01"});
    MessageWriteState writing;
    writing.cameraEntity = chooseCameraEntity(blocks);
    writing.signOnView = writing.cameraEntity;
    // The camera baseline, then its view, then the sign-on number.
    EXPECT_EQ(reencodedHex(blocks[1], writing), "16 C2 01 0A 00 00 00 00 00 00 00 00 00 00 00 00 05 C2 01 19 01");
}
