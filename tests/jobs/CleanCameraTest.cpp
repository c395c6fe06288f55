// A clean camera leaves out of the blocks that show it what only the
// recording player saw on the screen, and only that; blocks seen through the
// player's eyes keep everything.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "demo/Demo.h"
#include "jobs/OutputGeneration.h"
#include "messages/ClientDataMessage.h"
#include "messages/TextMessage.h"
#include "script/CameraScript.h"
#include "script/PathEvaluation.h"
#include "support/CoutCapture.h"
#include "support/Paths.h"
#include "support/ProcessState.h"
#include "support/SyntheticDemo.h"

namespace {

constexpr size_t FILMED_BLOCK = 6;   // at 1.8 s, between the keys
constexpr size_t PLAYERS_BLOCK = 14;  // after the intermission

// Game blocks at 1.5 ... 2.4 s from block 3, an intermission at 2.5 s and a
// block at 2.6 s; the message goes into blocks 6 and 14.
SyntheticDemo demoWith(const Bytes& message) {
    // The block count fixes the two constants above. Three sign-on blocks take 0 to 2, the ten
    // game blocks 3 to 12, the intermission 13, and the block after it 14. Adding a block here
    // shifts them.
    SyntheticDemo demo;
    demo.block(wire::concat({wire::serverInfo("clean", {"maps/clean.bsp", "progs/player.mdl"}, {"misc/talk.wav"}),
                             wire::signOnNum(1)}));
    demo.block(wire::signOnNum(2)).block(wire::signOnNum(3));
    for (int i = 0; i < 10; ++i) {
        const Bytes game = wire::concat({wire::timeMessage(1.5f + 0.1f * static_cast<float>(i)),
                                         wire::entityOrigin(1, 8.0f * i, 0, 24, 0)});
        // The message goes in after the time and the entity update, so block 6 stays an ordinary
        // game block. It is reached at i = 3, where the time is 1.5 + 0.3 = 1.8 s.
        demo.block(i + 3 == FILMED_BLOCK ? wire::concat({game, message}) : game);
    }
    // The intermission ends the camera's part, which is what makes block 14 one seen through the
    // player's eyes.
    demo.block(wire::concat({wire::timeMessage(2.5f), wire::intermission()}));
    demo.block(wire::concat({wire::timeMessage(2.6f), message}));
    demo.block(wire::disconnect());
    return demo;
}

// Holds whole demos, not only their blocks, because parsing a block's messages needs the model
// list of the demo it came from.
struct Outputs {
    Demo input, plain, clean;
};

// Uses EXPECT because a gtest ASSERT can't stand in a function that returns a value. After a
// failed load the demo is still returned, with the failure recorded.
Demo loaded(const std::string& path) {
    CoutCapture quiet;
    Demo demo;
    EXPECT_TRUE(demo.load(path)) << path;
    return demo;
}

// The demo converted without and with the clean option.
void convert(const SyntheticDemo& file, Outputs& outputs) {
    // Results go out through the reference because the ASSERT checks here need a void function.
    resetProcessState();
    const std::string dir = freshTempDir("clean");
    ASSERT_TRUE(file.writeTo(dir + "/in.dem"));
    outputs.input = loaded(dir + "/in.dem");
    for (const bool clean : {false, true}) {
        // Each pass gets its own script and path evaluation over the same input, so the clean flag
        // is the only setting that differs between the two outputs and nothing carries over from
        // the first pass.
        CameraScript script;
        script.createFromDemo(outputs.input);
        script.clean = clean;
        PathEvaluation evaluation(outputs.input);
        const std::string path = dir + (clean ? "/clean.dem" : "/plain.dem");
        ASSERT_TRUE(writeOutputDemo(outputs.input, script, evaluation, path));
        (clean ? outputs.clean : outputs.plain) = loaded(path);
    }
}

std::vector<uint8_t> opcodesOf(const Demo& demo, size_t block) {
    std::vector<uint8_t> opcodes;
    for (const MessagePtr& message : demo.blocks[block].parsedMessages(&demo.models)) opcodes.push_back(message->opcode());
    return opcodes;
}

// Looks at the opcode alone, so a stuffed bf and any other stuffed command count as the same.
// Tests that must tell them apart compare the texts instead.
bool holds(const Demo& demo, size_t block, uint8_t opcode) {
    const std::vector<uint8_t> opcodes = opcodesOf(demo, block);
    return std::find(opcodes.begin(), opcodes.end(), opcode) != opcodes.end();
}

// Copies the raw bytes, so comparing two blocks also catches differences that the opcodes would
// hide.
Bytes bytesOf(const DemoBlock& block) { return Bytes(block.bytes(), block.bytes() + block.length()); }

// One message and its expected fate. The name becomes part of the gtest test name, so it must be
// unique and made of letters, digits or underscores.
struct KindCase {
    const char* name;
    Bytes message;
    uint8_t opcode;
    bool removed;  // from the clean camera's blocks
};

// The opcode field repeats the message's first byte and has to match it, since the test searches
// for that opcode. The rows with false guard against removing too much: opcode 9 appears both
// ways, removed for a bare bf and kept for a play command.
const KindCase KIND_CASES[] = {
    {"Damage", {19, 5, 10, 0, 1, 0, 2, 0, 3}, 19, true},
    {"Print", wire::printMessage("You got the nails\n"), 8, true},
    {"CentrePrint", wire::concat({{26}, wire::text("The flag has been taken!\n")}), 26, true},
    {"StuffedBonusFlash", wire::concat({{9}, wire::text("bf\n")}), 9, true},
    {"BonusFlash", {40}, 40, true},
    {"OtherStuffedCommand", wire::concat({{9}, wire::text("play misc/talk.wav\n")}), 9, false},
    {"Sound", {6, 0, 0x08, 0x00, 1, 0, 0, 0, 0, 0, 0}, 6, false},
    {"TempEntity", {23, 2, 0, 0, 0, 0, 0, 0}, 23, false},
    {"Particle", {18, 0, 0, 0, 0, 0, 0, 0, 0, 0, 10, 15}, 18, false},
    {"LightStyle", wire::concat({{12, 1}, wire::text("m")}), 12, false},
};

class CleanCameraKinds : public ::testing::TestWithParam<KindCase> {};

TEST_P(CleanCameraKinds, LeavesOutOnlyThePlayersScreenAndOnlyFromTheCamera) {
    const KindCase& c = GetParam();
    Outputs outputs;
    convert(demoWith(c.message), outputs);
    // Without the message in the parsed input, its absence from the clean output would prove
    // nothing, so the test stops here.
    ASSERT_TRUE(holds(outputs.input, FILMED_BLOCK, c.opcode));
    EXPECT_TRUE(holds(outputs.plain, FILMED_BLOCK, c.opcode));
    EXPECT_EQ(holds(outputs.clean, FILMED_BLOCK, c.opcode), !c.removed);
    // Through the player's eyes, everything stays.
    EXPECT_TRUE(holds(outputs.clean, PLAYERS_BLOCK, c.opcode));
    // Every other block is written as without the option.
    ASSERT_EQ(outputs.clean.blocks.size(), outputs.plain.blocks.size());
    // Pairs the blocks by index, which needs the equal counts asserted above. Only a block that
    // should have lost its message is skipped; for a kept kind, block 6 must match byte for byte
    // too.
    for (size_t i = 0; i < outputs.plain.blocks.size(); ++i) {
        if (i == FILMED_BLOCK && c.removed) continue;
        EXPECT_EQ(bytesOf(outputs.clean.blocks[i]), bytesOf(outputs.plain.blocks[i])) << "block " << i;
    }
}

INSTANTIATE_TEST_SUITE_P(Kinds, CleanCameraKinds, ::testing::ValuesIn(KIND_CASES),
                         [](const ::testing::TestParamInfo<KindCase>& info) { return info.param.name; });

// Gives one string for each stuffed message, not for each command line, so a message with two
// lines stays one entry.
std::vector<std::string> stuffedTexts(const Demo& demo, size_t block) {
    std::vector<std::string> texts;
    for (const MessagePtr& message : demo.blocks[block].parsedMessages(&demo.models)) {
        if (const auto* stuffed = dynamic_cast<const StuffTextMessage*>(message.get())) texts.push_back(stuffed->text);
    }
    return texts;
}

// The message holds two lines, and only the first is the player's flash. The clean camera must
// shorten the message rather than drop it whole, or the sound would be lost with it.
TEST(CleanCamera, TakesOnlyTheBonusFlashOutOfALongerCommandLine) {
    Outputs outputs;
    convert(demoWith(wire::concat({{9}, wire::text("bf\nplay misc/talk.wav\n")})), outputs);
    EXPECT_EQ(stuffedTexts(outputs.clean, FILMED_BLOCK), (std::vector<std::string>{"play misc/talk.wav\n"}));
    EXPECT_EQ(stuffedTexts(outputs.plain, FILMED_BLOCK), (std::vector<std::string>{"bf\nplay misc/talk.wav\n"}));
    EXPECT_EQ(stuffedTexts(outputs.clean, PLAYERS_BLOCK), (std::vector<std::string>{"bf\nplay misc/talk.wav\n"}));
}

// Returns the items of the first player state in the block. If there is none, it records a failure
// and returns 0.
uint32_t itemsIn(const Demo& demo, size_t block) {
    for (const MessagePtr& message : demo.blocks[block].parsedMessages(&demo.models)) {
        if (const auto* state = dynamic_cast<const ClientDataMessage*>(message.get())) return state->items;
    }
    ADD_FAILURE() << "no player state in block " << block;
    return 0;
}

// The two low bits set in 0x11 must survive while 0x00400000 goes, so clearing the whole field
// would fail as well as leaving it alone.
TEST(CleanCamera, TakesThePowerupsOutOfTheItems) {
    // Items 0x00400011: the shotgun, the grenade launcher and quad damage.
    const Bytes state = {15, 0x00, 0x02, 0x11, 0x00, 0x40, 0x00, 100, 0, 25, 10, 11, 12, 13, 1};
    Outputs outputs;
    convert(demoWith(state), outputs);
    EXPECT_EQ(itemsIn(outputs.plain, FILMED_BLOCK), 0x00400011u);
    EXPECT_EQ(itemsIn(outputs.clean, FILMED_BLOCK), 0x00000011u);
    EXPECT_EQ(itemsIn(outputs.clean, PLAYERS_BLOCK), 0x00400011u);
}

// A message as the real-demo check below compares it.
std::string described(const ServerMessage& message) {
    // Only the opcode, the stuffed text and the items go into the description. Other fields don't
    // take part in the comparison.
    std::string text = std::to_string(message.opcode());
    if (const auto* stuffed = dynamic_cast<const StuffTextMessage*>(&message)) text += " " + stuffed->text;
    if (const auto* state = dynamic_cast<const ClientDataMessage*>(&message)) text += " " + std::to_string(state->items);
    return text;
}

// What a clean camera should make of a block's messages: no damage, print,
// centre print, bonus flash or stuffed bf, and items without powerups.
std::vector<std::string> cleaned(const std::vector<MessagePtr>& messages) {
    std::vector<std::string> kept;
    for (const MessagePtr& message : messages) {
        const uint8_t opcode = message->opcode();
        if (opcode == 8 || opcode == 19 || opcode == 26 || opcode == 40) continue;
        const auto* stuffed = dynamic_cast<const StuffTextMessage*>(message.get());
        if (stuffed && stuffed->text == "bf\n") continue;
        std::string text = described(*message);
        if (const auto* state = dynamic_cast<const ClientDataMessage*>(message.get())) {
            // Must keep the layout of described(), opcode then items, or equal messages would
            // compare as different. The mask clears bits 19 to 22: 0x00400011 becomes 0x11, which
            // reads "15 17".
            text = std::to_string(opcode) + " " + std::to_string(state->items & ~0x00780000u);
        }
        kept.push_back(text);
    }
    return kept;
}

std::vector<std::string> describedAll(const std::vector<MessagePtr>& messages) {
    std::vector<std::string> all;
    for (const MessagePtr& message : messages) all.push_back(described(*message));
    return all;
}

// With a created script the first level shows the camera up to its first
// intermission, its sign-on included; the rest is the player's.
TEST(CleanCamera, EveryRealDemoLeavesOutThePlayersScreenFromTheCameraOnly) {
    if (everyRealDemo().empty()) GTEST_SKIP() << "no real demos in " << sharedDir();
    for (const std::string& path : everyRealDemo()) {
        // Every demo starts from reset process state, so the result for one file doesn't depend on
        // those converted before it.
        resetProcessState();
        CoutCapture quiet;
        Outputs outputs;
        outputs.input = loaded(path);
        const std::string dir = freshTempDir("clean-real");
        for (const bool clean : {false, true}) {
            CameraScript script;
            script.createFromDemo(outputs.input);
            script.clean = clean;
            PathEvaluation evaluation(outputs.input);
            const std::string out = dir + (clean ? "/clean.dem" : "/plain.dem");
            ASSERT_TRUE(writeOutputDemo(outputs.input, script, evaluation, out)) << path;
            (clean ? outputs.clean : outputs.plain) = loaded(out);
        }
        ASSERT_EQ(outputs.clean.blocks.size(), outputs.plain.blocks.size()) << path;
        const DemoLevel& first = outputs.input.levels[0];
        // The end of the level doubles as the mark for "no intermission found yet". The loop stops
        // once release moves off it, so the first intermission wins; without one, the camera keeps
        // the whole level.
        int32_t release = first.endBlock;
        for (int32_t i = first.playStart; i < first.endBlock && release == first.endBlock; ++i) {
            if (outputs.input.blocks[static_cast<size_t>(i)].intermission) release = i;
        }
        for (size_t i = 0; i < outputs.plain.blocks.size(); ++i) {
            const auto plain = outputs.plain.blocks[i].parsedMessages(&outputs.plain.models);
            const auto clean = outputs.clean.blocks[i].parsedMessages(&outputs.clean.models);
            // From the release on the clean option must change nothing, so the raw bytes are
            // compared and not just the descriptions.
            if (static_cast<int32_t>(i) >= release) {
                ASSERT_EQ(bytesOf(outputs.clean.blocks[i]), bytesOf(outputs.plain.blocks[i])) << path << " block " << i;
                continue;
            }
            // The expectation comes from the plain output, not the input, so whatever filming
            // itself adds to a block stands on both sides. The order of the messages is compared
            // as well.
            std::vector<std::string> expected = cleaned(plain);
            if (expected.empty()) expected.push_back("1");  // a no-op keeps the block
            ASSERT_EQ(describedAll(clean), expected) << path << " block " << i;
        }
    }
}

// A sign-on block that only printed (a server's welcome) is left with a
// no-op, so the film keeps every block.
TEST(CleanCamera, ABlockThatOnlyPrintedKeepsANoOp) {
    // Puts the printing block between the sign-on blocks, at index 1, with nothing else in it, so
    // that removing the print would leave it empty.
    SyntheticDemo file;
    file.block(wire::concat({wire::serverInfo("clean", {"maps/clean.bsp"}, {}), wire::signOnNum(1)}));
    file.block(wire::printMessage("Welcome to the server\n"));
    file.block(wire::concat({wire::signOnNum(2), wire::signOnNum(3)}));
    for (int i = 0; i < 5; ++i) file.block(wire::timeMessage(1.5f + 0.1f * static_cast<float>(i)));
    Outputs outputs;
    convert(file, outputs);
    // An equal count shows that no block was dropped, and lets index 1 mean the same block in the
    // input and both outputs.
    ASSERT_EQ(outputs.clean.blocks.size(), outputs.input.blocks.size());
    EXPECT_EQ(opcodesOf(outputs.clean, 1), (std::vector<uint8_t>{1}));
    EXPECT_EQ(opcodesOf(outputs.plain, 1), (std::vector<uint8_t>{8}));
}

}  // namespace
