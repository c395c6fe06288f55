/*
 * Exercises the option lines that may follow a camera script's key lines, from their text to their
 * effect on the moving camera. Tables of hand-written text go through CameraScript::read, and each
 * row states the saved form, the refusal message or the values expected at given times. Most rows
 * append their options to the same two key lines, so the times 1, 2.5 and 4 recur throughout. The
 * later tests call evaluate with a stand-still target, and compare the angles it gives with the
 * direction to that target or with the path's own view.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <iterator>
#include <map>
#include <string>

#include "script/AimPoints.h"
#include "script/CameraScript.h"
#include "script/Rotation.h"
#include "script/ScriptFixtures.h"
#include "support/FileBytes.h"
#include "support/Paths.h"

namespace {

using ::operator<<;

// Used only to turn the radians of acos into degrees.
constexpr double PI = 3.14159265358979323846;

// Two segments that share the key at 2.5 s, each segment on its own line, so the first option
// appended is the third line of the script. The text is already in the form a save writes, six
// decimals and three blanks after each key, because the round trips compare it character for
// character. Yaw goes 0, 90, 180 over the three keys, and the last view is relied on below.
const std::string KEYS = "1.000000:(0.000000,0.000000,0.000000)->(0.000000,0.000000,0.000000)   "
                         "2.500000:(100.000000,0.000000,0.000000)->(0.000000,90.000000,0.000000)   \n"
                         "2.500000:(100.000000,0.000000,0.000000)->(0.000000,90.000000,0.000000)   "
                         "4.000000:(100.000000,100.000000,0.000000)->(0.000000,180.000000,0.000000)   \n";


// --- Round trips ----------------------------------------------------------

struct RoundTripCase {
    // GoogleTest builds the test's name from this, so it may hold only letters and digits and must
    // differ from the other rows of its table.
    const char* name;
    std::string options;  // as written by hand, after the key lines
    std::string saved;    // as a save writes them
};

class OptionRoundTrip : public ::testing::TestWithParam<RoundTripCase> {};

// Reads hand-written options, saves them and compares the whole file, then repeats the save from a
// script loaded from that file. The second pass shows that the saved form is stable: what a save
// writes is accepted by the reader and comes out unchanged.
TEST_P(OptionRoundTrip, ReadsAndSavesInItsOwnForm) {
    const RoundTripCase& row = GetParam();
    CameraScript script;
    const ScriptLoad loaded = script.read(KEYS + row.options, "s.pvk");
    ASSERT_TRUE(loaded) << loaded.error;
    const std::string path = freshTempDir("options") + "/s.pvk";
    ASSERT_TRUE(script.save(path));
    EXPECT_EQ(fileText(path), KEYS + row.saved);
    // What was saved reads back to the same script and saves the same again.
    CameraScript again;
    ASSERT_TRUE(again.load(path));
    ASSERT_TRUE(again.save(path));
    EXPECT_EQ(fileText(path), KEYS + row.saved);
}

// The rows pin the normal form. Settings come out by key time, whatever order they were written
// in: key 2.5 before key 1 is saved as 1, then 2.5. Within a key the order is path, fov, look,
// speed. A linear path for the whole script is the default and is dropped, but on a single key it
// is kept, since there it can override a smooth script. Comments and blank lines are lost.
INSTANTIATE_TEST_SUITE_P(
    ScriptOptions, OptionRoundTrip,
    ::testing::Values(
        RoundTripCase{"NoOptionsSaveAsBefore", "", ""},
        RoundTripCase{"PathSmooth", "path smooth\n", "path smooth   \n"},
        RoundTripCase{"PathLinearIsTheDefaultAndNotWritten", "path linear\n", ""},
        RoundTripCase{"SegmentPath", "key 2.5 path smooth\n", "key 2.500000 path smooth   \n"},
        RoundTripCase{"SegmentPathLinearUnderSmooth", "path smooth\nkey 1 path linear\n",
                      "path smooth   \nkey 1.000000 path linear   \n"},
        RoundTripCase{"Fov", "key 4 fov 60\n", "key 4.000000 fov 60.000000   \n"},
        RoundTripCase{"FovBounds", "key 1 fov 10\nkey 4 fov 170\n", "key 1.000000 fov 10.000000   \nkey 4.000000 fov 170.000000   \n"},
        RoundTripCase{"LookAndOff", "key 2.5 look off\nkey 1 look 1\n", "key 1.000000 look 1   \nkey 2.500000 look off   \n"},
        RoundTripCase{"SettingsInOrderPathFovLook", "key 2.5 look 12 fov 45.5 path smooth\n",
                      "key 2.500000 path smooth fov 45.500000 look 12   \n"},
        RoundTripCase{"SpeedAfterLook", "key 1 speed 0.25 look 3 fov 60\n",
                      "key 1.000000 fov 60.000000 look 3 speed 0.250000   \n"},
        RoundTripCase{"SpeedBounds", "key 1 speed 0.05\nkey 4 speed 20\n",
                      "key 1.000000 speed 0.050000   \nkey 4.000000 speed 20.000000   \n"},
        RoundTripCase{"CommentsAndBlankLinesGo", "\n# the zoom\n   \nkey 4 fov 30   \n  # end\n",
                      "key 4.000000 fov 30.000000   \n"},
        RoundTripCase{"TimeInAnyNotationTheKeyReaderTakes", "key 2.5e0 fov 20\n", "key 2.500000 fov 20.000000   \n"},
        RoundTripCase{"Clean", "clean\n", "clean   \n"},
        RoundTripCase{"CleanAfterThePathBeforeTheKeys", "key 4 fov 60\n  clean  \npath smooth\n",
                      "path smooth   \nclean   \nkey 4.000000 fov 60.000000   \n"}),
    [](const auto& info) { return std::string(info.param.name); });

// --- Refusals --------------------------------------------------------------

struct RefusalCase {
    const char* name;
    // The whole script, key lines included, since some refusals concern the keys themselves.
    std::string text;
    std::string error;  // after "Camera script s.pvk, "
};

class OptionRefusal : public ::testing::TestWithParam<RefusalCase> {};

// A refused read must leave the script as it was, even when earlier lines were good. In
// PathGivenTwice the smooth path is accepted before the second path line is refused, yet the
// script's path must still be linear afterwards.
TEST_P(OptionRefusal, NamesTheLineAndReadsNothing) {
    const RefusalCase& row = GetParam();
    // One segment, where KEYS holds two, so keys taken over from a refused text built on KEYS
    // would show in the segment count.
    CameraScript script = scriptWithKeyTimes({100, 200});
    const ScriptLoad loaded = script.read(row.text, "s.pvk");
    EXPECT_TRUE(loaded.refused());
    EXPECT_EQ(loaded.error, "Camera script s.pvk, " + row.error);
    EXPECT_EQ(script.segmentCount(), 1);
    EXPECT_TRUE(script.settings.empty());
    EXPECT_EQ(script.path, PathKind::LINEAR);
    EXPECT_FALSE(script.clean);
}

// The message for a line that fits none of the known forms, shared by the rows whose line is
// neither a key nor an option.
const std::string ANY_LINE =
    "expected a key time:(x,y,z)->(pitch,yaw,roll), a path, clean or key line, a comment (#) or a blank line";

INSTANTIATE_TEST_SUITE_P(
    ScriptOptions, OptionRefusal,
    ::testing::Values(
        RefusalCase{"StrayWord", KEYS + "pth smooth\n", "line 3: " + ANY_LINE},
        // The key reads up to its last number and the reading goes on from
        // there, where no end key stands (a fuzzer once looped on it).
        RefusalCase{"KeyWithoutItsClosingBracket", "1:(0,0,0)->(0,0,1:(1,1,1)->(1,1,10))\n2:(2, ",
                    "line 1: expected a key to end the segment that starts on line 1"},
        RefusalCase{"TypoInANumberOfTheThirdLine",
                    KEYS + "4.000000:(1,2,x)->(0,0,0)   5:(0,0,0)->(0,0,0)   \n", "line 3: " + ANY_LINE},
        RefusalCase{"BlankBeforeColonOnTheFirstLine", "1 :(0,0,0)->(0,0,0)   2:(0,0,0)->(0,0,0)   \n", "line 1: " + ANY_LINE},
        RefusalCase{"WordAfterTheKeysOnTheirLine", "1:(0,0,0)->(0,0,0)   2:(0,0,0)->(0,0,0)   oops\n", "line 1: " + ANY_LINE},
        RefusalCase{"SegmentWithoutItsEndKey", KEYS + "\n5:(0,0,0)->(0,0,0)   \n",
                    "line 4: expected a key to end the segment that starts on line 4"},
        RefusalCase{"KeyAfterTheOptions", KEYS + "path smooth\n" + KEYS,
                    "line 4: expected every key line before the other lines"},
        RefusalCase{"KeysAfterAComment", "# my keys\n" + KEYS, "line 2: expected every key line before the other lines"},
        RefusalCase{"PathWithoutAKind", KEYS + "path\n", "line 3: expected path smooth or path linear"},
        RefusalCase{"PathGivenTwice", KEYS + "path smooth\n# again\npath linear\n",
                    "line 5: expected one path line, the path is set on line 3"},
        RefusalCase{"CleanGivenTwice", KEYS + "clean\n\nclean\n",
                    "line 5: expected one clean line, the camera is clean from line 3"},
        RefusalCase{"CleanWithAWord", KEYS + "clean on\n", "line 3: expected clean alone on its line"},
        RefusalCase{"KeyTimeOfNoKey", KEYS + "key 2.4 fov 50\n",
                    "line 3: expected the time of a key after key, no key has the time 2.4"},
        RefusalCase{"KeyTimeNotANumber", KEYS + "key one fov 50\n", "line 3: expected a key time after key"},
        RefusalCase{"KeyGivenTwice", KEYS + "key 1 fov 50\nkey 1.000000 look 1\n",
                    "line 4: expected each key once, key 1.000000 is set on line 3"},
        RefusalCase{"KeyWithoutSettings", KEYS + "key 1\n",
                    "line 3: expected settings after the key time: path smooth|linear, fov F, look E|off or speed S"},
        RefusalCase{"FovBelowRange", KEYS + "key 1 fov 9.99\n",
                    "line 3: expected fov with a field of view from 10 to 170 degrees, once"},
        RefusalCase{"FovAboveRange", KEYS + "key 1 fov 170.5\n",
                    "line 3: expected fov with a field of view from 10 to 170 degrees, once"},
        RefusalCase{"FovNotFinite", KEYS + "key 1 fov nan\n",
                    "line 3: expected fov with a field of view from 10 to 170 degrees, once"},
        RefusalCase{"FovMissing", KEYS + "key 1 fov\n",
                    "line 3: expected fov with a field of view from 10 to 170 degrees, once"},
        RefusalCase{"SettingGivenTwice", KEYS + "key 1 fov 50 fov 60\n",
                    "line 3: expected fov with a field of view from 10 to 170 degrees, once"},
        RefusalCase{"LookAtTheWorld", KEYS + "key 1 look 0\n",
                    "line 3: expected look with an entity from 1 to 65535 or off, once"},
        RefusalCase{"LookBeyondEveryEntity", KEYS + "key 1 look 65536\n",
                    "line 3: expected look with an entity from 1 to 65535 or off, once"},
        RefusalCase{"LookNotAWholeNumber", KEYS + "key 1 look 1.5\n",
                    "line 3: expected look with an entity from 1 to 65535 or off, once"},
        RefusalCase{"SegmentPathUnknown", KEYS + "key 1 path curved\n", "line 3: expected path smooth or path linear, once"},
        RefusalCase{"UnknownSetting", KEYS + "key 1 zoom 2\n",
                    "line 3: expected a setting: path smooth|linear, fov F, look E|off or speed S"},
        RefusalCase{"SpeedBelowRange", KEYS + "key 1 speed 0.049\n",
                    "line 3: expected speed with a speed from 0.05 to 20, once"},
        RefusalCase{"SpeedAboveRange", KEYS + "key 1 speed 20.01\n",
                    "line 3: expected speed with a speed from 0.05 to 20, once"},
        RefusalCase{"SpeedNegative", KEYS + "key 1 speed -1\n", "line 3: expected speed with a speed from 0.05 to 20, once"},
        RefusalCase{"SpeedNotFinite", KEYS + "key 1 speed inf\n",
                    "line 3: expected speed with a speed from 0.05 to 20, once"},
        RefusalCase{"SpeedMissing", KEYS + "key 1 fov 50 speed\n",
                    "line 3: expected speed with a speed from 0.05 to 20, once"},
        RefusalCase{"SpeedGivenTwice", KEYS + "key 1 speed 2 speed 3\n",
                    "line 3: expected speed with a speed from 0.05 to 20, once"}),
    [](const auto& info) { return std::string(info.param.name); });

// The two failures must stay apart: a folder counts as a refusal with a message, while a path with
// no file gives NOT_OPENED, so a caller can treat an absent script as simply none.
TEST(ScriptOptions, AFolderIsRefusedAndAMissingFileIsNoScript) {
    const std::string folder = freshTempDir("script-folder");
    CameraScript script;
    const ScriptLoad asFolder = script.load(folder);
    EXPECT_TRUE(asFolder.refused());
    EXPECT_EQ(asFolder.error, "Camera script " + folder + ", line 1: expected a file, not a folder");
    const ScriptLoad missing = script.load(folder + "/absent.pvk");
    EXPECT_EQ(missing.outcome, ScriptLoad::Outcome::NOT_OPENED);
    EXPECT_FALSE(missing.refused());
}

// --- Settings along the path -----------------------------------------------

CameraScript scriptOf(const std::string& options) {
    CameraScript script;
    const ScriptLoad loaded = script.read(KEYS + options, "s.pvk");
    // ASSERT_TRUE needs a function that returns void, so a refusal here is recorded as a failure
    // and the test still runs on with the script.
    EXPECT_TRUE(loaded) << loaded.error;
    return script;
}

struct FovCase {
    const char* name;
    std::string options;
    // A NaN time must be the only entry of its map: the map orders by less-than, which would take
    // NaN as equal to whatever other time it is compared with.
    std::map<float, float> fovAt;  // time -> field of view
};

class FieldOfView : public ::testing::TestWithParam<FovCase> {};

TEST_P(FieldOfView, FollowsTheKeysThatSetIt) {
    const CameraScript script = scriptOf(GetParam().options);
    for (const auto& [t, fov] : GetParam().fovAt) EXPECT_NEAR(script.fovAt(t), fov, 1e-3) << "t = " << t;
}

// The linear row falls from 90 to 30 over 3 s, 20 degrees a second: 1.5 s after the first key
// gives 90 - 30 = 60, and 2.25 s after it gives 90 - 45 = 45. Before the first key that sets a
// value and after the last one, that key's value holds. With a single such key it therefore holds
// at all times.
INSTANTIATE_TEST_SUITE_P(
    ScriptOptions, FieldOfView,
    ::testing::Values(
        FovCase{"NoneSetIsTheDefault", "", {{0, 90}, {2, 90}, {9, 90}}},
        FovCase{"OneKeyHoldsEverywhere", "key 2.5 fov 40\n", {{0, 40}, {2.5f, 40}, {9, 40}}},
        FovCase{"LinearBetweenTwoKeysAndHeldOutside", "key 1 fov 90\nkey 4 fov 30\n",
                {{0, 90}, {1, 90}, {2.5f, 60}, {3.25f, 45}, {4, 30}, {5, 30}}},
        // A key between that sets none does not break the blend.
        FovCase{"AcrossAKeyWithoutOne", "key 1 fov 90\nkey 4 fov 30\n", {{2.5f, 60}}},
        FovCase{"SmoothPassesThroughItsKeys", "path smooth\nkey 1 fov 90\nkey 2.5 fov 60\nkey 4 fov 60\n",
                {{0, 90}, {1, 90}, {2.5f, 60}, {4, 60}, {5, 60}}},
        FovCase{"NonFiniteTimeHoldsTheFirst", "key 1 fov 50\nkey 4 fov 70\n", {{NAN, 50}}}),
    [](const auto& info) { return std::string(info.param.name); });

struct SpeedCase {
    const char* name;
    std::string options;
    std::map<float, float> speedAt;  // time -> speed
};

class KeySpeed : public ::testing::TestWithParam<SpeedCase> {};

TEST_P(KeySpeed, GoesAsTheFieldOfViewDoes) {
    const CameraScript script = scriptOf(GetParam().options);
    for (const auto& [t, speed] : GetParam().speedAt) EXPECT_NEAR(script.speedAt(t), speed, 1e-4) << "t = " << t;
}

// The ramp from 0.25 to 1 is half done at 2.5 s, giving 0.25 + 0.75 / 2 = 0.625. A key that sets
// only fov leaves the speed at its default of 1.
INSTANTIATE_TEST_SUITE_P(
    ScriptOptions, KeySpeed,
    ::testing::Values(SpeedCase{"NoneSetIsAsRecorded", "key 1 fov 50\n", {{0, 1}, {2, 1}, {9, 1}}},
                      SpeedCase{"OneKeyHoldsEverywhere", "key 2.5 speed 0.25\n", {{0, 0.25f}, {9, 0.25f}}},
                      SpeedCase{"LinearRampHeldOutside", "key 1 speed 0.25\nkey 4 speed 1\n",
                                {{0, 0.25f}, {1, 0.25f}, {2.5f, 0.625f}, {4, 1}, {7, 1}}},
                      SpeedCase{"SmoothPassesThroughItsKeys", "path smooth\nkey 1 speed 2\nkey 2.5 speed 0.5\nkey 4 speed 0.5\n",
                                {{1, 2}, {2.5f, 0.5f}, {4, 0.5f}}},
                      // A smooth curve that would swing below the slowest is held at it.
                      SpeedCase{"KeptInRange", "path smooth\nkey 1 speed 20\nkey 2.5 speed 0.05\nkey 4 speed 20\n",
                                {{2.5f, 0.05f}}}),
    [](const auto& info) { return std::string(info.param.name); });

// Compares the slope just before the middle key with the slope just after it. A zoom blended
// straight between keys would show -20 and 0 degrees a second here; the smooth one must show a
// single rate on both sides.
TEST(ScriptOptions, SmoothFieldOfViewChangesAtAContinuousRate) {
    const CameraScript script = scriptOf("path smooth\nkey 1 fov 90\nkey 2.5 fov 60\nkey 4 fov 60\n");
    // A power of two, so 2.5 - h and 2.5 + h are exact floats and the division by h brings in no
    // error from a rounded time.
    const float h = 1.0f / 1024;
    const double before = (script.fovAt(2.5f) - script.fovAt(2.5f - h)) / h;
    const double after = (script.fovAt(2.5f + h) - script.fovAt(2.5f)) / h;
    EXPECT_NEAR(before, after, 0.1);
    // The zoom of 20 degrees a second into a flat stretch is carried on past its key, then eased.
    EXPECT_NEAR(after, -10, 0.1);
    // Both keys around this time have 60, so a straight blend would stay at 60. A curve that
    // leaves the first of them at -10 degrees a second has to dip below it before it returns.
    EXPECT_LT(script.fovAt(3.25f), 60);
}

// The fov drops 160 degrees in 1.5 s and arrives exactly on the lower limit, the worst place to
// carry any downward rate past the key.
TEST(ScriptOptions, SmoothFieldOfViewStaysWithinBounds) {
    // A steep zoom beside a flat stretch would overshoot below 10 on a free curve.
    const CameraScript script = scriptOf("path smooth\nkey 1 fov 170\nkey 2.5 fov 10\nkey 4 fov 10\n");
    // The sweep covers both segments, since the limit could be broken on either side of the middle
    // key.
    for (float t = 1; t <= 4; t += 0.01f) {
        const float fov = script.fovAt(t);
        EXPECT_GE(fov, 10) << t;
        EXPECT_LE(fov, 170) << t;
    }
}

// A target that stands still at a given place, or nowhere.
class FixedAim : public AimPoints {
public:
    FixedAim(int entity, Vector3 origin) : entity(entity), origin(origin) {}
    // For any other entity it returns false and leaves out untouched, which stands for a target
    // whose place is not known.
    bool originOf(int asked, double out[3]) const override {
        if (asked != entity) return false;
        for (int i = 0; i < 3; ++i) out[i] = origin[static_cast<size_t>(i)];
        return true;
    }
    int entity;
    // Public so that tests can measure the view against the same point they gave as the target.
    Vector3 origin;
};

// Evaluates one moment and returns its angles, with the camera's position in *position if asked
// for. Each call starts from a fresh CameraPathState, so no result depends on the times sampled
// before it. The aims are used only during the call, so a temporary may be passed.
Vec3 lookedAt(const CameraScript& script, float t, const AimPoints& aims, Vec3* position = nullptr) {
    CameraPathState state;
    float p[3] = {0, 0, 0};
    float a[3] = {0, 0, 0};
    script.evaluate(t, p, a, state, &aims);
    if (position) *position = {p[0], p[1], p[2]};
    return {a[0], a[1], a[2]};
}

Vector3 directionOf(const Vec3& angles) { return Rotation::fromAngles(angles[0], angles[1], angles[2]).direction(); }

// The angle in degrees between the view and the line from the camera to the target, found from
// their dot product. Only the line to the target is divided by its length, so directionOf has to
// give a unit vector. The target must not stand at from, as there would be no direction to compare
// with.
double angleTo(const Vec3& angles, const Vec3& from, const Vector3& target) {
    const Vector3 d = directionOf(angles);
    Vector3 want = {target[0] - from[0], target[1] - from[1], target[2] - from[2]};
    const double norm = std::sqrt(want[0] * want[0] + want[1] * want[1] + want[2] * want[2]);
    const double cosine = (d[0] * want[0] + d[1] * want[1] + d[2] * want[2]) / norm;
    // Rounding can push the cosine of a nearly perfect aim just above 1, where acos would return
    // NaN.
    return std::acos(std::min(1.0, cosine)) * 180 / PI;
}

// The key at 2.5 s sets no look, so entity 7 stays the target from 1 s up to it, and the blend
// away runs only from there to the key at 4 s. Both path kinds must behave alike, so the checks
// run once for each.
TEST(ScriptOptions, LookingKeysAimAtTheirEntityAndBlendAwayFromIt) {
    const FixedAim aims(7, {50, -300, 120});
    for (const std::string& path : {std::string(), std::string("path smooth\n")}) {
        // Looking from 1 s (and, by carrying on, at 2.5 s), off from 4 s.
        const CameraScript script = scriptOf(path + "key 1 look 7\nkey 4 look off\n");
        // 1.7 s lies between keys while the camera is moving. Angles merely blended from one key's
        // aim to the next would miss the target there by more than the tolerance, so the aim has
        // to be worked out from the camera's current position.
        for (float t : {1.0f, 1.7f, 2.5f}) {
            Vec3 from;
            const Vec3 angles = lookedAt(script, t, aims, &from);
            EXPECT_LT(angleTo(angles, from, aims.origin), 1e-3) << path << t;
        }
        // 2.5 s -> 4 s blends to the last key's own view, which it reaches.
        Vec3 from;
        const Vec3 atEnd = lookedAt(script, 4, aims, &from);
        // Pitch 0 and yaw 180 look along negative x, so the dot product with (-1, 0, 0) is just
        // the x component with its sign turned.
        EXPECT_LT(std::acos(std::min(1.0, directionOf(atEnd)[0] * -1.0)) * 180 / PI, 1e-2) << path;  // yaw 180
        const Vec3 between = lookedAt(script, 3.25f, aims, &from);
        // Midway through the blend the view must already have left the target; still aiming there
        // would mean a jump at the last key.
        EXPECT_GT(angleTo(between, from, aims.origin), 1) << path;
        // A target nowhere yet leaves the path's own view.
        CameraPathState state;
        float p[3] = {0, 0, 0}, own[3] = {0, 0, 0};
        script.evaluate(2, p, own, state);
        // The target knows only entity 8 while the script asks for 7. The angles must equal those
        // of an evaluation without aims exactly, not nearly, because an unknown target may not
        // alter the view at all.
        EXPECT_EQ(lookedAt(script, 2, FixedAim(8, {0, 0, 0})), (Vec3{own[0], own[1], own[2]})) << path;
    }
}

// Camera and target coincide, so the vector between them has length zero and cannot be normalised.
// The path's own angles must come back unchanged; a NaN from such a division would fail the
// comparison, since NaN equals nothing.
TEST(ScriptOptions, ATargetOnTheCameraGivesNoDirection) {
    const CameraScript script = scriptOf("key 1 look 3\n");
    const Vec3 angles = lookedAt(script, 1, FixedAim(3, {0, 0, 0}));  // the first key stands at the origin
    CameraPathState state;
    float p[3] = {0, 0, 0}, own[3] = {0, 0, 0};
    script.evaluate(1, p, own, state);
    EXPECT_EQ(angles, (Vec3{own[0], own[1], own[2]}));
}

// Settings are kept apart from the keys and tied to them by time, so deleting a key has to remove
// its entry as well. The reader refuses a key line whose time matches no key, so an entry left
// behind would have nothing to belong to. hasFov turns false because the deleted key was the only
// one with a fov.
TEST(ScriptOptions, DeletingAKeyTakesItsSettings) {
    CameraScript script = scriptOf("key 2.5 fov 40 look 1\n");
    script.deleteKey(2.5f);
    EXPECT_TRUE(script.settings.empty());
    EXPECT_FALSE(script.hasFov());
}

}  // namespace
