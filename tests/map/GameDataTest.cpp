/*
 * Checks how GameData finds a map in a game folder and how PakArchive reads a pak. The folder
 * tests write crafted maps and paks to disk, ask for a map by name and tell which copy was found
 * by where its floor lies: mapAt sets that place and firstX reads it back. Failed searches must
 * give their exact reason. The archive tests work on bytes in memory alone, first spoilt ones,
 * then a good pak with unusual entries.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "map/GameData.h"
#include "map/PakArchive.h"
#include "support/CoutCapture.h"
#include "support/CraftedMap.h"
#include "support/Paths.h"

namespace {

namespace fs = std::filesystem;
using crafted::floorSquare;

// Makes the folders on the way and replaces a file that is already there, which lets a test swap
// one pak for another. The stream closes on return, so the bytes are written before the next
// search.
void writeFile(const fs::path& path, const Bytes& bytes) {
    fs::create_directories(path.parent_path());
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

// A map told apart from others by where its one floor lies.
Bytes mapAt(float x) { return crafted::map(crafted::VERSION_29, {floorSquare(x, 0, 0, 64)}); }

// Takes the lowest x of both ends, since a line may run either way: a floor of side 64 at 320
// gives 320. An empty plan makes at(0) throw, which fails the test.
float firstX(const FloorPlan& plan) {
    float x = plan.lines.at(0).x1;
    for (const FloorPlan::Line& line : plan.lines) x = std::min({x, line.x1, line.x2});
    return x;
}

class GameFolder : public ::testing::Test {
protected:
    void SetUp() override { folder = freshTempDir(::testing::UnitTest::GetInstance()->current_test_info()->name()); }

    // Opens the folder anew on each call, so files written since the last call are seen.
    bool find(const std::string& map, FloorPlan& plan, std::string& reason) {
        GameData game(folder);
        return game.floorPlanOf(map, plan, reason);
    }

    std::string folder;
    CoutCapture quiet;
};

TEST_F(GameFolder, LooseMap) {
    writeFile(fs::path(folder) / "id1" / "maps" / "e1m2.bsp", mapAt(320));
    FloorPlan plan;
    std::string reason;
    ASSERT_TRUE(find("e1m2", plan, reason)) << reason;
    EXPECT_EQ(firstX(plan), 320);
}

// As the engines search: the highest pak first, then loose files; names in
// any letter case.
TEST_F(GameFolder, PaksBeforeLooseFilesTheHighestFirst) {
    const fs::path id1 = fs::path(folder) / "id1";
    writeFile(id1 / "maps" / "e1m2.bsp", mapAt(1));
    // e1m2 is now both loose, at 1, and in this pak, at 3; the pak's copy must win.
    writeFile(id1 / "pak0.pak",
              crafted::pak({{"maps/e1m1.bsp", mapAt(2)}, {"maps/e1m2.bsp", mapAt(3)}, {"gfx.wad", {1, 2}}}));
    writeFile(id1 / "pak1.pak", crafted::pak({{"progs/player.mdl", {0}}, {"MAPS/E1M3.BSP", mapAt(4)}}));
    // After a missing number no pak counts.
    writeFile(id1 / "pak3.pak", crafted::pak({{"maps/e1m1.bsp", mapAt(5)}}));
    GameData game(folder);
    for (const auto& expected :
         {std::make_pair("e1m1", 2.0f), std::make_pair("e1m2", 3.0f), std::make_pair("e1m3", 4.0f)}) {
        FloorPlan plan;
        std::string reason;
        ASSERT_TRUE(game.floorPlanOf(expected.first, plan, reason)) << reason;
        EXPECT_EQ(firstX(plan), expected.second) << expected.first;
    }
    // The new pak1 now holds e1m2 as well and outranks pak0, so 6 is found instead of 3.
    writeFile(id1 / "pak1.pak", crafted::pak({{"maps/e1m2.bsp", mapAt(6)}}));
    FloorPlan plan;
    std::string reason;
    ASSERT_TRUE(find("e1m2", plan, reason)) << reason;
    EXPECT_EQ(firstX(plan), 6);
}

TEST_F(GameFolder, NoMapSaysWhy) {
    FloorPlan plan;
    std::string reason;
    EXPECT_FALSE(find("e1m2", plan, reason));
    EXPECT_EQ(reason, "no id1 folder in " + folder);

    // With the folder there but the map missing, the reason changes from the folder to the file
    // looked for.
    writeFile(fs::path(folder) / "id1" / "pak0.pak", crafted::pak({{"maps/e1m1.bsp", mapAt(0)}}));
    EXPECT_FALSE(find("e1m2", plan, reason));
    EXPECT_EQ(reason, "maps/e1m2.bsp is neither in " + folder + "/id1 nor in its paks");
    // These are refused for the name itself, so the reason differs from that of a search that
    // found nothing.
    for (const std::string name : {"", ".", "..", "a\\b", "c:d"}) {
        EXPECT_FALSE(find(name, plan, reason)) << name;
        EXPECT_EQ(reason, "the demo names no map file") << name;
    }

    GameData none = GameData::none("no game folder given");
    EXPECT_FALSE(none.floorPlanOf("e1m2", plan, reason));
    EXPECT_EQ(reason, "no game folder given");
}

// A malformed map or pak names the file at fault; a pak that cannot be
// read stops the search, since the map found elsewhere might not be the
// one the engines load.
TEST_F(GameFolder, MalformedFilesNameTheFile) {
    const fs::path id1 = fs::path(folder) / "id1";
    // 200 bytes are enough for a map header, so the refusal is about the version, read as 0, and
    // not the length.
    writeFile(id1 / "maps" / "e1m1.bsp", Bytes(200, 0));
    Bytes cut = mapAt(0);
    cut.resize(cut.size() - 1);
    // The pak itself is well formed and only the map inside is cut, so the reason names both the
    // pak and the entry.
    writeFile(id1 / "pak0.pak", crafted::pak({{"maps/e1m2.bsp", cut}}));
    FloorPlan plan;
    std::string reason;
    EXPECT_FALSE(find("e1m1", plan, reason));
    EXPECT_EQ(reason, folder + "/id1/maps/e1m1.bsp: not a Quake map (version 0)");
    EXPECT_FALSE(find("e1m2", plan, reason));
    EXPECT_EQ(reason, folder + "/id1/pak0.pak (maps/e1m2.bsp): the models lump lies outside the file");

    writeFile(id1 / "pak1.pak", Bytes{'P', 'A', 'C'});
    // The loose e1m1 gave its own error above; now pak1 is read first and its error ends the
    // search before that file is reached.
    EXPECT_FALSE(find("e1m1", plan, reason));
    EXPECT_EQ(reason, folder + "/id1/pak1.pak: not a pak file");
}

struct MalformedPak {
    const char* what;
    void (*spoil)(Bytes&);
    const char* error;
};

// A pak starts with a 4-byte tag, then the directory's offset at 4 and its length at 8, 12 bytes
// in all. A directory entry takes 64 bytes: 56 of name, then offset and length. The directory
// comes last in the crafted pak, so the final 8 bytes belong to maps/b.bsp. A directory length of
// 100 is refused as no multiple of 64.
const MalformedPak MALFORMED_PAKS[] = {
    {"empty", [](Bytes& pak) { pak.clear(); }, "not a pak file"},
    {"cut in its header", [](Bytes& pak) { pak.resize(11); }, "not a pak file"},
    {"another tag", [](Bytes& pak) { pak[0] = 'W'; }, "not a pak file"},
    {"a directory past the end", [](Bytes& pak) { crafted::setLong(pak, 4, static_cast<uint32_t>(pak.size())); },
     "its directory lies outside the file"},
    {"a negative directory", [](Bytes& pak) { crafted::setLong(pak, 4, 0xFFFFFF00); },
     "its directory lies outside the file"},
    {"a directory past 2 GB",
     [](Bytes& pak) {
         // Both numbers are multiples of 64, so only the range can give them away; their sum is
         // 0xFFFFFF80, or -128 in signed 32 bits.
         crafted::setLong(pak, 4, 0x7FFFFFC0);
         crafted::setLong(pak, 8, 0x7FFFFFC0);
     },
     "its directory lies outside the file"},
    {"part of an entry", [](Bytes& pak) { crafted::setLong(pak, 8, 100); }, "its directory lies outside the file"},
    {"an entry past the end", [](Bytes& pak) { crafted::setLong(pak, pak.size() - 4, 1000); },
     "its entry maps/b.bsp lies outside the file"},
    {"an entry at a negative place", [](Bytes& pak) { crafted::setLong(pak, pak.size() - 8, 0xFFFFFFFF); },
     "its entry maps/b.bsp lies outside the file"},
    {"an entry past 2 GB",
     [](Bytes& pak) {
         // Offset and length again pass as positive one by one, while their signed 32-bit sum
         // would be -2.
         crafted::setLong(pak, pak.size() - 8, 0x7FFFFFFF);
         crafted::setLong(pak, pak.size() - 4, 0x7FFFFFFF);
     },
     "its entry maps/b.bsp lies outside the file"},
};

TEST(PakArchive, MalformedPaksAreRefusedWithWhy) {
    for (const MalformedPak& bad : MALFORMED_PAKS) {
        Bytes pak = crafted::pak({{"maps/a.bsp", Bytes(10, 1)}, {"maps/b.bsp", Bytes(5, 2)}});
        bad.spoil(pak);
        PakArchive archive;
        std::string error;
        EXPECT_FALSE(archive.read(pak.data(), static_cast<int32_t>(pak.size()), error)) << bad.what;
        EXPECT_EQ(error, bad.error) << bad.what;
        // The entry for maps/a.bsp is intact in several rows, yet it must not be found: a refused
        // pak leaves no half-read directory.
        EXPECT_EQ(archive.find("maps/a.bsp"), nullptr) << bad.what;
    }
}

// A name that fills its whole field has no NUL; the first of two entries of
// one name is the one found.
TEST(PakArchive, EntriesAsTheEnginesFindThem) {
    const std::string longest(56, 'n');
    const Bytes pak = crafted::pak({{longest, {7}}, {"maps/a.bsp", {1, 2}}, {"maps/a.bsp", {3}}, {"empty", {}}});
    PakArchive archive;
    std::string error;
    ASSERT_TRUE(archive.read(pak.data(), static_cast<int32_t>(pak.size()), error)) << error;
    const PakArchive::Entry* full = archive.find(longest);
    ASSERT_NE(full, nullptr);
    EXPECT_EQ(*archive.bytesOf(*full), 7);
    const PakArchive::Entry* first = archive.find("Maps/A.bsp");
    ASSERT_NE(first, nullptr);
    // Length 2 marks the first of the two entries, as the second holds one byte. The name asked
    // for also differs in letter case.
    EXPECT_EQ(first->length, 2);
    EXPECT_EQ(archive.bytesOf(*first)[1], 2);
    // An entry without bytes is still found, with length 0; only a missing name gives null.
    ASSERT_NE(archive.find("empty"), nullptr);
    EXPECT_EQ(archive.find("empty")->length, 0);
    EXPECT_EQ(archive.find("maps/b.bsp"), nullptr);
}

}  // namespace
