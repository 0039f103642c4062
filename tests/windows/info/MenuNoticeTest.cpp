// The notice window: fitting a message into three lines of 42 columns and 96
// bytes, and the countdown that fades and hides it.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <memory>
#include <string>

#include "engine/WCanvas.h"
#include "support/WindowsFixture.h"
#include "ui/MenuButton.h"
#include "windows/character/WindowTestSupport.h"
#include "windows/info/MenuNotice.h"

namespace {

std::string Fit(const std::string& in) {
    char buf[MenuNotice::kMessageBytes + 1] = {};
    std::snprintf(buf, sizeof buf, "%s", in.c_str());
    MenuNotice::FitText(buf);
    return buf;
}

std::string Wide(int n) {
    std::string s;
    for (int i = 0; i < n; ++i) s += "字";
    return s;
}

TEST(MenuNoticeFit, Cases) {
    struct Case {
        const char* what;
        std::string in, out;
    };
    const Case cases[] = {
        {"one short line", "hello", "hello"},
        {"three lines", "a\nb\nc", "a\nb\nc"},
        {"four lines keep three, marked", "ab\ncd\nef\ngh", "ab\ncd\ne.."},
        {"a line break at the end of the third line", "a\nb\nc\n", "a\nb\nc\n"},
        {"more than 96 bytes", std::string(99, 'x'), std::string(94, 'x') + ".."},
        {"wide characters count two columns", "a\n" + Wide(21) + "b\nc", "a\n" + Wide(21) + ".."},
        {"a wide character never straddles the byte limit", Wide(40), Wide(31) + ".."},
        {"an ASCII end after a wide character takes it along", "xx" + Wide(31) + "azz", "xx" + Wide(30) + ".."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string out = Fit(c.in);
        EXPECT_EQ(out, c.out);
        EXPECT_LE(out.size(), MenuNotice::kTextBytes);
    }
}

// A fitted line of 42 columns is drawn as a line of its own: the strip holds
// 42 columns, not a whole message on one line. Lines break between words
// while the three lines hold the text.
TEST(MenuNoticeFit, DrawnLinesEndWhereTheFittingCountedThem) {
    const std::string w22(22, 'w');
    const std::string four = w22 + " " + w22 + " " + w22 + " " + w22;  // four lines if broken between words
    struct Case {
        const char* what;
        std::string in, out;
    } cases[] = {
        {"a short line", "hello", "hello"},
        {"a message longer than a line breaks between words", "Letters for the mill go out at noon. Anything to send?",
         "Letters for the mill go out at noon.\nAnything to send?"},
        {"a blank right after a whole line is dropped", std::string(42, 'a') + " b", std::string(42, 'a') + "\nb"},
        {"a word longer than a line breaks at the column", std::string(50, 'x'),
         std::string(42, 'x') + "\n" + std::string(8, 'x')},
        {"more lines between words than the fitting's three: at the columns", four,
         four.substr(0, 42) + "\n" + four.substr(42, 42) + "\n" + four.substr(84)},
        {"exactly 42 columns gets no break after it", std::string(42, 'a'), std::string(42, 'a')},
        {"its own line break is kept, not doubled", std::string(42, 'a') + "\nb", std::string(42, 'a') + "\nb"},
        {"wide characters count two columns", Wide(22), Wide(21) + "\n" + Wide(1)},
        {"a break restarts the count", "ab\n" + std::string(43, 'c'), "ab\n" + std::string(42, 'c') + "\nc"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(MenuNotice::LinesToDraw(Fit(c.in).c_str()), c.out);
    }
    EXPECT_EQ(MenuNotice::LinesToDraw(nullptr), "");
}

TEST(MenuNoticeFit, FadeOverTheLast30Frames) {
    EXPECT_EQ(MenuNotice::FadeAlpha(720), 70 * 255 / 100);
    EXPECT_EQ(MenuNotice::FadeAlpha(31), 70 * 255 / 100);
    EXPECT_EQ(MenuNotice::FadeAlpha(30), 70 * 255 / 100);
    EXPECT_EQ(MenuNotice::FadeAlpha(15), 35 * 255 / 100);
    EXPECT_EQ(MenuNotice::FadeAlpha(0), 0);
}

class MenuNoticeTest : public wintest::WindowFixture {};

TEST_F(MenuNoticeTest, ShownFor720FramesAndClosable) {
    MenuNotice n(nullptr, 0, 0, 0, 0);
    n.SetNotice("second name that is far too long", 9, "message");
    EXPECT_TRUE(n.IsShown());
    EXPECT_EQ(n.sender_id, 9);
    EXPECT_LT(std::strlen(n.second), MenuNotice::kSecondSize);
    WCanvas canvas;
    canvas.Create(32, 32);
    for (int i = 0; i < MenuNotice::kFrames - 1; ++i) n.Draw(&canvas);
    EXPECT_TRUE(n.IsShown());
    n.Draw(&canvas);
    EXPECT_FALSE(n.IsShown());
    n.SetNotice("", 1, "again");
    n.close_button->on_click();
    EXPECT_FALSE(n.IsShown());
    EXPECT_EQ(n.countdown, 0);
}

}  // namespace
