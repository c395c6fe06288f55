// Outputs of scripts with a speed, on a small demo whose entities walk in a
// straight line, teleport and change model, and whose every game block
// holds one message that happens once: a print naming the block.
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <string>
#include <vector>

#include "demo/Demo.h"
#include "demo/EntityTracks.h"
#include "jobs/FilmPacing.h"
#include "jobs/OutputGeneration.h"
#include "messages/TextMessage.h"
#include "messages/TimeMessage.h"
#include "script/CameraScript.h"
#include "script/FilmClock.h"
#include "script/PathEvaluation.h"
#include "support/CoutCapture.h"
#include "support/Paths.h"
#include "support/SyntheticDemo.h"

namespace {

constexpr int GAME_BLOCKS = 30;
constexpr float FIRST_TIME = 1.5f;
constexpr float STEP = 0.1f;
constexpr int TELEPORT_BLOCK = 10;      // entity 2 jumps 1000 units here
constexpr int MODEL_CHANGE_BLOCK = 20;  // entity 3 takes another model and moves 40 units here
constexpr int WALKER = 1, JUMPER = 2, CHANGER = 3;

float recordedTime(int game) { return FIRST_TIME + STEP * static_cast<float>(game); }

// An update of an entity's model, origin and yaw.
Bytes entityWithModel(int entity, int model, float x, float y, float z) {
    const uint8_t first = 0x80 | 0x01 | 0x02 | 0x04 | 0x08;
    const uint8_t second = 0x40 | 0x04;  // wide entity, model
    const auto coordinate = [](float value) { return wire::shortValue(static_cast<int>(value * 8)); };
    return wire::concat({{first, second}, wire::shortValue(entity), {static_cast<uint8_t>(model)}, coordinate(x),
                         coordinate(y), coordinate(z)});
}

std::string blockName(int game) { return "block " + std::to_string(game) + "\n"; }

SyntheticDemo fixture() {
    SyntheticDemo demo("-1\n");
    demo.block(wire::concat({wire::serverInfo("walk", {"maps/walk.bsp", "progs/player.mdl", "progs/other.mdl"},
                                              {"misc/null.wav"}),
                             wire::signOnNum(1)}));
    demo.block(wire::concat({wire::setView(1), wire::signOnNum(2)}));
    demo.block(wire::signOnNum(3));
    for (int i = 0; i < GAME_BLOCKS; ++i) {
        const float jumperX = i < TELEPORT_BLOCK ? 0 : 1000;
        const int changerModel = i < MODEL_CHANGE_BLOCK ? 2 : 3;
        const float changerX = i < MODEL_CHANGE_BLOCK ? 0 : 40;
        demo.block(wire::concat({wire::timeMessage(recordedTime(i)), wire::printMessage(blockName(i)),
                                 wire::entityOrigin(WALKER, 16.0f * i, 0, 24, 90),
                                 wire::entityOrigin(JUMPER, jumperX, 100, 24, 10.0f * i),
                                 entityWithModel(CHANGER, changerModel, changerX, -100, 24)}),
                   0, 12.0f * i, 0);
    }
    demo.block(wire::concat({wire::timeMessage(recordedTime(GAME_BLOCKS)), wire::intermission()}));
    demo.block(wire::disconnect());
    return demo;
}

Demo loaded(const std::string& path) {
    CoutCapture quiet;
    Demo demo;
    EXPECT_TRUE(demo.load(path));
    return demo;
}

// The camera moves along x through the demo; options add speeds.
const std::string MOVING_KEYS = "1.5:(0,0,64)->(0,0,0)   4.4:(290,0,64)->(0,90,0)   \n";

CameraScript scriptWith(const std::string& options, const std::string& keys = MOVING_KEYS) {
    CameraScript script;
    const ScriptLoad read = script.read(keys + options, "speed.pvk");
    EXPECT_TRUE(read) << read.error;
    return script;
}

struct Output {
    Demo input;
    Demo demo;
    std::vector<int> game;  // for each output block, the game block it was recorded as, -1 for an in-between
    std::vector<std::vector<std::string>> prints;  // the prints of each output block
};

Output converted(const std::string& options, const std::string& keys = MOVING_KEYS) {
    Output out;
    const std::string folder = freshTempDir("slow-motion");
    EXPECT_TRUE(fixture().writeTo(folder + "/in.dem"));
    out.input = loaded(folder + "/in.dem");
    const CameraScript script = scriptWith(options, keys);
    PathEvaluation evaluation(out.input);
    EXPECT_TRUE(writeOutputDemo(out.input, script, evaluation, folder + "/out.dem"));
    out.demo = loaded(folder + "/out.dem");
    for (const DemoBlock& block : out.demo.blocks) {
        std::vector<std::string> texts;
        for (const MessagePtr& message : block.parsedMessages(&out.demo.models)) {
            if (const auto* print = dynamic_cast<const PrintMessage*>(message.get())) texts.push_back(print->text);
        }
        int game = -1;
        for (int i = 0; i < GAME_BLOCKS; ++i) {
            if (!texts.empty() && texts.back() == blockName(i)) game = i;
        }
        out.game.push_back(game);
        out.prints.push_back(texts);
    }
    return out;
}

// The timed blocks of the game (from the first game block to the intermission).
std::vector<size_t> gameBlocks(const Output& out) {
    std::vector<size_t> indices;
    for (size_t i = 3; i + 1 < out.demo.blocks.size(); ++i) indices.push_back(i);
    return indices;
}

double largestGap(const Output& out) {
    double largest = 0;
    const std::vector<size_t> blocks = gameBlocks(out);
    for (size_t k = 1; k < blocks.size(); ++k) {
        largest = std::fmax(largest, out.demo.blocks[blocks[k]].time - out.demo.blocks[blocks[k - 1]].time);
    }
    return largest;
}

// --- Film times and spacing ------------------------------------------------

struct PaceCase {
    const char* name;
    std::string options;
    double filmLength;  // from the first game block to the intermission
    double largestGap;  // at most
};

class FilmPace : public ::testing::TestWithParam<PaceCase> {};

TEST_P(FilmPace, FilmTimesFollowTheSpeedAndBlocksStayClose) {
    const PaceCase& row = GetParam();
    const Output out = converted(row.options);
    const std::vector<size_t> blocks = gameBlocks(out);
    const CameraScript script = scriptWith(row.options);
    const FilmClock film(script, FIRST_TIME);
    EXPECT_NEAR(out.demo.blocks[blocks.back()].time - out.demo.blocks[blocks.front()].time, row.filmLength, 1e-4);
    EXPECT_LE(largestGap(out), row.largestGap + 1e-5);
    // Each recorded block carries its recorded time plus the delay gathered before it.
    for (size_t i = 0; i < out.demo.blocks.size(); ++i) {
        if (out.game[i] < 0) continue;
        const float recorded = recordedTime(out.game[i]);
        EXPECT_FLOAT_EQ(out.demo.blocks[i].time, static_cast<float>(recorded + film.delayAt(recorded))) << i;
    }
    // Times only grow.
    for (size_t k = 1; k < blocks.size(); ++k) {
        EXPECT_GT(out.demo.blocks[blocks[k]].time, out.demo.blocks[blocks[k - 1]].time) << blocks[k];
    }
}

const double RECORDED = STEP * GAME_BLOCKS;

INSTANTIATE_TEST_SUITE_P(
    Speeds, FilmPace,
    ::testing::Values(PaceCase{"AsRecorded", "", RECORDED, STEP},
                      PaceCase{"QuarterSpeedThroughout", "key 1.5 speed 0.25\n", 4 * RECORDED, 0.05},
                      // Slowing down from 1 to 0.2 over the demo: the film gathers
                      // the integral of 1/speed.
                      PaceCase{"Ramp", "key 1.5 speed 1\nkey 4.4 speed 0.2\n",
                               (4.4 - 1.5) / (0.2 - 1) * std::log(0.2) + (4.5 - double{4.4f}) / 0.2, 0.05},
                      // Just below 1 the recorded gap of 0.1 s is already too long.
                      PaceCase{"BarelySlower", "key 1.5 speed 0.99\n", RECORDED / 0.99, 0.05},
                      PaceCase{"FasterWithoutMerging", "key 1.5 speed 4\n", RECORDED / 4, STEP / 4}),
    [](const auto& info) { return std::string(info.param.name); });

// --- In-between blocks -----------------------------------------------------

class InBetweens : public ::testing::Test {
protected:
    void SetUp() override { out = converted("key 1.5 speed 0.25\n"); }

    // The neighbours of output block i: the recorded game blocks before and after it.
    std::pair<size_t, size_t> neighbours(size_t i) const {
        size_t before = i, after = i;
        while (out.game[before] < 0) --before;
        while (after < out.game.size() && out.game[after] < 0) ++after;
        return {before, after};
    }

    Output out;
};

TEST_F(InBetweens, EachMessageThatHappensOnceIsWrittenOnceInItsOwnBlock) {
    std::map<std::string, int> seen;
    int inBetween = 0;
    for (size_t i = 0; i < out.demo.blocks.size(); ++i) {
        for (const std::string& text : out.prints[i]) ++seen[text];
        if (out.game[i] < 0 && i >= 3 && i + 2 < out.demo.blocks.size()) {
            ++inBetween;
            EXPECT_TRUE(out.prints[i].empty()) << "in-between block " << i;
        }
        if (out.game[i] >= 0) EXPECT_EQ(out.prints[i], std::vector<std::string>{blockName(out.game[i])});
    }
    for (int game = 0; game < GAME_BLOCKS; ++game) EXPECT_EQ(seen[blockName(game)], 1) << game;
    // 0.4 s of film between two recorded blocks: seven in-betweens, 0.05 s apart.
    EXPECT_EQ(inBetween, 7 * (GAME_BLOCKS - 1) + 7);
}

TEST_F(InBetweens, AnEntityMovingStraightStaysOnItsLine) {
    const EntityTracks tracks(out.demo);
    int checked = 0;
    for (size_t i = 3; i < out.demo.blocks.size(); ++i) {
        if (out.game[i] >= 0 || out.demo.blocks[i].intermission) continue;
        const auto [before, after] = neighbours(i);
        if (after >= out.game.size()) continue;
        double at[3], from[3], to[3];
        ASSERT_TRUE(tracks.originAt(WALKER, static_cast<int32_t>(i), at));
        ASSERT_TRUE(tracks.originAt(WALKER, static_cast<int32_t>(before), from));
        ASSERT_TRUE(tracks.originAt(WALKER, static_cast<int32_t>(after), to));
        // On the line, within a coordinate's eighth of a unit, at the share its film time gives.
        const double share = (out.demo.blocks[i].time - out.demo.blocks[before].time) /
                             (out.demo.blocks[after].time - out.demo.blocks[before].time);
        EXPECT_NEAR(at[0], from[0] + share * (to[0] - from[0]), 0.125) << i;
        EXPECT_EQ(at[1], 0);
        EXPECT_EQ(at[2], 24);
        ++checked;
    }
    EXPECT_EQ(checked, 7 * (GAME_BLOCKS - 1));
}

TEST_F(InBetweens, ATeleportAndAModelChangeKeepTheEarlierState) {
    const EntityTracks tracks(out.demo);
    for (size_t i = 3; i < out.demo.blocks.size(); ++i) {
        if (out.game[i] >= 0 || out.demo.blocks[i].intermission) continue;
        const auto [before, after] = neighbours(i);
        if (after >= out.game.size()) continue;
        double jumper[3], changer[3];
        ASSERT_TRUE(tracks.originAt(JUMPER, static_cast<int32_t>(i), jumper));
        ASSERT_TRUE(tracks.originAt(CHANGER, static_cast<int32_t>(i), changer));
        EXPECT_EQ(jumper[0], out.game[before] < TELEPORT_BLOCK ? 0 : 1000) << i;
        EXPECT_EQ(changer[0], out.game[before] < MODEL_CHANGE_BLOCK ? 0 : 40) << i;
    }
}

TEST_F(InBetweens, TheCameraAndTheViewFollowThePath) {
    const EntityTracks tracks(out.demo);
    double lastX = -1;
    for (size_t i = 3; i + 2 < out.demo.blocks.size(); ++i) {
        double camera[3];
        ASSERT_TRUE(tracks.originAt(out.demo.cameraEntity, static_cast<int32_t>(i), camera)) << i;
        // Straight along x from 0 to 290 between the keys: further on in every
        // block, then held after the last key.
        if (camera[0] < 290) EXPECT_GT(camera[0], lastX) << i;
        EXPECT_GE(camera[0], lastX) << i;
        lastX = camera[0];
    }
    // The view turns with the camera, block by block, never backwards.
    float lastYaw = -1;
    for (size_t i = 3; i + 2 < out.demo.blocks.size(); ++i) {
        EXPECT_GE(out.demo.blocks[i].viewAngles[1], lastYaw) << i;
        lastYaw = out.demo.blocks[i].viewAngles[1];
    }
}

// A camera standing aside that looks at the walker turns with it in every
// block, the in-between ones too: it aims where the walker stands then.
TEST(InBetweenAims, FollowTheTargetBetweenItsPlaces) {
    const Output out = converted("key 1.5 speed 0.25 look 1\n",
                                 "1.5:(0,100,24)->(0,0,0)   4.4:(0,100,24)->(0,0,0)   \n");
    float lastYaw = 0;
    int turns = 0;
    // Up to the last key, at the last game block.
    for (size_t i = 4; out.game[i - 1] != GAME_BLOCKS - 1; ++i) {
        const float yaw = out.demo.blocks[i].viewAngles[1];
        if (i > 4) EXPECT_GT(yaw, lastYaw) << i;
        turns += yaw > lastYaw;
        lastYaw = yaw;
    }
    EXPECT_GT(turns, 200);
}

// --- Levels ----------------------------------------------------------------

// Two levels whose clocks both start at 1.5 s, ten blocks 0.1 s apart each,
// the player turning by 10 degrees a block.
SyntheticDemo twoLevels() {
    SyntheticDemo demo("-1\n");
    for (const char* map : {"maps/one.bsp", "maps/two.bsp"}) {
        demo.block(wire::concat({wire::serverInfo("level", {map, "progs/player.mdl"}, {}), wire::signOnNum(1)}));
        demo.block(wire::signOnNum(2));
        demo.block(wire::signOnNum(3));
        for (int i = 0; i < 10; ++i) {
            demo.block(wire::concat({wire::timeMessage(recordedTime(i)), wire::entityOrigin(WALKER, 8.0f * i, 0, 24, 0)}),
                       0, 10.0f * i, 0);
        }
    }
    demo.block(wire::disconnect());
    return demo;
}

struct LevelCase {
    const char* name;
    std::string speed;         // the one key's
    double secondLevelStarts;  // its first time as written
};

class FilmLevels : public ::testing::TestWithParam<LevelCase> {};

// The second level keeps its own clock, later by the delay gathered on the
// first (0.9 s of it and the second between the levels, at the speed); a
// faster film does not take it before its recorded start.
TEST_P(FilmLevels, EachLevelKeepsItsOwnClock) {
    const std::string folder = freshTempDir("film-levels");
    ASSERT_TRUE(twoLevels().writeTo(folder + "/in.dem"));
    const Demo input = loaded(folder + "/in.dem");
    ASSERT_EQ(input.levels.count(), 2);
    CameraScript script;
    const float first = input.levels[0].firstTime, last = input.levels[1].lastTime;
    const std::string keys = std::to_string(first) + ":(0,0,0)->(0,0,0)   " + std::to_string(last) + ":(0,0,0)->(0,0,0)   \n";
    ASSERT_TRUE(script.read(keys + "key " + std::to_string(first) + " speed " + GetParam().speed + "\n", "l.pvk"));
    PathEvaluation evaluation(input);
    ASSERT_TRUE(writeOutputDemo(input, script, evaluation, folder + "/out.dem"));
    const Demo output = loaded(folder + "/out.dem");
    const std::vector<MessagePtr> messages = output.blocks[static_cast<size_t>(output.levels[1].playStart)].parsedMessages(&output.models);
    const auto* time = dynamic_cast<const TimeMessage*>(messages.front().get());
    ASSERT_NE(time, nullptr);
    EXPECT_NEAR(time->serverTime, GetParam().secondLevelStarts, 1e-4);
}

// A level without keys is seen through the player's eyes: between two
// recorded views an in-between block turns the view part of the way.
TEST(FilmLevels, AnUnfilmedLevelsInBetweensTurnThePlayersView) {
    const std::string folder = freshTempDir("film-levels");
    ASSERT_TRUE(twoLevels().writeTo(folder + "/in.dem"));
    const Demo input = loaded(folder + "/in.dem");
    const std::string first = std::to_string(input.levels[0].firstTime);
    const std::string last = std::to_string(input.levels[0].lastTime);
    CameraScript script;
    ASSERT_TRUE(script.read(first + ":(0,0,0)->(0,0,0)   " + last + ":(0,0,0)->(0,0,0)   \nkey " + first + " speed 0.25\n",
                            "l.pvk"));
    PathEvaluation evaluation(input);
    ASSERT_TRUE(writeOutputDemo(input, script, evaluation, folder + "/out.dem"));
    const Demo output = loaded(folder + "/out.dem");
    const DemoLevel& second = output.levels[1];
    // Seven in-betweens in each of the nine gaps, the yaw growing all along.
    EXPECT_EQ(second.endBlock - second.playStart, 10 + 9 * 7 + 1);
    for (int32_t i = second.playStart + 1; i + 1 < second.endBlock; ++i) {
        EXPECT_GT(output.blocks[static_cast<size_t>(i)].viewAngles[1], output.blocks[static_cast<size_t>(i - 1)].viewAngles[1])
            << i;
    }
}

INSTANTIATE_TEST_SUITE_P(Speeds, FilmLevels,
                         ::testing::Values(LevelCase{"AsRecorded", "1", FIRST_TIME},
                                           LevelCase{"HalfSpeed", "0.5", FIRST_TIME + 0.9 + 1},
                                           LevelCase{"TwiceAsFast", "2", FIRST_TIME}),
                         [](const auto& info) { return std::string(info.param.name); });

// --- Faster than the recording ---------------------------------------------

TEST(FasterFilm, MergedBlocksKeepEveryMessageInOrder) {
    const Output out = converted("key 1.5 speed 10\n");
    std::vector<std::string> prints;
    for (const auto& texts : out.prints) prints.insert(prints.end(), texts.begin(), texts.end());
    std::vector<std::string> expected;
    for (int game = 0; game < GAME_BLOCKS; ++game) expected.push_back(blockName(game));
    EXPECT_EQ(prints, expected);
    // At 0.01 s of film a recorded block, about every other one merges.
    const size_t written = out.demo.blocks.size();
    EXPECT_LT(written, out.input.blocks.size());
    EXPECT_GE(written, out.input.blocks.size() - GAME_BLOCKS / 2);
    const std::vector<size_t> blocks = gameBlocks(out);
    for (size_t k = 1; k < blocks.size(); ++k) {
        EXPECT_GE(out.demo.blocks[blocks[k]].time - out.demo.blocks[blocks[k - 1]].time, FilmPacing::SHORTEST_GAP - 1e-5)
            << blocks[k];
    }
    // The entities stand where the latest block puts them.
    const EntityTracks tracks(out.demo);
    for (size_t i = 3; i + 2 < out.demo.blocks.size(); ++i) {
        double walker[3];
        ASSERT_TRUE(tracks.originAt(WALKER, static_cast<int32_t>(i), walker));
        EXPECT_EQ(walker[0], 16.0 * out.game[i]) << i;
    }
}

// Fast up to a recorded pause of a second, slow after it: the block before
// the pause is written in its own moment, not merged across the in-between
// blocks that fill the pause.
TEST(FasterFilm, NoBlockMergesAcrossAPause) {
    SyntheticDemo file("-1\n");
    file.block(wire::concat({wire::serverInfo("walk", {"maps/walk.bsp", "progs/player.mdl"}, {}), wire::signOnNum(1)}));
    file.block(wire::signOnNum(2));
    file.block(wire::signOnNum(3));
    const float times[] = {1.5f, 1.6f, 1.7f, 1.8f, 1.9f, 2.0f, 3.0f, 3.1f};
    for (int i = 0; i < 8; ++i) {
        file.block(wire::concat({wire::timeMessage(times[i]), wire::printMessage(blockName(i)),
                                 wire::entityOrigin(WALKER, 16.0f * i, 0, 24, 0)}));
    }
    file.block(wire::disconnect());
    const std::string folder = freshTempDir("pause");
    ASSERT_TRUE(file.writeTo(folder + "/in.dem"));
    const Demo input = loaded(folder + "/in.dem");
    CameraScript script;
    ASSERT_TRUE(script.read("1.5:(0,0,0)->(0,0,0)   3.1:(0,0,0)->(0,0,0)   \nkey 1.5 speed 10\nkey 3.1 speed 0.25\n", "p.pvk"));
    PathEvaluation evaluation(input);
    ASSERT_TRUE(writeOutputDemo(input, script, evaluation, folder + "/out.dem"));
    const Demo output = loaded(folder + "/out.dem");
    const FilmClock film(script, 1.5);
    // Each print stands in its own moment's block, or in the next one when it
    // merged: never a pause of film later.
    int found = 0;
    for (const DemoBlock& block : output.blocks) {
        for (const MessagePtr& message : block.parsedMessages(&output.models)) {
            const auto* print = dynamic_cast<const PrintMessage*>(message.get());
            if (!print) continue;
            const int game = std::stoi(print->text.substr(6));
            const double late = block.time - film.filmAt(times[game]);
            EXPECT_GE(late, -1e-4) << print->text;
            EXPECT_LE(late, FilmPacing::LONGEST_GAP) << print->text;
            ++found;
        }
    }
    EXPECT_EQ(found, 8);
}

}  // namespace
