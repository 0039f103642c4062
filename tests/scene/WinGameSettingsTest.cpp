// The game screen reads its settings from vd.ini when it is made.
#include <gtest/gtest.h>

#include "scene/WinGame.h"
#include "support/GlobalsFixture.h"
#include "ui/ChatBox.h"

namespace {

class WinGameSettingsTest : public GlobalsFixture {};

TEST_F(WinGameSettingsTest, ChatWidthFromMaxchar) {
    struct Case {
        const char* ini;
        int maxchar;
    } cases[] = {{"", 23}, {"[LOGIN]\nmaxchar=30\n", 30}, {"[LOGIN]\nmaxchar=4\n", 10}, {"[LOGIN]\nmaxchar=x\n", 10}};
    for (const auto& c : cases) {
        WriteFile("vd.ini", c.ini);
        WinGame game(nullptr, 0, 0, 800, 600);
        EXPECT_EQ(game.maxchar, c.maxchar) << c.ini;
        EXPECT_EQ(game.chat_box->geom.w, c.maxchar * 14) << c.ini;
    }
}

// The chat line keeps the keyboard when [syssetting] chat_first is 0.
TEST_F(WinGameSettingsTest, ChatFirstFromSettings) {
    struct Case {
        const char* ini;
        int chat_first;
    } cases[] = {{"", 0},
                 {"[syssetting]\nchat_first=1\n", 0},
                 {"[syssetting]\nchat_first=0\n", 1},
                 {"[syssetting]\nchat_first=7\n", 0}};
    for (const auto& c : cases) {
        WriteFile("vd.ini", c.ini);
        WinGame game(nullptr, 0, 0, 800, 600);
        EXPECT_EQ(game.chat_first, c.chat_first) << c.ini;
    }
}

}  // namespace
