#include <gtest/gtest.h>

#include "base/MessageBuffer.h"
#include "demo/DemoBlock.h"
#include "messages/ModelRegistry.h"
#include "support/ReadingContext.h"
#include "support/SyntheticDemo.h"

namespace {

std::vector<std::string> modelNames(const std::string& prefix, int count) {
    std::vector<std::string> names;
    for (int i = 1; i <= count; ++i) names.push_back(prefix + std::to_string(i));
    return names;
}

// The registry keeps merged positions at full width; what a level can name
// is decided when it is written: server infos of protocol 15 list 255 names,
// those of 666 and 999 the 2047 a client's model list holds. Numbers past
// that list are merged but map to nothing.
TEST(ModelLimits, PositionsAreKeptWholeAndServerInfosListWhatTheirProtocolNames) {
    ReadingContext reading;
    const Bytes info = wire::serverInfo("big", modelNames("a", 2100), {"s"});
    const Bytes written = reading.reencoded(info);

    const ModelRegistry& registry = reading.models;
    EXPECT_EQ(registry.modelNames().size(), 2100u);
    EXPECT_EQ(registry.remapModel(1), 1);
    EXPECT_EQ(registry.remapModel(256), 256);
    EXPECT_EQ(registry.remapModel(2047), 2047);
    EXPECT_EQ(registry.remapModel(2048), 0);
    EXPECT_EQ(registry.remapModel(-1), 0);
    EXPECT_EQ(registry.modelName(2100), "a2100");
    EXPECT_EQ(registry.modelName(2101), "");
    EXPECT_EQ(written, wire::serverInfo("big", modelNames("a", 255), {"s"}));
    // A level of 666 or 999 lists as many: its own models at their positions,
    // its world wherever another level's stand.
    std::vector<std::string> ownView(2047, "a9");
    ownView[8] = "a9";
    ownView[99] = "a100";
    EXPECT_EQ(reading.reencoded(wire::serverInfo("big", {"a9", "a100"}, {"s"}, 666)),
              wire::serverInfo("big", ownView, {"s"}, 666));
    EXPECT_EQ(reading.reencoded(wire::serverInfo("big", {"a9", "a100"}, {"s"}, 999, 0x82)),
              wire::serverInfo("big", ownView, {"s"}, 999, 0x82));
}

TEST(ModelLimits, ASecondLevelFillsTheRemainingPositions) {
    ReadingContext reading;
    reading.reencoded(wire::serverInfo("one", modelNames("a", 200), {}));
    std::vector<std::string> second = {"a7"};
    const std::vector<std::string> fresh = modelNames("b", 100);
    second.insert(second.end(), fresh.begin(), fresh.end());
    reading.reencoded(wire::serverInfo("two", second, {}));

    const ModelRegistry& registry = reading.models;
    EXPECT_EQ(registry.remapModel(1), 7);     // a7, merged from the first level
    EXPECT_EQ(registry.remapModel(2), 201);   // b1
    EXPECT_EQ(registry.remapModel(56), 255);  // b55, the last one-byte position
    EXPECT_EQ(registry.remapModel(57), 256);  // b56 lies past it
    EXPECT_EQ(registry.remapModel(150), 150); // the second list ended at 101: the first level's entry stays
}

}  // namespace

namespace {

// A live client's server infos list the overlay's model after the merged
// list; outputs list none; a full list of protocol 15 has no room for it,
// and a level without models gets no model that it would take for its world.
TEST(ModelLimits, AnAppendedModelFollowsTheMergedListWhereThereIsRoom) {
    struct Case {
        const char* name;
        std::vector<std::string> models;
        const char* appended;
        std::vector<std::string> listed;
    };
    const std::vector<std::string> full = modelNames("a", 255);
    const std::vector<Case> cases = {
        {"live", {"maps/one.bsp", "progs/player.mdl"}, "progs/s_light.spr",
         {"maps/one.bsp", "progs/player.mdl", "progs/s_light.spr"}},
        {"output", {"maps/one.bsp", "progs/player.mdl"}, nullptr, {"maps/one.bsp", "progs/player.mdl"}},
        {"full list", full, "progs/s_light.spr", full},
        {"no models", {}, "progs/s_light.spr", {}},
    };
    for (const Case& c : cases) {
        ReadingContext reading;
        const DemoBlock block = reading.block(wire::serverInfo("one", c.models, {"s"}));
        MessageWriteState writing = reading.live();
        writing.appendedModel = c.appended;
        EXPECT_EQ(reading.written(block, writing), wire::serverInfo("one", c.listed, {"s"})) << c.name;
    }
}

}  // namespace
