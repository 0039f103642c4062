// The pack builder: a folder becomes a zip pack whose members the engine finds
// by name.
#include <gtest/gtest.h>

#include <unistd.h>
#include <filesystem>
#include <fstream>
#include <set>

#include "PackBuilder.h"
#include "PictureIo.h"
#include "engine/WFile.h"
#include "support/TempDir.h"

namespace fs = std::filesystem;

namespace {

// Member names from the zip's central directory.
std::set<std::string> MemberNames(const Bytes& zip) {
    std::set<std::string> names;
    for (size_t i = 0; i + 46 <= zip.size(); ++i) {
        if (zip[i] != 'P' || zip[i + 1] != 'K' || zip[i + 2] != 1 || zip[i + 3] != 2) continue;
        size_t len = size_t(zip[i + 28] | zip[i + 29] << 8);
        if (i + 46 + len > zip.size()) break;
        names.emplace(zip.begin() + long(i + 46), zip.begin() + long(i + 46 + len));
    }
    return names;
}

std::string Binary() {
    std::string s;
    for (int i = 0; i < 3000; ++i) s.push_back(char(i * 7 % 256));
    return s;
}

TEST(PackBuilder, FolderBecomesPackReadableByName) {
    TempDir src{"vd-packbuild"}, base{"vd-packbuild"};
    src.Write("readme.txt", "hello");
    src.Write("Icons/Close.tca", Binary());
    src.Write("sub/deep/empty.bin", "");
    Bytes pack;
    std::string err;
    ASSERT_TRUE(PackBuilder::Build(fs::path(src.path()).string(), pack, &err)) << err;
    EXPECT_EQ(MemberNames(pack), (std::set<std::string>{"readme.txt", "Icons/Close.tca", "sub/deep/empty.bin"}));

    // The engine finds the members below the pack's own path, by name in any
    // case and with either slash.
    const std::string oldBase = WFile::BaseDir();
    WFile::SetBaseDir(fs::path(base.path()).string());
    fs::create_directories(fs::path(base.path()) / "menu");
    ASSERT_TRUE(PackBuilder::BuildFile(fs::path(src.path()).string(),
                                       (fs::path(base.path()) / "menu/built.dat").string(), &err))
        << err;
    ASSERT_TRUE(WFile::OpenDataFile("menu/built.dat"));
    std::vector<uint8_t> got;
    EXPECT_TRUE(WFile::Load("MENU\\built\\icons\\CLOSE.TCA", got));
    EXPECT_TRUE(std::string(got.begin(), got.end()) == Binary());
    EXPECT_TRUE(WFile::Load("menu/built/readme.txt", got));
    EXPECT_EQ(std::string(got.begin(), got.end()), "hello");
    EXPECT_TRUE(WFile::Exists("menu/built/sub/deep/empty.bin"));
    WFile::CloseDataFile("menu/built.dat");
    WFile::SetBaseDir(oldBase);

    // The same folder gives the same pack.
    Bytes again;
    ASSERT_TRUE(PackBuilder::Build(fs::path(src.path()).string(), again, &err));
    EXPECT_TRUE(again == pack);
}

TEST(PackBuilder, WritesFileAndLeavesItselfOut) {
    TempDir src{"vd-packbuild"};
    src.Write("a/b.txt", "b");
    const std::string out = (fs::path(src.path()) / "self.dat").string();
    std::string err;
    ASSERT_TRUE(PackBuilder::BuildFile(fs::path(src.path()).string(), out, &err)) << err;
    // A second build into the same place must not pack the first one.
    ASSERT_TRUE(PackBuilder::BuildFile(fs::path(src.path()).string(), out, &err)) << err;
    Bytes bytes;
    ASSERT_TRUE(ReadFileBytes(out, bytes));
    EXPECT_EQ(MemberNames(bytes), (std::set<std::string>{"a/b.txt"}));
}

TEST(PackBuilder, RefusesMissingOrEmptyFolders) {
    TempDir empty{"vd-packbuild"};
    Bytes pack;
    std::string err;
    EXPECT_FALSE(PackBuilder::Build((fs::path(empty.path()) / "missing").string(), pack, &err));
    EXPECT_NE(err.find("no such folder"), std::string::npos);
    fs::create_directories(fs::path(empty.path()) / "only/folders");
    EXPECT_FALSE(PackBuilder::Build(fs::path(empty.path()).string(), pack, &err));
    EXPECT_NE(err.find("no files"), std::string::npos);
}

}  // namespace
