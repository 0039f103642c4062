// The tip: where the text ends, the fade counted in drawn frames, a new tip
// while one shows, and that it never takes the pointer or the window stack.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

#include "engine/WCanvas.h"
#include "engine/WObject.h"
#include "scene/WinGame.h"
#include "support/RecordBuilder.h"
#include "support/WindowsFixture.h"  // the game objects (also picks the test program's libraries)
#include "windows/GameWindows.h"
#include "windows/character/WindowTestSupport.h"
#include "windows/info/MenuProgress.h"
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

// A window painted in one colour, so that the frame's order shows in pixels.
template <class Base>
class Painted : public Base {
public:
    Painted(int px, int py, int pw, int ph, uint16_t colour) : Base(nullptr, 0, 0, 0, 0), colour_(colour) {
        this->x = px;
        this->y = py;
        this->w = pw;
        this->h = ph;
    }
    bool IsShown() override { return true; }
    void Draw(WCanvas* canvas) override {
        if (!canvas) return;
        WBitmap b(this->w, this->h);
        b.Clear(colour_);
        canvas->SetPos(this->x, this->y);
        canvas->Draw(b);
    }

private:
    uint16_t colour_;
};

// Where the game's frame lays the windows that are on no stack: the server's
// tip comes by itself, so it lies behind the windows the player opened (the
// quest log it names stays readable), as the progress bar does.
TEST_F(MenuTipsTest, TheFrameLaysTheTipAndTheProgressBarUnderTheOpenWindows) {
    constexpr uint16_t kStackColour = 0x001F, kOwnColour = 0x07E0;
    Painted<MenuTips> open_window(250, 200, 300, 200, kStackColour);  // any window: on the stack here
    struct Case {
        const char* name;
        std::function<void()> install;
        bool over_the_stack;
    };
    const Case cases[] = {
        {"the tip", [&] { g_game->windows->tips = std::make_unique<Painted<MenuTips>>(300, 250, 100, 40, kOwnColour); },
         false},
        {"the progress bar",
         [&] { g_game->windows->progress = std::make_unique<Painted<MenuProgress>>(300, 250, 100, 40, kOwnColour); },
         false},
    };
    WCanvas canvas(992, 728);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.install();
        g_game->window_stack[0] = &open_window;
        g_game->window_count = 1;
        canvas.Clear(0);
        g_game->Draw(&canvas);
        canvas.Clear(0);
        EXPECT_EQ(canvas.PixelAt(320, 260), c.over_the_stack ? kOwnColour : kStackColour);
        EXPECT_EQ(canvas.PixelAt(260, 210), kStackColour);  // beside it: the open window
        g_game->window_count = 0;
        g_game->window_stack[0] = nullptr;
        g_game->windows->tips.reset();
        g_game->windows->progress.reset();
    }
}

}  // namespace
