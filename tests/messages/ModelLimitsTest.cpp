#include <gtest/gtest.h>

#include "demo/DemoBlock.h"
#include "messages/ModelRegistry.h"
#include "support/ProcessState.h"
#include "support/SyntheticDemo.h"

namespace {

std::vector<std::string> modelNames(const std::string& prefix, int count) {
    std::vector<std::string> names;
    for (int i = 1; i <= count; ++i) names.push_back(prefix + std::to_string(i));
    return names;
}

Bytes reencoded(const Bytes& messages) {
    const float angles[3] = {0, 0, 0};
    DemoBlock block(messages.data(), static_cast<int32_t>(messages.size()), angles);
    block.reencode();
    return Bytes(block.storage.begin(), block.storage.begin() + block.length);
}

// Model numbers are one byte on the wire: merged positions past 255 cannot
// be named, so they remap to no model and server infos list 255 names at most;
// numbers past the remap table are merged but map to nothing.
TEST(ModelLimits, PositionsPastOneByteRemapToNoModel) {
    resetProcessState();
    const std::vector<std::string> first = modelNames("a", 600);
    const Bytes info = wire::serverInfo("big", first, {"s"});
    const Bytes written = reencoded(info);

    const ModelRegistry& registry = ModelRegistry::global();
    EXPECT_EQ(registry.modelNames().size(), 600u);
    EXPECT_EQ(registry.remapModel(1), 1);
    EXPECT_EQ(registry.remapModel(255), 255);
    EXPECT_EQ(registry.remapModel(256), 0);
    EXPECT_EQ(registry.remapModel(499), 0);
    EXPECT_EQ(registry.remapModel(500), 0);
    EXPECT_EQ(registry.remapModel(-1), 0);
    EXPECT_EQ(registry.modelName(600), "a600");
    EXPECT_EQ(registry.modelName(601), "");
    EXPECT_EQ(written, wire::serverInfo("big", modelNames("a", 255), {"s"}));
}

TEST(ModelLimits, ASecondLevelFillsTheRemainingPositions) {
    resetProcessState();
    reencoded(wire::serverInfo("one", modelNames("a", 200), {}));
    std::vector<std::string> second = {"a7"};
    const std::vector<std::string> fresh = modelNames("b", 100);
    second.insert(second.end(), fresh.begin(), fresh.end());
    reencoded(wire::serverInfo("two", second, {}));

    const ModelRegistry& registry = ModelRegistry::global();
    EXPECT_EQ(registry.remapModel(1), 7);     // a7, merged from the first level
    EXPECT_EQ(registry.remapModel(2), 201);   // b1
    EXPECT_EQ(registry.remapModel(56), 255);  // b55, the last one-byte position
    EXPECT_EQ(registry.remapModel(57), 0);    // b56 lies past it
    EXPECT_EQ(registry.remapModel(150), 150); // the second list ended at 101: the first level's entry stays
}

}  // namespace
