// The game screen reads its settings from vd.ini when it is made (those its
// settings window keeps: tests/windows/WinGameSettingsTest.cpp).
#include <gtest/gtest.h>

#include "scene/WinGame.h"
#include "support/SceneFixture.h"
#include "ui/ChatBox.h"

namespace {

// The game object is made with the screen shell it borrows from.
class WinGameSettingsTest : public SceneFixture {
protected:
    void SetUp() override {
        SceneFixture::SetUp();
        SceneObjects().shell.Make();
    }
};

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

}  // namespace
