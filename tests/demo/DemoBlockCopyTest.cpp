// A block made from bytes keeps its own copy of them; a block read from a
// file views the file's bytes. Copies must keep each kind what it is.
#include <gtest/gtest.h>

#include <optional>

#include "demo/Demo.h"
#include "demo/DemoBlock.h"
#include "support/CoutCapture.h"
#include "support/Paths.h"
#include "support/SyntheticDemo.h"

namespace {

Bytes bytesOf(const DemoBlock& block) { return Bytes(block.bytes(), block.bytes() + block.length()); }

TEST(DemoBlockCopy, ACopyOfAMadeBlockOutlivesTheOriginal) {
    const Bytes bytes = wire::concat({wire::timeMessage(2.5f), wire::printMessage("hi")});
    const float angles[3] = {1, 2, 3};
    DemoBlock copy;
    {
        std::optional<DemoBlock> original;
        original.emplace(bytes.data(), static_cast<int32_t>(bytes.size()), angles);
        copy = *original;
        EXPECT_NE(copy.bytes(), original->bytes());
    }
    DemoBlock second(copy);
    copy = DemoBlock();
    EXPECT_EQ(bytesOf(second), bytes);
    EXPECT_EQ(second.time, 2.5f);
    EXPECT_EQ(second.viewAngles[2], 3.0f);
}

TEST(DemoBlockCopy, ACopyOfALoadedBlockViewsTheSameFileBytes) {
    const std::string path = freshTempDir("block-copy") + "/sample.dem";
    ASSERT_TRUE(sampleDemo(10).writeTo(path));
    const CoutCapture quiet;
    Demo demo;
    ASSERT_TRUE(demo.load(path));
    const DemoBlock& loaded = demo.blocks[5];
    const DemoBlock copy(loaded);
    EXPECT_EQ(copy.bytes(), loaded.bytes());
    EXPECT_EQ(copy.length(), loaded.length());
    EXPECT_EQ(copy.time, loaded.time);
}

}  // namespace
