#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "FilmedShots.h"
#include "demo/Demo.h"
#include "jobs/OutputGeneration.h"
#include "messages/EntityUpdateMessage.h"
#include "messages/SetViewMessage.h"
#include "messages/SignOnNumMessage.h"
#include "script/CameraScript.h"
#include "script/PathEvaluation.h"
#include "support/CoutCapture.h"
#include "support/Paths.h"
#include "support/ProcessState.h"
#include "support/ScriptKeys.h"
#include "support/SyntheticDemo.h"

namespace {

// Level one: blocks 3 to 7 at 1.5 ... 1.9 s, then an intermission block at
// 2 s when asked for; level two: its sign-on, then blocks at 1.2 ... 1.6 s
// of its own clock, one second after level one's last moment on the
// timeline (2.9 ... 3.3 s, or 3.0 ... 3.4 s after the intermission), each
// followed by a block without a time when asked for.
SyntheticDemo twoLevels(bool intermission, bool untimed = false) {
    SyntheticDemo demo;
    for (const std::string level : {"one", "two"}) {
        demo.block(wire::concat({wire::serverInfo(level, {"maps/" + level + ".bsp", "progs/player.mdl"}, {}),
                                 wire::setView(1), wire::signOnNum(1)}));
        demo.block(wire::signOnNum(2));
        demo.block(wire::signOnNum(3));
        const float first = level == "one" ? 1.5f : 1.2f;
        for (int i = 0; i < 5; ++i) {
            const float t = first + 0.1f * static_cast<float>(i);
            demo.block(wire::concat({wire::timeMessage(t), wire::entityOrigin(1, 16.0f * i, 0, 24, 90)}));
            if (untimed && level == "two") demo.block(wire::printMessage("Kill!\n"));
        }
        if (level == "one" && intermission) demo.block(wire::concat({wire::timeMessage(2.0f), wire::intermission()}));
    }
    demo.block(wire::disconnect());
    return demo;
}

// What a level of the output shows: the view its sign-on names, and the
// camera's x in each of its play blocks (-1 where no camera update is).
struct LevelView {
    int signOnView = 0;
    std::vector<float> cameraX;
};

std::vector<LevelView> viewsOf(const Demo& output) {
    std::vector<LevelView> views;
    for (const DemoLevel& level : output.levels) {
        LevelView view;
        for (int32_t i = level.firstBlock; i < level.endBlock; ++i) {
            const std::vector<MessagePtr> messages = output.blocks[static_cast<size_t>(i)].parsedMessages(&output.models);
            for (size_t m = 0; m + 1 < messages.size(); ++m) {
                const auto* set = dynamic_cast<const SetViewMessage*>(messages[m].get());
                if (set && dynamic_cast<const SignOnNumMessage*>(messages[m + 1].get())) view.signOnView = set->parsedEntity;
            }
            if (i < level.playStart || output.blocks[static_cast<size_t>(i)].time == 0) continue;
            const auto* update = messages.empty() ? nullptr : dynamic_cast<const EntityUpdateMessage*>(messages.back().get());
            view.cameraX.push_back(update && update->entity == CAMERA_ENTITY ? update->origin[0] / 8.0f : -1);
        }
        views.push_back(view);
    }
    return views;
}

struct FilmingCase {
    const char* name;
    bool intermission;
    std::vector<CameraKey> keys;
    std::vector<LevelView> expected;
};

constexpr int CAMERA = CAMERA_ENTITY;
constexpr int PLAYER = PLAYER_ENTITY;
constexpr float NONE = -1;

const FilmingCase FILMING_CASES[] = {
    // Keys on level one only: level two through the player's eyes.
    {"LevelOneOnly", false, {keyAt(1.5f, 0), keyAt(1.9f, 40)},
     {{CAMERA, {0, 10, 20, 30, 40}}, {PLAYER, {NONE, NONE, NONE, NONE, NONE}}}},
    // Keys on level two only: level one is the player's; level two waits at
    // its first key until the path reaches it.
    {"LevelTwoOnly", false, {keyAt(3.1f, 100), keyAt(3.3f, 300)},
     {{PLAYER, {NONE, NONE, NONE, NONE, NONE}}, {CAMERA, {100, 100, 100, 200, 300}}}},
    // Both: the segment between the levels moves no camera on either.
    {"BothLevels", false, {keyAt(1.6f, 10), keyAt(1.8f, 30), keyAt(3.1f, 100), keyAt(3.3f, 300)},
     {{CAMERA, {0, 10, 20, 30, 30}}, {CAMERA, {100, 100, 100, 200, 300}}}},
    // An intermission releases level one's camera; level two is filmed anew.
    {"BothLevelsAfterAnIntermission", true, {keyAt(1.5f, 0), keyAt(1.9f, 40), keyAt(3.1f, 100), keyAt(3.3f, 300)},
     {{CAMERA, {0, 10, 20, 30, 40, NONE}}, {CAMERA, {100, 100, 200, 300, 300}}}},
    {"LevelOneOnlyAfterAnIntermission", true, {keyAt(1.5f, 0), keyAt(1.9f, 40)},
     {{CAMERA, {0, 10, 20, 30, 40, NONE}}, {PLAYER, {NONE, NONE, NONE, NONE, NONE}}}},
};

class LevelFilmingTest : public ::testing::TestWithParam<FilmingCase> {};

TEST_P(LevelFilmingTest, AKeyOnALevelFilmsItAndOnlyIt) {
    const FilmingCase& c = GetParam();
    resetProcessState();
    const std::string dir = freshTempDir(std::string("filming-") + c.name);
    ASSERT_TRUE(twoLevels(c.intermission).writeTo(dir + "/in.dem"));
    CoutCapture quiet;
    Demo input;
    ASSERT_TRUE(input.load(dir + "/in.dem"));
    CameraScript script = scriptThrough(c.keys);
    PathEvaluation evaluation(input);
    ASSERT_TRUE(writeOutputDemo(input, script, evaluation, dir + "/out.dem"));
    Demo output;
    ASSERT_TRUE(output.load(dir + "/out.dem"));

    const std::vector<LevelView> views = viewsOf(output);
    ASSERT_EQ(views.size(), c.expected.size());
    for (size_t level = 0; level < views.size(); ++level) {
        EXPECT_EQ(views[level].signOnView, c.expected[level].signOnView) << "level " << level + 1;
        const std::vector<float>& shown = views[level].cameraX;
        const std::vector<float>& expected = c.expected[level].cameraX;
        ASSERT_EQ(shown.size(), expected.size()) << "level " << level + 1;
        // Within the eighth of a unit the camera's coordinates are written in.
        for (size_t i = 0; i < shown.size(); ++i) EXPECT_NEAR(shown[i], expected[i], 0.125) << "level " << level + 1 << " block " << i;
    }
}

INSTANTIATE_TEST_SUITE_P(Scripts, LevelFilmingTest, ::testing::ValuesIn(FILMING_CASES),
                         [](const ::testing::TestParamInfo<FilmingCase>& info) { return info.param.name; });

// A block without a time on a later level keeps the camera of the block
// before it, between the level's keys and after its last one.
TEST(LevelFilming, BlocksWithoutATimeKeepTheCameraOnALaterLevel) {
    resetProcessState();
    const std::string dir = freshTempDir("filming-untimed");
    ASSERT_TRUE(twoLevels(false, true).writeTo(dir + "/in.dem"));
    CoutCapture quiet;
    Demo input;
    ASSERT_TRUE(input.load(dir + "/in.dem"));
    ASSERT_EQ(input.levels.count(), 2);
    CameraScript script = scriptThrough({keyAt(1.5f, 0), keyAt(1.9f, 40), keyAt(3.0f, 100), keyAt(3.2f, 300)});
    PathEvaluation evaluation(input);
    ASSERT_TRUE(writeOutputDemo(input, script, evaluation, dir + "/out.dem"));
    Demo output;
    ASSERT_TRUE(output.load(dir + "/out.dem"));
    // One after each of level two's five blocks, and the final disconnect.
    EXPECT_EQ(checkUntimedBlocks(input, output, "two levels", 1), 6);
    // Level two's blocks stand from 11 on, one with a time and one without
    // in turn: its last key's block is 17, and the camera stays there.
    ASSERT_FLOAT_EQ(input.blocks[17].time, 3.2f);
    const Shot atLastKey = shotOf(output, 17);
    for (size_t i = 18; i < input.blocks.size(); ++i) {
        EXPECT_EQ(shotOf(output, i).camera, atLastKey.camera) << i;
        EXPECT_EQ(shotOf(output, i).view, atLastKey.view) << i;
    }
}


}  // namespace
