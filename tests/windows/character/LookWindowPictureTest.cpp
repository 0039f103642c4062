// The look window (another character's worn items and figure) as a player sees it on the demo data (the packs the build
// makes in demo/): three worn items with their names (Alt held) and counts and
// the figure. Skipped when the demo data was not built.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include "core/InputState.h"
#include "engine/WCanvas.h"
#include "engine/WFile.h"
#include "scene/HudCommon.h"
#include "support/DemoSet.h"
#include "support/GoldenPicture.h"
#include "support/TestFonts.h"
#include "support/WindowsFixture.h"
#include "windows/character/MenuLook.h"
#include "windows/character/WindowTestSupport.h"

namespace {

class LookWindowPictureTest : public wintest::WindowFixture {
protected:
    void SetUp() override {
        WindowFixture::SetUp();
        if (!std::filesystem::exists(kDemoDir + "/menu/look.dat")) GTEST_SKIP() << "demo data not built";
        if (!test_fonts::FontsInstalled()) GTEST_SKIP() << "font packages not installed";
        WFile::SetBaseDir(kDemoDir);
        icons_open = WFile::OpenDataFile("item/bag.dat");  // the game opens it at start-up
        font = test_fonts::MakeFont(13);
        g_hudText.wrapped = font.get();
        look = std::make_unique<MenuLook>(nullptr, 0, 0, 0, 0);
    }
    void TearDown() override {
        look.reset();
        if (icons_open) WFile::CloseDataFile("item/bag.dat");
        g_hudText.wrapped = nullptr;
        font.reset();
        if (g_keyMods) g_keyMods->alt = 0;
        WindowFixture::TearDown();
    }
    void Feed(const RecordBuilder& b) {
        wintest::Payload p(b);
        look->OnLookMessage(p.View());
    }
    std::unique_ptr<WFont> font;
    std::unique_ptr<MenuLook> look;
    bool icons_open = false;
};

TEST_F(LookWindowPictureTest, WornItemsAndFigure) {
    Feed(RecordBuilder::Long(86).U8(0).Raw("Rowan(3)\na\nb\nc\nd\n"));
    Feed(RecordBuilder::Long(86).U8('e').I16(2).I16(1).U8(2).Text("Sword", 20).Raw("a plain sword"));
    Feed(RecordBuilder::Long(86).U8('f').I16(4).I16(1).U8(1).Text("Cap", 20).Raw("a cap"));
    Feed(RecordBuilder::Long(86).U8('m').I16(1).I16(3).U8(4).Text("Herb", 20).Raw("three herbs"));
    Feed(RecordBuilder::Long(86).U8(255).I32(10001).U16(0).I8(0).I8(0).Raw(""));
    ASSERT_TRUE(look->IsShown());
    ASSERT_TRUE(look->back.HasPicture());
    if (!g_keyMods) SceneObjects().key_mods.Make();
    g_keyMods->alt = 1;  // names show while Alt is held
    look->x = look->y = 5;
    WCanvas canvas(look->w + 10, look->h + 10);
    canvas.Clear(0);
    look->Draw(&canvas);
    golden::Check(golden::FromCanvas(canvas), "look_window", "tests/windows/character/golden");
}

}  // namespace
