// A skill carried from the skill window to the shortcut bar, as the player
// does it, while the server sends the skill lists again in another order: the
// bar binds the skill that was picked up, not the one that came to its place.
// The server is the demo's, its answer to the friend window's first lines
// followed by that reset of the skill lists.
#include <gtest/gtest.h>

#include <initializer_list>
#include <string>

#include "DemoClientFixture.h"
#include "scene/GameCursor.h"
#include "scene/ShortcutBar.h"
#include "scene/WinGame.h"
#include "ui/StateButton.h"
#include "windows/character/MenuLearn.h"
#include "windows/character/MenuSkill.h"
#include "windows/social/MenuFriend.h"

namespace {

using namespace demo_client;

constexpr int kBladeArts = 710, kSwiftStrike = 7101, kLightFingers = 363;

class DemoTourSkillBarTest : public DemoClientFixture {
protected:
    // The friend window's lists, then the skill lists again: Light Fingers
    // first, Blade Arts after it.
    std::string ServerScript() override {
        const std::string lists = "on line \"friend refresh\"\n  game friends\n  game blacklist\n";
        return Changed(DemoClientFixture::ServerScript(), lists,
                       lists +
                           "  send 83 u16:0\n"
                           "  send 83 u16:363 u16:1 u32:0 textz:\"Light Fingers\"\n"
                           "  send 80 u16:3632 u8:3 u16:0 u16:0 textz:\"Pickpocket\"\n"
                           "  send 83 u16:710 u16:1 u32:0 textz:\"Blade Arts\"\n"
                           "  send 80 u16:7101 u8:3 u16:0 u16:0 textz:\"Swift Strike\"\n");
    }
    // The offer of the learning window shown, learned: its row, then Study.
    void LearnTheOffer(int group, int records) {
        MenuLearn& learn = *g_game->windows->learn;
        ASSERT_TRUE(FramesUntil([&] { return learn.IsShown() && learn.offers[0].id == group; }));
        size_t mark = Mark();
        Click(learn.x + 60, learn.y + 55);
        ASSERT_TRUE(Answered(mark, "<- desc skill " + std::to_string(group) + "\n", 1));
        ASSERT_TRUE(FramesUntil([&] {
            return learn.selected == 0 && learn.learn_all_button->state != StateButton::kDisabled;
        })) << "the experience and money do not cover the first level";
        mark = Mark();
        ClickButton(learn, *learn.learn_all_button);
        ASSERT_TRUE(Answered(mark, "<- learn bba# !! " + std::to_string(group) + "\n", records));
        ClickButton(learn, *learn.close_button);
        ASSERT_TRUE(FramesUntil([&] { return !learn.IsShown(); }));
    }
    // The first bar slot (not a pet's) that no shown window covers.
    static int FreeSlot(const ShortcutBar& bar, std::initializer_list<GameWindow*> windows) {
        int first = 0, end = 0;
        bar.GetVisibleRange(&first, &end);
        for (int s = first; s < end; ++s) {
            if (ShortcutBar::IsPetSlot(s)) continue;
            bool covered = false;
            for (GameWindow* w : windows)
                covered = covered || (w->IsShown() && bar.x[s] + bar.cell_w >= w->x && bar.x[s] <= w->x + w->w &&
                                      bar.y[s] + bar.cell_h >= w->y && bar.y[s] <= w->y + w->h);
            if (!covered) return s;
        }
        return -1;
    }
};

}  // namespace

// Blade Arts and Light Fingers learned from Garrick; in the skill window
// Swift Strike picked up. The friend window (Alt+F) opens meanwhile, and with
// its lists the server sends the skill lists again, Light Fingers first. A
// click on a free bar slot binds Swift Strike there and sends its key line.
TEST_F(DemoTourSkillBarTest, ASkillCarriedToTheBarThroughAResetOfTheListsBindsItself) {
    ASSERT_NO_FATAL_FAILURE(EnterWorld());
    GameWindows& w = *g_game->windows;
    ASSERT_NO_FATAL_FAILURE(Talk(kGarrick, "look bba#", 4, "talk bba# learn", 3));
    ASSERT_NO_FATAL_FAILURE(LearnTheOffer(kBladeArts, 7));
    ASSERT_NO_FATAL_FAILURE(Talk(kGarrick, "look bba#", 5, "talk bba# wheel", 1));
    ASSERT_NO_FATAL_FAILURE(Choose(5, 2, "talk bba# thief", 3));
    ASSERT_NO_FATAL_FAILURE(LearnTheOffer(kLightFingers, 5));

    // The skill window: Blade Arts, then Light Fingers; Swift Strike picked up.
    AltKey('V');
    ASSERT_TRUE(FramesUntil([&] { return w.skill && w.skill->IsShown(); }));
    MenuSkill& skills = *w.skill;
    ASSERT_EQ(skills.sect.groups[0].id, kBladeArts);
    ASSERT_EQ(skills.sect.groups[1].id, kLightFingers);
    Click(skills.x + 40, skills.y + 58);
    ASSERT_TRUE(FramesUntil([&] { return skills.sect.selected == 0; }));
    GameCursor& cursor = *g_game->cursor;
    Click(skills.x + 30, skills.y + 345);
    ASSERT_EQ(cursor.mode, MenuSkill::kCursorSkillDrag) << "Swift Strike was not picked up";

    // The friend window, and with its lists the skill lists in another order.
    size_t mark = Mark();
    AltKey('F');
    ASSERT_TRUE(Answered(mark, "<- friend refresh\n", 5));
    ASSERT_TRUE(FramesUntil([&] { return w.friends && w.friends->IsShown(); }));
    ASSERT_EQ(skills.sect.groups[0].id, kLightFingers) << "the lists did not come again";
    ASSERT_EQ(cursor.mode, MenuSkill::kCursorSkillDrag) << "the skill fell from the pointer";

    // Put on a free slot of the bar: Swift Strike, where it now stands.
    ShortcutBar& bar = g_game->shortcut_bar;
    const int s = FreeSlot(bar, {&skills, w.friends.get()});
    ASSERT_GE(s, 0) << "the windows cover every slot";
    mark = Mark();
    Click(bar.x[s] + bar.cell_w / 2, bar.y[s] + bar.cell_h / 2);
    const std::string line = "<- key " + std::to_string(s + ShortcutBar::kFirstKey) + " 7101\n";
    EXPECT_TRUE(server.WaitForLog(line, kAnswerTimeoutMs, 0, mark)) << server.Log().substr(mark);
    EXPECT_EQ(bar.kind[s], ShortcutBar::kSkill);
    EXPECT_EQ(bar.id[s], kSwiftStrike);
    EXPECT_EQ(bar.row[s], 1) << "the slot does not name Blade Arts' place";
    EXPECT_NE(cursor.mode, MenuSkill::kCursorSkillDrag);
}
