/*
 * Checks the floor plan that BspMap::readFloorPlan draws from the bytes of a map. Small crafted
 * maps go through planOf, and linesOf brings the resulting lines into a form that can be compared
 * with squareOutline. Maps from the shared directory are then read as a whole, with checks on
 * bounds and repeated lines. Last, a good map is spoilt in one way at a time, and each refusal
 * must give its exact reason and an empty plan.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <limits>
#include <set>
#include <tuple>

#include "map/BspMap.h"
#include "support/CraftedMap.h"
#include "support/Paths.h"

namespace {

namespace fs = std::filesystem;
using crafted::Face;
using crafted::floorSquare;

bool readPlan(const Bytes& bytes, FloorPlan& plan, std::string& error) {
    return BspMap::readFloorPlan(bytes.data(), static_cast<int32_t>(bytes.size()), plan, error);
}

// A failed read is reported but does not stop the test, since a gtest ASSERT cannot be used in a
// function that returns a value. The caller's own comparisons then run on whatever plan came back.
FloorPlan planOf(const Bytes& bytes) {
    FloorPlan plan;
    std::string error;
    EXPECT_TRUE(readPlan(bytes, plan, error)) << error;
    return plan;
}

// The lines as sorted sets of end points rounded to the 1/8 unit within
// which two lines are one, whichever way each runs.
std::set<std::tuple<long, long, long, long>> linesOf(const FloorPlan& plan, float grid = 8) {
    std::set<std::tuple<long, long, long, long>> lines;
    for (const FloorPlan::Line& line : plan.lines) {
        auto from = std::make_pair(std::lround(line.x1 * grid), std::lround(line.y1 * grid));
        auto to = std::make_pair(std::lround(line.x2 * grid), std::lround(line.y2 * grid));
        // Pairs compare by x, then y, so the lower end comes first: a line from (128, 0) to (0, 0)
        // is kept as (0, 0) to (128, 0).
        if (to < from) std::swap(from, to);
        // The set swallows repeated lines, which is why the tests compare the size of plan.lines
        // as well.
        lines.insert({from.first, from.second, to.first, to.second});
    }
    return lines;
}

// Each line is written with its lower end first, as linesOf orders them, so the side must be
// positive. The numbers are whole units: compare only with linesOf at a grid of 1.
std::set<std::tuple<long, long, long, long>> squareOutline(long x, long y, long side) {
    return {
        {x, y, x + side, y}, {x, y, x, y + side}, {x, y + side, x + side, y + side}, {x + side, y, x + side, y + side}};
}

const uint32_t EVERY_VERSION[] = {crafted::VERSION_29, crafted::VERSION_BSP2, crafted::VERSION_2PSB};

// A floor that BSP splitting cut in two shows its outline only; walls,
// ceilings and faces that look down from a floor's plane are no floor.
TEST(BspMap, FloorOutlineWithoutSplitsWallsOrCeilings) {
    // The two triangles share the diagonal from (0, 0) to (128, 128). It must vanish, leaving the
    // four sides of the square.
    const Face firstHalf{{{0, 0, 0}, {128, 0, 0}, {128, 128, 0}}, {0, 0, 1}};
    const Face secondHalf{{{0, 0, 0}, {128, 128, 0}, {0, 128, 0}}, {0, 0, 1}};
    const Face wall{{{0, 0, 0}, {0, 128, 0}, {0, 128, 64}, {0, 0, 64}}, {1, 0, 0}};
    const Face ceiling{{{300, 0, 64}, {400, 0, 64}, {400, 100, 64}, {300, 100, 64}}, {0, 0, -1}};
    Face underside = floorSquare(500, 0, 0, 100);
    underside.back = true;
    for (const uint32_t version : EVERY_VERSION) {
        const FloorPlan plan = planOf(crafted::map(version, {firstHalf, secondHalf, wall, ceiling, underside}));
        EXPECT_EQ(linesOf(plan, 1), squareOutline(0, 0, 128)) << version;
        EXPECT_EQ(plan.lines.size(), 4u) << version;
    }
}

// Floors stacked above one another, and a slope steep enough to be a wall.
TEST(BspMap, StackedFloorsDrawTheirOutlineOnceAndSteepSlopesAreNoFloor) {
    // It rises 150 units over 100, so the upward part of its normal is only 0.55.
    const Face slope{{{0, 500, 0}, {100, 500, 0}, {100, 600, 150}}, {0, -0.83f, 0.55f}};
    const FloorPlan plan =
        planOf(crafted::map(crafted::VERSION_29, {floorSquare(0, 0, 0, 64), floorSquare(0, 0, 128, 64), slope}));
    // Both squares cover the same ground at heights 0 and 128, so four lines are expected, not
    // eight.
    EXPECT_EQ(linesOf(plan, 1), squareOutline(0, 0, 64));
    EXPECT_EQ(plan.lines.size(), 4u);
}

// The large formats hold maps far beyond the +-4096 of version 29's
// engines; their coordinates come through as they are.
TEST(BspMap, LargeMapsBeyond4096) {
    for (const uint32_t version : {crafted::VERSION_BSP2, crafted::VERSION_2PSB}) {
        // The square spans x 5000 to 6500 and y -7000 to -5500 at height -6000, so no coordinate
        // of any corner lies within 4096 of zero.
        const FloorPlan plan = planOf(crafted::map(version, {floorSquare(5000, -7000, -6000, 1500)}));
        EXPECT_EQ(linesOf(plan, 1), squareOutline(5000, -7000, 1500)) << version;
    }
}

// Every kit map reads, its plan a few thousand lines inside the map's own
// bounds, none drawn twice.
TEST(BspMap, KitMapsRead) {
    const fs::path maps = fs::path(sharedDir()) / "quake" / "id1" / "maps";
    // Without the maps the test is skipped rather than failed, and nothing below runs.
    if (!fs::is_directory(maps)) GTEST_SKIP() << "no maps in " << maps;
    size_t read = 0;
    for (const auto& entry : fs::directory_iterator(maps)) {
        std::ifstream in(entry.path(), std::ios::binary);
        const Bytes bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        FloorPlan plan;
        std::string error;
        // Every entry of the folder is taken for a map, so a stray file there ends the test here.
        ASSERT_TRUE(readPlan(bytes, plan, error)) << entry.path() << ": " << error;
        EXPECT_FALSE(plan.lines.empty()) << entry.path();
        // At the default grid of 8, lines whose ends round to the same eighth of a unit fall
        // together in the set, and the counts then differ.
        EXPECT_EQ(linesOf(plan).size(), plan.lines.size()) << entry.path();
        for (const FloorPlan::Line& line : plan.lines) {
            for (const float value : {line.x1, line.y1, line.x2, line.y2})
                ASSERT_LE(std::fabs(value), 4096) << entry.path();
        }
        if (entry.path().filename() == "e1m2.bsp") EXPECT_GT(plan.lines.size(), 1000u);
        ++read;
    }
    EXPECT_EQ(read, 51u);
}

// One way to spoil a good map, with the full error text it must lead to. The spoilers capture
// nothing, so they convert to plain function pointers.
struct Malformed {
    const char* what;
    uint32_t version;
    void (*spoil)(Bytes&);
    const char* error;
};

// Two squares give faces 0 and 1, so the rows below can spoil the second record and check that the
// error names the right one.
Bytes goodMap(uint32_t version) { return crafted::map(version, {floorSquare(0, 0, 0, 64), floorSquare(64, 0, 0, 64)}); }

// Byte offsets in the rows depend on the version: a face takes 20 bytes in version 29 and 28 in
// BSP2, an edge 4 and 8. So +20 and +28 both reach the plane of face 1, and +4 and +8 the first
// vertex of edge 1. The edge 0x80000000 is a case of its own because the sign of an entry gives
// the edge's direction, and this value has no positive counterpart in 32 bits.
const Malformed MALFORMED[] = {
    {"empty", crafted::VERSION_29, [](Bytes& map) { map.clear(); }, "too short for a map header"},
    {"cut in its header", crafted::VERSION_29, [](Bytes& map) { map.resize(100); }, "too short for a map header"},
    {"another game's", crafted::VERSION_29, [](Bytes& map) { crafted::setLong(map, 0, 30); },
     "not a Quake map (version 30)"},
    {"Quake 2's", crafted::VERSION_29,
     [](Bytes& map) { crafted::setLong(map, 0, 'I' | 'B' << 8 | 'S' << 16 | 'P' << 24); },
     "not a Quake map (version 1347633737)"},
    {"cut short", crafted::VERSION_29, [](Bytes& map) { map.resize(map.size() - 1); },
     "the models lump lies outside the file"},
    {"faces past the end", crafted::VERSION_BSP2,
     [](Bytes& map) {
         crafted::setLong(map, crafted::lumpOffsetAt(crafted::FACES), static_cast<uint32_t>(map.size()));
     },
     "the faces lump lies outside the file"},
    {"a negative lump offset", crafted::VERSION_29,
     [](Bytes& map) { crafted::setLong(map, crafted::lumpOffsetAt(crafted::PLANES), 0xFFFFFFF0); },
     "the planes lump lies outside the file"},
    {"a negative lump length", crafted::VERSION_29,
     [](Bytes& map) { crafted::setLong(map, crafted::lumpLengthAt(crafted::EDGES), 0xFFFFFFFC); },
     "the edges lump lies outside the file"},
    {"a lump past 2 GB", crafted::VERSION_29,
     [](Bytes& map) {
         // Offset and length are each positive as signed numbers, but their 32-bit sum is
         // 0xFFFFFFE0, or -32, which would pass a plain comparison with the file size.
         crafted::setLong(map, crafted::lumpOffsetAt(crafted::VERTEXES), 0x7FFFFFF0);
         crafted::setLong(map, crafted::lumpLengthAt(crafted::VERTEXES), 0x7FFFFFF0);
     },
     "the vertexes lump lies outside the file"},
    {"part of a face", crafted::VERSION_BSP2,
     [](Bytes& map) {
         // Two faces of 28 bytes make 56; the 52 left lie inside the file but are no whole number
         // of records.
         crafted::setLong(map, crafted::lumpLengthAt(crafted::FACES), crafted::lumpLength(map, crafted::FACES) - 4);
     },
     "the faces lump holds a part of a record"},
    {"no world", crafted::VERSION_29,
     [](Bytes& map) { crafted::setLong(map, crafted::lumpLengthAt(crafted::MODELS), 0); }, "no world model"},
    {"more world faces than faces", crafted::VERSION_29,
     [](Bytes& map) { crafted::setLong(map, crafted::lumpOffset(map, crafted::MODELS) + 60, 3); },
     "the world's faces lie outside the faces lump"},
    {"world faces that wrap round", crafted::VERSION_BSP2,
     [](Bytes& map) {
         // Bytes 56 and 60 of a model hold its first face and its face count. Here 1 + 0xFFFFFFFF
         // wraps to 0 in 32 bits, which would look like a range inside the lump.
         crafted::setLong(map, crafted::lumpOffset(map, crafted::MODELS) + 56, 1);
         crafted::setLong(map, crafted::lumpOffset(map, crafted::MODELS) + 60, 0xFFFFFFFF);
     },
     "the world's faces lie outside the faces lump"},
    {"a plane it does not hold", crafted::VERSION_29,
     [](Bytes& map) { map[crafted::lumpOffset(map, crafted::FACES) + 20] = 2; },
     "face 1 names a plane the map does not hold"},
    {"a plane it does not hold, large", crafted::VERSION_BSP2,
     [](Bytes& map) { crafted::setLong(map, crafted::lumpOffset(map, crafted::FACES) + 28, 0x80000000); },
     "face 1 names a plane the map does not hold"},
    {"edges past the edge list", crafted::VERSION_29,
     [](Bytes& map) { map[crafted::lumpOffset(map, crafted::FACES) + 8] = 9; },
     "face 0 has edges outside the edge list"},
    {"edges that wrap round", crafted::VERSION_BSP2,
     [](Bytes& map) {
         // In BSP2 a face keeps its first edge at byte 8 and its edge count at 12. 4 + 0xFFFFFFFD
         // wraps to 1, so an end worked out in 32 bits would seem to be in range.
         crafted::setLong(map, crafted::lumpOffset(map, crafted::FACES) + 8, 4);
         crafted::setLong(map, crafted::lumpOffset(map, crafted::FACES) + 12, 0xFFFFFFFD);
     },
     "face 0 has edges outside the edge list"},
    {"an edge it does not hold", crafted::VERSION_29,
     [](Bytes& map) { crafted::setLong(map, crafted::lumpOffset(map, crafted::SURFEDGES), 9); },
     "face 0 names an edge the map does not hold"},
    {"the most negative edge", crafted::VERSION_BSP2,
     [](Bytes& map) { crafted::setLong(map, crafted::lumpOffset(map, crafted::SURFEDGES), 0x80000000); },
     "face 0 names an edge the map does not hold"},
    {"a vertex it does not hold", crafted::VERSION_29,
     [](Bytes& map) { map[crafted::lumpOffset(map, crafted::EDGES) + 4] = 200; },
     "edge 1 names a vertex the map does not hold"},
    {"a vertex it does not hold, large", crafted::VERSION_BSP2,
     [](Bytes& map) { crafted::setLong(map, crafted::lumpOffset(map, crafted::EDGES) + 8, 0xFFFFFFFF); },
     "edge 1 names a vertex the map does not hold"},
    {"a vertex that is no number", crafted::VERSION_29,
     [](Bytes& map) {
         // A vertex takes 12 bytes, so byte 16 is the y of vertex 1. A NaN fails every ordered
         // comparison, so range checks alone can miss it.
         crafted::setFloat(map, crafted::lumpOffset(map, crafted::VERTEXES) + 16,
                           std::numeric_limits<float>::quiet_NaN());
     },
     "vertex 1 is not a finite point"},
    {"an infinite vertex", crafted::VERSION_BSP2,
     [](Bytes& map) {
         crafted::setFloat(map, crafted::lumpOffset(map, crafted::VERTEXES), std::numeric_limits<float>::infinity());
     },
     "vertex 0 is not a finite point"},
};

// A refused map leaves no plan behind, and reading never leaves the bytes
// (the sanitizer suite checks that).
TEST(BspMap, MalformedMapsAreRefusedWithWhy) {
    for (const Malformed& bad : MALFORMED) {
        // Built anew for each row, so that one row's damage does not reach the next.
        Bytes map = goodMap(bad.version);
        bad.spoil(map);
        // The plan starts with a line in it, so finding it empty afterwards shows that the refusal
        // cleared it.
        FloorPlan plan{{{1, 2, 3, 4}}};
        std::string error;
        EXPECT_FALSE(BspMap::readFloorPlan(map.data(), static_cast<int32_t>(map.size()), plan, error)) << bad.what;
        EXPECT_EQ(error, bad.error) << bad.what;
        EXPECT_TRUE(plan.lines.empty()) << bad.what;
    }
}

}  // namespace
