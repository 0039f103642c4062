#include "platform/FileSystem.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include "support/TempDir.h"

namespace fs = std::filesystem;

namespace {

class FileSystemTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_FALSE(dir_.empty()); }
    TempDir tmp_{"vd-fs"};
    std::string dir_ = tmp_.path();
};

TEST_F(FileSystemTest, ServicesTakeBackslashPaths) {
    std::string txt = dir_ + "\\txt";
    EXPECT_FALSE(FileExists(txt.c_str()));
    EXPECT_TRUE(MakeDirectory(txt.c_str()));
    EXPECT_TRUE(MakeDirectory(txt.c_str()));  // already there
    EXPECT_TRUE(IsDirectory((dir_ + "/txt").c_str()));

    std::string tmp = dir_ + "\\play.tmp";
    std::ofstream(dir_ + "/play.tmp") << "new";
    EXPECT_TRUE(PathAccess(tmp.c_str(), 6));
    EXPECT_TRUE(PathAccess(tmp.c_str(), 4));
    EXPECT_FALSE(PathAccess((dir_ + "\\play.exe").c_str(), 0));
    EXPECT_FALSE(MakeDirectory(tmp.c_str()));  // a file of that name

    std::ofstream(dir_ + "/play.exe") << "old";
    EXPECT_TRUE(RemoveFile((dir_ + "\\play.exe").c_str()));
    EXPECT_FALSE(RemoveFile((dir_ + "\\play.exe").c_str()));
    EXPECT_TRUE(RenameFile(tmp.c_str(), (dir_ + "\\play.exe").c_str()));
    EXPECT_FALSE(FileExists(tmp.c_str()));
    EXPECT_TRUE(FileExists((dir_ + "/play.exe").c_str()));
    EXPECT_FALSE(RenameFile(tmp.c_str(), (dir_ + "/x").c_str()));
    EXPECT_FALSE(FileExists(nullptr));
    EXPECT_FALSE(MakeDirectory(""));
}

TEST_F(FileSystemTest, FindPathNoCase) {
    fs::create_directories(dir_ + "/Music/Main");
    std::ofstream(dir_ + "/Music/Main/0001.MP3") << "x";
    struct Case {
        const char* rel;
        std::string expect;
    } cases[] = {
        {"Music/Main/0001.MP3", dir_ + "/Music/Main/0001.MP3"},
        {"music/main/0001.mp3", dir_ + "/Music/Main/0001.MP3"},
        {"music\\MAIN\\0001.mp3", dir_ + "/Music/Main/0001.MP3"},
        {"./music//main/0001.mp3", dir_ + "/Music/Main/0001.MP3"},
        {"music/main", dir_ + "/Music/Main"},
        {"music/main/0002.mp3", ""},
        {"music/../music/main/0001.mp3", ""},
        {"", ""},
    };
    for (const Case& c : cases) EXPECT_EQ(FindPathNoCase(dir_, c.rel), c.expect) << c.rel;
    // Two folders that differ only in case: each is tried.
    fs::create_directories(dir_ + "/music/other");
    EXPECT_EQ(FindPathNoCase(dir_, "music/main/0001.mp3"), dir_ + "/Music/Main/0001.MP3");
    EXPECT_EQ(FindPathNoCase(dir_, "MUSIC/OTHER"), dir_ + "/music/other");
    // A file added later is seen (the cached listing is renewed).
    std::ofstream(dir_ + "/Music/Main/0002.Mp3") << "y";
    EXPECT_EQ(FindPathNoCase(dir_, "MUSIC/main/0002.MP3"), dir_ + "/Music/Main/0002.Mp3");
}

}  // namespace
