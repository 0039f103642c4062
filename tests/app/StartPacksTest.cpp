// The packs of the demo data set, each cut short in turn: every pack the
// start-up opens and cannot read ends the start with a failure status and a
// line that names it; none is passed over in silence. The same for the plain
// files the start reads, cut short or unreadable.
#include <gtest/gtest.h>
#include <sys/inotify.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "app/Startup.h"
#include "engine/WEngine.h"
#include "engine/WFile.h"
#include "platform/MessageBox.h"
#include "support/DemoSet.h"
#include "support/GlobalsFixture.h"

namespace {

namespace fs = std::filesystem;

class StartPacksTest : public GlobalsFixture {
protected:
    void SetUp() override {
        GlobalsFixture::SetUp();
        WEngine_SetHeadless(true);
        SetMessageBoxHeadless(true);
        g_runOptions.frames = 1;
        g_runOptions.unpaced = true;
    }
    // The demo's settings say NoUpdate: the client starts without its launcher.
    void CopyDemo() { fs::copy(kDemoDir, dir(), fs::copy_options::recursive | fs::copy_options::overwrite_existing); }
    // The packs of the demo set, by their paths in it.
    static std::vector<std::string> Packs() {
        std::vector<std::string> packs;
        for (const auto& e : fs::recursive_directory_iterator(kDemoDir))
            if (e.is_regular_file() && e.path().extension() == ".dat")
                packs.push_back(fs::relative(e.path(), kDemoDir).generic_string());
        std::sort(packs.begin(), packs.end());
        return packs;
    }
};

TEST_F(StartPacksTest, EveryPackTheStartOpensIsNamedWhenCutShort) {
    if (!fs::exists(kDemoDir + "/menu/share.dat")) GTEST_SKIP() << "demo data not built";
    int opened = 0;
    CopyDemo();
    for (const std::string& pack : Packs()) {
        SCOPED_TRACE(pack);
        ResetClientGlobals();
        g_runOptions.frames = 1;  // reset with the globals: one frame, then the start ends
        g_runOptions.unpaced = true;
        WFile::CloseAll();
        const std::string whole = ReadFile(pack);
        if (whole.size() < 64 || whole.compare(0, 2, "PK") != 0) continue;  // a plain table, not a pack
        WriteFile(pack, whole.substr(0, whole.size() / 2));                 // its directory, at the end, is cut off
        testing::internal::CaptureStderr();
        const int status = WinMain(nullptr, nullptr, "", 1);
        const std::string err = testing::internal::GetCapturedStderr();
        WriteFile(pack, whole);  // whole again for the next start
        const std::vector<std::string> unreadable = WFile::UnreadablePacks();
        const bool tried = std::find(unreadable.begin(), unreadable.end(), pack) != unreadable.end();
        if (pack == "menu/share.dat") {  // named by its word list
            EXPECT_EQ(status, 1);
            EXPECT_NE(err.find("menu/share"), std::string::npos) << err;
            continue;
        }
        if (!tried) continue;  // not opened at start-up
        ++opened;
        EXPECT_EQ(status, 1) << "a cut pack the start opened went unnoticed";
        EXPECT_NE(err.find(pack + " is damaged or cut short"), std::string::npos) << err;
    }
    // The start opens more packs than the five of the main object.
    EXPECT_GT(opened, 5);
}

// A pack whose directory is whole but whose member the start reads is
// damaged inside (its deflated data does not inflate): named, and the start
// fails, as for a pack cut short; not taken for an old data set.
TEST_F(StartPacksTest, AStartPackDamagedInsideItsMemberIsNamedAndFailsTheStart) {
    if (!fs::exists(kDemoDir + "/menu/share.dat")) GTEST_SKIP() << "demo data not built";
    CopyDemo();
    const std::string pack = "menu/quit.dat", member = "menu/quit/back.tcb";
    std::string bytes = ReadFile(pack);
    const size_t header = bytes.find(std::string("PK\x03\x04", 4));
    ASSERT_EQ(header, 0u);
    ASSERT_EQ(bytes.compare(header + 30, member.size(), member), 0) << "the pack's first member is " << member;
    ASSERT_EQ(uint8_t(bytes[header + 8]), 8) << "the member is deflated";
    const size_t extra = uint8_t(bytes[header + 28]) | size_t(uint8_t(bytes[header + 29])) << 8;
    bytes[header + 30 + member.size() + extra] = char(0xFF);  // a first block of the reserved type
    WriteFile(pack, bytes);
    testing::internal::CaptureStderr();
    const int status = WinMain(nullptr, nullptr, "", 1);
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_EQ(status, 1) << "a damaged pack went unnoticed";
    EXPECT_NE(err.find("menu/quit.dat is damaged"), std::string::npos) << err;
}

// Where a copy of `text` stops so that it shows it was cut (a last line that
// lacks only its line end is a whole line): past the middle, inside a line end
// (after the CR of a CR LF pair) where lines end so, else one character into
// a line (a line of one letter is no whole line of a settings file).
size_t CutInsideALine(const std::string& text) {
    if (text.find("\r\n") != std::string::npos) {
        size_t at = text.find("\r\n", text.size() / 2);
        if (at == std::string::npos) at = text.find("\r\n");
        return at + 1;
    }
    for (size_t from : {text.size() / 2, size_t(0)})
        for (size_t nl = text.find('\n', from); nl != std::string::npos; nl = text.find('\n', nl + 1))
            if (nl + 2 < text.size() && std::isalpha(static_cast<unsigned char>(text[nl + 1]))) return nl + 2;
    return text.size() / 2;
}

// The plain files (not packs) of the demo set that a start opens, found by
// watching every folder of the program folder while the client starts.
TEST_F(StartPacksTest, EveryPlainFileTheStartReadsIsNamedWhenCutShortOrUnreadable) {
    if (!fs::exists(kDemoDir + "/menu/share.dat")) GTEST_SKIP() << "demo data not built";
    CopyDemo();
    const int watch = inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
    ASSERT_GE(watch, 0);
    std::map<int, std::string> folders;  // watch descriptor -> folder, relative
    folders[inotify_add_watch(watch, dir().c_str(), IN_OPEN)] = "";
    for (const auto& e : fs::recursive_directory_iterator(dir()))
        if (e.is_directory())
            folders[inotify_add_watch(watch, e.path().c_str(), IN_OPEN)] =
                fs::relative(e.path(), dir()).generic_string() + "/";
    testing::internal::CaptureStderr();
    ASSERT_EQ(WinMain(nullptr, nullptr, "", 1), 0);
    testing::internal::GetCapturedStderr();
    std::set<std::string> read;
    alignas(inotify_event) char events[1 << 16];
    for (ssize_t n; (n = ::read(watch, events, sizeof events)) > 0;)
        for (char* p = events; p < events + n;) {
            const auto* ev = reinterpret_cast<const inotify_event*>(p);
            const std::string file = ev->len ? folders[ev->wd] + ev->name : "";
            // Files of the demo set only (not what the client writes), and no pack.
            if (!file.empty() && fs::is_regular_file(kDemoDir + "/" + file)) {
                std::ifstream in(kDemoDir + "/" + file, std::ios::binary);
                char magic[2] = {};
                in.read(magic, 2);
                if (magic[0] != 'P' || magic[1] != 'K') read.insert(file);
            }
            p += sizeof(inotify_event) + ev->len;
        }
    close(watch);
    // The texts and the settings at least: the sweep is not empty.
    EXPECT_TRUE(read.count("menu/vl.dat") && read.count("vd.ini")) << ::testing::PrintToString(read);

    enum class Breakage { CutShort, Unreadable };
    for (const std::string& file : read) {
        for (Breakage b : {Breakage::CutShort, Breakage::Unreadable}) {
            SCOPED_TRACE(file + (b == Breakage::CutShort ? " cut short" : " unreadable"));
            ResetClientGlobals();
            g_runOptions.frames = 1;
            g_runOptions.unpaced = true;
            WFile::CloseAll();
            const std::string whole = ReadFile(file), path = dir() + "/" + file;
            if (b == Breakage::CutShort) {
                WriteFile(file, whole.substr(0, CutInsideALine(whole)));
            } else {
                fs::remove(path);
                fs::create_symlink("/proc/self/mem", path);  // opens as a regular file; every read fails
            }
            testing::internal::CaptureStderr();
            WinMain(nullptr, nullptr, "", 1);
            const std::string err = testing::internal::GetCapturedStderr();
            fs::remove(path);
            WriteFile(file, whole);
            EXPECT_NE(err.find(file + ": "), std::string::npos) << err;
        }
    }
}

}  // namespace
