// Nothing a demo or an output needs lives outside them: two demos read and
// converted in one process, side by side and in turn, give the very bytes
// that two runs of the program give.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "demo/Demo.h"
#include "jobs/OutputGeneration.h"
#include "script/CameraScript.h"
#include "script/PathEvaluation.h"
#include "support/ConnectClient.h"
#include "support/CoutCapture.h"
#include "support/FileBytes.h"
#include "support/Paths.h"
#include "support/RunCommand.h"

namespace {

// A run of the program converting with a script it creates.
std::string convertedByTheProgram(const std::string& demo, const std::string& dir, const std::string& name) {
    const CommandResult run = runCommand(std::string(PIVORA_BINARY) + " " + shellQuote(demo) + " " + name + ".pvk " +
                                             name + ".dem noedit",
                                         dir);
    EXPECT_EQ(run.status, 0) << joined(run.lines);
    return fileBytes(dir + "/" + name + ".dem");
}

TEST(TwoDemos, ReadAndConvertedInOneProcessAsInTwoRuns) {
    // Two levels in 666, 999 and 15 against one level of 15: their model
    // lists, camera numbers and levels differ.
    const std::string first = sharedDir() + "/demos-fitz/qsx_switch_666_999_15.dem";
    const std::string second = sharedDir() + "/demos/sw106_demo1.dem";
    if (!std::filesystem::exists(first) || !std::filesystem::exists(second)) GTEST_SKIP() << "no real demos";
    const std::string dir = freshTempDir("two-demos");
    const std::string firstAlone = convertedByTheProgram(first, dir, "first");
    const std::string secondAlone = convertedByTheProgram(second, dir, "second");

    CoutCapture quiet;
    Demo one, other;
    ASSERT_TRUE(one.load(first));
    ASSERT_TRUE(other.load(second));
    CameraScript oneScript, otherScript;
    oneScript.createFromDemo(one);
    otherScript.createFromDemo(other);
    // In turn, and the first again after the second, each from a fresh run
    // of the path as the program's own run starts it.
    PathEvaluation oneRun(one), otherRun(other), otherAgain(other);
    ASSERT_TRUE(writeOutputDemo(other, otherScript, otherRun, dir + "/other.dem"));
    ASSERT_TRUE(writeOutputDemo(one, oneScript, oneRun, dir + "/one.dem"));
    EXPECT_EQ(fileBytes(dir + "/one.dem"), firstAlone);
    EXPECT_EQ(fileBytes(dir + "/other.dem"), secondAlone);
    ASSERT_TRUE(writeOutputDemo(other, otherScript, otherAgain, dir + "/other-again.dem"));
    EXPECT_EQ(fileBytes(dir + "/other-again.dem"), secondAlone);
}

}  // namespace
