// Console lines that change the camera path: what each answers, and what it
// changes in the script as a save writes it.
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "EditorFixtures.h"
#include "base/MessageBuffer.h"
#include "support/Paths.h"
#include "support/FileBytes.h"
#include "support/ProcessState.h"

namespace {


// The lines a save writes after the key lines.
std::string savedOptions(const CameraScript& script) {
    const std::string path = freshTempDir("path-commands") + "/s.pvk";
    EXPECT_TRUE(script.save(path));
    const std::string text = fileText(path);
    // The search runs from the back, and option lines have no closing bracket before their three
    // spaces, so this finds the end of the last key line. The 5 skips the bracket, the three
    // spaces and the newline. The script must have at least one key.
    const size_t lastKeyLine = text.rfind(")   \n");
    return text.substr(lastKeyLine + 5);
}

// One console line with the state expected after it. A refused line expects empty options and a
// roll of 0, which is how the table shows that nothing changed.
struct PathCommandCase {
    const char* name;
    float at;  // playback time when the line arrives
    const char* line;
    const char* answer;
    const char* options;  // saved after the key lines afterwards
    float rollAt3_25;     // the roll of both copies of the key at 3.25 s afterwards
};

// Members are built in the order declared, so the editor is bound to the demo and script before
// SetUp runs. SetUp then fills that same demo, and gtest makes a new fixture for each test, so no
// settings carry over between rows.
class PathCommandTest : public ::testing::TestWithParam<PathCommandCase> {
protected:
    void SetUp() override {
        resetProcessState();
        loadSampleDemo(demo);
        demo.cursor = sampleBlock(10);
    }
    Demo demo;
    // Three keys make two segments, 1.5 to 3.25 s and 3.25 to 5.4 s. The middle key is therefore
    // stored twice, as the end of the first segment and the start of the second.
    CameraScript script = scriptThrough({keyAt(1.5f, 0), keyAt(3.25f, 30), keyAt(5.4f, 40)});
    TestEditor editor{demo, script};
};

TEST_P(PathCommandTest, AnswersAndChangesOnlyWhatItSays) {
    const PathCommandCase& row = GetParam();
    editor.playbackTime = row.at;
    editor.runConsoleCommand(row.line);
    // This has to stop the test on failure, because front() on an empty container is undefined.
    ASSERT_EQ(editor.consoleAnswers.size(), 1u);
    EXPECT_EQ(editor.consoleAnswers.front(), std::string(row.answer) + "\n");
    EXPECT_EQ(savedOptions(script), row.options);
    // The roll lives in the key itself, not in an option line, so the save text above cannot show
    // it. Changing only one copy would make the roll jump where the segments meet.
    EXPECT_EQ(script.segments.front().end.angles[2], row.rollAt3_25);
    EXPECT_EQ(script.segments.back().start.angles[2], row.rollAt3_25);
    EXPECT_EQ(script.segmentCount(), 2);
}

constexpr char FOV_USAGE[] = "fov: give a field of view from 10 to 170 degrees";
constexpr char LOOK_USAGE[] = "look: give an entity from 1 to 65535, or off";
constexpr char SPEED_USAGE[] = "speed: give a speed from 0.05 to 20";
constexpr char ROLL_USAGE[] = "roll: give a roll from -360 to 360 degrees";

// The times pick the case: 3.25 is on a key, 2.5 lies between two, and 6 is past the last key at
// 5.4. At 3.25 both segments touch, and the earlier is expected, saved under its starting key,
// 1.5. The nan rows matter because every ordered comparison with NaN is false, so a test for
// "below the minimum or above the maximum" alone would let it through. Accepted lines such as
// "path linear" and "clean off" save nothing, as the script is already in that state.
INSTANTIATE_TEST_SUITE_P(
    Lines, PathCommandTest,
    ::testing::Values(
        PathCommandCase{"PathSmooth", 2.5f, "path smooth", "path: smooth wherever a segment has no path of its own",
                        "path smooth   \n", 0},
        PathCommandCase{"PathLinear", 2.5f, "path linear", "path: linear wherever a segment has no path of its own", "",
                        0},
        PathCommandCase{"PathUnknown", 2.5f, "path curved", "path: give smooth or linear, as in path smooth", "", 0},
        PathCommandCase{"SegmentPlayed", 2.5f, "segment smooth", "segment: smooth from 1.50 to 3.25",
                        "key 1.500000 path smooth   \n", 0},
        PathCommandCase{"SegmentAtItsEndKeyIsTheEarlier", 3.25f, "segment smooth", "segment: smooth from 1.50 to 3.25",
                        "key 1.500000 path smooth   \n", 0},
        PathCommandCase{"SegmentWhereThereIsNone", 6, "segment smooth", "segment: no segment at 6.00", "", 0},
        PathCommandCase{"SegmentWithoutKind", 2.5f, "segment", "segment: give smooth or linear, as in segment smooth", "",
                        0},
        PathCommandCase{"FovOnAKey", 3.25f, "fov 60", "fov: 60 at 3.25", "key 3.250000 fov 60.000000   \n", 0},
        PathCommandCase{"FovOffAKey", 2.5f, "fov 60", "no key at 2.50", "", 0},
        PathCommandCase{"FovOutOfRange", 3.25f, "fov 171", FOV_USAGE, "", 0},
        PathCommandCase{"FovNotANumber", 3.25f, "fov wide", FOV_USAGE, "", 0},
        PathCommandCase{"FovNan", 3.25f, "fov nan", FOV_USAGE, "", 0},
        PathCommandCase{"FovTwoValues", 3.25f, "fov 60 70", FOV_USAGE, "", 0},
        PathCommandCase{"RollOnAKeyChangesBothCopies", 3.25f, "roll -20", "roll: -20 at 3.25", "", -20},
        PathCommandCase{"RollOffAKey", 2.5f, "roll 20", "no key at 2.50", "", 0},
        PathCommandCase{"RollInfinite", 3.25f, "roll inf", ROLL_USAGE, "", 0},
        PathCommandCase{"RollBeyondATurn", 3.25f, "roll 400", ROLL_USAGE, "", 0},
        PathCommandCase{"LookOnAKey", 3.25f, "look 1", "look: 1 at 3.25", "key 3.250000 look 1   \n", 0},
        PathCommandCase{"LookOff", 1.5f, "look off", "look: off at 1.50", "key 1.500000 look off   \n", 0},
        PathCommandCase{"LookAtTheWorld", 3.25f, "look 0", LOOK_USAGE, "", 0},
        PathCommandCase{"LookAtANonNumber", 3.25f, "look player", LOOK_USAGE, "", 0},
        PathCommandCase{"LookOffAKey", 2.5f, "look 1", "no key at 2.50", "", 0},
        PathCommandCase{"SpeedOnAKey", 3.25f, "speed 0.25", "speed: 0.25 at 3.25", "key 3.250000 speed 0.250000   \n", 0},
        PathCommandCase{"SpeedAtItsBounds", 1.5f, "speed 20", "speed: 20 at 1.50", "key 1.500000 speed 20.000000   \n", 0},
        PathCommandCase{"SpeedBelowRange", 3.25f, "speed 0.04", SPEED_USAGE, "", 0},
        PathCommandCase{"SpeedZero", 3.25f, "speed 0", SPEED_USAGE, "", 0},
        PathCommandCase{"SpeedNan", 3.25f, "speed nan", SPEED_USAGE, "", 0},
        PathCommandCase{"SpeedOffAKey", 2.5f, "speed 0.5", "no key at 2.50", "", 0},
        PathCommandCase{"CleanOn", 2.5f, "clean on",
                        "clean: on, the camera shows no damage, bonus flash, powerup tint, print or centre print",
                        "clean   \n", 0},
        PathCommandCase{"CleanOff", 2.5f, "clean off", "clean: off, the camera shows the recording player's screen effects",
                        "", 0},
        PathCommandCase{"CleanWithoutAWord", 2.5f, "clean", "clean: give on or off, as in clean on; now off", "", 0},
        PathCommandCase{"CleanWithAnotherWord", 2.5f, "clean yes", "clean: give on or off, as in clean on; now off", "",
                        0}),
    [](const ::testing::TestParamInfo<PathCommandCase>& info) { return std::string(info.param.name); });

TEST_F(PathCommandTest, KeysListsEachKeysSettings) {
    editor.playbackTime = 3.25f;
    // All four lines act at 3.25 s, yet "path smooth" is listed at 1.50, because a segment's kind
    // belongs to the key that starts it.
    for (const char* line : {"fov 45.5", "look 1", "speed 0.25", "segment smooth"}) editor.runConsoleCommand(line);
    // Each line above left an answer of its own, which would come before the listing.
    editor.consoleAnswers.clear();
    editor.runConsoleCommand("keys");
    EXPECT_EQ(std::vector<std::string>(editor.consoleAnswers.begin(), editor.consoleAnswers.end()),
              (std::vector<std::string>{"keys: 3\n", "  1.50 at (0.0 0.0 0.0) looking (0.0 0.0 0.0) path smooth\n",
                                        "  3.25 at (30.0 0.0 0.0) looking (0.0 0.0 0.0) fov 45.5 look 1 speed 0.25\n",
                                        "  5.40 at (40.0 0.0 0.0) looking (0.0 0.0 0.0)\n"}));
}

TEST_F(PathCommandTest, KeysShowsACleanCameraAndOffTakesItBack) {
    editor.runConsoleCommand("clean on");
    editor.runConsoleCommand("keys");
    // Answers queue in order: index 0 is the reply to "clean on", index 1 the listing.
    EXPECT_EQ(editor.consoleAnswers[1], "keys: 3, the camera clean\n");
    editor.runConsoleCommand("clean off");
    editor.consoleAnswers.clear();
    editor.runConsoleCommand("keys");
    EXPECT_EQ(editor.consoleAnswers.front(), "keys: 3\n");
    EXPECT_FALSE(script.clean);
}

// The frames carry the zoom the output will show while the camera follows
// the script, the client's own in free flight, and nothing for a script
// that sets none.
TEST_F(PathCommandTest, FramesCarryTheZoomOfThePath) {
    // Composes one frame and returns the zoom command in it without its leading byte and closing
    // null, or an empty string when the frame has none.
    const auto zoomIn = [this](bool following) {
        editor.followScript = following;
        MessageBuffer frame(ClientLink::SEND_BUFFER_SIZE);
        editor.composeLiveFrame(frame);
        // Only the first length bytes of the storage are the frame, so the search must not go
        // beyond them.
        const std::string bytes(frame.storage.begin(), frame.storage.begin() + frame.length);
        // The literal is split because a hex escape takes in every hex digit that follows, and the
        // f of "fov" is one.
        const size_t at = bytes.find(std::string("\x09") + "fov ");
        // With the leading byte at 10 and the null at 18, this takes 18 - 10 - 1 = 7 characters
        // from 11, which is "fov 50" and its newline.
        return at == std::string::npos ? std::string() : bytes.substr(at + 1, bytes.find('\0', at) - at - 1);
    };
    editor.playbackTime = 3.25f;
    EXPECT_EQ(zoomIn(true), "");
    // The setting goes to the key at the playback time, so the time must be on a key here and is
    // moved off it only afterwards.
    editor.runConsoleCommand("fov 50");
    editor.playbackTime = 2.375f;  // halfway from 1.5 s, where it holds the first setting, to 3.25 s
    EXPECT_EQ(zoomIn(true), "fov 50\n");
    editor.playbackTime = 1.5f;
    editor.runConsoleCommand("fov 90");
    editor.playbackTime = 2.375f;
    // 2.375 is 0.875 s into a segment of 1.75 s, so the zoom is half way from 90 to 50.
    EXPECT_EQ(zoomIn(true), "fov 70\n");
    // The moment is the same, so 90 instead of 70 shows that free flight does not take the path's
    // zoom.
    EXPECT_EQ(zoomIn(false), "fov 90\n");
}

// A following camera shows what the output will: the aim at the entity.
TEST_F(PathCommandTest, FollowingCameraAimsAtTheLookedAtEntity) {
    // The time stays on this key for both the command and the pass, so the look is set and applied
    // at the same place.
    editor.playbackTime = 1.5f;
    editor.runConsoleCommand("look 1");
    editor.followScript = true;
    editor.applyPass(ClientInput(), false);
    // The sample's player stands at (16 i, 0, 24) in block 3 + i, seen from the camera on the x axis at height 0.
    const float x = editor.camera.position[0];
    // With the player straight above the camera no yaw would be defined, and the expected value
    // below would mean nothing.
    ASSERT_FALSE(x == 16.0f * (demo.cursor - 3));
    // Camera and player both have y 0, so the aim can only run along the x axis, towards larger x
    // at yaw 0 or smaller x at 180.
    const double yaw = x < 16.0f * (demo.cursor - 3) ? 0 : 180;
    EXPECT_NEAR(editor.camera.angles[1], yaw, 1e-3);
    // The rise is 24 units over the horizontal distance. A distance of 24, for example, gives 45
    // degrees up and an expected pitch of 315.
    const double up = std::atan2(24, std::fabs(16.0 * (demo.cursor - 3) - x)) * 180 / 3.14159265358979;
    EXPECT_NEAR(editor.camera.angles[0], 360 - up, 1e-3);  // looking up is a pitch below 360
}

}  // namespace
