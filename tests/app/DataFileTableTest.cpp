// Every data file the client reads, broken in each way a hostile or damaged
// installation can break it: the reader gives up at once and the file is named.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <functional>
#include <string>

#include "core/TextReader.h"
#include "core/TextTable.h"
#include "engine/WFile.h"
#include "platform/FileSystem.h"
#include "platform/Module.h"
#include "platform/Profile.h"
#include "platform/ProgramDir.h"
#include "support/GlobalsFixture.h"
#include "windows/social/MenuOthers.h"

namespace {

class DataFileTableTest : public GlobalsFixture {};

enum class Breakage { Fifo, DevZeroLink, Folder, OverSize, Missing };

const char* Name(Breakage b) {
    switch (b) {
        case Breakage::Fifo: return "FIFO";
        case Breakage::DevZeroLink: return "link to /dev/zero";
        case Breakage::Folder: return "folder";
        case Breakage::OverSize: return "over-size";
        case Breakage::Missing: return "missing";
    }
    return "";
}

}  // namespace

TEST_F(DataFileTableTest, EachBrokenDataFileEndsAtOnceWithItsName) {
    struct Reader {
        const char* file;
        std::function<bool()> read;  // true when the file was taken as good
    } readers[] = {
        {"menu/share.dat", [] { return WFile::OpenDataFile("menu/share.dat"); }},
        {"menu/quit.dat", [] { return WFile::OpenDataFile("menu/quit.dat"); }},
        {"map/080.dat", [] { return WFile::OpenDataFile("map/080.dat"); }},
        {"code.so", [] { return Module().Load(ProgramFile("code.so")); }},
        {"menu/vl.dat", [] { return LoadTextTable() > 0; }},
        {"serverlist.txt",
         [] {
             TextReader r;
             return r.Open(ProgramFile("serverlist.txt").c_str());
         }},
        {"emote.txt",
         [] {
             MenuOthers others(nullptr, 0, 0, 0, 0);
             return others.panel_texts[0][0].text[0] != 0;
         }},
        {"vd.ini",
         [] {
             LoadProfile(ProgramFile("vd.ini").c_str());
             return GetPrivateProfileIntA("LOGIN", "WriteLog", 0, ProgramFile("vd.ini").c_str()) == 1;
         }},
    };
    const Breakage breakages[] = {Breakage::Fifo, Breakage::DevZeroLink, Breakage::Folder, Breakage::OverSize,
                                  Breakage::Missing};
    for (const Reader& r : readers) {
        for (Breakage b : breakages) {
            SCOPED_TRACE(std::string(r.file) + " as " + Name(b));
            const std::string path = dir() + "/" + r.file;
            WriteFile(r.file, "x");
            ASSERT_EQ(unlink(path.c_str()), 0);
            switch (b) {
                case Breakage::Fifo: ASSERT_EQ(mkfifo(path.c_str(), 0600), 0); break;
                case Breakage::DevZeroLink: ASSERT_EQ(symlink("/dev/zero", path.c_str()), 0); break;
                case Breakage::Folder: ASSERT_TRUE(MakeDirectory(path.c_str())); break;
                case Breakage::OverSize:  // sparse: larger than any kind's cap, and no disk used
                    WriteFile(r.file, "");
                    ASSERT_EQ(truncate(path.c_str(), off_t(2) << 30), 0);
                    break;
                case Breakage::Missing: break;
            }
            testing::internal::CaptureStderr();
            const auto start = std::chrono::steady_clock::now();
            const bool taken = r.read();
            const auto took = std::chrono::steady_clock::now() - start;
            const std::string err = testing::internal::GetCapturedStderr();
            EXPECT_LT(took, std::chrono::seconds(1));
            EXPECT_FALSE(taken);
            if (taken && b == Breakage::Folder) WFile::CloseDataFile(r.file);
            if (b != Breakage::Missing) {
                EXPECT_NE(err.find(path), std::string::npos) << err;
            }
            if (b == Breakage::Folder) {
                ASSERT_EQ(rmdir(path.c_str()), 0);
            } else if (b != Breakage::Missing) {
                ASSERT_EQ(unlink(path.c_str()), 0);
            }
        }
    }
}
