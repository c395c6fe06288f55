// Inputs the fuzz harnesses found, reduced to what shows the fault.
#include <gtest/gtest.h>

#include <vector>

#include "MessageBytes.h"
#include "messages/CameraEntityChoice.h"
#include "messages/MessageWriteState.h"
#include "support/ProcessState.h"

namespace {

struct WrapCase {
    const char* name;
    std::vector<const char*> blocks;
    int expected;
};

// Entity updates 81 40 <short entity>. A demo using the camera's number and
// the largest 16-bit number once made the camera 65536, written as entity 0:
// the camera took the world's place.
const WrapCase WRAP_CASES[] = {
    {"CameraNumberAndTheLargest", {"81 40 C1 01", "81 40 FF FF"}, 450},
    {"NumbersAboveTheCameraTaken", {"81 40 C1 01 81 40 C2 01", "81 40 C3 01 81 40 FF FF"}, 452},
};

class CameraEntityWrapTest : public ::testing::TestWithParam<WrapCase> {
protected:
    void SetUp() override { resetProcessState(); }
};

std::vector<DemoBlock> parsedBlocks(const std::vector<const char*>& hexBlocks) {
    std::vector<DemoBlock> blocks;
    for (const char* hex : hexBlocks) blocks.push_back(parsedBlock(hex));
    return blocks;
}

}  // namespace

TEST_P(CameraEntityWrapTest, TakesAFreeNumberThatFitsTheEntityField) {
    const WrapCase& c = GetParam();
    EXPECT_EQ(chooseCameraEntity(parsedBlocks(c.blocks)), c.expected);
}

INSTANTIATE_TEST_SUITE_P(FuzzFindings, CameraEntityWrapTest, ::testing::ValuesIn(WRAP_CASES),
                         [](const ::testing::TestParamInfo<WrapCase>& info) { return info.param.name; });

TEST(CameraEntityWrap, SignOnViewNamesTheChosenCameraNotTheWorld) {
    resetProcessState();
    std::vector<DemoBlock> blocks = parsedBlocks({"81 40 C1 01 81 40 FF FF", "19 01"});
    MessageWriteState::global().cameraEntity = chooseCameraEntity(blocks);
    // The camera baseline, then its view, then the sign-on number.
    EXPECT_EQ(reencodedHex(blocks[1]), "16 C2 01 0A 00 00 00 00 00 00 00 00 00 00 00 00 05 C2 01 19 01");
}
