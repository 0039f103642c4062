// Every data file the client reads, broken in each way a hostile or damaged
// installation can break it: the reader gives up at once and the file is named.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <functional>
#include <map>
#include <string>

#include "core/DisplayText.h"
#include "core/MissingData.h"
#include "core/TextReader.h"
#include "core/TextTable.h"
#include "engine/WFile.h"
#include "platform/FileSystem.h"
#include "platform/Module.h"
#include "platform/Profile.h"
#include "platform/ProgramDir.h"
#include "scene/CharOrderTable.h"
#include "scene/SceneryCache.h"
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

// The start's table and text files, empty, cut inside their last line, or
// whole with only the last line end missing: the first two are named with
// why (the missing-data report and stderr), the last is a whole line, read
// and not called cut short. The text table's lines are free text, so a line
// without its line end is cut there. A missing text table is named too: the
// client would start with no texts.
TEST_F(DataFileTableTest, EachStartFileEmptyOrCutIsNamedAndAWholeLastLineIsRead) {
    enum class Shape { Empty, Cut, WholeWithoutLastLineEnd, Missing };
    struct Row {
        const char* file;
        Shape shape;
        std::string bytes;
        const char* why;                 // what the report says; null: nothing is named
        std::function<bool()> lastLine;  // the last line was read (a whole file), the whole lines kept (a cut one)
    };
    const auto profileKey = [] {
        return GetPrivateProfileIntA("LOGIN", "WriteLog", 0, ProgramFile("vd.ini").c_str()) == 1;
    };
    const auto vlKeepsOne = [] {
        return g_textLineCount == 1 && std::string(GetTextLine(0)) == "one" && GetTextLine(1)[0] == 0 &&
               std::string(DisplayText("key")) == "key";
    };
    const auto emoteBye = [] {
        MenuOthers others(nullptr, 0, 0, 0, 0);
        return std::string(others.panel_texts[0][1].code) == "$bye";
    };
    const Row rows[] = {
        {"char/neworder.txt", Shape::Empty, "", "empty", nullptr},
        {"char/neworder.txt", Shape::Empty, "# notes only\n", "empty", nullptr},
        {"char/neworder.txt", Shape::Cut, "# a note\n0 1 1 0 1 1\n0 1 1 0", "cut short", nullptr},
        {"char/neworder.txt", Shape::WholeWithoutLastLineEnd, "0 1 1 0 1 1\n0 1 1 0 2 1", nullptr, nullptr},
        {"object/object.txt", Shape::Empty, "", "empty", nullptr},
        {"object/object.txt", Shape::Cut, "1 8\n2", "cut short", nullptr},
        {"object/object.txt", Shape::WholeWithoutLastLineEnd, "1 8\n2 3", nullptr,
         [] { return SceneryCache().IsFlat(2, 3); }},
        {"emote.txt", Shape::Empty, "", "empty", nullptr},
        {"emote.txt", Shape::Cut, "$hi Hello\r\n$bye", "cut short", nullptr},
        {"emote.txt", Shape::Cut, "$hi Hello\r\n$bye Bye\r", "cut short", nullptr},
        {"emote.txt", Shape::WholeWithoutLastLineEnd, "$hi Hello\r\n$bye Bye", nullptr, emoteBye},
        {"menu/vl.dat", Shape::Empty, "", "empty", nullptr},
        {"menu/vl.dat", Shape::Missing, "", "missing", nullptr},
        // Any line of its text may end anywhere: only its line end tells it whole.
        // The whole lines stay; the cut one is left out, with its number.
        {"menu/vl.dat", Shape::Cut, "xxone\r\ntwo\r", "cut short (line 2 has no line end; left out)", vlKeepsOne},
        {"menu/vl.dat", Shape::Cut, "xxone\r\nt\xE4\xB8", "cut short (line 2", vlKeepsOne},
        {"menu/vl.dat", Shape::Cut, "xxone\r\ntwo", "cut short (line 2", vlKeepsOne},
        {"menu/vl.dat", Shape::Cut, "xxone\r\n\nk\tK\r\nkey\tKe", "cut short (line 4", vlKeepsOne},
        {"menu/vl.dat", Shape::Cut, "xxone", "cut short (line 1 has no line end; left out): the client has no texts",
         nullptr},
        {"vd.ini", Shape::Cut, "[LOGIN]\nWriteLog=1\nPor", "cut short", nullptr},
        {"vd.ini", Shape::Cut, "[LOGIN]\nWriteLog=1\n[LOG", "cut short", nullptr},
        {"vd.ini", Shape::WholeWithoutLastLineEnd, "[LOGIN]\nWriteLog=1", nullptr, profileKey},
    };
    // Each reader as the client calls it.
    const std::map<std::string, std::function<void()>> readers = {
        {"char/neworder.txt", [] { CharOrderTable table; }},
        {"object/object.txt", [] { SceneryCache cache; }},
        {"emote.txt", [] { MenuOthers others(nullptr, 0, 0, 0, 0); }},
        {"menu/vl.dat", [] { LoadTextTable(); }},
        {"vd.ini", [] { LoadProfile(ProgramFile("vd.ini").c_str()); }},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(std::string(row.file) + " as " + ::testing::PrintToString(row.bytes));
        ClearMissingDataReport();
        const std::string path = dir() + "/" + row.file;
        WriteFile(row.file, row.bytes);
        if (row.shape == Shape::Missing) ASSERT_EQ(unlink(path.c_str()), 0);
        testing::internal::CaptureStderr();
        readers.at(row.file)();
        const std::string err = testing::internal::GetCapturedStderr();
        const std::string report = MissingDataReportText();
        if (row.why) {
            EXPECT_NE(err.find(std::string(row.file) + ": "), std::string::npos) << err;
            EXPECT_NE(err.find(row.why), std::string::npos) << err;
            // (the settings are no data file of the report)
            if (std::string(row.file) != "vd.ini")
                EXPECT_NE(report.find(std::string(row.file) + " (start-up): " + row.why), std::string::npos) << report;
        } else {
            EXPECT_EQ(err.find(row.file), std::string::npos) << err;
            EXPECT_EQ(report, "");
        }
        if (row.lastLine)
            EXPECT_TRUE(row.lastLine()) << (row.shape == Shape::Cut
                                                ? "the whole lines were not kept or the cut one was"
                                                : "the last line without its line end was not read");
        if (row.shape != Shape::Missing) ASSERT_EQ(unlink(path.c_str()), 0);
    }
    ClearMissingDataReport();
    ForgetProfiles();
}
