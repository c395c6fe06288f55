// What the output shows through the recording player's eyes carries the
// player's state as recorded: on every real demo of several levels, filmed
// with a created script (its first level only), each player-state message
// of a level without keys, and of the first level from its release at the
// intermission on, is the recorded one, field for field.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "demo/Demo.h"
#include "jobs/OutputGeneration.h"
#include "messages/ClientDataMessage.h"
#include "script/CameraScript.h"
#include "script/PathEvaluation.h"
#include "support/CoutCapture.h"
#include "support/Paths.h"
#include "support/ProcessState.h"

namespace {

std::vector<const ClientDataMessage*> playerStatesOf(const std::vector<MessagePtr>& messages) {
    std::vector<const ClientDataMessage*> states;
    for (const MessagePtr& message : messages) {
        if (const auto* state = dynamic_cast<const ClientDataMessage*>(message.get())) states.push_back(state);
    }
    return states;
}

// The recorded fields, the view weapon by name, as the two demos' model lists give it.
std::string fieldsOf(const ClientDataMessage& state, const Demo& demo) {
    char text[256];
    std::snprintf(text, sizeof text, "bits %X height %u pitch %u punch %u %u %u velocity %u %u %u items %X frame %u armour %u "
                  "health %d ammo %u %u %u %u %u weapon %u alpha %u model ",
                  state.bits, state.viewHeight, state.idealPitch, state.punch[0], state.punch[1], state.punch[2],
                  state.velocity[0], state.velocity[1], state.velocity[2], state.items, state.weaponFrame, state.armor,
                  state.health, state.ammo[0], state.ammo[1], state.ammo[2], state.ammo[3], state.ammo[4],
                  state.recordedActiveWeapon, state.weaponAlpha);
    return text + demo.models.modelName(state.weaponModel);
}

// The first block of a level's play that holds an intermission, or its end.
int32_t releaseOf(const Demo& demo, const DemoLevel& level) {
    for (int32_t i = level.playStart; i < level.endBlock; ++i) {
        if (demo.blocks[static_cast<size_t>(i)].intermission) return i;
    }
    return level.endBlock;
}

TEST(PlayerView, EveryRealDemoOfSeveralLevelsShowsThePlayersStateAsRecorded) {
    int demos = 0;
    for (const std::string& path : everyRealDemo()) {
        resetProcessState();
        CoutCapture quiet;
        Demo input;
        if (!input.load(path) || input.levels.count() < 2) continue;
        ++demos;
        CameraScript script;
        script.createFromDemo(input);
        const std::string saved = freshTempDir("player-view") + "/out.dem";
        PathEvaluation evaluation(input);
        ASSERT_TRUE(writeOutputDemo(input, script, evaluation, saved)) << path;
        Demo output;
        ASSERT_TRUE(output.load(saved)) << path;
        ASSERT_EQ(output.blocks.size(), input.blocks.size()) << path;

        int compared = 0;
        for (int32_t number = 0; number < input.levels.count(); ++number) {
            const DemoLevel& level = input.levels[number];
            // Only the first level holds keys: the others are the player's throughout.
            const int32_t from = number == 0 ? releaseOf(input, level) : level.firstBlock;
            for (int32_t i = from; i < level.endBlock; ++i) {
                const auto recorded = input.blocks[static_cast<size_t>(i)].parsedMessages(&input.models);
                const auto written = output.blocks[static_cast<size_t>(i)].parsedMessages(&output.models);
                const auto recordedStates = playerStatesOf(recorded);
                const auto writtenStates = playerStatesOf(written);
                ASSERT_EQ(writtenStates.size(), recordedStates.size()) << path << " block " << i;
                for (size_t k = 0; k < recordedStates.size(); ++k) {
                    EXPECT_EQ(fieldsOf(*writtenStates[k], output), fieldsOf(*recordedStates[k], input))
                        << path << " level " << number + 1 << " block " << i;
                    ++compared;
                }
            }
        }
        std::printf("  %-60s %6d player states as recorded\n", path.c_str(), compared);
    }
    if (demos == 0) GTEST_SKIP() << "no real demo of several levels in " << sharedDir();
}

}  // namespace
