#include <gtest/gtest.h>

#include <string>

#include "MessageBytes.h"
#include "messages/ClientDataMessage.h"
#include "messages/LiveClock.h"
#include "messages/MessageWriteState.h"
#include "messages/ModelRegistry.h"
#include "messages/SetViewMessage.h"
#include "messages/TimeMessage.h"
#include "support/ProcessState.h"
#include "support/ReadingContext.h"

namespace {

// One block as hex before and after, with the name used as the test's suffix. In the first case
// the models a, b, a, c merge to a, b, c, so update 81 04 08 03 (entity 8, model 3) becomes 81 04
// 08 01 and model 4 becomes 3. Camera 449 appears as C1 01, low byte first.
struct WriteCase {
    const char* name;
    const char* in;
    const char* out;
};

// Server info: 0B, protocol 15, max clients, game type, level "l", models, 00, sounds, 00.
const WriteCase WRITE_CASES[] = {
    {"ServerInfoMergesARepeatedName",
     "0B 0F 00 00 00 10 01 6C 00 61 00 62 00 61 00 63 00 00 73 00 74 00 00 81 04 07 01 81 04 08 03 81 04 09 04",
     "0B 0F 00 00 00 10 01 6C 00 61 00 62 00 63 00 00 73 00 74 00 00 81 04 07 01 81 04 08 01 81 04 09 03"},
    // Level l has models a, b and level m b, c; merged: a, b, c. Each level
    // lists its own at their merged positions, its world first, and its
    // world wherever the other level's models stand.
    {"EveryServerInfoCarriesItsLevelsViewOfTheMergedList",
     "0B 0F 00 00 00 01 00 6C 00 61 00 62 00 00 00 0B 0F 00 00 00 01 00 6D 00 62 00 63 00 00 00",
     "0B 0F 00 00 00 01 00 6C 00 61 00 62 00 61 00 00 00 0B 0F 00 00 00 01 00 6D 00 62 00 62 00 63 00 00 00"},
    // A level without models of its own lists none, not the other level's.
    {"ServerInfoWithoutModelsListsNone",
     "0B 0F 00 00 00 01 00 6C 00 61 00 00 00 0B 0F 00 00 00 01 00 6D 00 00 00",
     "0B 0F 00 00 00 01 00 6C 00 61 00 00 00 0B 0F 00 00 00 01 00 6D 00 00 00"},
    {"PlayerStateLosesEveryOptionalField",
     "0F 47 70 1A 05 03 04 01 02 03 04 06 64 02 2C 01 19 0A 0B 0C 0D 10",
     "0F 00 00 01 02 03 04 2C 01 19 0A 0B 0C 0D 10"},
    {"BaselineModelBecomesItsMergedPosition",
     "0B 0F 00 00 00 01 00 6C 00 61 00 62 00 61 00 00 00 16 05 00 03 01 02 03 10 00 04 20 00 05 30 00 06",
     "0B 0F 00 00 00 01 00 6C 00 61 00 62 00 00 00 16 05 00 01 01 02 03 10 00 04 20 00 05 30 00 06"},
    {"EverySignOnStageGetsACameraBaselineAndView", "19 01 19 02 19 03",
     "16 C1 01 0A 00 00 00 00 00 00 00 00 00 00 00 00 05 C1 01 19 01 "
     "16 C1 01 0A 00 00 00 00 00 00 00 00 00 00 00 00 05 C1 01 19 02 "
     "16 C1 01 0A 00 00 00 00 00 00 00 00 00 00 00 00 05 C1 01 19 03"},
    {"ViewOfThePlayerBecomesTheCamera", "05 01 00", "05 C1 01"},
    {"IntermissionGivesTheViewBack", "1E", "1E 05 01 00"},
    {"FinaleGivesTheViewBack", "1F 45 6E 64 00", "1F 45 6E 64 00 05 01 00"},
    {"RecordedTimeIsKept", "07 00 00 C0 3F 07 CD CC 4C 3E", "07 00 00 C0 3F 07 CD CC 4C 3E"},
};

class SignOnViewWriteTest : public ::testing::TestWithParam<WriteCase> {
protected:
    void SetUp() override { resetProcessState(); }
};

// An output's writing: recorded times, the camera in every view.
MessageWriteState outputWriting() {
    MessageWriteState writing;
    return writing;
}

}  // namespace

TEST_P(SignOnViewWriteTest, WritesTheCameraVersion) {
    const WriteCase& c = GetParam();
    ReadingContext reading;
    DemoBlock block = reading.block(hexBytes(c.in));
    EXPECT_EQ(reencodedHex(block, reading.output()), c.out);
    // Writing again gives the same bytes: nothing changes a message's state for the next write.
    EXPECT_EQ(reencodedHex(block, reading.output()), c.out);
}

INSTANTIATE_TEST_SUITE_P(Cases, SignOnViewWriteTest, ::testing::ValuesIn(WRITE_CASES),
                         [](const ::testing::TestParamInfo<WriteCase>& info) { return info.param.name; });

namespace {

// bits is the player state's bit field, either 0x4000 for a view-weapon model byte or 0 for none.
// activeWeapon is the recorded byte and expected the one after parsing.
struct WeaponCase {
    const char* name;
    const char* modelName;
    uint16_t bits;
    uint8_t activeWeapon;
    uint8_t expected;
};

// The first seven rows give one bit each, from 1 to 64. The others keep the recorded byte: the
// name isn't matched, the byte is already set, or no model is sent.
const WeaponCase WEAPON_CASES[] = {
    {"Shotgun", "progs/v_shot.mdl", 0x4000, 0, 1},
    {"SuperShotgun", "progs/v_shot2.mdl", 0x4000, 0, 2},
    {"Nailgun", "progs/v_nail.mdl", 0x4000, 0, 4},
    {"SuperNailgun", "progs/v_nail2.mdl", 0x4000, 0, 8},
    {"GrenadeLauncher", "progs/v_rock.mdl", 0x4000, 0, 16},
    {"RocketLauncher", "progs/v_rock2.mdl", 0x4000, 0, 32},
    {"Lightning", "progs/v_light.mdl", 0x4000, 0, 64},
    {"AxeStaysZero", "progs/v_axe.mdl", 0x4000, 0, 0},
    {"NamesCompareCaseSensitively", "progs/V_ROCK.mdl", 0x4000, 0, 0},
    {"ActiveWeaponIsNeverReplaced", "progs/v_rock.mdl", 0x4000, 2, 2},
    {"NoViewWeaponModel", "progs/v_rock.mdl", 0x0000, 0, 0},
};

class ActiveWeaponTest : public ::testing::TestWithParam<WeaponCase> {
protected:
    void SetUp() override { resetProcessState(); }
};

// A server info listing a level and the given model, then a player state
// whose view-weapon model (when its bit is set) is that second model.
Bytes serverInfoAndPlayerState(const WeaponCase& c) {
    // The payload must match the bits: one model byte for 0x4000, none for 0. A row with other
    // bits would need other bytes here.
    const Bytes weaponModel = c.bits ? Bytes{2} : Bytes{};
    return wire::concat({wire::serverInfo("l", {"maps/l.bsp", c.modelName}, {}),
                         {15, static_cast<uint8_t>(c.bits), static_cast<uint8_t>(c.bits >> 8)},
                         {0, 0, 0, 0},
                         weaponModel,
                         {100, 0, 0, 0, 0, 0, 0, c.activeWeapon}});
}

}  // namespace

TEST_P(ActiveWeaponTest, ComesFromTheViewWeaponModelWhenZero) {
    const WeaponCase& c = GetParam();
    ReadingContext reading;
    const std::vector<MessagePtr> messages =
        reading.block(serverInfoAndPlayerState(c)).parsedMessages(&reading.models);
    ASSERT_EQ(messages.size(), 2u);
    const auto& data = dynamic_cast<const ClientDataMessage&>(*messages[1]);
    EXPECT_EQ(data.activeWeapon, c.expected);
    EXPECT_EQ(writtenHex(data), "0F 00 00 00 00 00 00 64 00 00 00 00 00 00 " + hexText({c.expected}));
}

INSTANTIATE_TEST_SUITE_P(Models, ActiveWeaponTest, ::testing::ValuesIn(WEAPON_CASES),
                         [](const ::testing::TestParamInfo<WeaponCase>& info) { return info.param.name; });

// The views of a level: the recorded ones and the sign-on's apart, the
// camera's baseline in every sign-on stage.
TEST(SignOnView, RecordedAndSignOnViewsNameTheirOwnEntities) {
    resetProcessState();
    const struct {
        int recordedView, signOnView;
        const char* written;
    } cases[] = {
        {PLAYER_ENTITY, CAMERA_ENTITY, "05 01 00 16 C1 01 0A 00 00 00 00 00 00 00 00 00 00 00 00 05 C1 01 19 02"},
        {PLAYER_ENTITY, PLAYER_ENTITY, "05 01 00 16 C1 01 0A 00 00 00 00 00 00 00 00 00 00 00 00 05 01 00 19 02"},
        {CAMERA_ENTITY, CAMERA_ENTITY, "05 C1 01 16 C1 01 0A 00 00 00 00 00 00 00 00 00 00 00 00 05 C1 01 19 02"},
    };
    for (const auto& c : cases) {
        MessageWriteState writing = outputWriting();
        writing.recordedView = c.recordedView;
        writing.signOnView = c.signOnView;
        EXPECT_EQ(reencodedHex(parsedBlock("05 01 00 19 02"), writing), c.written)
            << c.recordedView << " " << c.signOnView;
    }
}

TEST(SignOnView, AnotherCameraNumberIsUsedByEveryCameraWrite) {
    resetProcessState();
    MessageWriteState writing = outputWriting();
    writing.cameraEntity = writing.signOnView = writing.recordedView = 600;
    DemoBlock block = parsedBlock("05 01 00 19 01 1E");
    EXPECT_EQ(reencodedHex(block, writing),
              "05 58 02 16 58 02 0A 00 00 00 00 00 00 00 00 00 00 00 00 05 58 02 19 01 1E 05 01 00");
}

TEST(SignOnView, AViewMessageRemembersTheDemosEntityAfterWriting) {
    resetProcessState();
    const std::vector<MessagePtr> messages = parsedBlock("05 07 00").parsedMessages(nullptr);
    const auto& view = dynamic_cast<const SetViewMessage&>(*messages.at(0));
    writtenHex(view);
    EXPECT_EQ(view.viewEntity, 449);
    EXPECT_EQ(view.parsedEntity, 7);
}

// The block holds the times 1.5 and 2.0, and the later one wins. Both the intermission (1E) and
// the finale (1F) set the flag.
TEST(SignOnView, TimeAndIntermissionMarkTheirBlock) {
    resetProcessState();
    const DemoBlock timed = parsedBlock("07 00 00 C0 3F 07 00 00 00 40");
    EXPECT_EQ(timed.time, 2.0f);
    EXPECT_FALSE(timed.intermission);
    EXPECT_TRUE(parsedBlock("1E").intermission);
    EXPECT_TRUE(parsedBlock("1F 00").intermission);
}

namespace {

// Wall-clock readings the live clock is fed instead of the system time.
ACE_Time_Value fakeNow;
// Tests move time by assigning fakeNow, which this function hands out at each reading.
ACE_Time_Value fakeClock() { return fakeNow; }

class LiveClockTest : public ::testing::Test {
protected:
    void SetUp() override { fakeNow = ACE_Time_Value(1000, 0); }

    LiveClock liveClock{&fakeClock};
    MessageWriteState writing = liveWriting();

    MessageWriteState liveWriting() {
        MessageWriteState live;
        live.clock = &liveClock;
        return live;
    }

    // The time a write of a recorded 99 s sends at the given offset from the
    // first reading.
    float liveTimeAt(long microseconds) {
        fakeNow = ACE_Time_Value(1000, 0) + ACE_Time_Value(0, microseconds);
        MessageBuffer written = parsedBlock("07 00 00 C6 42").encoded(writing);
        written.cursor = 1;
        return written.readFloat();
    }
};

}  // namespace

// The first write sends 1.4 whatever the recorded time was; 40 ms later it is 1.44.
TEST_F(LiveClockTest, StartsAt1Point4AndAdvancesByTheElapsedMilliseconds) {
    EXPECT_EQ(liveTimeAt(0), 1.4f);
    EXPECT_FLOAT_EQ(liveTimeAt(40000), 1.44f);
}

// 999 microseconds are zero whole milliseconds, so the time must not move at all.
TEST_F(LiveClockTest, WritesWithinOneMillisecondSendTheSameTime) {
    const float first = liveTimeAt(0);
    EXPECT_EQ(liveTimeAt(999), first);
}

TEST_F(LiveClockTest, DropsTheSubMillisecondRestAtEachWrite) {
    liveTimeAt(0);
    liveTimeAt(40900);
    // 81.8 ms in all, but two steps of 40 whole milliseconds.
    EXPECT_FLOAT_EQ(liveTimeAt(81800), 1.48f);
}

// The time stands at 1.9 after 500 ms and stays there when the clock falls back to 100 ms. That
// reading becomes the new reference, so 150 ms adds 50 ms and gives 1.95.
TEST_F(LiveClockTest, NeverGoesBackWhenTheWallClockDoes) {
    liveTimeAt(0);
    const float advanced = liveTimeAt(500000);
    EXPECT_EQ(liveTimeAt(100000), advanced);
    // From the earlier reading on, time runs again.
    EXPECT_FLOAT_EQ(liveTimeAt(150000), advanced + 0.05f);
}

TEST_F(LiveClockTest, AnOutputWritesTheRecordedTime) {
    liveTimeAt(0);
    writing.clock = nullptr;
    EXPECT_EQ(liveTimeAt(500000), 99.0f);
}
