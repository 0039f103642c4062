// The pet windows' pictures on the demo data, as the player meets them: each
// of the pet quality window's two lower headings stands over what it names,
// not over an empty field; the HUD's portrait of a pet or a meadow beast
// shows that creature, not a townsperson's face. Skipped when the demo data
// was not built.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <memory>
#include <string>

#include "core/TextTable.h"
#include "engine/WCanvas.h"
#include "engine/WFile.h"
#include "engine/WPixel.h"
#include "scene/HudCommon.h"
#include "scene/WinGame.h"
#include "support/DemoSet.h"
#include "support/DemoWindowData.h"
#include "support/TestFonts.h"
#include "support/WindowsFixture.h"
#include "ui/TcbImage.h"
#include "windows/GameWindows.h"
#include "windows/character/MenuPetQuality.h"

namespace {

class PetQualityDemoTest : public WindowsFixture {
protected:
    void SetUp() override {
        WindowsFixture::SetUp();
        if (std::string why = DemoWindowData::SkipReason("menu/PetQuality.dat"); !why.empty()) GTEST_SKIP() << why;
        demo.Open();
        MakeGameObjects();
    }
    void TearDown() override {
        demo.Close();
        WindowsFixture::TearDown();
    }
    DemoWindowData demo;
};

// Pixels of the rows y0..y1 (inside the window's rim) that differ from their
// row's most common colour: a field left plain counts none.
int Marked(const WCanvas& canvas, int w, int y0, int y1) {
    int marked = 0;
    for (int y = y0; y <= y1; ++y) {
        std::map<uint16_t, int> colours;
        for (int x = 12; x < w - 12; ++x) ++colours[canvas.PixelAt(x, y)];
        int most = 0;
        for (const auto& [colour, n] : colours) most = std::max(most, n);
        marked += (w - 24) - most;
    }
    return marked;
}

// Under the middle heading (at y 108) the picture explains where the
// qualities come from, down to the skills heading (y 185); under that one
// sit the ten cells its skill icons are drawn in (from y 200).
TEST_F(PetQualityDemoTest, EachLowerHeadingStandsOverWhatItNames) {
    MenuPetQuality window(nullptr, 0, 0, 0, 0);
    window.SetPos(0, 0);
    ASSERT_GE(window.h, 252) << "the demo's window is too short for its skill icons";
    WCanvas canvas(window.w, window.h);
    canvas.Clear(0xFFFF);
    window.Draw(&canvas);
    struct Case {
        const char* heading;
        int y0, y1;
    } cases[] = {
        {"the middle heading", 108 + 16, 185 - 4},
        {"the skills heading", 200, 222},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.heading);
        EXPECT_GT(Marked(canvas, window.w, c.y0, c.y1), 200) << "an empty field under " << c.heading;
    }
    // The icon cells: every one of the ten has its rim where the window
    // draws the icon (a 22-pixel square every 30 pixels, two rows 29 apart).
    for (int i = 0; i < 10; ++i) {
        const int x = 39 + 30 * (i % 5), y = 200 + 29 * (i / 5);
        EXPECT_NE(canvas.PixelAt(x, y + 11), canvas.PixelAt(x + 11, y + 11)) << "no cell rim for icon " << i;
    }
}

// The small portraits the HUD shows for the companion out (by its model) and
// a marked monster: the middle of the face in the creature's own colour (the
// sprite green, the imp red, the goblin green), where a person's face would
// be a skin tone (more red than green, more green than blue).
TEST_F(PetQualityDemoTest, ThePortraitsOfThePetsAndTheGoblinShowTheirKind) {
    ASSERT_TRUE(WFile::OpenDataFile("menu/pic.dat"));
    struct Case {
        const char* file;
        const char* kind;
        bool green;  // else red
    } cases[] = {
        {"menu/pic/portrait/Small/npc/0061.tcb", "the Moss Sprite", true},
        {"menu/pic/portrait/Small/npc/0062.tcb", "the Ember Imp", false},
        {"menu/pic/portrait/Small/npc/0060.tcb", "the goblin", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        TcbImage portrait;
        ASSERT_EQ(portrait.Load(c.file), 0);
        WCanvas canvas(portrait.w, portrait.h);
        canvas.Clear(0x0000);
        DrawHudPicture(&canvas, portrait, 0, 0);
        // Below the eyes, beside the nose: the cheek.
        const uint32_t rgb = PixelToRgb(canvas.PixelAt(portrait.w / 2 - portrait.w / 8, portrait.h * 45 / 100 + 4));
        const int r = int(rgb >> 16 & 0xFF), g = int(rgb >> 8 & 0xFF);
        if (c.green)
            EXPECT_GT(g, r + 20) << "a face of " << std::hex << rgb;
        else
            EXPECT_GT(r, g + 60) << "a face of " << std::hex << rgb;
    }
    WFile::CloseDataFile("menu/pic.dat");
}

}  // namespace
