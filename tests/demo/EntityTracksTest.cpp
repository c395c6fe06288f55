/*
 * Builds one demo of seven blocks in which entity 5 gets a baseline and then three updates, loads
 * it and asks EntityTracks for its origin block by block. The expected values show the rule: an
 * update fills what it leaves out from the baseline, not from the update before it, and a block
 * without an update keeps the last origin.
 */
#include <gtest/gtest.h>

#include <array>

#include "demo/Demo.h"
#include "demo/EntityTracks.h"
#include "support/CoutCapture.h"
#include "support/Paths.h"
#include "support/ProcessState.h"
#include "support/SyntheticDemo.h"

namespace {

// A protocol-15 baseline of entity 5 at (8, -16, 32) with model 1.
Bytes baseline() {
    Bytes bytes = {22};
    for (const Bytes& part : {wire::shortValue(5), Bytes{1, 0, 0, 0}, wire::shortValue(8 * 8), Bytes{0},
                              wire::shortValue(-16 * 8), Bytes{0}, wire::shortValue(32 * 8), Bytes{0}}) {
        bytes.insert(bytes.end(), part.begin(), part.end());
    }
    return bytes;
}

// An update of entity 5 that sends its x alone.
Bytes onlyX(float x) { return wire::concat({Bytes{0x82, 5}, wire::shortValue(static_cast<int>(x * 8))}); }

TEST(EntityTracks, UpdatesTakeTheBaselineForWhatTheyLeaveOutAndBlocksWithoutOneKeepTheLast) {
    resetProcessState();
    SyntheticDemo file;
    file.block(wire::concat({wire::serverInfo("t", {"maps/t.bsp", "progs/a.mdl"}, {}), wire::signOnNum(1)}));
    file.block(wire::concat({baseline(), wire::signOnNum(2)}));
    file.block(wire::signOnNum(3));
    file.block(wire::concat({wire::timeMessage(1), onlyX(100)}));
    file.block(wire::timeMessage(1.1f));
    file.block(wire::concat({wire::timeMessage(1.2f), wire::entityOrigin(5, 1, 2, 3, 0)}));
    file.block(wire::concat({wire::timeMessage(1.3f), onlyX(-4)}));
    const std::string path = freshTempDir("tracks") + "/in.dem";
    ASSERT_TRUE(file.writeTo(path));
    CoutCapture quiet;
    Demo demo;
    ASSERT_TRUE(demo.load(path));

    const EntityTracks tracks(demo);
    // Packs the origin and the returned flag into one array, so that a single comparison covers
    // both. The origin starts as -1, -1, -1, which shows whether a failed lookup left it alone.
    const auto at = [&](int entity, int32_t block) {
        double origin[3] = {-1, -1, -1};
        const bool placed = tracks.originAt(entity, block, origin);
        return std::array<double, 4>{origin[0], origin[1], origin[2], placed ? 1.0 : 0.0};
    };
    EXPECT_EQ(at(5, 0), (std::array<double, 4>{-1, -1, -1, 0}));  // not placed yet
    EXPECT_EQ(at(5, 1), (std::array<double, 4>{8, -16, 32, 1}));   // the baseline places it
    EXPECT_EQ(at(5, 3), (std::array<double, 4>{100, -16, 32, 1}));
    EXPECT_EQ(at(5, 4), (std::array<double, 4>{100, -16, 32, 1}));  // no update: where it was
    EXPECT_EQ(at(5, 5), (std::array<double, 4>{1, 2, 3, 1}));
    // Block 5 had set y and z to 2 and 3. The update in block 6 sends x alone, so they return to
    // the baseline's -16 and 32.
    EXPECT_EQ(at(5, 6), (std::array<double, 4>{-4, -16, 32, 1}));  // y and z back at the baseline's
    EXPECT_EQ(at(6, 6)[3], 0);                                      // an entity the demo never names
    // The last block is number 6, so 7 lies just past the end.
    EXPECT_EQ(at(5, 7)[3], 0);                                      // no such block
    EXPECT_EQ(at(5, -1)[3], 0);
}

}  // namespace
