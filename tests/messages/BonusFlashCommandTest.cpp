// The stuffed bf command goes from a clean camera's blocks, and only that
// command: the others of its line stay as they stand.
#include <gtest/gtest.h>

#include <string>

#include "messages/CleanCamera.h"

namespace {

// The stuffed text goes in, and kept is the exact text expected back, line ends and separators
// included.
struct CommandCase {
    const char* name;
    std::string stuffed;
    std::string kept;
};

// A removed command takes the blanks before it and the separator after it: "echo a; bf; echo b"
// loses " bf;" and becomes "echo a; echo b". A separator before it belongs to the previous command
// and stays, as the last semicolon of AfterAQuotedSemicolon shows.
const CommandCase COMMAND_CASES[] = {
    {"Alone", "bf\n", ""},
    {"WithoutItsLineEnd", "bf", ""},
    {"AnyCase", "BF\n", ""},
    {"WithBlanksAndAnArgument", "  bf 1\n", ""},
    {"FirstOfTwoLines", "bf\nplay misc/talk.wav\n", "play misc/talk.wav\n"},
    {"LastOfTwoLines", "echo hi\nbf\n", "echo hi\n"},
    {"BetweenSemicolons", "echo a; bf; echo b\n", "echo a; echo b\n"},
    {"Twice", "bf\nbf\n", ""},
    {"AnotherCommandStartingAlike", "bfg\n", "bfg\n"},
    {"AWordOfAnotherCommand", "echo bf\n", "echo bf\n"},
    {"InsideQuotes", "echo \"a;bf\"\n", "echo \"a;bf\"\n"},
    {"AfterAQuotedSemicolon", "say \"x;y\";bf\n", "say \"x;y\";"},
    {"NoCommand", "", ""},
};

class BonusFlashCommand : public ::testing::TestWithParam<CommandCase> {};

TEST_P(BonusFlashCommand, GoesAndTheRestStays) {
    const CommandCase& c = GetParam();
    EXPECT_EQ(withoutBonusFlash(c.stuffed), c.kept);
}

// The case name becomes part of the test's name, so it must be unique and hold no blanks or
// punctuation.
INSTANTIATE_TEST_SUITE_P(Lines, BonusFlashCommand, ::testing::ValuesIn(COMMAND_CASES),
                         [](const ::testing::TestParamInfo<CommandCase>& info) { return info.param.name; });

}  // namespace
