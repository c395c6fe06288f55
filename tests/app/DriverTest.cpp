/*
 * Runs the built program as a command in a fresh folder and checks its printed lines, its exit
 * status and the files it leaves or does not touch. The fixture puts a sample demo in that folder,
 * and the helpers above it build the command and the expected lines. Most runs pass noedit, since
 * without it the program goes on to wait for a client once demo and script are accepted. The last
 * test does wait, so it gets a network of its own and a time limit.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "demo/Demo.h"
#include "support/CoutCapture.h"
#include "support/Paths.h"
#include "support/ProcessState.h"
#include "support/RunCommand.h"
#include "support/SyntheticDemo.h"

namespace {

namespace fs = std::filesystem;

// Printed when arguments are missing. The help text has its own expected lines, as it names the
// program differently and adds the picture form.
const std::vector<std::string> USAGE = {"Pivora 2.0.1", "", "Usage:",
                                        "pivocam2.exe indemo.dem script.pvk [outdemo.dem] [noedit]"};

// Standard error is merged into standard output, so the expected lines cover both streams. Tests
// that must tell them apart call runCommand themselves.
CommandResult pivora(const std::string& arguments, const std::string& dir) {
    return runCommand(std::string(PIVORA_BINARY) + " " + arguments + " 2>&1", dir);
}

// The block size line is expected after good loads too: reading stops where no further block size
// can be read, and the total follows.
std::vector<std::string> loadLines(size_t blocks) {
    return {"Loading demo...", "Failed to read block size", "Loaded total of " + std::to_string(blocks) + " blocks."};
}

// Binary mode keeps the bytes as they are. A file that cannot be opened reads as empty, so
// comparing with a text that is not empty also fails when the file is gone.
std::string readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// The first list is taken by value and extended, so the caller's own list stays unchanged.
std::vector<std::string> concat(std::vector<std::string> first, const std::vector<std::string>& second) {
    first.insert(first.end(), second.begin(), second.end());
    return first;
}

// Each test works in a folder named after it, with in.dem as its only file at the start, so a
// script or output found there later comes from the test or the run.
class Driver : public ::testing::Test {
protected:
    void SetUp() override {
        dir = freshTempDir(::testing::UnitTest::GetInstance()->current_test_info()->name());
        ASSERT_TRUE(sampleDemo(20).writeTo(dir + "/in.dem"));
    }
    std::string dir;
    // The 20 has to match the argument SetUp gives sampleDemo; the sample then loads as 25 blocks.
    const size_t sampleBlocks = 3 + 20 + 2;
};

TEST_F(Driver, TooFewArgumentsPrintUsage) {
    for (const std::string arguments : {"", "in.dem"}) {
        const CommandResult result = pivora(arguments, dir);
        EXPECT_EQ(result.lines, USAGE) << arguments;
        EXPECT_EQ(result.status, 1) << arguments;
    }
    EXPECT_FALSE(fs::exists(dir + "/back.pvk"));
}

// Help and the version are answers, not failures: standard output, status 0,
// and the program named as it is called.
TEST_F(Driver, HelpAndVersionAreAnswers) {
    const std::vector<std::string> helpUsage = {"Pivora 2.0.1", "", "Usage:",
                                                "pivora indemo.dem script.pvk [outdemo.dem] [noedit]",
                                                "pivora --picture path.svg [--game DIR] indemo.dem script.pvk", ""};
    // The last case would be a complete command without -h, so it shows that help wins over a run.
    for (const std::string arguments : {"--help", "-h", "-h in.dem s.pvk"}) {
        // Standard error is dropped here, so only text on standard output can match.
        const CommandResult result = runCommand(std::string(PIVORA_BINARY) + " " + arguments + " 2>/dev/null", dir);
        // Must stop the test on failure: the next check reads six lines from the start.
        ASSERT_GT(result.lines.size(), helpUsage.size()) << arguments;
        EXPECT_EQ(std::vector<std::string>(result.lines.begin(), result.lines.begin() + 6), helpUsage) << arguments;
        EXPECT_EQ(result.lines.back(), "pivora --help, -h: this text; pivora --version: the version") << arguments;
        EXPECT_EQ(result.status, 0) << arguments;
    }
    const CommandResult version = runCommand(std::string(PIVORA_BINARY) + " --version 2>/dev/null", dir);
    EXPECT_EQ(version.lines, std::vector<std::string>{"Pivora 2.0.1"});
    EXPECT_EQ(version.status, 0);
    EXPECT_FALSE(fs::exists(dir + "/s.pvk"));
}

TEST_F(Driver, DemoThatDoesNotLoad) {
    const CommandResult missing = pivora("missing.dem s.pvk out.dem noedit", dir);
    EXPECT_EQ(missing.lines, (std::vector<std::string>{"Loading demo...",
                                                       "Cannot open missing.dem: No such file or directory",
                                                       "Failed to load missing.dem"}));
    EXPECT_EQ(missing.status, 1);

    const Bytes nop = {1};
    // Three blocks holding one byte each are read and counted, yet the demo as a whole is refused.
    ASSERT_TRUE(SyntheticDemo().block(nop).block(nop).block(nop).writeTo(dir + "/three.dem"));
    const CommandResult three = pivora("three.dem s.pvk out.dem noedit", dir);
    EXPECT_EQ(three.lines, concat(loadLines(3), {"Failed to load three.dem"}));
    EXPECT_EQ(three.status, 1);
    EXPECT_FALSE(fs::exists(dir + "/out.dem"));
}

// A demo whose first level speaks a protocol no client reads is refused
// whole: converting it would only give garbage.
TEST_F(Driver, DemoInAnUnsupportedProtocol) {
    // The file holds seven blocks, one with the server info and six with times from 1.5 to 2.0,
    // but the expected total is 0 because the refusal comes at the first.
    SyntheticDemo demo;
    demo.block(wire::concat({wire::serverInfo("", {"maps/a.bsp"}, {}, 10002), wire::signOnNum(1)}));
    for (int i = 0; i < 6; ++i) demo.block(wire::timeMessage(1.5f + 0.1f * static_cast<float>(i)));
    ASSERT_TRUE(demo.writeTo(dir + "/other.dem"));
    const CommandResult result = pivora("other.dem s.pvk out.dem noedit", dir);
    EXPECT_EQ(result.lines, (std::vector<std::string>{"Loading demo...", "Unsupported protocol 10002",
                                                      "Loaded total of 0 blocks.", "Failed to load other.dem"}));
    EXPECT_EQ(result.status, 1);
    EXPECT_FALSE(fs::exists(dir + "/out.dem"));
    EXPECT_FALSE(fs::exists(dir + "/s.pvk"));
}

// With noedit a missing script is no failure: the run goes on with a new one, writes the output
// and ends with status 0, but leaves no script file behind.
TEST_F(Driver, NoeditCreatesAScriptItDoesNotSaveAndWritesTheOutput) {
    const CommandResult result = pivora("in.dem new.pvk out.dem noedit", dir);
    EXPECT_EQ(result.lines, concat(loadLines(sampleBlocks),
                                   {"Demo loaded", "Loading script...",
                                    "Cannot open new.pvk: No such file or directory",
                                    "Couldn't load new.pvk, creating a new script",
                                    "Generated output", "Saved output"}));
    EXPECT_EQ(result.status, 0);
    EXPECT_FALSE(fs::exists(dir + "/new.pvk"));

    // The output is loaded inside the test's own process, so the state is reset first, and the
    // capture has to live through the load to keep its lines out of the test's output.
    resetProcessState();
    CoutCapture quiet;
    Demo output;
    EXPECT_TRUE(output.load(dir + "/out.dem"));
    EXPECT_EQ(output.blocks.size(), sampleBlocks);
}

TEST_F(Driver, NoeditWithAnExistingScript) {
    // Both keys stand on one line, parted only by the three spaces that follow a key.
    const std::string line =
        "0.000000:(0.000000,0.000000,0.000000)->(0.000000,0.000000,0.000000)   "
        "9.000000:(64.000000,0.000000,0.000000)->(0.000000,90.000000,0.000000)   \n";
    { std::ofstream(dir + "/s.pvk") << line; }
    const CommandResult result = pivora("in.dem s.pvk out.dem noedit", dir);
    EXPECT_EQ(result.lines, concat(loadLines(sampleBlocks),
                                   {"Demo loaded", "Loading script...", "Script loaded", "Generated output",
                                    "Saved output"}));
    EXPECT_EQ(result.status, 0);
}

// A script that cannot be read whole stops the run before anything is
// written: the script, an earlier output and the fallback stay as they were,
// and no client is awaited.
TEST_F(Driver, ScriptThatDoesNotReadWholeStopsTheRun) {
    const std::string keys =
        "0.000000:(0.000000,0.000000,0.000000)->(0.000000,0.000000,0.000000)   "
        "9.000000:(64.000000,0.000000,0.000000)->(0.000000,90.000000,0.000000)   \n";
    struct Case {
        const char* name;
        std::string text;  // of the script file; none: the script is a folder
        std::string error;
    };
    // The typo is a letter O in place of a zero in the yaw, after a key line that reads well.
    const Case cases[] = {
        {"TypoInASecondLine", keys + "9.000000:(64,0,0)->(0,9O,0)   12:(0,0,0)->(0,0,0)   \n",
         "Camera script s.pvk, line 2: expected a key time:(x,y,z)->(pitch,yaw,roll), a path, clean or key line, a comment (#) "
         "or a blank line"},
        {"FovOutOfRange", keys + "key 9 fov 200\n",
         "Camera script s.pvk, line 2: expected fov with a field of view from 10 to 170 degrees, once"},
        {"Folder", "", "Camera script s.pvk, line 1: expected a file, not a folder"},
    };
    const std::string earlier = "an earlier output";
    for (const Case& row : cases) {
        // Without noedit the run would go on to await a client, so the second tail shows that the
        // refusal comes before editing.
        for (const std::string tail : {" out.dem noedit", " out.dem"}) {
            // The round before may have left a file where this one needs a folder, or a folder
            // where it needs a file.
            fs::remove_all(dir + "/s.pvk");
            if (row.text.empty()) {
                fs::create_directory(dir + "/s.pvk");
            } else {
                // The temporary stream closes at the end of the statement, so the text is on disk
                // before the program starts.
                std::ofstream(dir + "/s.pvk") << row.text;
            }
            std::ofstream(dir + "/out.dem") << earlier;
            const CommandResult result = pivora("in.dem s.pvk" + tail, dir);
            // The whole list is compared, so a line after the error, such as one about awaiting a
            // client, fails the test.
            EXPECT_EQ(result.lines, concat(loadLines(sampleBlocks), {"Demo loaded", "Loading script...", row.error}))
                << row.name << tail;
            EXPECT_EQ(result.status, 1) << row.name << tail;
            if (!row.text.empty()) {
                EXPECT_EQ(readFile(dir + "/s.pvk"), row.text) << row.name << tail;
            }
            EXPECT_EQ(readFile(dir + "/out.dem"), earlier) << row.name << tail;
            EXPECT_FALSE(fs::exists(dir + "/back.pvk")) << row.name << tail;
        }
    }
}

TEST_F(Driver, OutputThatCannotBeWritten) {
    // The folder nowhere does not exist, so the output cannot be opened. Just the last two lines
    // are compared, and the size check before them keeps the index in range.
    const CommandResult result = pivora("in.dem s.pvk nowhere/out.dem noedit", dir);
    ASSERT_GE(result.lines.size(), 2u);
    EXPECT_EQ(result.lines[result.lines.size() - 2], "Cannot open nowhere/out.dem: No such file or directory");
    EXPECT_EQ(result.lines.back(), "Failed to write nowhere/out.dem");
    EXPECT_EQ(result.status, 1);
}

// Any fourth word but "noedit" (and "noedit" in third place) leaves editing
// on: the tool waits for a client. Run in a network namespace of its own,
// and stopped after a moment.
TEST_F(Driver, OnlyAnExactFourthNoeditSkipsEditing) {
    if (!canUnshareNetwork()) GTEST_SKIP() << "needs root and unshare -n to give the tool a network of its own";
    // The kill after the interrupt bounds the run should the sanitizers'
    // exit-time leak check stall under load; the lines are printed by then.
    for (const std::string arguments : {"in.dem s.pvk out.dem NoEdit", "in.dem s.pvk out.dem noedit1",
                                        "in.dem s.pvk noedit", "in.dem s.pvk"}) {
        // The interrupt comes after 2 seconds and the kill 5 seconds later. A new network
        // namespace starts with its loopback down, so it is brought up first; exec then puts the
        // tool in the shell's place, so the interrupt reaches it directly.
        const CommandResult result = runCommand(
            "timeout -k 5 -s INT 2 unshare -n sh -c 'ip link set lo up; exec " + std::string(PIVORA_BINARY) + " " +
                arguments + "' 2>&1",
            dir);
        ASSERT_GE(result.lines.size(), 8u) << arguments;
        // Index 7 follows three load lines, two on the demo and the script, and two on the new
        // script. A script that loads prints one line instead of those two, so the count needs
        // s.pvk to be absent in each round.
        EXPECT_EQ(result.lines[7], "Awaiting client") << arguments;  // after the new script's two lines
    }
}

}  // namespace
