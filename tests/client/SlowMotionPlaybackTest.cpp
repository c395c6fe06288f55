// Films with a slow segment, played at their own pace by the real client:
// each plays to its end in as long as its film lasts. Speed 20 outside the
// segment keeps the films short, and merges blocks as it does.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <regex>
#include <string>

#include "demo/Demo.h"
#include "script/CameraScript.h"
#include "script/FilmClock.h"
#include "support/ConnectClient.h"
#include "support/CoutCapture.h"
#include "support/Paths.h"
#include "support/QuakeClient.h"
#include "support/RunCommand.h"
#include "support/SpeedScripts.h"

namespace {

namespace fs = std::filesystem;

constexpr float FAST = 20, SLOW = 0.25f, SLOW_SECONDS = 1;

double secondsIn(const std::string& summary, const std::string& pattern) {
    std::smatch found;
    return std::regex_search(summary, found, std::regex(pattern)) ? std::stod(found[1]) : NAN;
}

class SlowMotionInTheRealClient : public ::testing::TestWithParam<const char*> {};

TEST_P(SlowMotionInTheRealClient, PlaysToItsEndInTheFilmsLength) {
    const std::string missing = quakeClientMissing();
    if (!missing.empty()) GTEST_SKIP() << "real-client check skipped: " << missing;
    const std::string input = sharedDir() + "/" + GetParam();
    if (!fs::exists(input)) GTEST_SKIP() << "no " << input;
    const std::string dir = freshTempDir("slow-motion-" + fs::path(GetParam()).stem().string());
    Demo demo;
    {
        CoutCapture quiet;
        ASSERT_TRUE(demo.load(input));
    }
    float slowFrom = 0;
    const CameraScript script = slowSegmentScript(demo, FAST, SLOW, SLOW_SECONDS, slowFrom);
    ASSERT_TRUE(script.save(dir + "/slow.pvk"));
    const FilmClock film(script, demo.levels[0].firstTime);
    const double length = filmSeconds(demo, film);
    const CommandResult conversion =
        runCommand(std::string(PIVORA_BINARY) + " " + shellQuote(input) + " slow.pvk out.dem noedit", dir);
    ASSERT_EQ(conversion.status, 0) << joined(conversion.lines);

    // Shots in the slow stretch, a second apart, counted from the first moment.
    const double slowStart = film.filmAt(slowFrom) - film.filmAt(demo.levels[0].firstTime);
    char arguments[64];
    std::snprintf(arguments, sizeof arguments, "%.0f %.1f %.1f", std::ceil(length + 4), slowStart + 1.5,
                  slowStart + 2.5);
    const CommandResult played = runCommand("OUT=" + shellQuote(dir + "/client") + " bash " +
                                            shellQuote(quakeKitDir() + "/play-demo.sh") + " " +
                                            shellQuote(dir + "/out.dem") + " " + arguments + " 2>&1");
    const std::string summary = joined(played.lines);
    ASSERT_EQ(played.status, 0) << summary;
    const double inGame = secondsIn(summary, "in game: +yes, ([0-9.]+) s");
    const double end = secondsIn(summary, "demo end: +at ([0-9.]+) s");
    ASSERT_FALSE(std::isnan(end)) << "the end was not reached\n" << summary;
    // The client's frames come on top, and on a loaded machine up to a
    // second for loading each later level's map.
    const double levelLoads = demo.levels.count() - 1;
    EXPECT_NEAR(end - inGame, length + levelLoads / 2, 0.3 + 0.03 * length + levelLoads / 2) << summary;
}

// One demo a protocol, and one of several levels in three of them.
INSTANTIATE_TEST_SUITE_P(KitDemos, SlowMotionInTheRealClient,
                         ::testing::Values("demos/sw106_demo1.dem", "demos-fitz/qs_e1m1_666.dem",
                                           "demos-fitz/qs_e1m2_999.dem", "demos-fitz/qsx_switch_666_999_15.dem"),
                         [](const auto& info) { return fs::path(info.param).stem().string(); });

}  // namespace
