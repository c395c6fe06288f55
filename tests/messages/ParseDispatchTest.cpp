/*
 * Feeds hex-written blocks to the message parser and checks the class of each resulting message
 * and the bytes it is written back as. A table drives the parameterised test, while the separate
 * tests cover input that ends early, cloning, and the merging of model names over two levels. A
 * ReadingContext carries the model registry and the parse state from reading to writing, so a
 * block has to be read through the context before its registry or output state is used. The other
 * tests pass no registry.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "MessageBytes.h"
#include "messages/ClientDataMessage.h"
#include "messages/MessageWriteState.h"
#include "messages/ModelRegistry.h"
#include "messages/TextMessage.h"
#include "support/ProcessState.h"
#include "support/ReadingContext.h"

namespace {

// The expected output is kept apart from the input because writing changes some messages. For
// example, SetView reads 05 01 00 and is written as 05 C1 01, which is entity 0x01C1, or 449, low
// byte first.
struct DispatchCase {
    const char* name;
    const char* in;
    // Class names in reading order. A message that is dropped has no entry: the SetAngleDropped
    // row starts with 0A and three angle bytes, yet lists only the PrintMessage after it.
    std::vector<std::string> classes;
    // Compared as text, so it needs two upper-case digits per byte and single spaces. It may be
    // longer than the input: sign-on 19 02 gains a baseline and a view change before it, and
    // intermission 1E gains 05 01 00 after it.
    const char* out;
};

// One message of every opcode the dispatcher knows, most followed by a
// no-op, so a message that reads too few or too many bytes shows up as a
// wrong class list.
const DispatchCase DISPATCH_CASES[] = {
    {"NoOp", "01", {"NoOpMessage"}, "01"},
    {"Disconnect", "02 01", {"DisconnectMessage", "NoOpMessage"}, "02 01"},
    {"SetStat", "03 05 64 00 00 00 01", {"SetStatMessage", "NoOpMessage"}, "03 05 64 00 00 00 01"},
    {"Version", "04 0F 00 00 00 01", {"VersionMessage", "NoOpMessage"}, "04 0F 00 00 00 01"},
    {"SetView", "05 01 00 01", {"SetViewMessage", "NoOpMessage"}, "05 C1 01 01"},
    {"Sound", "06 00 01 02 03 04 05 06 07 08 09 01", {"SoundMessage", "NoOpMessage"},
     "06 00 01 02 03 04 05 06 07 08 09 01"},
    {"Time", "07 00 00 C0 3F 01", {"TimeMessage", "NoOpMessage"}, "07 00 00 C0 3F 01"},
    {"Print", "08 68 69 00 01", {"PrintMessage", "NoOpMessage"}, "08 68 69 00 01"},
    {"StuffText", "09 68 69 0A 00 01", {"StuffTextMessage", "NoOpMessage"}, "09 68 69 0A 00 01"},
    {"SetAngleDropped", "0A 01 02 03 08 68 69 00", {"PrintMessage"}, "08 68 69 00"},
    {"ServerInfo", "0B 0F 00 00 00 08 00 65 31 6D 31 00 61 00 62 00 00 73 00 00 01",
     {"ServerInfoMessage", "NoOpMessage"}, "0B 0F 00 00 00 08 00 65 31 6D 31 00 61 00 62 00 00 73 00 00 01"},
    {"LightStyle", "0C 03 61 7A 00 01", {"LightStyleMessage", "NoOpMessage"}, "0C 03 61 7A 00 01"},
    {"PlayerName", "0D 00 71 00 01", {"PlayerNameMessage", "NoOpMessage"}, "0D 00 71 00 01"},
    {"PlayerFrags", "0E 01 0A 00 01", {"PlayerFragsMessage", "NoOpMessage"}, "0E 01 0A 00 01"},
    {"ClientData", "0F 00 00 01 00 00 00 64 00 05 0A 0B 0C 0D 01 01", {"ClientDataMessage", "NoOpMessage"},
     "0F 00 00 01 00 00 00 64 00 05 0A 0B 0C 0D 01 01"},
    {"StopSound", "10 0A 01 01", {"StopSoundMessage", "NoOpMessage"}, "10 0A 01 01"},
    {"PlayerColors", "11 01 04 01", {"PlayerColorsMessage", "NoOpMessage"}, "11 01 04 01"},
    {"Particle", "12 01 02 03 04 05 06 07 08 09 0A 0B 01", {"ParticleMessage", "NoOpMessage"},
     "12 01 02 03 04 05 06 07 08 09 0A 0B 01"},
    {"Damage", "13 01 02 03 04 05 06 07 08 01", {"DamageMessage", "NoOpMessage"}, "13 01 02 03 04 05 06 07 08 01"},
    // Before any server info its model number 1 names no merged model.
    {"StaticEntity", "14 01 02 03 04 05 06 07 08 09 0A 0B 0C 0D 01", {"StaticEntityMessage", "NoOpMessage"},
     "14 00 02 03 04 05 06 07 08 09 0A 0B 0C 0D 01"},
    {"Baseline", "16 05 00 00 01 02 03 10 00 04 20 00 05 30 00 06 01", {"BaselineMessage", "NoOpMessage"},
     "16 05 00 00 01 02 03 10 00 04 20 00 05 30 00 06 01"},
    {"TempEntity", "17 02 01 00 02 00 03 00 01", {"TempEntityMessage", "NoOpMessage"}, "17 02 01 00 02 00 03 00 01"},
    {"Pause", "18 01 01", {"PauseMessage", "NoOpMessage"}, "18 01 01"},
    {"SignOnNum", "19 02 01", {"SignOnNumMessage", "NoOpMessage"},
     "16 C1 01 0A 00 00 00 00 00 00 00 00 00 00 00 00 05 C1 01 19 02 01"},
    {"CenterPrint", "1A 61 00 01", {"CenterPrintMessage", "NoOpMessage"}, "1A 61 00 01"},
    {"MonsterKilled", "1B 01", {"MonsterKilledMessage", "NoOpMessage"}, "1B 01"},
    {"SecretFound", "1C 01", {"SecretFoundMessage", "NoOpMessage"}, "1C 01"},
    {"StaticSound", "1D 01 02 03 04 05 06 07 08 09 01", {"StaticSoundMessage", "NoOpMessage"},
     "1D 01 02 03 04 05 06 07 08 09 01"},
    {"Intermission", "1E 01", {"IntermissionMessage", "NoOpMessage"}, "1E 05 01 00 01"},
    {"Finale", "1F 61 00 01", {"FinaleMessage", "NoOpMessage"}, "1F 61 00 05 01 00 01"},
    {"CdTrack", "20 02 03 01", {"CdTrackMessage", "NoOpMessage"}, "20 02 03 01"},
    {"SellScreen", "21 01", {"SellScreenMessage", "NoOpMessage"}, "21 01"},
    {"Cutscene", "22 61 62 00 01", {"CutsceneMessage", "NoOpMessage"}, "22 61 62 00 01"},
    // From 35 on the byte is an entity update's first flag byte: 0x23 is more
    // flags, origin x and no-lerp; the written first byte gains bit 0x80.
    {"EntityUpdate80", "80 07 01", {"EntityUpdateMessage", "NoOpMessage"}, "80 07 01"},
    {"EntityUpdateAllFields", "FF 7F 01 02 00 03 04 05 06 10 00 07 20 00 08 30 00 09 01",
     {"EntityUpdateMessage", "NoOpMessage"}, "FF 7F 01 02 00 03 04 05 06 10 00 07 20 00 08 30 00 09 01"},
    // Before any server info every model number remaps to 0: an entity
    // update, a baseline of model 3, a player state with view-weapon model 2.
    {"ModelsBeforeAnyServerInfo",
     "81 04 07 05 16 05 00 03 00 00 00 00 00 00 00 00 00 00 00 00 0F 00 40 00 00 00 00 02 00 00 00 00 00 00 00 00",
     {"EntityUpdateMessage", "BaselineMessage", "ClientDataMessage"},
     "81 04 07 00 16 05 00 00 00 00 00 00 00 00 00 00 00 00 00 00 0F 00 00 00 00 00 00 00 00 00 00 00 00 00 00"},
    // A message cut off by the end of the block reads zeros and is written whole.
    {"CutOffClientData", "01 0F", {"NoOpMessage", "ClientDataMessage"},
     "01 0F 00 00 00 00 00 00 00 00 00 00 00 00 00 00"},
};

class ParseDispatchTest : public ::testing::TestWithParam<DispatchCase> {
protected:
    // GoogleTest builds a new fixture object for each row, but state held by the process outlives
    // it. Without this reset a row's result could depend on the rows run before it.
    void SetUp() override { resetProcessState(); }
};

}  // namespace

TEST_P(ParseDispatchTest, ParsesIntoTheOpcodesClassAndWritesItBack) {
    const DispatchCase& c = GetParam();
    ReadingContext reading;
    DemoBlock block = reading.block(hexBytes(c.in));
    // Both checks are non-fatal, so a row with the wrong classes still shows its written bytes,
    // which helps to find where the reading went astray.
    EXPECT_EQ(classNames(block, &reading.models), c.classes);
    EXPECT_EQ(reencodedHex(block, reading.output()), c.out);
}

// The row's name becomes part of the test name, so it must be unique in the table and hold only
// letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(EveryOpcode, ParseDispatchTest, ::testing::ValuesIn(DISPATCH_CASES),
                         [](const ::testing::TestParamInfo<DispatchCase>& info) { return info.param.name; });

// Only the opcode is present, so the two bytes of flags already come from beyond the block's data.
// As zeros they announce no optional field, and the view height is then 22 and not 0. Items,
// health and active weapon have no such default and show the zeros themselves.
TEST(ParseDispatch, ReadsAPlayerStateCutOffAfterItsOpcodeFromTheZerosAfterTheBlock) {
    resetProcessState();
    const std::vector<MessagePtr> messages = parsedBlock("0F").parsedMessages(nullptr);
    // Fatal, unlike the checks below, because the next line indexes the first message.
    ASSERT_EQ(messages.size(), 1u);
    // A cast to a reference throws on the wrong class, so the test fails here instead of reading
    // fields of another type.
    const auto& data = dynamic_cast<const ClientDataMessage&>(*messages[0]);
    EXPECT_EQ(data.bits, 0);
    EXPECT_EQ(data.viewHeight, 22);
    EXPECT_EQ(data.items, 0u);
    EXPECT_EQ(data.health, 0);
    EXPECT_EQ(data.activeWeapon, 0);
}

TEST(ParseDispatch, ACloneOfATextMessageKeepsItsClassAndTextAfterTheOriginalIsGone) {
    resetProcessState();
    // Declared outside the inner braces so that it outlives the block it is cloned from. The
    // checks after them then use only the clone, and a clone that still pointed into the block
    // would be caught under a memory checker.
    MessagePtr copy;
    {
        DemoBlock block = parsedBlock("09 62 69 6E 64 00");
        copy = block.parsedMessages(nullptr).at(0)->clone();
    }
    // Print and stuff-text share the layout of an opcode and a text, so the class and the leading
    // 09 are what tell a full clone from one reduced to its text.
    EXPECT_EQ(className(*copy), "StuffTextMessage");
    EXPECT_EQ(dynamic_cast<const TextMessage&>(*copy).text, "bind");
    EXPECT_EQ(writtenHex(*copy), "09 62 69 6E 64 00");
}

// Names are matched by text and numbered from 1 in order of first appearance. The first level
// gives a=1 and b=2. In the second, b finds 2, c is new and takes 3, a finds 1, and the repeated c
// finds 3 again.
TEST(ParseDispatch, ANameListedAgainKeepsItsFirstPositionAcrossServerInfos) {
    ReadingContext reading;
    // First level: a, b. Second level: b, c, a, c.
    parsedBlock(
        "0B 0F 00 00 00 01 00 00 61 00 62 00 00 00 "
        "0B 0F 00 00 00 01 00 00 62 00 63 00 61 00 63 00 00 00",
        reading.state);
    // Read after both server infos, so the name list covers both levels while the remapping
    // answers for the second one alone: number 1 is now b, at merged position 2, and no longer a.
    const ModelRegistry& registry = reading.models;
    EXPECT_EQ(registry.modelNames(), (std::vector<std::string>{"a", "b", "c"}));
    EXPECT_EQ(registry.remapModel(1), 2);
    EXPECT_EQ(registry.remapModel(2), 3);
    EXPECT_EQ(registry.remapModel(3), 1);
    // The second level lists c as numbers 3 and 4. Both must lead to the one merged entry, or the
    // number would point past the three names.
    EXPECT_EQ(registry.remapModel(4), 3);
}
