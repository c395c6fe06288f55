/*
 * Checks that demos and scripts can be read and written under UTF-8 paths with accents and
 * Japanese. A sample demo is written to such a folder, loaded and turned into a script; script and
 * demo are then saved there and loaded again to compare their sizes. A second test opens a name
 * that does not exist and expects the message to repeat the path unchanged.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "demo/Demo.h"
#include "script/CameraScript.h"
#include "support/CoutCapture.h"
#include "support/Paths.h"
#include "support/ProcessState.h"
#include "support/SyntheticDemo.h"

namespace {

namespace fs = std::filesystem;

// Names outside any one ANSI code page: Latin accents and Japanese together.
const char* const FOLDER = u8"Zoë/Démos";
const char* const DEMO = u8"デモ.dem";

class NonAsciiPath : public ::testing::Test {
protected:
    void SetUp() override {
        resetProcessState();
        folder = freshTempDir("non-ascii") + "/" + FOLDER;
        // u8path reads the string as UTF-8; a path built from a plain string would be read in the
        // active code page on Windows. The folder name has two levels, so both are created.
        fs::create_directories(fs::u8path(folder));
        ASSERT_TRUE(sampleDemo(20).writeTo(folder + "/" + DEMO));
    }
    void TearDown() override { resetProcessState(); }
    std::string folder;
};

TEST_F(NonAsciiPath, DemoScriptAndOutputOpenAndAreWrittenWhereNamed) {
    CoutCapture quiet;
    Demo demo;
    ASSERT_TRUE(demo.load(folder + "/" + DEMO));
    CameraScript script;
    script.createFromDemo(demo);
    const std::string scriptPath = folder + u8"/カメラ.pvk";
    ASSERT_TRUE(script.save(scriptPath));
    EXPECT_TRUE(fs::is_regular_file(fs::u8path(scriptPath)));

    CameraScript loaded;
    ASSERT_TRUE(loaded.load(scriptPath));
    EXPECT_EQ(loaded.segmentCount(), script.segmentCount());

    const std::string outputPath = folder + u8"/デモ-ré.dem";
    ASSERT_TRUE(demo.save(outputPath));
    Demo output;
    EXPECT_TRUE(output.load(outputPath));
    EXPECT_EQ(output.blocks.size(), demo.blocks.size());
}

// The reason for a failed open names the path as given, intact.
TEST_F(NonAsciiPath, FailedOpenNamesThePathIntact) {
    CoutCapture capture;
    Demo demo;
    const std::string missing = folder + u8"/ない.dem";
    EXPECT_FALSE(demo.load(missing));
    EXPECT_EQ(capture.lines(), std::vector<std::string>{"Cannot open " + missing + ": No such file or directory"});
}

}  // namespace
