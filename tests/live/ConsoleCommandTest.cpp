// Lines typed in the client's console with cmd: what each answers and what
// it changes, bad ones changing nothing.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "EditorFixtures.h"
#include "base/MessageBuffer.h"
#include "support/Paths.h"
#include "support/ProcessState.h"

namespace {

// What the editor stands on before a line: block 10 of the sample at 2.5 s,
// playing at pace 1, in free flight.
struct Standing {
    // An index into the demo's blocks, not a step of the sample; sampleBlock() converts from one
    // to the other.
    int32_t cursor;
    float time;
    // 0 is paused and 2 is normal play; a seek that succeeds leaves 0.
    int32_t speed;
    bool following;
    // Only compared, never set by SetUp: a new editor already has pace 1.
    double rate;
};
// Also the expected end state of each row whose line must change nothing. The sample's blocks
// start at 1.5 s and are 0.1 s apart, so step 10 gives 1.5 + 10 * 0.1 = 2.5 s.
constexpr Standing BEFORE = {sampleBlock(10), 2.5f, 2, false, 1};

// One typed line with its answer and the complete state after it, so that an unwanted side effect
// fails the row as well.
struct CommandCase {
    const char* name;
    const char* line;
    const char* firstAnswer;  // the whole first line, newline included
    // The number of queued lines, heading included; with 0, firstAnswer is not looked at.
    size_t answers;
    Standing after;
};

// Serves the table's rows and the single TEST_F cases below; the latter have no parameter and must
// not call GetParam().
class ConsoleCommandTest : public ::testing::TestWithParam<CommandCase> {
protected:
    void SetUp() override {
        resetProcessState();
        loadSampleDemo(demo);
        demo.cursor = BEFORE.cursor;
        editor.playbackTime = BEFORE.time;
        editor.playbackSpeed = BEFORE.speed;
        editor.followScript = BEFORE.following;
    }
    // Copies the queue without emptying it, so it can be compared as a whole or by index.
    std::vector<std::string> answers() const {
        return std::vector<std::string>(editor.consoleAnswers.begin(), editor.consoleAnswers.end());
    }

    // The editor works on this demo and this script rather than on copies, so both are declared
    // before it: members are built in order of declaration and destroyed in reverse.
    Demo demo;
    CameraScript script = scriptThrough({keyAt(1.5f, 0), keyAt(3.25f, 30), keyAt(5.4f, 40)});
    TestEditor editor{demo, script};
};

TEST_P(ConsoleCommandTest, AnswersAndChangesOnlyWhatItSays) {
    const CommandCase& c = GetParam();
    editor.runConsoleCommand(c.line);
    const std::vector<std::string> lines = answers();
    // Has to be an ASSERT: with too few answers, lines[0] below would read past the end.
    ASSERT_EQ(lines.size(), c.answers);
    if (c.answers > 0) {
        EXPECT_EQ(lines[0], c.firstAnswer);
    }
    EXPECT_EQ(demo.cursor, c.after.cursor);
    EXPECT_FLOAT_EQ(editor.playbackTime, c.after.time);
    EXPECT_EQ(editor.playbackSpeed, c.after.speed);
    EXPECT_EQ(editor.followScript, c.after.following);
    EXPECT_EQ(editor.pace.rate(), c.after.rate);
    // Three keys bound two segments; no command in the table may add or remove a key.
    EXPECT_EQ(script.segmentCount(), 2);
}

const char* const SEEK_USAGE = "seek: give a demo time in seconds or minutes:seconds, as in seek 75 or seek 1:15\n";
// A macro rather than a constant, because the rows join it to the literal before it, which the
// compiler does only with literals.
#define SEEK_OUTSIDE_TAIL "; it plays from 1.50 to 5.40\n"
// The closing "now 1" is the current pace, so it must agree with BEFORE.rate.
const char* const PACE_USAGE = "pace: give demo seconds per second from 0.01 to 100, as in pace 0.5; now 1\n";

INSTANTIATE_TEST_SUITE_P(
    Lines, ConsoleCommandTest,
    ::testing::Values(
        // The sample's blocks are 0.1 s apart from 1.5 s: 3.35 s lies in
        // block 18; a block's own time is found, as by the key jumps, at the
        // end of the interval before it.
        CommandCase{"SeekPausesOnTheTimeAlongThePath", "seek 3.35", "seek: at 3.35, paused\n", 1,
                    {sampleBlock(18), 3.35f, 0, true, 1}},
        CommandCase{"SeekInMinutes", "seek 0:04.55", "seek: at 0:04.55, paused\n", 1,
                    {sampleBlock(30), 4.55f, 0, true, 1}},
        CommandCase{"SeekCaseAndBlanksDoNotMatter", "  SEEK   2 ", "seek: at 2, paused\n", 1,
                    {sampleBlock(5), 2.0f, 0, true, 1}},
        CommandCase{"SeekWithoutTime", "seek", SEEK_USAGE, 1, BEFORE},
        CommandCase{"SeekNotANumber", "seek soon", SEEK_USAGE, 1, BEFORE},
        CommandCase{"SeekHalfANumber", "seek 3x", SEEK_USAGE, 1, BEFORE},
        CommandCase{"SeekNotFinite", "seek inf", SEEK_USAGE, 1, BEFORE},
        CommandCase{"SeekNan", "seek nan", SEEK_USAGE, 1, BEFORE},
        CommandCase{"SeekBadMinutes", "seek 1:75", SEEK_USAGE, 1, BEFORE},
        CommandCase{"SeekTwoTimes", "seek 2 3", SEEK_USAGE, 1, BEFORE},
        CommandCase{"SeekBeyondTheEnd", "seek 600", "seek: no moment of the demo has the time 600" SEEK_OUTSIDE_TAIL, 1,
                    BEFORE},
        CommandCase{"SeekBeforeTheStart", "seek -1", "seek: no moment of the demo has the time -1" SEEK_OUTSIDE_TAIL, 1,
                    BEFORE},
        CommandCase{"SeekBeyondAFloat", "seek 1e39", "seek: no moment of the demo has the time 1e39" SEEK_OUTSIDE_TAIL,
                    1, BEFORE},
        CommandCase{"PaceHalf", "pace 0.5", "pace: play goes at 0.5 demo seconds per second, fast play at 2\n", 1,
                    {BEFORE.cursor, BEFORE.time, 2, false, 0.5}},
        CommandCase{"PaceZero", "pace 0", PACE_USAGE, 1, BEFORE},
        CommandCase{"PaceNegative", "pace -2", PACE_USAGE, 1, BEFORE},
        CommandCase{"PaceTooFast", "pace 1000", PACE_USAGE, 1, BEFORE},
        CommandCase{"PaceNotANumber", "pace fast", PACE_USAGE, 1, BEFORE},
        CommandCase{"PaceMissing", "pace", PACE_USAGE, 1, BEFORE},
        CommandCase{"KeysListsEachKeyOnce", "keys", "keys: 3\n", 4, BEFORE},
        CommandCase{"KeysTakesNoArguments", "keys all", "keys: takes no arguments\n", 1, BEFORE},
        CommandCase{"LevelsListsEachLevel", "levels", "levels: 1\n", 2, BEFORE},
        CommandCase{"LevelsTakesNoArguments", "levels 2", "levels: takes no arguments\n", 1, BEFORE},
        CommandCase{"HelpListsTheCommands", "help", "Pivora commands, sent with cmd (bind F5 \"cmd seek 60\"):\n", 13,
                    BEFORE},
        CommandCase{"SaveWithoutAScriptFile", "save", "save: this run has no script file\n", 1, BEFORE},
        CommandCase{"Unknown", "jump 3", "unknown command \"jump\": cmd help lists what Pivora understands\n", 1,
                    BEFORE},
        CommandCase{"Empty", "   ", "", 0, BEFORE}),
    [](const ::testing::TestParamInfo<CommandCase>& info) { return std::string(info.param.name); });

// The key at 3.25 ends one segment and starts the next, yet is listed once. Times have two
// decimals, coordinates one.
TEST_F(ConsoleCommandTest, KeysGivesTimesAndPositions) {
    editor.runConsoleCommand("keys");
    EXPECT_EQ(answers(), (std::vector<std::string>{
                             "keys: 3\n", "  1.50 at (0.0 0.0 0.0) looking (0.0 0.0 0.0)\n",
                             "  3.25 at (30.0 0.0 0.0) looking (0.0 0.0 0.0)\n",
                             "  5.40 at (40.0 0.0 0.0) looking (0.0 0.0 0.0)\n"}));
}

// The answer is compared whole, so a change to spacing, quoting or decimals fails here too.
TEST_F(ConsoleCommandTest, LevelsGivesNumberMapTitleAndSpan) {
    editor.runConsoleCommand("levels");
    EXPECT_EQ(answers(), (std::vector<std::string>{"levels: 1\n", "  1 sample \"sample\" 1.50 to 5.50\n"}));
}

// Saving writes the script as it stands and editing goes on; a path that
// cannot be written keeps the keys and says so.
TEST(ConsoleSave, WritesTheScriptAndEditingGoesOn) {
    // Not on the fixture, whose editor has no script file: here the path is handed to the
    // constructor.
    resetProcessState();
    const std::string dir = freshTempDir("console-save");
    Demo demo;
    loadSampleDemo(demo);
    CameraScript script = scriptThrough({keyAt(1.5f, 0), keyAt(5.4f, 40)});
    TestEditor editor(demo, script, PlaybackPace::steadySeconds, dir + "/keys.pvk");
    editor.runConsoleCommand("save");
    ASSERT_EQ(editor.consoleAnswers.size(), 1u);
    EXPECT_EQ(editor.consoleAnswers.front(), "save: script saved to " + dir + "/keys.pvk\n");
    CameraScript saved;
    ASSERT_TRUE(saved.load(dir + "/keys.pvk"));
    EXPECT_EQ(saved.segmentCount(), 1);

    const float pose[3] = {1, 2, 3};
    // Added to the script behind the editor's back; the second save must still write it, which
    // shows that saving reads the script as it is at that moment.
    script.addKey(3.0f, pose, pose);
    editor.runConsoleCommand("save");
    CameraScript savedAgain;
    ASSERT_TRUE(savedAgain.load(dir + "/keys.pvk"));
    EXPECT_GT(savedAgain.segmentCount(), 1);
    EXPECT_EQ(savedAgain.segmentCount(), script.segmentCount());
    const int segments = script.segmentCount();

    // The folder does not exist, so opening the file for writing fails. This second editor shares
    // the script with the first, hence the segment count taken just before.
    TestEditor unwritable(demo, script, PlaybackPace::steadySeconds, dir + "/no-such-folder/keys.pvk");
    unwritable.runConsoleCommand("save");
    ASSERT_EQ(unwritable.consoleAnswers.size(), 1u);
    EXPECT_EQ(unwritable.consoleAnswers.front(), "save: could not write " + dir +
                                                     "/no-such-folder/keys.pvk; the keys stay here and are saved at "
                                                     "the end\n");
    EXPECT_EQ(script.segmentCount(), segments);
}

// A command line arrives as a client datagram; its answer rides in the next
// frame as print messages before the camera's, once.
TEST_F(ConsoleCommandTest, AnswerGoesInTheNextFrameOnce) {
    ClientInput input;
    input.commandText = "pace 2";
    editor.applyPass(input, true);
    // A print message is the byte 8, the text and a closing zero. The zero is added at the search
    // below, since a string made from a literal stops before it.
    const std::string print = std::string("\x08") + "pace: play goes at 2 demo seconds per second, fast play at 8\n";
    for (const bool expected : {true, false}) {
        // A new buffer for each frame, so the second search cannot find bytes left from the first.
        MessageBuffer frame(ClientLink::SEND_BUFFER_SIZE);
        editor.composeLiveFrame(frame);
        // Built from a range, because the frame holds zero bytes that would end a C string early.
        const std::string bytes(frame.storage.begin(), frame.storage.begin() + frame.length);
        EXPECT_EQ(bytes.find(print + '\0') != std::string::npos, expected);
    }
}

// Answers longer than one frame holds wait for the frames after it, in order.
TEST_F(ConsoleCommandTest, AnswersBeyondAFrameWaitForTheNext) {
    // At 13 lines each this queues 3900 answers, far more than one frame takes.
    for (int i = 0; i < 300; ++i) editor.runConsoleCommand("help");
    const size_t queued = editor.consoleAnswers.size();
    MessageBuffer frame(ClientLink::SEND_BUFFER_SIZE);
    editor.composeLiveFrame(frame);
    EXPECT_FALSE(frame.overflowed());
    EXPECT_LT(editor.consoleAnswers.size(), queued);
    EXPECT_GT(editor.consoleAnswers.size(), 0u);
    // Only the lines below help's heading are indented, so this expects the frame to end inside a
    // listing. Changing the help text or SEND_BUFFER_SIZE moves that point.
    EXPECT_EQ(editor.consoleAnswers.front().substr(0, 2), "  ");  // the next line after the last one sent
}

}  // namespace
