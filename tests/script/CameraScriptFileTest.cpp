/*
 * Tests the text file form of a camera script: what load and read accept, what save writes byte
 * for byte, and what happens to script and file when either fails. Each test works in a temporary
 * folder, writes or saves a keys file there, and compares keys through keysOf or timesOf, or raw
 * bytes through fileBytes. Small guard classes change the locale or the effective user for a scope
 * and undo it in their destructors, so the order of scopes matters in the tests that use them. A
 * failed save must leave the old file intact and no extra file in the folder.
 */
#include <gtest/gtest.h>

#include <cfloat>
#include <clocale>
#include <cmath>
#include <csignal>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include "script/CameraScript.h"
#include "support/FileBytes.h"
#include "support/FileSizeCap.h"
#include "script/ScriptFixtures.h"
#include "support/Paths.h"
#include "support/ProcessState.h"

namespace fs = std::filesystem;

namespace {

using ::operator<<;

// The temporary stream closes at the end of the statement, so the text has been flushed before the
// caller goes on to load the file.
void writeText(const std::string& path, const std::string& text) { std::ofstream(path, std::ios::binary) << text; }


// Lists two times per segment, so a time shared by neighbours shows up twice: 1 -> 2 and 2 -> 3
// give 1, 2, 2, 3.
std::vector<float> timesOf(const CameraScript& script) {
    std::vector<float> times;
    for (const CameraKey& key : keysOf(script)) times.push_back(key.time);
    return times;
}

// What six decimals keep of a value.
float roundedToSixDecimals(float value) { return static_cast<float>(std::round(double{value} * 1e6) / 1e6); }

// Builds segments that join in time, 0 -> 1, 1 -> 2 and so on, with views that differ at each
// join. They are pushed directly, without addKey and its splitting rules.
CameraScript scriptOfSegments(int count) {
    CameraScript script;
    for (int i = 0; i < count; ++i) {
        const float t = static_cast<float>(i);
        script.segments.push_back(makeSegment(makeKey(t, {t, -t, 0.5f}), makeKey(t + 1, {t, t, -0.25f}, {1, 2, 3})));
    }
    return script;
}

// snprintf uses the decimal separator of the process locale, which is how the locale tests see
// which locale is in force. The format must take exactly one double.
std::string formatted(const char* format, double value) {
    char text[64];
    std::snprintf(text, sizeof text, format, value);
    return text;
}

// Runs the process in another locale and puts the old one back.
class ProcessLocale {
public:
    // A null name asks for the current locale without changing it. The result is copied into a
    // string because a later setlocale call may overwrite the returned text.
    explicit ProcessLocale(const char* name) : saved(std::setlocale(LC_ALL, nullptr)) {
        // setlocale returns null and changes nothing when the locale is not installed, so active()
        // then reports false.
        switched = std::setlocale(LC_ALL, name) != nullptr;
    }
    ~ProcessLocale() { std::setlocale(LC_ALL, saved.c_str()); }
    bool active() const { return switched; }

private:
    std::string saved;
    bool switched = false;
};

// Folder permissions bind root only once it acts as another user; this takes
// the effective user "nobody" for its lifetime when the process runs as root.
class WithoutRootPrivileges {
public:
    // Only the effective user changes, so the process can return to root later. A process that was
    // not root counts as dropped without a call.
    WithoutRootPrivileges() : wasRoot(::geteuid() == 0) { dropped = !wasRoot || ::seteuid(NOBODY) == 0; }
    ~WithoutRootPrivileges() {
        // Switches back only if the constructor really left root. An ordinary user has nothing to
        // restore, and its seteuid(0) would fail the check.
        if (wasRoot && dropped) {
            EXPECT_EQ(::seteuid(0), 0);
        }
    }
    bool active() const { return dropped; }

private:
    static constexpr uid_t NOBODY = 65534;
    bool wasRoot;
    bool dropped = false;
};

// Tries a real file instead of reading the permission bits, since a privileged process can write
// despite them. The probe is removed again so that it does not show up in a later listing of the
// folder.
bool canCreateFileIn(const std::string& folder) {
    const std::string probe = folder + "/probe";
    std::FILE* file = std::fopen(probe.c_str(), "w");
    if (!file) return false;
    std::fclose(file);
    std::remove(probe.c_str());
    return true;
}

// --- Reading rules -------------------------------------------------------

struct ReadCase {
    const char* name;
    std::string text;
    std::vector<float> keyTimes;  // times of the keys loaded, start and end of each segment
};

// Old content for the save tests: three segments, so longer than the one line saved over it and
// easy to tell apart from it.
const std::string THREE_LINES = "1:(0,0,0)->(0,0,0)   2:(0,0,0)->(0,0,0)   \n"
                                "2:(0,0,0)->(0,0,0)   3:(0,0,0)->(0,0,0)   \n"
                                "3:(0,0,0)->(0,0,0)   4:(0,0,0)->(0,0,0)   \n";

// Keys are paired in reading order, not by line: four lines of one key make the segments 1 -> 2
// and 3 -> 4, and four keys on one line do the same. An empty file loads successfully with no
// keys, and times are neither sorted nor checked for order.
const std::vector<ReadCase> READ_CASES = {
    {"ExampleLine", EXAMPLE_LINE, {2.5f, 180}},
    {"EmptyFile", "", {}},
    {"WhitespaceBeforeEveryNumber", " \t1:( 2,\n3,  4)->(\t5,6,\n\n7)\n\n\n   8:(0, 0, 0)->(0, 0, 0)", {1, 8}},
    {"NoWhitespaceBetweenKeys", "1:(0,0,0)->(0,0,0)2:(0,0,0)->(0,0,0)", {1, 2}},
    {"KeysPairedAcrossLines", "1:(0,0,0)->(0,0,0)\n2:(0,0,0)->(0,0,0)\n3:(0,0,0)->(0,0,0)\n4:(0,0,0)->(0,0,0)\n", {1, 2, 3, 4}},
    {"FourKeysOnOneLineMakeTwoSegments",
     "1:(0,0,0)->(0,0,0)   2:(0,0,0)->(0,0,0)   3:(0,0,0)->(0,0,0)   4:(0,0,0)->(0,0,0)   \n", {1, 2, 3, 4}},
    {"SignsAndExponents", "+1e1:(0,0,0)->(0,0,0)   -2.5E-1:(0,0,0)->(0,0,0)", {10, -0.25f}},
    {"TimesOutOfOrderStoredAsRead", "9:(0,0,0)->(0,0,0)   3:(0,0,0)->(0,0,0)   3:(0,0,0)->(0,0,0)   3:(0,0,0)->(0,0,0)",
     {9, 3, 3, 3}},
};

class ReadingRules : public ::testing::TestWithParam<ReadCase> {};

TEST_P(ReadingRules, LoadsEveryKey) {
    const ReadCase& row = GetParam();
    const std::string path = freshTempDir("script-read") + "/keys.pvk";
    writeText(path, row.text);

    CameraScript script;
    ASSERT_TRUE(script.load(path));
    EXPECT_EQ(timesOf(script), row.keyTimes);
}

INSTANTIATE_TEST_SUITE_P(CameraScriptFile, ReadingRules, ::testing::ValuesIn(READ_CASES),
                         [](const auto& info) { return std::string(info.param.name); });

// The fields hold different values, so two swapped fields would show. The -0 in the text matches
// the expected 0 because the two compare equal as floats.
TEST(CameraScriptFile, ReadsEveryFieldInOrder) {
    const std::string path = freshTempDir("script-fields") + "/keys.pvk";
    writeText(path, "1.5:(-12.5,2,3.25)->(30,350,-0)   2.75:(4,5,6)->(7,8,9)   \n");
    CameraScript script;
    ASSERT_TRUE(script.load(path));
    ASSERT_EQ(script.segmentCount(), 1);
    EXPECT_EQ(keysOf(script), (std::vector<CameraKey>{makeKey(1.5f, {-12.5f, 2, 3.25f}, {30, 350, 0}),
                                                      makeKey(2.75f, {4, 5, 6}, {7, 8, 9})}));
}

// Both short and long spellings in either case are accepted. The NaN fields are checked with
// isnan, because NaN does not compare equal even to itself.
TEST(CameraScriptFile, NonFiniteValuesAreStoredAsRead) {
    const std::string path = freshTempDir("script-nonfinite") + "/keys.pvk";
    writeText(path, "nan:(inf,-inf,1)->(2,3,4)   -INFINITY:(0,0,0)->(0,NAN,0)   \n");
    CameraScript script;
    ASSERT_TRUE(script.load(path));
    ASSERT_EQ(script.segmentCount(), 1);
    const CameraSegment& segment = script.segments.front();
    EXPECT_TRUE(std::isnan(segment.start.time));
    EXPECT_EQ(segment.start.position[0], INFINITY);
    EXPECT_EQ(segment.start.position[1], -INFINITY);
    EXPECT_EQ(segment.end.time, -INFINITY);
    EXPECT_TRUE(std::isnan(segment.end.angles[1]));
}

TEST(CameraScriptFile, LoadAppendsAfterTheSegmentsHeld) {
    const std::string path = freshTempDir("script-append") + "/keys.pvk";
    writeText(path, "1:(0,0,0)->(0,0,0)   2:(0,0,0)->(0,0,0)\n2:(0,0,0)->(0,0,0)   3:(0,0,0)->(0,0,0)\n");
    CameraScript script = scriptWithKeyTimes({100, 200});
    ASSERT_TRUE(script.load(path));
    EXPECT_EQ(timesOf(script), (std::vector<float>{100, 200, 1, 2, 2, 3}));
    // The segments held before keep their views too, not just their times: scriptWithKeyTimes puts
    // the key at 100 s at x = 100.
    EXPECT_EQ(script.segments.front().start.position[0], 100);
}

// Checked with a filled and with an empty script, so a failed load neither clears nor adds
// segments.
TEST(CameraScriptFile, MissingFileFailsAndKeepsTheScript) {
    CameraScript script = scriptWithKeyTimes({1, 2});
    const std::vector<CameraKey> before = keysOf(script);
    EXPECT_FALSE(script.load(freshTempDir("script-missing") + "/absent.pvk"));
    EXPECT_EQ(keysOf(script), before);

    CameraScript empty;
    EXPECT_FALSE(empty.load(freshTempDir("script-missing") + "/absent.pvk"));
    EXPECT_EQ(empty.segmentCount(), 0);
}

TEST(CameraScriptFile, ReadsATextAndAppendsOnlyWhenAllOfItReads) {
    CameraScript script = scriptWithKeyTimes({0, 1});
    EXPECT_TRUE(script.read(EXAMPLE_LINE, "text"));
    const std::vector<float> read = {0, 1, 2.5f, 180};
    EXPECT_EQ(timesOf(script), read);
    const ScriptLoad refused = script.read(std::string(EXAMPLE_LINE) + "path smooth\n7:(1,2,3)->(4,5,6)", "text");
    EXPECT_TRUE(refused.refused());
    EXPECT_EQ(refused.error, "Camera script text, line 3: expected every key line before the other lines");
    EXPECT_EQ(timesOf(script), read);
    EXPECT_EQ(script.path, PathKind::LINEAR);
}

// --- Writing -------------------------------------------------------------

TEST(CameraScriptFile, WritesTheExampleLineByteForByte) {
    const std::string path = freshTempDir("script-example") + "/keys.pvk";
    const CameraScript script = scriptThrough({makeKey(2.5f), makeKey(180)});
    ASSERT_TRUE(script.save(path));
    EXPECT_EQ(fileBytes(path), savedExampleLine());
}

// A value to save as the first key's x position and the digits expected for it in the file.
struct NumberCase {
    const char* name;
    float value;
    const char* text;
};

class NumberFormat : public ::testing::TestWithParam<NumberCase> {};

TEST_P(NumberFormat, IsFixedPointWithSixDecimals) {
    const NumberCase& row = GetParam();
    const std::string path = freshTempDir("script-number") + "/keys.pvk";
    ASSERT_TRUE(scriptThrough({makeKey(0, {row.value, 0, 0}), makeKey(1)}).save(path));
    // The text before the number, "0.000000:(", is 10 characters long. Taking the number and one
    // more character checks that a comma follows at once, so extra digits would fail: for
    // -12.500000 that is 10 + 10 + 1 = 21 characters.
    EXPECT_EQ(fileBytes(path).substr(0, 10 + std::string(row.text).size() + 1),
              std::string("0.000000:(") + row.text + ",");
}

// Large values stay in plain digits without an exponent. A value that rounds to zero keeps its
// sign, so -4e-7 is written as -0.000000.
INSTANTIATE_TEST_SUITE_P(CameraScriptFile, NumberFormat,
                         ::testing::Values(NumberCase{"NegativeKeepsSign", -12.5f, "-12.500000"},
                                           NumberCase{"Half", 2.5f, "2.500000"},
                                           NumberCase{"Whole", 180, "180.000000"},
                                           NumberCase{"NoExponentWhenLarge", 1e7f, "10000000.000000"},
                                           NumberCase{"RoundedToSixDecimals", 0.1234567f, "0.123457"},
                                           NumberCase{"TinyNegativeKeepsSign", -4e-7f, "-0.000000"}),
                         [](const auto& info) { return std::string(info.param.name); });

// Saving loses what lies beyond six decimals, so the loaded keys are compared with rounded values:
// 0.1234567 comes back as 0.123457 and 1e-7 as 0.
TEST(CameraScriptFile, SaveThenLoadKeepsValuesRoundedToSixDecimals) {
    const std::string path = freshTempDir("script-roundtrip") + "/keys.pvk";
    const CameraKey a = makeKey(0.1234567f, {-12.5f, 1234.5678f, 1e-7f}, {359.9999f, 0.0000051f, -90.1f});
    const CameraKey b = makeKey(1.7654321f, {3.3333333f, -0.0000004f, 8191.875f}, {10, 20, 30});
    const CameraKey c = makeKey(95.000001f, {7, 8, 9}, {1.1f, 2.2f, 3.3f});
    const CameraScript script = scriptThrough({a, b, c});
    ASSERT_TRUE(script.save(path));

    CameraScript loaded;
    ASSERT_TRUE(loaded.load(path));
    const std::vector<CameraKey> saved = keysOf(script);
    const std::vector<CameraKey> read = keysOf(loaded);
    // Stops here on a difference in length, since the loop below indexes both lists with the same
    // k.
    ASSERT_EQ(read.size(), saved.size());
    for (size_t k = 0; k < saved.size(); ++k) {
        EXPECT_EQ(read[k].time, roundedToSixDecimals(saved[k].time)) << "key " << k;
        for (int i = 0; i < 3; ++i) {
            EXPECT_EQ(read[k].position[i], roundedToSixDecimals(saved[k].position[i])) << "key " << k << " axis " << i;
            EXPECT_EQ(read[k].angles[i], roundedToSixDecimals(saved[k].angles[i])) << "key " << k << " angle " << i;
        }
    }
    // The time shared by adjacent segments reads back as one value.
    EXPECT_EQ(read[1].time, read[2].time);
}

TEST(CameraScriptFile, EmptyScriptSavesAnEmptyFile) {
    const std::string path = freshTempDir("script-empty") + "/keys.pvk";
    // The file has content beforehand, so the test shows that saving no segments still empties it
    // instead of leaving it untouched.
    writeText(path, EXAMPLE_LINE);
    ASSERT_TRUE(CameraScript().save(path));
    EXPECT_EQ(fileBytes(path), "");
}

TEST(CameraScriptFile, SaveReplacesTheWholeFile) {
    const std::string folder = freshTempDir("script-replace");
    const std::string path = folder + "/keys.pvk";
    // The old text is six lines and the new one a single line, so writing over the start of the
    // file without cutting it would leave a tail.
    writeText(path, THREE_LINES + THREE_LINES);
    ASSERT_TRUE(scriptThrough({makeKey(2.5f), makeKey(180)}).save(path));
    EXPECT_EQ(fileBytes(path), savedExampleLine());
    // The listing also shows that saving leaves no helper file next to the target.
    EXPECT_EQ(folderEntries(folder), std::vector<std::string>{"keys.pvk"});
}

// --- Locale independence -------------------------------------------------

class CommaLocale : public ::testing::Test {
protected:
    // The locale member is built before SetUp runs, so the switch has already been tried here.
    // Skipping in SetUp keeps the test body from running.
    void SetUp() override {
        resetProcessState();
        if (!locale.active()) {
            GTEST_SKIP() << "locale de_DE.UTF-8 is not generated on this machine "
                            "(apt-get install -y locales, enable it in /etc/locale.gen, run locale-gen)";
        }
        // Shows the locale really writes a comma, so the checks below could fail.
        ASSERT_EQ(formatted("%.1f", 0.5), "0,5");
    }
    // Each test gets its own fixture object, so the switch happens anew per test and the old
    // locale returns when the fixture is destroyed, even after a skip or a failure.
    ProcessLocale locale{"de_DE.UTF-8"};
};

TEST_F(CommaLocale, SaveWritesDecimalPoints) {
    const std::string path = freshTempDir("script-locale-save") + "/keys.pvk";
    ASSERT_TRUE(scriptThrough({makeKey(2.5f), makeKey(180)}).save(path));
    EXPECT_EQ(fileBytes(path), savedExampleLine());
    EXPECT_EQ(formatted("%.1f", 0.5), "0,5") << "the process locale must be back after saving";
}

// Number parsing that followed this locale would stop at the point and read 2.5 as 2, so the
// fractions in the text reveal it.
TEST_F(CommaLocale, LoadReadsDecimalPoints) {
    const std::string path = freshTempDir("script-locale-load") + "/keys.pvk";
    writeText(path, "2.5:(-12.5,0.25,3)->(1.5,2,3)   180.125:(0,0,0)->(0,0,0.75)   \n");
    CameraScript script;
    ASSERT_TRUE(script.load(path));
    EXPECT_EQ(keysOf(script), (std::vector<CameraKey>{makeKey(2.5f, {-12.5f, 0.25f, 3}, {1.5f, 2, 3}),
                                                      makeKey(180.125f, {0, 0, 0}, {0, 0, 0.75f})}));
    EXPECT_EQ(formatted("%.1f", 0.5), "0,5") << "the process locale must be back after loading";
}

TEST_F(CommaLocale, SaveThenLoadKeepsTheValues) {
    const std::string path = freshTempDir("script-locale-roundtrip") + "/keys.pvk";
    // These values are exact both as floats and in six decimals, so the loaded keys can be
    // compared directly, without rounding.
    const CameraScript script = scriptThrough({makeKey(0.5f, {-12.5f, 3.25f, 1}), makeKey(9.75f, {}, {90.5f, 0, 0})});
    ASSERT_TRUE(script.save(path));
    CameraScript loaded;
    ASSERT_TRUE(loaded.load(path));
    EXPECT_EQ(keysOf(loaded), keysOf(script));
}

// --- Failed saves --------------------------------------------------------

TEST(CameraScriptFile, SaveIntoMissingFolderFails) {
    const std::string folder = freshTempDir("script-nofolder");
    EXPECT_FALSE(scriptThrough({makeKey(2.5f), makeKey(180)}).save(folder + "/absent/keys.pvk"));
    // Saving does not create the missing folder, and it leaves nothing in the parent folder.
    EXPECT_TRUE(folderEntries(folder).empty());
}

TEST(CameraScriptFile, SaveIntoReadOnlyFolderFailsAndKeepsTheOldFile) {
    const std::string folder = freshTempDir("script-readonly");
    const std::string path = folder + "/keys.pvk";
    writeText(path, THREE_LINES);
    // Mode 0555 allows listing and reading but not creating entries. It is set after the old file
    // is written, which would otherwise fail for an ordinary user.
    ASSERT_EQ(::chmod(folder.c_str(), 0555), 0);
    bool saved = false;
    {
        // The inner scope gives the privileges back before the folder's mode is restored below it.
        // A folder made by root cannot have its mode changed by another ordinary user.
        const WithoutRootPrivileges unprivileged;
        // Some processes can write here despite the mode, and then the save would succeed and
        // prove nothing, so the test is skipped.
        if (!unprivileged.active() || canCreateFileIn(folder)) {
            ::chmod(folder.c_str(), 0755);
            GTEST_SKIP() << "this process can write into read-only folders";
        }
        saved = scriptThrough({makeKey(2.5f), makeKey(180)}).save(path);
    }
    ::chmod(folder.c_str(), 0755);
    EXPECT_FALSE(saved);
    EXPECT_EQ(fileBytes(path), THREE_LINES);
    EXPECT_EQ(folderEntries(folder), std::vector<std::string>{"keys.pvk"});
}

TEST(CameraScriptFile, SaveFailingHalfwayKeepsTheOldFile) {
    const std::string folder = freshTempDir("script-halfway");
    const std::string path = folder + "/keys.pvk";
    writeText(path, THREE_LINES);
    const CameraScript script = scriptOfSegments(200);  // about 28 KB, far past the cap
    // Starts as true, so the check below passes only if save itself reports the failure.
    bool saved = true;
    {
        // The cap is limited to this scope, so the second save further down runs without it.
        const FileSizeCap cap(1024);
        ASSERT_TRUE(cap.active());
        saved = script.save(path);
    }
    EXPECT_FALSE(saved);
    // The old text must survive whole although writing had already begun: the script needs about
    // 28,000 bytes and the cap allows 1,024.
    EXPECT_EQ(fileBytes(path), THREE_LINES);
    EXPECT_EQ(folderEntries(folder), std::vector<std::string>{"keys.pvk"});

    // Without the cap the same save goes through, so the cap alone made it fail.
    ASSERT_TRUE(script.save(path));
    CameraScript loaded;
    ASSERT_TRUE(loaded.load(path));
    EXPECT_EQ(loaded.segmentCount(), 200);
}

}  // namespace
