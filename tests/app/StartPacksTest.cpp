// The packs of the demo data set, each cut short in turn: every pack the
// start-up opens and cannot read ends the start with a failure status and a
// line that names it; none is passed over in silence.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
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

}  // namespace
