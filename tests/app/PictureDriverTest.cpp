/*
 * Runs the built program with --picture in a temporary folder and compares its printed lines, its
 * exit status and the files it leaves. The fixture writes a small demo as in.dem, pivora() runs a
 * command line beside it, and makeGameFolder() adds a map where a test needs one. Expected output
 * is joined from shared line lists and compared whole, so a message added, dropped or moved fails
 * the test.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "support/CraftedMap.h"
#include "support/FileBytes.h"
#include "support/Paths.h"
#include "support/RunCommand.h"
#include "support/SyntheticDemo.h"

namespace {

namespace fs = std::filesystem;

// The block size message belongs in this list: runs that end with status 0 print it as well.
const std::vector<std::string> LOADED = {"Loading demo...", "Failed to read block size", "Loaded total of 25 blocks.",
                                         "Demo loaded", "Loading script..."};
// Follows LOADED only while s.pvk does not exist. Repeated runs in one folder expect it again,
// which holds only as long as a picture run leaves no script behind.
const std::vector<std::string> CREATED = {"Cannot open s.pvk: No such file or directory",
                                          "Couldn't load s.pvk, creating a new script"};

std::vector<std::string> concat(std::initializer_list<std::vector<std::string>> parts) {
    std::vector<std::string> lines;
    for (const auto& part : parts) lines.insert(lines.end(), part.begin(), part.end());
    return lines;
}

class PictureDriver : public ::testing::Test {
protected:
    void SetUp() override {
        dir = freshTempDir(::testing::UnitTest::GetInstance()->current_test_info()->name());
        // A fatal failure here keeps gtest from running the test body, so no test starts without
        // its demo.
        ASSERT_TRUE(sampleDemo(20).writeTo(dir + "/in.dem"));
    }

    // The program with the environment given before it, QUAKE_DIR unset unless named.
    CommandResult pivora(const std::string& arguments, const std::string& environment = "") {
        // env applies -u before the assignments, so a QUAKE_DIR=quake passed in environment still
        // reaches the program, while one set in the tester's own shell does not. 2>&1 puts error
        // messages among the compared lines.
        return runCommand(
            "env -u QUAKE_DIR " + environment + " " + std::string(PIVORA_BINARY) + " " + arguments + " 2>&1", dir);
    }

    // A game folder whose sample map has one floor.
    void makeGameFolder(const std::string& name) {
        fs::create_directories(dir + "/" + name + "/id1/maps");
        const Bytes map = crafted::map(crafted::VERSION_29, {crafted::floorSquare(0, 0, 0, 64)});
        // The unnamed stream closes at the end of this statement, so the map is complete on disk
        // before a run reads it.
        std::ofstream(dir + "/" + name + "/id1/maps/sample.bsp", std::ios::binary)
            .write(reinterpret_cast<const char*>(map.data()), static_cast<std::streamsize>(map.size()));
    }

    std::string dir;
};

// The picture only: the script made for the run is not kept, and nothing
// but the picture is written.
TEST_F(PictureDriver, DrawsThePictureOnly) {
    const CommandResult result = pivora("--picture p.svg in.dem s.pvk");
    EXPECT_EQ(result.lines, concat({LOADED, CREATED, {"No map for sample: no game folder given", "Saved picture"}}));
    EXPECT_EQ(result.status, 0);
    EXPECT_EQ(folderEntries(dir), (std::vector<std::string>{"in.dem", "p.svg"}));
    // The level has its group even without a map; the map's own group is looked for in the next
    // test.
    EXPECT_NE(fileBytes(dir + "/p.svg").find("<g class=\"level\" data-map=\"sample\""), std::string::npos);
}

// The game folder comes from --game, else from QUAKE_DIR.
TEST_F(PictureDriver, GameFolderFromTheOptionElseTheEnvironment) {
    makeGameFolder("quake");
    // Finding the map prints nothing, so the proof is that no "No map for sample" line stands
    // before "Saved picture".
    const std::vector<std::string> found = concat({LOADED, CREATED, {"Saved picture"}});
    EXPECT_EQ(pivora("--picture p.svg --game quake in.dem s.pvk").lines, found);
    // No folder named elsewhere exists, so this run would report a missing map if the variable won
    // over the option.
    EXPECT_EQ(pivora("--game quake --picture p.svg in.dem s.pvk", "QUAKE_DIR=elsewhere").lines, found);
    EXPECT_EQ(pivora("--picture p.svg in.dem s.pvk", "QUAKE_DIR=quake").lines, found);
    // Must come before the two runs below, which write p.svg again without a map.
    EXPECT_NE(fileBytes(dir + "/p.svg").find("<g class=\"map\">"), std::string::npos);
    // A wrong --game does not fall back to a good QUAKE_DIR, and the picture is still saved.
    EXPECT_EQ(pivora("--picture p.svg --game elsewhere in.dem s.pvk", "QUAKE_DIR=quake").lines,
              concat({LOADED, CREATED, {"No map for sample: no id1 folder in elsewhere", "Saved picture"}}));
    // A variable set to nothing gives the same message as one that is not set.
    EXPECT_EQ(pivora("--picture p.svg in.dem s.pvk", "QUAKE_DIR=").lines,
              concat({LOADED, CREATED, {"No map for sample: no game folder given", "Saved picture"}}));
}

// A script that does not read is refused as in a conversion, and a picture
// that cannot be written fails; an earlier picture stays as it was.
TEST_F(PictureDriver, RefusedScriptAndUnwritablePicture) {
    std::ofstream(dir + "/s.pvk") << "nonsense\n";
    std::ofstream(dir + "/p.svg") << "earlier";
    const CommandResult refused = pivora("--picture p.svg in.dem s.pvk");
    // CREATED is missing because s.pvk exists: the run stops at its first line, before it looks
    // for a map.
    EXPECT_EQ(refused.lines,
              concat({LOADED,
                      {"Camera script s.pvk, line 1: expected a key time:(x,y,z)->(pitch,yaw,roll), a path, clean or "
                       "key line, a comment (#) or a blank line"}}));
    EXPECT_EQ(refused.status, 1);
    EXPECT_EQ(fileBytes(dir + "/p.svg"), "earlier");

    // With the bad script left in place the next run would stop there and never reach the writing
    // of the picture.
    fs::remove(dir + "/s.pvk");
    const CommandResult unwritable = pivora("--picture nowhere/p.svg in.dem s.pvk");
    EXPECT_EQ(unwritable.lines,
              concat({LOADED,
                      CREATED,
                      {"No map for sample: no game folder given",
                       "Cannot open nowhere/p.svg: No such file or directory", "Failed to write nowhere/p.svg"}}));
    EXPECT_EQ(unwritable.status, 1);
}

TEST_F(PictureDriver, OptionsThatDoNotRead) {
    const std::string pictureUsage = "pivora --picture path.svg [--game DIR] indemo.dem script.pvk";
    // No row expects LOADED, so each of these must be refused before the demo is read. The two
    // usage rows have one file name too few and one too many.
    const struct {
        const char* arguments;
        std::vector<std::string> lines;
    } cases[] = {
        {"--picture", {"--picture needs a value"}},
        {"--picture p.svg --game", {"--game needs a value"}},
        {"--pictures p.svg in.dem s.pvk", {"Unknown option --pictures"}},
        {"--game quake in.dem s.pvk noedit", {"--game goes with --picture"}},
        {"--picture p.svg in.dem", {"Usage:", pictureUsage}},
        {"--picture p.svg in.dem s.pvk out.dem", {"Usage:", pictureUsage}},
        {"--picture in.dem in.dem s.pvk", {"The picture would replace in.dem"}},
        {"--picture s.pvk in.dem s.pvk", {"The picture would replace s.pvk"}},
    };
    for (const auto& row : cases) {
        const CommandResult result = pivora(row.arguments);
        EXPECT_EQ(result.lines, row.lines) << row.arguments;
        EXPECT_EQ(result.status, 1) << row.arguments;
    }
    // The rows share one folder, so a single check after the loop shows that none of them left a
    // picture or a script.
    EXPECT_EQ(folderEntries(dir), std::vector<std::string>{"in.dem"});
}

}  // namespace
