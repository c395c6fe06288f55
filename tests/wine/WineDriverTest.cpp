// pivora.exe under Wine against the Linux build: the same lines, the same
// exit status and the same output bytes for the same command line; and the
// Windows cases: help words, paths outside the ANSI code page, replacing
// files that exist.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "support/FileBytes.h"
#include "support/Paths.h"
#include "support/RunCommand.h"
#include "support/SyntheticDemo.h"
#include "support/WineProgram.h"

namespace {

namespace fs = std::filesystem;

std::string joinedLines(const std::vector<std::string>& lines) {
    std::string text;
    for (const std::string& line : lines) text += line + "\n";
    return text;
}

// The Linux build's lines as the Windows one prints them: under its own
// name, and with Windows' own help word.
std::vector<std::string> asWindowsPrintsThem(std::vector<std::string> lines) {
    for (std::string& line : lines) {
        const size_t helpWords = line.find("--help, -h:");
        if (helpWords != std::string::npos) line.replace(helpWords, 11, "--help, -h, /?:");
        if (line.rfind("pivora ", 0) == 0) line.replace(0, 6, "pivora.exe");
        for (size_t at; (at = line.find(" pivora ")) != std::string::npos;) line.replace(at, 8, " pivora.exe ");
    }
    return lines;
}

class WineDriver : public ::testing::Test {
protected:
    void SetUp() override {
        const std::string why = WineProgram::missing();
        if (!why.empty()) GTEST_SKIP() << why;
        dir = freshTempDir(::testing::UnitTest::GetInstance()->current_test_info()->name());
        wine = std::make_unique<WineProgram>(dir);
    }
    CommandResult windows(const std::string& arguments, const std::string& where = "") const {
        return runCommand(shellQuote(wine->command()) + " " + arguments + " 2>&1", where.empty() ? dir : where);
    }
    CommandResult linux(const std::string& arguments, const std::string& where = "") const {
        return runCommand(std::string(PIVORA_BINARY) + " " + arguments + " 2>&1", where.empty() ? dir : where);
    }
    std::string dir;
    std::unique_ptr<WineProgram> wine;
};

// A test's prefix shares the build prefix's files rather than copying them
// (a copy takes hundreds of megabytes), keeps registry files of its own, which
// Wine rewrites in place, and is gone once the test is done with it.
TEST_F(WineDriver, APrefixLinksTheBuildsFilesAndIsRemovedAfterUse) {
    const fs::path prefix = wine->prefixDir();
    ASSERT_EQ(windows("--version").status, 0);
    const fs::path build = fs::path(WineProgram::exePath()).parent_path() / "wine-prefix";
    const fs::path dll = "drive_c/windows/system32/kernel32.dll";
    EXPECT_TRUE(fs::equivalent(prefix / dll, build / dll));
    EXPECT_FALSE(fs::equivalent(prefix / "system.reg", build / "system.reg"));
    wine.reset();
    EXPECT_FALSE(fs::exists(prefix));
    EXPECT_TRUE(fs::exists(build / dll));
}

// Answers, usage errors and failed opens, each as the Linux build gives it.
TEST_F(WineDriver, CommandLinesAnswerAsOnLinux) {
    ASSERT_TRUE(sampleDemo(20).writeTo(dir + "/in.dem"));
    for (const std::string arguments : {"", "in.dem", "--help", "-h", "--version", "missing.dem s.pvk out.dem noedit",
                                        "in.dem new.pvk out.dem noedit", "in.dem s.pvk nowhere/out.dem noedit"}) {
        const CommandResult expected = linux(arguments);
        const CommandResult got = windows(arguments);
        EXPECT_EQ(got.lines, asWindowsPrintsThem(expected.lines)) << arguments;
        EXPECT_EQ(got.status, expected.status) << arguments;
    }
    // Windows' own way to ask for help.
    const CommandResult help = windows("'/?'");
    EXPECT_EQ(help.status, 0);
    ASSERT_GE(help.lines.size(), 4u);
    EXPECT_EQ(help.lines[3], "pivora.exe indemo.dem script.pvk [outdemo.dem] [noedit]");
    EXPECT_EQ(help.lines.back(), "pivora.exe --help, -h, /?: this text; pivora.exe --version: the version");
}

// The wide command line and the wide file calls carry names that no ANSI
// code page holds, and Windows' backslashes.
TEST_F(WineDriver, NonAsciiPathsReachTheProgramIntact) {
    const std::string folder = u8"Zoë/Démos";
    fs::create_directories(fs::u8path(dir + "/" + folder));
    ASSERT_TRUE(sampleDemo(20).writeTo(dir + "/" + folder + u8"/デモ.dem"));
    const std::string windowsFolder = u8"Zoë\\Démos\\";
    const CommandResult result =
        windows(shellQuote(windowsFolder + u8"デモ.dem") + " " + shellQuote(windowsFolder + u8"カメラ.pvk") + " " +
                shellQuote(windowsFolder + u8"デモ-out.dem") + " noedit");
    EXPECT_EQ(result.status, 0) << joinedLines(result.lines);
    ASSERT_GE(result.lines.size(), 2u);
    EXPECT_EQ(result.lines[result.lines.size() - 4], "Cannot open " + windowsFolder + u8"カメラ.pvk: No such file or directory");
    EXPECT_EQ(result.lines.back(), "Saved output");
    EXPECT_TRUE(fs::is_regular_file(fs::u8path(dir + "/" + folder + u8"/デモ-out.dem")));
}

// A rename onto an existing file fails on Windows: the output replaces the
// old one all the same, and leaves no temporary file beside it.
TEST_F(WineDriver, OutputReplacesAnExistingFile) {
    ASSERT_TRUE(sampleDemo(20).writeTo(dir + "/in.dem"));
    { std::ofstream(dir + "/out.dem", std::ios::binary) << "an older output"; }
    ASSERT_EQ(linux("in.dem s.pvk linux.dem noedit").status, 0);
    for (int run = 0; run < 2; ++run) {
        const CommandResult result = windows("in.dem s.pvk out.dem noedit");
        EXPECT_EQ(result.status, 0) << joinedLines(result.lines);
        EXPECT_EQ(fileBytes(dir + "/out.dem"), fileBytes(dir + "/linux.dem")) << "run " << run;
    }
    EXPECT_EQ(folderEntries(dir), (std::vector<std::string>{"in.dem", "linux.dem", "out.dem", "pivora-wine"}));
}

// Every real demo, converted by both builds with a fresh script.
class WineConversion : public ::testing::TestWithParam<std::string> {};

TEST_P(WineConversion, GivesTheLinuxBuildsLinesAndBytes) {
    const std::string why = WineProgram::missing();
    if (!why.empty()) GTEST_SKIP() << why;
    const std::string dir = freshTempDir("wine-convert-" + fs::path(GetParam()).stem().string());
    const WineProgram wine(dir);
    // Each build in a folder of its own, so that the lines name the same files.
    fs::create_directories(dir + "/linux");
    fs::create_directories(dir + "/windows");
    const std::string arguments = shellQuote(GetParam()) + " s.pvk out.dem noedit 2>&1";
    const CommandResult expected = runCommand(std::string(PIVORA_BINARY) + " " + arguments, dir + "/linux");
    const CommandResult got = runCommand(shellQuote(wine.command()) + " " + arguments, dir + "/windows");
    EXPECT_EQ(got.status, expected.status);
    EXPECT_EQ(got.lines, expected.lines);
    const std::string linuxBytes = fileBytes(dir + "/linux/out.dem");
    EXPECT_FALSE(linuxBytes.empty());
    EXPECT_TRUE(fileBytes(dir + "/windows/out.dem") == linuxBytes) << "the outputs differ";
}

INSTANTIATE_TEST_SUITE_P(RealDemos, WineConversion, ::testing::ValuesIn(everyRealDemo()),
                         [](const ::testing::TestParamInfo<std::string>& info) {
                             std::string name = fs::path(info.param).stem().string();
                             for (char& c : name) c = std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
                             return name;
                         });
GTEST_ALLOW_UNINSTANTIATED_PARAMETERIZED_TEST(WineConversion);

}  // namespace
