// The recording player's state as each kind of block writes it: as recorded
// through the player's eyes, without the view fields from the camera, and
// without the powerups from a clean camera.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "MessageBytes.h"
#include "messages/MessageWriteState.h"
#include "support/ReadingContext.h"

namespace {

std::vector<std::string> names(const std::string& prefix, int count) {
    std::vector<std::string> list;
    for (int i = 1; i <= count; ++i) list.push_back(prefix + std::to_string(i));
    return list;
}

struct PlayerStateCase {
    const char* name;
    int32_t protocol;
    std::vector<std::vector<std::string>> levels;  // the model lists of the server infos read first
    const char* recorded;
    const char* player;  // written through the player's eyes
    const char* camera;
    const char* cleanCamera;
};

// Bits 0x76FF: view height, ideal pitch, punch and velocity on each axis,
// items (no data), on ground, weapon frame, armour and weapon; items hold
// the shotgun and quad damage (0x00400001).
const PlayerStateCase PLAYER_STATE_CASES[] = {
    {"EveryFieldUnder15", 15, {{"maps/a.bsp", "progs/v_shot.mdl"}},
     "0F FF 76 16 05 01 02 03 04 05 06 01 00 40 00 03 64 02 64 00 19 0A 0B 0C 0D 01",
     "0F FF 76 16 05 01 02 03 04 05 06 01 00 40 00 03 64 02 64 00 19 0A 0B 0C 0D 01",
     "0F 00 00 01 00 40 00 64 00 19 0A 0B 0C 0D 01", "0F 00 00 01 00 00 00 64 00 19 0A 0B 0C 0D 01"},
    // Extension bytes: armour, ammunition and weapon frame high bytes, the
    // weapon's alpha; the camera keeps only the ammunition's high byte.
    {"ExtensionBytesUnder666", 666, {{"maps/a.bsp", "progs/v_shot.mdl"}},
     "0F 00 F0 86 03 01 00 00 00 03 64 02 64 00 19 0A 0B 0C 0D 01 01 02 04 80",
     "0F 00 F0 86 03 01 00 00 00 03 64 02 64 00 19 0A 0B 0C 0D 01 01 02 04 80",
     "0F 00 80 04 01 00 00 00 64 00 19 0A 0B 0C 0D 01 02", "0F 00 80 04 01 00 00 00 64 00 19 0A 0B 0C 0D 01 02"},
    // A view weapon past one byte keeps its high byte under 666.
    {"WideViewWeaponUnder666", 666, {names("m", 300)},
     "0F 00 C2 01 01 00 00 00 2C 64 00 19 0A 0B 0C 0D 01 01",
     "0F 00 C2 01 01 00 00 00 2C 64 00 19 0A 0B 0C 0D 01 01",
     "0F 00 00 01 00 00 00 64 00 19 0A 0B 0C 0D 01", "0F 00 00 01 00 00 00 64 00 19 0A 0B 0C 0D 01"},
    // A later level's weapon merged past one byte: under 15, where no
    // engine reads a second byte, it becomes no model rather than another.
    {"MergedPastOneByteUnder15", 15, {names("m", 300), {"m1", "m300"}},
     "0F 00 42 01 00 00 00 02 64 00 19 0A 0B 0C 0D 01",
     "0F 00 42 01 00 00 00 00 64 00 19 0A 0B 0C 0D 01",
     "0F 00 00 01 00 00 00 64 00 19 0A 0B 0C 0D 01", "0F 00 00 01 00 00 00 64 00 19 0A 0B 0C 0D 01"},
    // The same weapon under 666 takes its merged position, with the high
    // byte and the extension byte that carries its bit.
    {"MergedPastOneByteUnder666", 666, {names("m", 300), {"m1", "m300"}},
     "0F 00 42 01 00 00 00 02 64 00 19 0A 0B 0C 0D 01",
     "0F 00 C2 01 01 00 00 00 2C 64 00 19 0A 0B 0C 0D 01 01",
     "0F 00 00 01 00 00 00 64 00 19 0A 0B 0C 0D 01", "0F 00 00 01 00 00 00 64 00 19 0A 0B 0C 0D 01"},
    // Every powerup a client tints for goes from a clean camera; the keys
    // (0x00020000 and 0x00040000) and the weapons stay.
    {"EveryPowerup", 15, {{"maps/a.bsp"}},
     "0F 00 02 01 00 7E 00 64 00 19 0A 0B 0C 0D 01",
     "0F 00 02 01 00 7E 00 64 00 19 0A 0B 0C 0D 01",
     "0F 00 00 01 00 7E 00 64 00 19 0A 0B 0C 0D 01", "0F 00 00 01 00 06 00 64 00 19 0A 0B 0C 0D 01"},
};

class PlayerStateViewTest : public ::testing::TestWithParam<PlayerStateCase> {};

TEST_P(PlayerStateViewTest, EachViewWritesItsFields) {
    const PlayerStateCase& c = GetParam();
    ReadingContext reading;
    for (const auto& models : c.levels) reading.block(wire::serverInfo("", models, {}, c.protocol));
    const DemoBlock block = reading.block(hexBytes(c.recorded));
    MessageWriteState writing = reading.output();
    const struct {
        BlockView view;
        const char* expected;
    } views[] = {{BlockView::PLAYER, c.player}, {BlockView::CAMERA, c.camera}, {BlockView::CLEAN_CAMERA, c.cleanCamera}};
    for (const auto& v : views) {
        writing.blockView = v.view;
        EXPECT_EQ(hexText(reading.written(block, writing)), v.expected) << static_cast<int>(v.view);
    }
}

INSTANTIATE_TEST_SUITE_P(States, PlayerStateViewTest, ::testing::ValuesIn(PLAYER_STATE_CASES),
                         [](const ::testing::TestParamInfo<PlayerStateCase>& info) { return info.param.name; });

}  // namespace
