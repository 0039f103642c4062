// First-time hints and the tutorial's stored tips: each hint once per
// installation, one tip per id, and the tips file carried between runs.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include "core/Config.h"
#include "platform/Profile.h"
#include "scene/WinGame.h"
#include "support/WindowsFixture.h"  // the game objects (also picks the test program's libraries)
#include "windows/GameWindows.h"
#include "windows/character/WindowTestSupport.h"
#include "windows/info/FirstTimeHints.h"
#include "windows/info/MenuTutorial.h"

namespace {

class MenuTutorialTest : public wintest::WindowFixture {
protected:
    MenuTutorial& Tutorial() { return *g_game->windows->tutorial; }
    std::string Key(const char* key) {
        char value[16] = {};
        GetPrivateProfileStringA("TUTORIAL", key, "(none)", value, sizeof value, g_iniFileName.c_str());
        return value;
    }
};

TEST_F(MenuTutorialTest, EachHintIsGivenOnceAndRemembered) {
    struct Case {
        void (*hint)();
        int TutorialFlags::*flag;
        const char* key;
        int id;
    };
    const Case cases[] = {
        {ShowFirstMoveHint, &TutorialFlags::first_move, "FirstMove", 2},
        {ShowFirstLockHint, &TutorialFlags::first_lock, "FirstLock", 3},
        {ShowFirstClickPlayerHint, &TutorialFlags::first_click_player, "FirstClickPlayer", 5},
        {ShowPersonWindowHint, &TutorialFlags::person_window, "PersonWindow", 39},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        const size_t before = Tutorial().tips.size();
        c.hint();
        c.hint();
        EXPECT_EQ(g_game->tutorial.*c.flag, 1);
        EXPECT_EQ(Key(c.key), "1");
        ASSERT_EQ(Tutorial().tips.size(), before + 1);
        EXPECT_EQ(Tutorial().tips.back().id, c.id);
    }
    ShowSkillWindowHint();  // id 39 again: replaces the sheet's tip
    EXPECT_EQ(Tutorial().tips.size(), 4u);
}

TEST_F(MenuTutorialTest, AHintSeenInAnEarlierRunGivesNoTip) {
    g_game->tutorial.first_move = 1;  // read from the ini at start
    ShowFirstMoveHint();
    EXPECT_TRUE(Tutorial().tips.empty());
    EXPECT_EQ(Key("FirstMove"), "(none)");
}

TEST_F(MenuTutorialTest, ALaterHintOfTheSameIdReplacesTheTip) {
    ShowFirstClickPlayerHint();
    Tutorial().tips[0].done = 1;
    ShowFirstSeeBugbearHint();
    ASSERT_EQ(Tutorial().tips.size(), 1u);
    EXPECT_EQ(Tutorial().tips[0].id, 5);
    EXPECT_EQ(Tutorial().tips[0].title, "战斗");
    EXPECT_EQ(Tutorial().tips[0].done, 0);
}

TEST_F(MenuTutorialTest, TipsLoseLineBreaksAndRoundTripThroughTheFile) {
    Tutorial().AddTip(7, "Title", "one\r\ntwo\nthree");
    Tutorial().AddTip(8, std::string(30, 'T'), std::string(600, 'x'));
    Tutorial().AddTip(9, "read", "done");
    Tutorial().tips.back().done = 1;
    EXPECT_EQ(Tutorial().tips[0].text, "onetwothree");
    EXPECT_EQ(Tutorial().tips[1].title.size(), 20u);
    EXPECT_EQ(Tutorial().tips[1].text.size(), 499u);
    Tutorial().SaveTips();
    EXPECT_EQ(ReadFile("menu/tutorial/info.dat").substr(0, 26), "7$Title$onetwothree$\n8$TTT");
    MenuTutorial again(nullptr, 0, 0, 0, 0);
    ASSERT_EQ(again.tips.size(), 2u);  // the read tip is not carried on
    EXPECT_EQ(again.tips[0].text, "onetwothree");
    EXPECT_EQ(again.tips[1].id, 8);
}

TEST_F(MenuTutorialTest, TheTipsFileIsReadRecordByRecord) {
    struct Case {
        std::string file;
        std::vector<int> ids;
    };
    const Case cases[] = {
        {"1$a$b$\n2$c$d$\n", {1, 2}},
        {"1$a$b$x2$c$d$\n", {2}},  // no LF after the third '$': skipped
        {"1$a$b$\n2$c$", {1}},     // cut off
        {"", {}},
        {"$$$\n", {0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        MenuTutorial& t = Tutorial();
        t.tips.clear();
        t.ParseTips(c.file);
        ASSERT_EQ(t.tips.size(), c.ids.size());
        for (size_t i = 0; i < c.ids.size(); ++i) EXPECT_EQ(t.tips[i].id, c.ids[i]);
    }
}

TEST_F(MenuTutorialTest, ARunWithoutTipsWritesNoTipsFile) {
    std::filesystem::remove(MenuTutorial::TipsPath());
    { MenuTutorial run(nullptr, 0, 0, 0, 0); }
    EXPECT_FALSE(Exists("menu/tutorial/info.dat"));
}

TEST_F(MenuTutorialTest, TheGameRewritesTheLoadedTipsAtTheEnd) {
    WriteFile("menu/tutorial/info.dat", "4$kept$text$\n");
    {
        MenuTutorial run(nullptr, 0, 0, 0, 0);
        EXPECT_EQ(run.tips.size(), 1u);
        EXPECT_TRUE(Exists("menu/tutorial/history"));
    }
    EXPECT_EQ(ReadFile("menu/tutorial/info.dat"), "4$kept$text$\n");
}

}  // namespace
