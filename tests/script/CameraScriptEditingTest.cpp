/*
 * Tests how a camera script's segments change when keys are added or deleted, how key times are
 * found and stepped through, and how a script is made from a demo. A segment holds a start and an
 * end key, so a key between two segments is stored twice, as an arriving and a leaving copy. The
 * editing checks flatten the script with keysOf and compare whole lists, which also catches
 * changes to keys that should have stayed. The demo tests pass block times and start and end
 * indices to createFromDemo, then save the result and, for real demos, load it back.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <iterator>
#include <limits>

#include "demo/Demo.h"
#include "script/CameraScript.h"
#include "script/ScriptFixtures.h"
#include "support/Paths.h"
#include "support/ProcessState.h"

namespace {

using ::operator<<;

using Keys = std::vector<CameraKey>;

// Passed as both position and angles in the empty script test, where the view plays no part.
const Vec3 ORIGIN = {0, 0, 0};

void addKey(CameraScript& script, const CameraKey& key) { script.addKey(key.time, key.position, key.angles); }

// The script every editing walk starts from: one segment 0 s -> 10 s at the origin.
CameraScript zeroToTen() { return scriptThrough({makeKey(0), makeKey(10)}); }

// The steps share one script, so their order matters: each expected list builds on the result of
// the step before. The lists read in pairs, so the first result with times 0, 4, 4, 10 means the
// segments 0 -> 4 and 4 -> 10.
TEST(CameraScriptEditing, AddingKeysToATenSecondScript) {
    CameraScript script = zeroToTen();
    const CameraKey k4 = makeKey(4, {1, 2, 3}, {10, 20, 30});
    const CameraKey k7 = makeKey(7, {4, 5, 6}, {40, 50, 60});
    const CameraKey k4b = makeKey(4, {7, 8, 9}, {70, 80, 90});
    const CameraKey k0 = makeKey(0, {-1, -2, -3}, {1, 2, 3});
    // Gives the final key as a split leaves it: time 10 stays, the view comes from the key passed
    // in. at10(k4) is time 10 with position {1, 2, 3} and angles {10, 20, 30}.
    auto at10 = [](const CameraKey& view) { return makeKey(10, {view.position[0], view.position[1], view.position[2]},
                                                           {view.angles[0], view.angles[1], view.angles[2]}); };

    // Inside the only segment: split, and the final key takes the new view.
    addKey(script, k4);
    EXPECT_EQ(keysOf(script), (Keys{makeKey(0), k4, k4, at10(k4)}));

    // Inside the last segment: split it, the final key takes the newer view.
    addKey(script, k7);
    EXPECT_EQ(keysOf(script), (Keys{makeKey(0), k4, k4, k7, k7, at10(k7)}));

    // At a key between segments: only the arriving copy changes, a cut.
    addKey(script, k4b);
    // The segment 0 -> 4 now ends at {7, 8, 9} while 4 -> 7 still starts at {1, 2, 3}, so the
    // camera jumps at 4 s.
    EXPECT_EQ(keysOf(script), (Keys{makeKey(0), k4b, k4, k7, k7, at10(k7)}));

    // At the first key: replaced; the later segments stay.
    addKey(script, k0);
    const Keys edited = {k0, k4b, k4, k7, k7, at10(k7)};
    EXPECT_EQ(keysOf(script), edited);

    // At no time at all: nothing changes.
    addKey(script, makeKey(std::numeric_limits<float>::quiet_NaN(), {5, 5, 5}, {5, 5, 5}));
    // Ordered and equality comparisons with NaN are false, so such a time lies neither before, at
    // nor after a key and has no place in the list.
    EXPECT_EQ(keysOf(script), edited);

    // At the final key's time: the final key is replaced.
    const CameraKey k10 = makeKey(10, {3, 3, 3}, {3, 3, 3});
    addKey(script, k10);
    EXPECT_EQ(keysOf(script), (Keys{k0, k4b, k4, k7, k7, k10}));

    // Past either end: a segment from the final key, or to the first one.
    const CameraKey k12 = makeKey(12, {5, 5, 5}, {5, 5, 5});
    const CameraKey before = makeKey(-1, {6, 6, 6}, {6, 6, 6});
    addKey(script, k12);
    addKey(script, before);
    // The old outer keys are now stored twice: k0 ends -1 -> 0 and starts 0 -> 4, and k10 ends 7
    // -> 10 and starts 10 -> 12. That makes five segments.
    EXPECT_EQ(keysOf(script), (Keys{before, k0, k0, k4b, k4, k7, k7, k10, k10, k12}));

    // No step made a segment of zero length.
    for (const CameraSegment& segment : script.segments) EXPECT_LT(segment.start.time, segment.end.time);
}

// With one segment, replacing the first key also changes the view at 10 s, as a split does. In the
// walk above the same edit left the final key alone, because later segments existed.
TEST(CameraScriptEditing, KeyAtFirstTimeOfSingleSegmentAlsoGivesFinalKeyItsView) {
    CameraScript script = zeroToTen();
    const CameraKey k0 = makeKey(0, {1, 2, 3}, {4, 5, 6});
    addKey(script, k0);
    EXPECT_EQ(keysOf(script), (Keys{k0, makeKey(10, {1, 2, 3}, {4, 5, 6})}));
}

// One call of deleteKey(t) on a script with keys at 0, 4, 7 and 10, and what should be left of it.
struct DeleteCase {
    const char* name;
    float t;
    std::vector<float> keyTimes;  // the key times left, each key once
};

class DeleteKey : public ::testing::TestWithParam<DeleteCase> {};

TEST_P(DeleteKey, JoinsTheSegmentsAroundTheKey) {
    const DeleteCase& row = GetParam();
    CameraScript script = scriptWithKeyTimes({0, 4, 7, 10});
    script.deleteKey(row.t);
    Keys expected;
    // Turns the times left into start and end pairs, since an inner key is stored twice: {0, 7,
    // 10} becomes 0, 7, 7, 10.
    for (size_t i = 1; i < row.keyTimes.size(); ++i) {
        // scriptWithKeyTimes gives each key position x = its time: the joined segment keeps the far key's values.
        expected.push_back(makeKey(row.keyTimes[i - 1], {row.keyTimes[i - 1], 0, 0}));
        expected.push_back(makeKey(row.keyTimes[i], {row.keyTimes[i], 0, 0}));
    }
    EXPECT_EQ(keysOf(script), expected);
}

// Just the inner keys 4 and 7 can go. The first and final keys stay, and a time without a key,
// inside or outside the script, changes nothing.
INSTANTIATE_TEST_SUITE_P(CameraScriptEditing, DeleteKey,
                         ::testing::Values(DeleteCase{"InnerKey", 4, {0, 7, 10}},
                                           DeleteCase{"LastInnerKey", 7, {0, 4, 10}},
                                           DeleteCase{"FirstKeyStays", 0, {0, 4, 7, 10}},
                                           DeleteCase{"FinalKeyStays", 10, {0, 4, 7, 10}},
                                           DeleteCase{"NoKeyThere", 3, {0, 4, 7, 10}},
                                           DeleteCase{"OutsideScript", 12, {0, 4, 7, 10}}),
                         [](const auto& info) { return std::string(info.param.name); });

// Both copies at 4 s must go although their views differ. What remains is one segment 0 -> 10 with
// the outer keys' own views, so nothing of {9, 9, 9} survives.
TEST(CameraScriptEditing, DeletingACutRemovesBothCopies) {
    CameraScript script = scriptWithKeyTimes({0, 4, 10});
    addKey(script, makeKey(4, {9, 9, 9}, {9, 9, 9}));  // the arriving copy differs from the leaving one
    script.deleteKey(4);
    EXPECT_EQ(keysOf(script), (Keys{makeKey(0, {0, 0, 0}), makeKey(10, {10, 0, 0})}));
}

// A starting time and where one step forward and one step back from it should land.
struct StepCase {
    float from;
    float next;
    float previous;
};

class KeyStepping : public ::testing::TestWithParam<StepCase> {};

TEST_P(KeyStepping, MovesToTheNeighbouringKey) {
    const CameraScript script = scriptWithKeyTimes({0, 4, 7, 10});
    // The step functions change their argument in place, so each direction gets its own copy of
    // the starting time.
    float next = GetParam().from;
    script.nextKeyTime(next);
    EXPECT_EQ(next, GetParam().next) << "from " << GetParam().from;
    float previous = GetParam().from;
    script.previousKeyTime(previous);
    EXPECT_EQ(previous, GetParam().previous) << "from " << GetParam().from;
}

// From between keys a step goes to the nearest key on that side: 5 gives 7 and 4. At the first or
// final key the outward step stays put, and from outside the script (-1 or 12) neither direction
// moves.
INSTANTIATE_TEST_SUITE_P(CameraScriptEditing, KeyStepping,
                         ::testing::Values(StepCase{-1, -1, -1}, StepCase{0, 4, 0}, StepCase{2, 4, 0},
                                           StepCase{4, 7, 0}, StepCase{5, 7, 4}, StepCase{7, 10, 4},
                                           StepCase{10, 10, 7}, StepCase{12, 12, 12}));

struct HasKeyCase {
    float t;
    bool expected;
};

class HasKeyAt : public ::testing::TestWithParam<HasKeyCase> {};

TEST_P(HasKeyAt, IsExactTimeEquality) {
    EXPECT_EQ(scriptWithKeyTimes({0, 4, 7, 10}).hasKeyAt(GetParam().t), GetParam().expected) << GetParam().t;
}

// The nextafter rows are the closest floats above and below 4, so a lookup with even the smallest
// tolerance would fail them. NaN equals no key time.
INSTANTIATE_TEST_SUITE_P(CameraScriptEditing, HasKeyAt,
                         ::testing::Values(HasKeyCase{0, true}, HasKeyCase{4, true}, HasKeyCase{7, true},
                                           HasKeyCase{10, true}, HasKeyCase{std::nextafter(4.0f, 5.0f), false},
                                           HasKeyCase{std::nextafter(4.0f, 3.0f), false}, HasKeyCase{5, false},
                                           HasKeyCase{-1, false}, HasKeyCase{12, false},
                                           HasKeyCase{std::numeric_limits<float>::quiet_NaN(), false}));

// Adding to an empty script does not create a first segment, as there is none to split or extend.
// The step functions must leave the time they are given as it was.
TEST(CameraScriptEditing, EmptyScriptStaysEmpty) {
    CameraScript script;
    for (float t : {-1.0f, 0.0f, 4.0f}) {
        script.addKey(t, ORIGIN.data(), ORIGIN.data());
        script.deleteKey(t);
        float next = t;
        script.nextKeyTime(next);
        float previous = t;
        script.previousKeyTime(previous);
        EXPECT_EQ(next, t);
        EXPECT_EQ(previous, t);
        EXPECT_FALSE(script.hasKeyAt(t));
        EXPECT_EQ(script.segmentCount(), 0);
    }
}

// --- Created from a demo ----------------------------------------------------

Demo demoWithBlockTimes(const std::vector<float>& times, int32_t startIndex, int32_t endIndex) {
    // Fills in just the block times and the two indices. Both indices must lie inside the list,
    // because the tests look up the expected times with them.
    Demo demo;
    for (float time : times) {
        demo.blocks.emplace_back();
        demo.blocks.back().time = time;
    }
    demo.startIndex = startIndex;
    demo.endIndex = endIndex;
    return demo;
}

struct CreateCase {
    const char* name;
    std::vector<float> blockTimes;
    int32_t startIndex;
    int32_t endIndex;
    int segmentsBefore;
};

// segmentsBefore says how many segments the script already holds when createFromDemo is called.
class CreateFromDemo : public ::testing::TestWithParam<CreateCase> {};

TEST_P(CreateFromDemo, AppendsOneSegmentFromFirstToLastPlayableBlock) {
    const CreateCase& row = GetParam();
    const Demo demo = demoWithBlockTimes(row.blockTimes, row.startIndex, row.endIndex);
    CameraScript script;
    for (int i = 0; i < row.segmentsBefore; ++i) script.segments.push_back(makeSegment(makeKey(-2), makeKey(-1)));

    // The return value is the number of segments after the call, not the index of the new one:
    // with two segments before, it is 3.
    EXPECT_EQ(script.createFromDemo(demo), row.segmentsBefore + 1);
    EXPECT_EQ(script.segmentCount(), row.segmentsBefore + 1);
    const CameraSegment& created = script.segments.back();
    // makeKey with a time alone gives the default view, so the created keys carry times from the
    // demo but no camera position from it.
    EXPECT_EQ(created.start, makeKey(row.blockTimes[static_cast<size_t>(row.startIndex)]));
    EXPECT_EQ(created.end, makeKey(row.blockTimes[static_cast<size_t>(row.endIndex)]));
}

// SameTimeAtBothEnds shows that creation accepts a segment from 7 to 7, a zero length that adding
// keys does not produce in the walk above.
INSTANTIATE_TEST_SUITE_P(CameraScriptEditing, CreateFromDemo,
                         ::testing::Values(CreateCase{"AfterLoading", {0, 0, 0, 2.5f, 60, 180, 0}, 3, 5, 0},
                                           CreateCase{"MarkedStart", {0, 0, 0, 2.5f, 60, 180, 0}, 4, 5, 0},
                                           CreateCase{"SameTimeAtBothEnds", {0, 0, 0, 7, 7}, 3, 4, 0},
                                           CreateCase{"OntoExistingSegments", {0, 0, 0, 2.5f, 180}, 3, 4, 2}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(CameraScriptEditing, CreatedScriptSavesAsTheExampleLine) {
    const Demo demo = demoWithBlockTimes({0, 0, 0, 2.5f, 60, 180, 0}, 3, 5);
    CameraScript script;
    ASSERT_EQ(script.createFromDemo(demo), 1);
    const std::string path = freshTempDir("script-created") + "/keys.pvk";
    ASSERT_TRUE(script.save(path));
    // Binary mode keeps line endings as they are on disk, so the comparison is byte for byte.
    std::ifstream in(path, std::ios::binary);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()), savedExampleLine());
}

// A script created for each real demo spans its playable blocks and survives a save.
TEST(CameraScriptEditing, CreatedFromEveryRealDemo) {
    const std::vector<std::string> demos = realDemos();
    if (demos.empty()) GTEST_SKIP() << "no real demos in " << sharedDir() << "/demos";
    const std::string folder = freshTempDir("script-real");
    for (const std::string& path : demos) {
        // Runs before each load, so that process state left by one demo does not carry over to the
        // next.
        resetProcessState();
        Demo demo;
        ASSERT_TRUE(demo.load(path)) << path;
        CameraScript script;
        ASSERT_EQ(script.createFromDemo(demo), 1) << path;
        EXPECT_EQ(script.segments.front().start.time, demo.startTime()) << path;
        // The first level only: a later level is filmed when a key is placed on it.
        const float end = demo.levelEndTime(0);
        EXPECT_EQ(script.segments.front().end.time, end) << path;
        // With a single level the end is the demo's own end time. With more, it is the time of the
        // block at the first level's playEnd.
        EXPECT_EQ(end, demo.levels.count() == 1 ? demo.endTime() : demo.blocks[demo.levels[0].playEnd].time) << path;
        EXPECT_LE(demo.startTime(), end) << path;

        ASSERT_TRUE(script.save(folder + "/keys.pvk")) << path;
        // A fresh script is needed each time because load appends to the segments already held.
        CameraScript loaded;
        ASSERT_TRUE(loaded.load(folder + "/keys.pvk")) << path;
        ASSERT_EQ(loaded.segmentCount(), 1) << path;
        EXPECT_NEAR(loaded.segments.front().start.time, demo.startTime(), 5e-7) << path;
        // Six decimals can shift a value by up to 5e-7, and the part that grows with the time
        // allows for float precision. For an end of 180 s the tolerance is about 0.0000185.
        EXPECT_NEAR(loaded.segments.front().end.time, end, 5e-7 + end * 1e-7) << path;
    }
}

}  // namespace
