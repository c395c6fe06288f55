// Re-filmed demos played by the real Quake client.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "demo/Demo.h"
#include "demo/EntityTracks.h"
#include "messages/EntityUpdateMessage.h"
#include "support/ConnectClient.h"
#include "support/CoutCapture.h"
#include "support/Paths.h"
#include "support/ProcessState.h"
#include "support/QuakeClient.h"
#include "support/RunCommand.h"

namespace {

namespace fs = std::filesystem;

struct PlayableDemo {
    const char* client;
    const char* name;
    int timedemoLimitSeconds;  // the kit measured 7 to 195 s; twice that, for a loaded machine
};

// Protocol 15, and the recordings in 666 and 999 made on maps the kit has.
// DarkPlaces reads protocol 15 only; it renders 2 to 5 times slower and keeps
// ten cores busy while it does (84 s for the shortest demo on two render
// threads), so it plays the shortest one to its end, with room for a
// two-core machine; its editing sessions play their outputs too.
const PlayableDemo PLAYABLE[] = {
    {"quakespasm", "demos/sw106_demo1.dem", 60},         {"quakespasm", "demos/sw106_demo3.dem", 60},
    {"quakespasm", "demos/jbot_DEMO2.dem", 240},         {"quakespasm", "demos/qcbot002_START.dem", 90},
    {"quakespasm", "demos/omicron_OBOTS2.dem", 600},     {"quakespasm", "demos-fitz/qs_e1m1_666.dem", 120},
    {"quakespasm", "demos-fitz/qs_e1m2_999.dem", 120},   {"quakespasm", "demos-fitz/qsx_switch_666_999_15.dem", 60},
    {"darkplaces", "demos/sw106_demo1.dem", 800},
};

std::string kitMissing(const std::string& client = "quakespasm") {
    const std::string missing = quakeClientMissing(client);
    if (!missing.empty()) return missing;
    return realDemos().empty() ? "no real demos" : "";
}

CommandResult convert(const std::string& demo, const std::string& script, const std::string& out,
                      const std::string& dir) {
    return runCommand(std::string(PIVORA_BINARY) + " " + shellQuote(demo) + " " + shellQuote(script) + " " +
                          shellQuote(out) + " noedit",
                      dir);
}

CommandResult playDemo(const std::string& demo, const std::string& outDir, const std::string& arguments,
                       bool timedemo, const std::string& client = "quakespasm") {
    return runCommand(std::string(timedemo ? "TIMEDEMO=1 " : "") + "CLIENT=" + client + " OUT=" + shellQuote(outDir) +
                      " bash " +
                      shellQuote(quakeKitDir() + "/play-demo.sh") + " " + shellQuote(demo) + " " + arguments +
                      " 2>&1");
}

class PlaysInTheRealClient : public ::testing::TestWithParam<PlayableDemo> {};

// The whole converted demo parses in the client, from its first block to its end.
TEST_P(PlaysInTheRealClient, ConvertedWithACreatedScript) {
    const std::string missing = kitMissing(GetParam().client);
    if (!missing.empty()) GTEST_SKIP() << "real-client check skipped: " << missing;
    const std::string stem = fs::path(GetParam().name).stem().string();
    const std::string dir = freshTempDir(std::string("play-") + GetParam().client + "-" + stem);
    const std::string input = sharedDir() + "/" + GetParam().name;
    const CommandResult conversion = convert(input, dir + "/new.pvk", dir + "/out.dem", dir);
    ASSERT_EQ(conversion.status, 0) << joined(conversion.lines);

    const CommandResult played =
        playDemo(dir + "/out.dem", dir + "/client", std::to_string(GetParam().timedemoLimitSeconds), true,
                 GetParam().client);
    EXPECT_EQ(played.status, 0) << joined(played.lines);
}

INSTANTIATE_TEST_SUITE_P(KitDemos, PlaysInTheRealClient, ::testing::ValuesIn(PLAYABLE),
                         [](const auto& info) {
                             std::string name = fs::path(info.param.name).stem().string();
                             std::replace(name.begin(), name.end(), '-', '_');
                             return std::string(info.param.client) + "_" + name;
                         });

std::string keyText(float time, const float position[3], const float angles[3]) {
    char text[256];
    std::snprintf(text, sizeof text, "%.6f:(%.6f,%.6f,%.6f)->(%.6f,%.6f,%.6f)   ", time, position[0], position[1],
                  position[2], angles[0], angles[1], angles[2]);
    return text;
}

// Two camera keys at known, different places, both looking other ways than
// the player: the player's starting spot looking behind until a cut in the
// middle of the shots, then a spot 24 units higher looking aside. In every
// protocol, so the camera stands where the script says in each layout.
class CameraInTheRealClient : public ::testing::TestWithParam<const char*> {};

TEST_P(CameraInTheRealClient, ScreenshotsShowTheScriptsViews) {
    const std::string missing = kitMissing();
    if (!missing.empty()) GTEST_SKIP() << "real-client check skipped: " << missing;
    const std::string dir = freshTempDir("camera-views-" + fs::path(GetParam()).stem().string());
    const std::string input = sharedDir() + "/" + GetParam();

    resetProcessState();
    Demo demo;
    {
        CoutCapture quiet;
        ASSERT_TRUE(demo.load(input));
    }
    const PlayerPose start = demo.playerStart;
    const float first = demo.startTime();
    const float cut = first + 4.6f;
    const float last = demo.endTime();
    const float behind[3] = {0, start.angles[1] + 180, 0};
    const float aside[3] = {0, start.angles[1] + 90, 0};
    {
        std::ofstream script(dir + "/views.pvk");
        const float raised[3] = {start.position[0], start.position[1], start.position[2] + 24};
        script << keyText(first, start.position, behind) << keyText(cut, start.position, behind) << "\n"
               << keyText(cut, raised, aside) << keyText(last, raised, aside) << "\n";
    }
    const CommandResult conversion = convert(input, dir + "/views.pvk", dir + "/out.dem", dir);
    ASSERT_EQ(conversion.status, 0) << joined(conversion.lines);

    // Shots 3 s and 7 s after the client starts: before and after the cut.
    const CommandResult camera = playDemo(dir + "/out.dem", dir + "/camera", "8 3 7", false);
    ASSERT_EQ(camera.status, 0) << joined(camera.lines);
    const CommandResult recorded = playDemo(input, dir + "/recorded", "8 3 7", false);
    ASSERT_EQ(recorded.status, 0) << joined(recorded.lines);

    const std::string beforeCut = dir + "/camera/shot-3.png", afterCut = dir + "/camera/shot-7.png";
    EXPECT_GT(screenshotDifference(beforeCut, afterCut), 0.3) << "the two keys' views look alike";
    EXPECT_GT(screenshotDifference(beforeCut, dir + "/recorded/shot-3.png"), 0.3) << "camera shows the player's view";
    EXPECT_GT(screenshotDifference(afterCut, dir + "/recorded/shot-7.png"), 0.3) << "camera shows the player's view";
}

INSTANTIATE_TEST_SUITE_P(Protocols, CameraInTheRealClient,
                         ::testing::Values("demos/sw106_demo1.dem", "demos-fitz/qs_e1m1_666.dem",
                                           "demos-fitz/qs_e1m2_999.dem"),
                         [](const auto& info) { return fs::path(info.param).stem().string(); });

// A smooth path that keeps the recording player in frame and zooms in: three
// keys above where the player stands at 1, 4 and 9 s into the demo, all
// looking at entity 1, the field of view going from 90 to 40 and out to 75.
// The shots are for a person to look at too (the player in the middle of the
// frame); the test asks that the client plays it and that the zoom shows.
TEST(CinematicInTheRealClient, SmoothPathZoomAndLookAtThePlayer) {
    const std::string missing = kitMissing();
    if (!missing.empty()) GTEST_SKIP() << "real-client check skipped: " << missing;
    const std::string dir = freshTempDir("cinematic");
    const std::string input = sharedDir() + "/demos-fitz/qs_e1m1_666.dem";
    resetProcessState();
    Demo demo;
    {
        CoutCapture quiet;
        ASSERT_TRUE(demo.load(input));
    }
    const EntityTracks tracks(demo);
    std::vector<std::string> keys;
    std::vector<float> times;
    for (int k = 0; k < 3; ++k) {
        const float wanted = demo.startTime() + (k == 0 ? 1.0f : k == 1 ? 4.0f : 9.0f);
        size_t block = 3;
        while (block + 1 < demo.blocks.size() && demo.blocks[block + 1].time <= wanted) ++block;
        double player[3];
        ASSERT_TRUE(tracks.originAt(1, static_cast<int32_t>(block), player));
        const float above[3] = {static_cast<float>(player[0] - 48), static_cast<float>(player[1] + 24),
                                static_cast<float>(player[2] + 48)};
        const float angles[3] = {0, 0, 0};
        times.push_back(demo.blocks[block].time);
        keys.push_back(keyText(times.back(), above, angles));
    }
    {
        std::ofstream script(dir + "/cinematic.pvk");
        script << keys[0] << keys[1] << "\n" << keys[1] << keys[2] << "\npath smooth\n";
        const char* const settings[] = {"fov 90 look 1", "fov 40", "fov 75"};
        char line[96];
        for (size_t k = 0; k < 3; ++k) {
            std::snprintf(line, sizeof line, "key %.6f %s\n", times[k], settings[k]);
            script << line;
        }
    }
    const CommandResult conversion = convert(input, dir + "/cinematic.pvk", dir + "/out.dem", dir);
    ASSERT_EQ(conversion.status, 0) << joined(conversion.lines) << joined(fileLines(dir + "/cinematic.pvk"));
    const CommandResult played = playDemo(dir + "/out.dem", dir + "/camera", "9 3 5 7", false);
    ASSERT_EQ(played.status, 0) << joined(played.lines);
    for (const char* shot : {"shot-3.png", "shot-5.png", "shot-7.png"}) {
        EXPECT_TRUE(fs::exists(dir + "/camera/" + shot)) << shot;
    }
    // Zoomed in, the player fills more of the frame than at the first key.
    EXPECT_GT(screenshotDifference(dir + "/camera/shot-3.png", dir + "/camera/shot-5.png"), 0.3);
}

// qs_e1m2_999.dem seen from a camera above the player while an ogre hurts
// him (3.4 to 4 s into playback): the recording player's screen turns red in
// the plain film, and stays as the camera sees it in the clean one. The shots
// reach past the moment, for a client slowed by a busy machine.
TEST(CleanInTheRealClient, TheHurtPlayersRedScreenStaysOffTheCamera) {
    const std::string missing = kitMissing();
    if (!missing.empty()) GTEST_SKIP() << "real-client check skipped: " << missing;
    const std::string dir = freshTempDir("clean-hurt");
    const std::string input = sharedDir() + "/demos-fitz/qs_e1m2_999.dem";
    const std::string keys =
        "1.400000:(1496.000000,1300.000000,250.000000)->(20.000000,270.000000,0.000000)   "
        "31.000000:(1496.000000,1300.000000,250.000000)->(20.000000,270.000000,0.000000)   \n";
    std::string shotTimes;
    std::vector<std::string> shots;
    for (int tenths = 28; tenths <= 60; tenths += 2) {
        const std::string at = std::to_string(tenths / 10) + "." + std::to_string(tenths % 10);
        shotTimes += " " + at;
        shots.push_back("shot-" + at + ".png");
    }
    double reddest[2] = {0, 0};
    for (const bool clean : {false, true}) {
        const std::string name = clean ? "clean" : "plain";
        std::ofstream(dir + "/" + name + ".pvk") << keys << (clean ? "clean\n" : "") << "key 1.4 look 1\n";
        const CommandResult conversion = convert(input, dir + "/" + name + ".pvk", dir + "/" + name + ".dem", dir);
        ASSERT_EQ(conversion.status, 0) << joined(conversion.lines);
        const CommandResult played = playDemo(dir + "/" + name + ".dem", dir + "/" + name, "7" + shotTimes, false);
        ASSERT_EQ(played.status, 0) << joined(played.lines);
        for (const std::string& shot : shots) {
            reddest[clean] = std::max(reddest[clean], redShare(dir + "/" + name + "/" + shot));
        }
    }
    EXPECT_GT(reddest[false], 0.5) << "the plain film never shows the player hurt; shots in " << dir;
    EXPECT_LT(reddest[true], 0.05) << "the clean camera shows the player's red screen; shots in " << dir;
}

// The recorded player's pose in its first update on a level that places it.
bool playerPoseOn(const Demo& demo, const DemoLevel& level, float position[3], float angles[3]) {
    for (int32_t i = level.playStart; i < level.endBlock; ++i) {
        for (const MessagePtr& message : demo.blocks[static_cast<size_t>(i)].parsedMessages(&demo.models)) {
            const auto* update = dynamic_cast<const EntityUpdateMessage*>(message.get());
            const uint32_t placed = EntityUpdateMessage::ENT_X | EntityUpdateMessage::ENT_Y | EntityUpdateMessage::ENT_Z;
            if (!update || update->entity != PLAYER_ENTITY || (update->flags & placed) != placed) continue;
            for (int axis = 0; axis < 3; ++axis) {
                position[axis] = static_cast<float>(update->format.unitsFromCoord(update->origin[axis]));
                angles[axis] = static_cast<float>(update->format.degreesFromAngle(update->angles[axis]));
            }
            return true;
        }
    }
    return false;
}

// A demo of three levels (e1m1 in 666, e1m2 in 999, e1m3 in 15), converted
// twice: with a created script, which films the first level only, so the
// second is seen through the player's eyes as recorded; and with keys on
// the second level, where the player stood, looking behind, which films it.
TEST(LevelsInTheRealClient, TheSecondLevelFilmedOrThroughThePlayersEyes) {
    const std::string missing = kitMissing();
    if (!missing.empty()) GTEST_SKIP() << "real-client check skipped: " << missing;
    const std::string dir = freshTempDir("second-level");
    const std::string input = sharedDir() + "/demos-fitz/qsx_switch_666_999_15.dem";
    Demo demo;
    {
        CoutCapture quiet;
        ASSERT_TRUE(demo.load(input));
    }
    ASSERT_EQ(demo.levels.count(), 3);
    const DemoLevel& second = demo.levels[1];
    float position[3], angles[3];
    ASSERT_TRUE(playerPoseOn(demo, second, position, angles));
    const float behind[3] = {0, angles[1] + 180, 0};
    { std::ofstream(dir + "/second.pvk") << keyText(second.firstTime, position, behind) << keyText(second.lastTime, position, behind) << "\n"; }
    ASSERT_EQ(convert(input, dir + "/created.pvk", dir + "/player.dem", dir).status, 0);
    ASSERT_EQ(convert(input, dir + "/second.pvk", dir + "/camera.dem", dir).status, 0);

    // 6 s after the client starts it plays the second level (e1m2) in each.
    for (const char* name : {"player", "camera"}) {
        const CommandResult played = playDemo(dir + "/" + name + ".dem", dir + "/" + name, "8 6", false);
        ASSERT_EQ(played.status, 0) << name << ": " << joined(played.lines);
        std::ifstream console(dir + "/" + name + "/client/qconsole.log");
        const std::string log((std::istreambuf_iterator<char>(console)), std::istreambuf_iterator<char>());
        EXPECT_NE(log.find("Castle of the Damned"), std::string::npos) << name << " never reached the second level";
    }
    const CommandResult recorded = playDemo(input, dir + "/recorded", "8 6", false);
    ASSERT_EQ(recorded.status, 0) << joined(recorded.lines);
    const std::string shot = "/shot-6.png";
    const double playerToRecorded = screenshotDifference(dir + "/player" + shot, dir + "/recorded" + shot);
    const double cameraToRecorded = screenshotDifference(dir + "/camera" + shot, dir + "/recorded" + shot);
    EXPECT_GT(cameraToRecorded, 0.3) << "the filmed level shows the player's view";
    EXPECT_LT(playerToRecorded, cameraToRecorded) << "the level without keys is not seen as recorded";
}

}  // namespace
