// The tip: where the text ends, the fade counted in drawn frames, a new tip
// while one shows, and that it never takes the pointer or the window stack.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "scene/GameWindows.h"
#include "scene/WinGame.h"
#include "support/GlobalsFixture.h"  // the game objects (also picks the test program's libraries)
#include "support/RecordBuilder.h"
#include "windows/character/WindowTestSupport.h"
#include "windows/info/MenuTips.h"

namespace {

class MenuTipsTest : public wintest::WindowFixture {
protected:
    void SetUp() override {
        WindowFixture::SetUp();
        tips = std::make_unique<MenuTips>(nullptr, 0, 0, 0, 0);
    }
    void TearDown() override {
        tips.reset();
        WindowFixture::TearDown();
    }
    void Draws(int n) {
        for (int i = 0; i < n; ++i) tips->Draw(nullptr);
    }
    std::unique_ptr<MenuTips> tips;
};

TEST(MenuTipsText, TheTipEndsAtAnEscAfterALineFeed) {
    struct Case {
        std::string text, tip;
    } cases[] = {
        {"plain", "plain"},
        {"line one\n\x1bhidden part", "line one"},
        {"a\x1b[1mcolour\nb", "a\x1b[1mcolour\nb"},
        {std::string(4100, 'x'), std::string(4096, 'x')},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.tip.substr(0, 20));
        EXPECT_EQ(MenuTips::TipOf(c.text), c.tip);
    }
}

TEST_F(MenuTipsTest, FadesInStaysFadesOutAndHides) {
    tips->SetText("Rest at the inn");
    tips->Show(true);
    struct Step {
        int draws;  // drawn since the previous step
        int alpha;
        bool shown;
    } steps[] = {
        {1, 255 / 32, true}, {15, 16 * 255 / 32, true}, {16, 255, true},
        {224, 255, true},    {16, 16 * 255 / 32, true}, {16, 0, true},
        {1, 0, false},
    };
    int frame = 0;
    for (const Step& s : steps) {
        frame += s.draws;
        SCOPED_TRACE(frame);
        Draws(s.draws);
        EXPECT_EQ(tips->alpha, s.alpha);
        EXPECT_EQ(tips->IsShown(), s.shown);
    }
}

TEST_F(MenuTipsTest, ANewTipKeepsItVisibleAndAnEmptyOneKeepsTheText) {
    tips->SetText("first");
    tips->Show(true);
    Draws(200);
    tips->SetText("second");
    tips->Show(true);
    EXPECT_EQ(tips->frame, 32);  // fully visible again
    EXPECT_STREQ(tips->text, "second");
    tips->SetText("");
    EXPECT_STREQ(tips->text, "second");
    // Hidden and shown again: a new fade-in.
    tips->Show(false);
    tips->Show(true);
    EXPECT_EQ(tips->frame, 0);
}

TEST_F(MenuTipsTest, NeverOnTheWindowStackAndTakesEveryClick) {
    tips->Show(true);
    for (int i = 0; i < g_game->window_count; ++i) EXPECT_NE(g_game->window_stack[i], tips.get());
    EXPECT_EQ(tips->OnLButtonDown(0, 0), 1);
    EXPECT_EQ(tips->OnRButtonDown(0, 0), 1);
    EXPECT_EQ(tips->OnMouseMove(0, 0), 1);
}

}  // namespace
