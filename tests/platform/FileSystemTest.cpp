#include "platform/FileSystem.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include "support/TempDir.h"

#include <sys/stat.h>
#include <unistd.h>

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

// Data files are untrusted: what is not a regular file, or is larger than its
// kind allows, is refused at once with the reason, never read or waited on.
TEST_F(FileSystemTest, DataFileReadsAreCappedAndTakeOnlyRegularFiles) {
    const std::string regular = dir_ + "/table.txt";
    std::ofstream(regular) << "0123456789";
    const std::string fifo = dir_ + "/fifo";
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    const std::string link = dir_ + "/link";
    ASSERT_EQ(symlink(regular.c_str(), link.c_str()), 0);
    struct Case {
        std::string path;
        size_t cap;
        FileReadStatus status;
        std::string text;
    } cases[] = {
        {regular, 10, FileReadStatus::Ok, "0123456789"},      {regular, 9, FileReadStatus::TooLarge, ""},
        {link, 64, FileReadStatus::Ok, "0123456789"},  // a link to a regular file reads it
        {fifo, 64, FileReadStatus::NotRegular, ""},    // would block start-up for ever
        {dir_, 64, FileReadStatus::NotRegular, ""},           {"/dev/zero", 64, FileReadStatus::NotRegular, ""},
        {dir_ + "/missing", 64, FileReadStatus::Missing, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        std::string out = "stale";
        EXPECT_EQ(ReadRegularFile(c.path.c_str(), c.cap, out), c.status);
        EXPECT_EQ(out, c.text);
        FileReadStatus status;
        FILE* f = OpenRegularFile(c.path.c_str(), &status);
        EXPECT_EQ(f != nullptr, c.status == FileReadStatus::Ok || c.status == FileReadStatus::TooLarge);
        if (f) std::fclose(f);
    }
}
