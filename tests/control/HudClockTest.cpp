// The full-screen clock at the top of the game screen and the target panel
// that shows at the same place: the panel stays whole in front of the clock.
#include <gtest/gtest.h>

#include <memory>

#include "PictureWriter.h"
#include "engine/WCanvas.h"
#include "scene/HudCommon.h"
#include "scene/HudPanels.h"
#include "scene/Person.h"
#include "scene/TargetState.h"
#include "scene/WinGame.h"
#include "support/ControlFixture.h"
#include "support/PictureFixtures.h"
#include "support/SceneFixture.h"
#include "ui/FontCache.h"
#include "ui/FontDesc.h"

namespace {

class HudClockTest : public ControlFixture {
protected:
    void SetUp() override {
        ControlFixture::SetUp();
        MakeGameObjects();
        g_hudText.label = g_fontCache.Get(FontDesc::Of(14, 7, 400, "Tahoma"));
        windowed_ = g_hudText.windowed;
        g_hudText.windowed = [] { return false; };  // full screen
    }
    void TearDown() override {
        g_hudText.windowed = windowed_;
        g_hudText.label = nullptr;
        ControlFixture::TearDown();
    }
    static int InkAtTheTop(const WCanvas& c) {
        int n = 0;
        for (int y = 0; y < 20; ++y)
            for (int x = 340; x < 500; ++x) n += c.PixelAt(x, y) != 0;
        return n;
    }
    decltype(g_hudText.windowed) windowed_;
};

TEST_F(HudClockTest, TheClockNeverCoversTheTargetPanel) {
    RgbaImage solid(160, 50);
    for (int y = 0; y < 50; ++y)
        for (int x = 0; x < 160; ++x) solid.Set(x, y, 0x203050, 255);
    picture_test::MemoryPack frame("menu.dat", {{"menu/frame.tcb", BuildTcb(solid)}});
    ASSERT_EQ(g_game->target_frame.Load("menu/frame.tcb"), 0);
    WCanvas clockOnly(800, 100);
    clockOnly.Clear(0);
    g_game->DrawCharacterPanels(&clockOnly);
    EXPECT_GT(InkAtTheTop(clockOnly), 0) << "no clock without a target";

    Person* t = SceneObjects().persons.Make(0);
    t->id = 7;
    g_targetPerson = t;
    g_targetId = 7;
    WCanvas alone(800, 100), all(800, 100);
    alone.Clear(0);
    all.Clear(0);
    DrawTargetPanel(*g_game, g_game->hud_state, alone);
    g_game->DrawCharacterPanels(&all);
    int differing = 0;
    for (int y = 2; y < 2 + 50; ++y)
        for (int x = 330; x < 330 + 160; ++x) differing += all.PixelAt(x, y) != alone.PixelAt(x, y);
    EXPECT_EQ(differing, 0) << "the clock shows over the target panel";
}

}  // namespace
