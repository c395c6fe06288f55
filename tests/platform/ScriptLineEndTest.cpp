/*
 * Checks that a camera script loads with either line end and is saved with the one of the platform
 * the test runs on, by comparing the saved file byte for byte.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "script/CameraScript.h"
#include "support/FileBytes.h"
#include "support/Paths.h"

namespace {

namespace fs = std::filesystem;

// The six decimals and the trailing spaces must stand exactly as saving writes them, because the
// saved file is compared with these strings.
const char* const FIRST = "2.500000:(1.000000,2.000000,3.000000)->(4.000000,5.000000,6.000000)   ";
const char* const SECOND = "180.000000:(-12.500000,0.000000,0.000000)->(0.000000,90.000000,0.000000)   ";

#ifdef _WIN32
const std::string PLATFORM_LINE_END = "\r\n";
#else
const std::string PLATFORM_LINE_END = "\n";
#endif

// A script written on either system loads the same on both.
class ScriptLineEnd : public ::testing::TestWithParam<const char*> {};

TEST_P(ScriptLineEnd, EitherLineEndLoadsAndSavingWritesThePlatformOne) {
    const std::string path = freshTempDir("line-end") + "/keys.pvk";
    const std::string line = std::string(FIRST) + SECOND;
    { std::ofstream(fs::u8path(path), std::ios::binary) << line << GetParam() << line << GetParam(); }
    CameraScript script;
    ASSERT_TRUE(script.load(path));
    // One line holds one segment, the first text its start key and the second its end key, so two
    // lines give two segments, and the last one ends at 180.
    ASSERT_EQ(script.segmentCount(), 2);
    EXPECT_FLOAT_EQ(script.segments.back().end.time, 180.0f);
    EXPECT_FLOAT_EQ(script.segments.back().end.position[0], -12.5f);

    ASSERT_TRUE(script.save(path));
    EXPECT_EQ(fileBytes(path), line + PLATFORM_LINE_END + line + PLATFORM_LINE_END);
}

INSTANTIATE_TEST_SUITE_P(Platform, ScriptLineEnd, ::testing::Values("\n", "\r\n"),
                         [](const ::testing::TestParamInfo<const char*>& info) {
                             return std::string(info.param).size() == 1 ? "Lf" : "CrLf";
                         });

}  // namespace
