// The friend window's tab captions on the demo data, as the player reads them:
// each stays on its own tab. Skipped when the demo data was not built.
#include <gtest/gtest.h>

#include <filesystem>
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
#include "windows/GameWindows.h"
#include "windows/social/MenuFriend.h"

namespace {

class MenuFriendDemoCaptionsTest : public WindowsFixture {
protected:
    void SetUp() override {
        WindowsFixture::SetUp();
        if (std::string why = DemoWindowData::SkipReason("menu/friend.dat"); !why.empty()) GTEST_SKIP() << why;
        demo.Open();
        MakeGameObjects();
    }
    void TearDown() override {
        demo.Close();
        WindowsFixture::TearDown();
    }
    DemoWindowData demo;
};

// The captions are black; the tabs' own edges are not. No black falls on the
// edges between the three tabs (x 81 and 138) or past the last (x 195).
TEST_F(MenuFriendDemoCaptionsTest, EachTabCaptionStaysOnItsTab) {
    MenuFriend& friends = *g_game->windows->friends;
    friends.SetPos(0, 0);
    WCanvas canvas(friends.w + 20, friends.h);
    canvas.Clear(0xFFFF);
    friends.Draw(&canvas);
    for (const int edge : {81, 138, 195})
        for (int x = edge - 2; x <= edge + 2; ++x)
            for (int y = 36; y < 56; ++y)
                EXPECT_NE(canvas.PixelAt(x, y), RgbToPixel(0x000000)) << "a caption crosses x " << x << " at y " << y;
}

}  // namespace
