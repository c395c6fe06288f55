#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "base/ReplacingFile.h"
#include "support/FileBytes.h"
#include "support/Paths.h"

namespace {

namespace fs = std::filesystem;

// A rename onto an existing file fails on Windows; the save must still
// replace it, and until the commit the old file is there, whole.
TEST(FileReplace, CommitReplacesAnExistingFileOnlyWhenComplete) {
    const fs::path folder = freshTempDir("replace-existing");
    const fs::path target = folder / "keys.pvk";
    { std::ofstream(target, std::ios::binary) << "old contents"; }
    {
        ReplacingFile file(target.u8string());
        ASSERT_TRUE(file.isOpen());
        ASSERT_TRUE(file.write("new", 3));
        EXPECT_EQ(fileBytes(target.u8string()), "old contents");
        EXPECT_EQ(folderEntries(folder.u8string()).size(), 2u);  // the target and the temporary beside it
        ASSERT_TRUE(file.commit());
    }
    EXPECT_EQ(fileBytes(target.u8string()), "new");
    EXPECT_EQ(folderEntries(folder.u8string()), std::vector<std::string>{"keys.pvk"});
}

TEST(FileReplace, WriterWithoutCommitLeavesTheOldFile) {
    const fs::path folder = freshTempDir("replace-abandoned");
    const fs::path target = folder / "out.dem";
    { std::ofstream(target, std::ios::binary) << "old"; }
    {
        ReplacingFile file(target.u8string());
        ASSERT_TRUE(file.write("half of a new file", 18));
    }
    EXPECT_EQ(fileBytes(target.u8string()), "old");
    EXPECT_EQ(folderEntries(folder.u8string()), std::vector<std::string>{"out.dem"});
}

// Two saves in a row replace each other too: the second finds the first's file.
TEST(FileReplace, RepeatedSavesEachReplaceTheLast) {
    const fs::path target = fs::path(freshTempDir("replace-repeated")) / "keys.pvk";
    for (const std::string contents : {"first", "second", "third"}) {
        ReplacingFile file(target.u8string());
        ASSERT_TRUE(file.write(contents.data(), contents.size()));
        ASSERT_TRUE(file.commit()) << contents;
        EXPECT_EQ(fileBytes(target.u8string()), contents);
    }
}

}  // namespace
