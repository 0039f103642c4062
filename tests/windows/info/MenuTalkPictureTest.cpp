// The NPC dialogue as a player sees it on the demo data (the packs the build
// makes in demo/): Old Mira's portrait above the text and three options below
// it. Skipped when the demo data was not built.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include "engine/WCanvas.h"
#include "engine/WFile.h"
#include "scene/HudCommon.h"
#include "support/DemoSet.h"
#include "support/GoldenPicture.h"
#include "support/TestFonts.h"
#include "support/WindowsFixture.h"
#include "windows/character/WindowTestSupport.h"
#include "windows/info/MenuTalk.h"

namespace {

class MenuTalkPictureTest : public wintest::WindowFixture {
protected:
    void SetUp() override {
        WindowFixture::SetUp();
        if (!std::filesystem::exists(kDemoDir + "/menu/talk.dat")) GTEST_SKIP() << "demo data not built";
        if (!test_fonts::FontsInstalled()) GTEST_SKIP() << "font packages not installed";
        WFile::SetBaseDir(kDemoDir);
        font = test_fonts::MakeFont(13);
        g_hudText.wrapped = font.get();
        talk = std::make_unique<MenuTalk>(nullptr, 0, 0, 0, 0);
    }
    void TearDown() override {
        talk.reset();
        g_hudText.wrapped = nullptr;
        font.reset();
        WindowFixture::TearDown();
    }
    std::unique_ptr<WFont> font;
    std::unique_ptr<MenuTalk> talk;
};

TEST_F(MenuTalkPictureTest, PortraitTextAndOptions) {
    talk->SetPortrait(53);
    talk->SetDialog(
        "Old Mira: Welcome, traveller.\nThe inn has rooms, and the mill needs a hand.\n"
        "\x1b"
        "Any work for me?\ntalk bb9# work\n\x1b"
        "Tell me about the town\ntalk bb9# town\n\x1b"
        "Goodbye\nCLOSE\n");
    talk->Show(true);
    ASSERT_TRUE(talk->back.HasPicture());
    ASSERT_EQ(talk->PortraitNumber(), 53);
    talk->x = 5;
    talk->y = 85;  // the portrait stands above the window
    WCanvas canvas(talk->w + 10, talk->h + 90);
    canvas.Clear(0);
    talk->Draw(&canvas);
    golden::Check(golden::FromCanvas(canvas), "talk_dialogue", "tests/windows/info/golden");
}

}  // namespace
