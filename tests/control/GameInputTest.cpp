// The game screen's input entry with a hero on a map: a press on the ground
// walks, the release ends the held walk, and the keys of the entry itself.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "GameScreenFixture.h"
#include "control/Walking.h"
#include "scene/Person.h"
#include "scene/RoleAttr.h"
#include "scene/WhisperHistory.h"
#include "scene/WinGame.h"
#include "support/FakeClock.h"

namespace {

class GameInputTest : public GameScreenFixture {};

TEST_F(GameInputTest, PressOnTheGroundWalksAndTheReleaseEndsTheHold) {
    // Three cells east of the hero's screen cell.
    const int x = 432 + 3 * 48, y = 304;
    // A walk does not consume the press.
    EXPECT_EQ(g_game->OnLButtonDown(MK_LBUTTON, Point(x, y)), 0);
    EXPECT_EQ(walks, (std::vector<std::string>{"go 20,20 11\r\n"}));
    EXPECT_EQ(g_game->cursor->mode, 18);  // the walk-target marker
    EXPECT_EQ(g_hero->end_x, 22);
    EXPECT_EQ(g_hero->QueuedCount(), 2);
    EXPECT_EQ(g_leftHeld, 1);
    EXPECT_EQ(g_pressX, x);
    EXPECT_EQ(g_pressY, y);

    g_game->HandleLButtonUp(0, Point(x, y));
    EXPECT_EQ(g_leftHeld, 0);
    EXPECT_EQ(g_leftHeldTime, 0u);
    EXPECT_EQ(g_pressX, -1);
    EXPECT_EQ(g_pressY, -1);
}

TEST_F(GameInputTest, TheWalkingButtonFollowsTheSwapSetting) {
    struct Case {
        int swap;
        bool right;
        int result;
        size_t lines;
    };
    // A walk is a map action: it leaves the press unconsumed, from either button.
    const Case cases[] = {{0, false, 0, 1}, {0, true, 0, 0}, {1, true, 0, 1}, {1, false, 0, 0}};
    for (const Case& k : cases) {
        SCOPED_TRACE(std::to_string(k.swap) + (k.right ? " right" : " left"));
        TearDown();
        SetUp();
        g_walker.mouse_swap = k.swap;
        const LPARAM p = Point(432 - 2 * 48, 304);
        EXPECT_EQ(k.right ? g_game->OnRButtonDown(0, p) : g_game->OnLButtonDown(MK_LBUTTON, p), k.result);
        EXPECT_EQ(walks.size(), k.lines);
        if (k.right && k.lines) {
            EXPECT_EQ(g_rightDown, 1);
            g_game->HandleRButtonUp(0, p);
            EXPECT_EQ(g_rightHeld, 0);
            EXPECT_EQ(g_rightDown, 0);
        }
    }
}

TEST_F(GameInputTest, ReleasingCtrlEndsTheCtrlCursorModes) {
    struct Case {
        int mode, key, after;
    };
    const Case cases[] = {{29, 17, 52}, {51, 17, 52}, {30, 17, 30}, {29, 16, 29}};
    for (const Case& k : cases) {
        SCOPED_TRACE(std::to_string(k.mode) + " key " + std::to_string(k.key));
        g_game->cursor->SetMode(k.mode);
        g_game->HandleKeyUp(k.key, 0);
        EXPECT_EQ(g_game->cursor->mode, k.after);
    }
}

TEST_F(GameInputTest, CtrlSSendsTheQuickSkillLine) {
    EXPECT_EQ(g_game->HandleChar(19, 0), 0);
    EXPECT_EQ(Lines(), (std::vector<std::string>{"pf 4131.@\r\n"}));
}

}  // namespace

namespace {

TEST_F(GameInputTest, HidingTheGameClosesTheChatLineAndEndsHeldWalks) {
    struct Case {
        bool show;
        int chat_first;
        int typing_after;
    };
    const Case cases[] = {{true, 0, 0}, {true, 1, 1}, {false, 1, 0}, {false, 0, 0}};
    for (const Case& k : cases) {
        SCOPED_TRACE(std::string(k.show ? "show" : "hide") + " chat_first " + std::to_string(k.chat_first));
        g_game->chat_first = uint8_t(k.chat_first);
        g_game->chat_typing = 1;
        g_leftHeld = 1;
        g_game->Show(k.show);
        EXPECT_EQ(g_game->chat_typing, k.typing_after);
        EXPECT_EQ(g_leftHeld, k.show ? 1 : 0);
    }
}

TEST_F(GameInputTest, PlayTimeCountsWholeTenthsWithoutLosingTheRest) {
    g_game->play_time = -5;
    g_game->play_time_tick = g_fakeNow;
    // Called every 16 ms for a second: ten tenths, not zero.
    for (int i = 0; i < 63; ++i) {
        g_fakeNow += 16;
        g_game->AddElapsedPlayTime();
    }
    EXPECT_EQ(g_game->play_time, 10);
}

TEST(WhisperHistoryTest, UpAndDownStepThroughTheTargets) {
    WhisperHistory h;
    const char* names[] = {"ann", "bob", "cy"};
    for (int i = 0; i < 3; ++i) {
        std::snprintf(h.entries[i].name, sizeof h.entries[i].name, "%s", names[i]);
        h.entries[i].id = 100 + i;
    }
    h.head = h.cursor = 3;
    char text[256] = "/someone hello there";
    int length = int(std::strlen(text));
    struct Step {
        int direction;
        const char* expected;
    };
    const Step steps[] = {
        {0, "/cy(102) hello there"},  {0, "/bob(101) hello there"},
        {0, "/ann(100) hello there"}, {0, "/ann(100) hello there"},  // back at the head: unchanged
        {0, "/cy(102) hello there"},                                 // and again from the newest
        {1, "/cy(102) hello there"},                                 // Down reaches the head: unchanged
        {1, "/cy(102) hello there"},                                 // further Downs do nothing
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.expected);
        h.CycleWhisperTarget(s.direction, text, &length);
        EXPECT_STREQ(text, s.expected);
        EXPECT_EQ(length, int(std::strlen(text)));
    }
    // No blank: the name alone. A long text is cut at 255 bytes on a character.
    std::snprintf(text, sizeof text, "/x");
    h.cursor = 3;
    h.CycleWhisperTarget(0, text, &length);
    EXPECT_STREQ(text, "/cy(102)");
    std::string longText = "/x ";
    while (longText.size() < 255) longText += "\xE4\xBD\xA0";  // a 3-byte character
    std::snprintf(text, sizeof text, "%s", longText.c_str());
    h.cursor = 3;
    h.CycleWhisperTarget(0, text, &length);
    EXPECT_LE(length, 255);
    EXPECT_EQ((length - 9) % 3, 0);  // "/cy(102) " then whole characters
}

}  // namespace
