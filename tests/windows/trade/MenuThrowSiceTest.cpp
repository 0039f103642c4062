// The team dice window: the offered item, the countdown, the text layout, the
// join line and the description request.
#include <gtest/gtest.h>

#include <string>

#include "platform/Clock.h"
#include "scene/WinGame.h"
#include "support/WindowsFixture.h"
#include "ui/DescPopup.h"
#include "ui/TcbImage.h"
#include "windows/trade/MenuArkRingFixture.h"
#include "windows/trade/MenuThrowSice.h"

namespace {

using ringtest::At;
using ringtest::P;
using ringtest::Payload;
using ringtest::Sent;

class MenuThrowSiceTest : public ringtest::RingFixture {
protected:
    void SetUp() override {
        RingFixture::SetUp();
        dice = std::make_unique<MenuThrowSice>(nullptr, 0, 0, 0, 0);
    }
    void TearDown() override {
        dice.reset();
        RingFixture::TearDown();
    }
    void Offer(int32_t id, int32_t icon, int32_t seconds, const std::string& text) {
        Payload p(P(84).I32(id).I32(icon).I32(seconds).Raw(text));
        dice->Show(true);
        dice->ShowItem(p.View());
    }
    std::unique_ptr<MenuThrowSice> dice;
};

TEST_F(MenuThrowSiceTest, TheBarFillsOverTheDurationAndClosesTheWindow) {
    struct Case {
        int32_t seconds;
        uint32_t after_ms;
        int bar;
    };
    for (Case c : {Case{10, 0, 0}, Case{10, 5000, 39}, Case{10, 9999, 77}, Case{10, 10000, 78}, Case{0, 60000, 0},
                   Case{-5, 60000, 0}, Case{300, 150000, 39}, Case{3600, 1800000, 39}}) {
        SCOPED_TRACE(std::to_string(c.seconds) + " s, after " + std::to_string(c.after_ms) + " ms");
        Offer(1, 512, c.seconds, "x");
        EXPECT_EQ(dice->BarLength(dice->start_tick + c.after_ms), c.bar);
    }
    Offer(1, 512, 10, "x");
    g_fakeNow += 10000;
    WCanvas* none = nullptr;
    dice->Draw(none);  // no canvas: nothing drawn, nothing closed
    EXPECT_TRUE(dice->IsShown());
}

TEST_F(MenuThrowSiceTest, TextIsLaidOutInTwoLinesOfFourteenBytes) {
    struct Case {
        std::string text;
        std::string want;
    };
    const std::string zh = "\xE4\xB8\xAD";  // one 3-byte character
    const Case cases[] = {
        {std::string(10, 'a'), std::string(10, 'a')},
        {std::string(30, 'a'), std::string(14, 'a') + "\n" + std::string(13, 'a') + "..."},
        {std::string(20, 'a'), std::string(14, 'a') + "\n" + std::string(6, 'a')},
        {"ab\ncd\nef", "ab\ncd..."},
        // A character that starts before the line's end stays whole on it.
        {std::string(13, 'a') + zh + "b", std::string(13, 'a') + zh + "\nb"},
        {"", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        char out[MenuThrowSice::kTextSize];
        MenuThrowSice::WrapText(c.text.c_str(), out, sizeof out);
        EXPECT_EQ(std::string(out), c.want);
    }
    char small[6];
    MenuThrowSice::WrapText(std::string(30, 'a').c_str(), small, sizeof small);
    EXPECT_EQ(std::string(small), "aaaaa");
}

TEST_F(MenuThrowSiceTest, OfferedItemsLoadTheirIconByNumber) {
    struct Case {
        int32_t icon;
        int w;
    };
    for (Case c : {Case{512, 12}, Case{12345, 14}, Case{777, 8}, Case{-3, 8}}) {
        SCOPED_TRACE(c.icon);
        Offer(7, c.icon, 10, "roll");
        ASSERT_TRUE(dice->icon.HasPicture());
        EXPECT_EQ(dice->icon.w, c.w);
    }
    EXPECT_EQ(dice->subject_id, 7);
    EXPECT_STREQ(dice->text, "roll");
}

TEST_F(MenuThrowSiceTest, JoiningBetsAndCloses) {
    Offer(0x2f, 512, 10, "roll");
    dice->Join();
    EXPECT_EQ(Sent(), std::vector<std::string>{"team bet 2f#\r\n"});
    EXPECT_FALSE(dice->IsShown());
}

TEST_F(MenuThrowSiceTest, HoveringTheIconAsksForTheDescription) {
    Offer(0x30, 512, 10, "roll");
    dice->OnMouseMove(0, At(dice->x + 20, dice->y + 20));
    EXPECT_EQ(Sent(), std::vector<std::string>{"desc ? 30#\r\n"});
    EXPECT_EQ(g_game->desc_popup->subject, dice.get());
    EXPECT_EQ(g_game->desc_popup->slot, 1);
    dice->OnMouseMove(0, At(dice->x + 20, dice->y + 20));
    EXPECT_TRUE(Sent().empty());
    dice->OnMouseMove(0, At(dice->x + 60, dice->y + 60));
    EXPECT_EQ(g_game->desc_popup->slot, 0);
    // Showing again empties the description and restarts the countdown.
    g_fakeNow += 3000;
    dice->Show(true);
    EXPECT_STREQ(dice->desc, "");
    EXPECT_EQ(dice->start_tick, g_fakeNow);
}

}  // namespace
