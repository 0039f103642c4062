// The pack builder: a folder becomes a zip pack whose members the engine finds
// by name.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <unistd.h>

#include "PackBuilder.h"
#include "PictureIo.h"
#include "engine/WFile.h"

namespace fs = std::filesystem;

namespace {

class TempFolder {
public:
    TempFolder() {
        path_ = fs::temp_directory_path() /
                ("vd-packbuild-" + std::to_string(::getpid()) + "-" + std::to_string(counter_++));
        fs::remove_all(path_);
        fs::create_directories(path_);
    }
    ~TempFolder() {
        std::error_code ec;
        fs::remove_all(path_, ec);
    }
    const fs::path& Path() const { return path_; }
    void Write(const std::string& rel, const std::string& content) const {
        fs::path p = path_ / rel;
        fs::create_directories(p.parent_path());
        std::ofstream(p, std::ios::binary) << content;
    }

private:
    static inline int counter_ = 0;
    fs::path path_;
};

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
    TempFolder src, base;
    src.Write("readme.txt", "hello");
    src.Write("Icons/Close.tca", Binary());
    src.Write("sub/deep/empty.bin", "");
    Bytes pack;
    std::string err;
    ASSERT_TRUE(PackBuilder::Build(src.Path().string(), pack, &err)) << err;
    EXPECT_EQ(MemberNames(pack), (std::set<std::string>{"readme.txt", "Icons/Close.tca", "sub/deep/empty.bin"}));

    // The engine finds the members below the pack's own path, by name in any
    // case and with either slash.
    const std::string oldBase = WFile::BaseDir();
    WFile::SetBaseDir(base.Path().string());
    fs::create_directories(base.Path() / "menu");
    ASSERT_TRUE(PackBuilder::BuildFile(src.Path().string(), (base.Path() / "menu/built.dat").string(), &err)) << err;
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
    ASSERT_TRUE(PackBuilder::Build(src.Path().string(), again, &err));
    EXPECT_TRUE(again == pack);
}

TEST(PackBuilder, WritesFileAndLeavesItselfOut) {
    TempFolder src;
    src.Write("a/b.txt", "b");
    const std::string out = (src.Path() / "self.dat").string();
    std::string err;
    ASSERT_TRUE(PackBuilder::BuildFile(src.Path().string(), out, &err)) << err;
    // A second build into the same place must not pack the first one.
    ASSERT_TRUE(PackBuilder::BuildFile(src.Path().string(), out, &err)) << err;
    Bytes bytes;
    ASSERT_TRUE(ReadFileBytes(out, bytes));
    EXPECT_EQ(MemberNames(bytes), (std::set<std::string>{"a/b.txt"}));
}

TEST(PackBuilder, RefusesMissingOrEmptyFolders) {
    TempFolder empty;
    Bytes pack;
    std::string err;
    EXPECT_FALSE(PackBuilder::Build((empty.Path() / "missing").string(), pack, &err));
    EXPECT_NE(err.find("no such folder"), std::string::npos);
    fs::create_directories(empty.Path() / "only/folders");
    EXPECT_FALSE(PackBuilder::Build(empty.Path().string(), pack, &err));
    EXPECT_NE(err.find("no files"), std::string::npos);
}

}  // namespace
