// The tour's fights and purchases, as the player has them: a skill learned
// from Garrick and used on a goblin in the meadow; a herb bought in the item
// mall. Clicks and keys only; each step checks what
// the player sees (the learning window's offer, the skill window's list, the
// goblin's life bar, its fall) and waits for the client's state, never for
// time. The demo server's fight clock is the test's: it moves on only where a
// step says so.
#include <gtest/gtest.h>

#include <atomic>
#include <string>

#include "DemoClientFixture.h"
#include "control/AutoFight.h"
#include "control/MainBar.h"
#include "control/MapActions.h"
#include "core/InputState.h"
#include "platform/Clock.h"
#include "scene/GameChecks.h"
#include "scene/ItemBag.h"
#include "scene/PersonScene.h"
#include "scene/RoleAttr.h"
#include "scene/TargetState.h"
#include "scene/WinGame.h"
#include "ui/StateButton.h"
#include "windows/character/MenuLearn.h"
#include "windows/character/MenuSkill.h"
#include "windows/trade/MenuShop.h"

namespace {

using namespace demo_client;

constexpr int kBladeArts = 710, kSwiftStrike = 7101;
constexpr int kSwiftStrikeCooldownMs = 4000;  // the script's four seconds

class DemoTourFightTest : public DemoClientFixture {
protected:
    std::atomic<int64_t> fight{0};
    GameWindows& W() { return *g_game->windows; }

    // The skill window's first sect group and its first skill, as listed.
    static const skills::SkillEntry* FirstSkill(const MenuSkill& s) {
        const skills::SkillGroup& g = s.sect.groups[0];
        return g.id == kBladeArts && g.level == 1 ? &g.skills[0] : nullptr;
    }
    // The goblin marked: the selection the skills aim at.
    void MarkGoblin() {
        Person* goblin = Person::Find(kGoblin);
        ASSERT_NE(goblin, nullptr);
        ASSERT_NO_FATAL_FAILURE(MarkPerson(*goblin));
    }
    // Swift Strike with a right click on its cell in the skill window; waits
    // for the server's answer.
    void StrikeGoblin(int records) {
        MenuSkill& skill = *W().skill;
        const size_t mark = Mark();
        RightClick(skill.x + 30, skill.y + 345);
        ASSERT_TRUE(Answered(mark, "<- pf 7101 fa1#\n", records));
    }
};

}  // namespace

// Garrick's "Teach me a blade art": the learning window offers Blade Arts;
// its text, then the "!!" button learns a level for experience; the skill
// window (Alt+V) lists Swift Strike. Out in the meadow, Swift Strike (a right
// click on its cell, then a click on the goblin) takes the goblin's life bar
// down and cools down; once cooled, a second one fells it. Its experience
// shows over the hero, and the herb it drops is picked up into the bag.
TEST_F(DemoTourFightTest, ASkillLearnedFromGarrickFellsAGoblin) {
    server.Game().SetClock([this] { return fight.load(); });
    ASSERT_NO_FATAL_FAILURE(EnterWorld());
    GameWindows& w = W();
    const std::string who = "wanderer/1001";

    // Garrick's dialogue, its fifth line: the learning window with his offer.
    ASSERT_NO_FATAL_FAILURE(Talk(kGarrick, "look bba#", 4, "talk bba# learn", 3));
    ASSERT_TRUE(FramesUntil([&] { return w.learn && w.learn->IsShown() && w.learn->offers[0].id == kBladeArts; }))
        << server.Log();
    MenuLearn& learn = *w.learn;
    EXPECT_STREQ(learn.offers[0].name, "Blade Arts");
    EXPECT_EQ(learn.offers[0].level, 0);
    EXPECT_EQ(learn.offers[0].max_level, 10);
    EXPECT_EQ(learn.skills[0][0].id, kSwiftStrike);
    // The offer's row: its text comes and the costs show.
    size_t mark = Mark();
    Click(learn.x + 60, learn.y + 55);
    ASSERT_TRUE(server.WaitForLog("<- desc skill 710\n", kAnswerTimeoutMs, 1, mark)) << server.Log();
    ASSERT_TRUE(FramesUntil([&] { return learn.offers[0].desc[0] != 0; }));
    EXPECT_EQ(learn.selected, 0);
    Frames(2);
    ASSERT_NE(learn.learn_all_button->state, StateButton::kDisabled)
        << "the experience and money do not cover the first level";
    // The button names what it does (its text line also serves the guild's
    // skill page, which learns with it too).
    EXPECT_STREQ(learn.learn_all_button->caption, "Study");
    const int exp = server.Game().Experience(who);
    mark = Mark();
    ClickButton(learn, *learn.learn_all_button);
    ASSERT_TRUE(server.WaitForLog("<- learn bba# !! 710\n", kAnswerTimeoutMs, 7, mark)) << server.Log();
    ASSERT_TRUE(FramesUntil([&] { return learn.offers[0].level == 1; })) << "the offer does not show level 1";
    EXPECT_EQ(server.Game().SkillLevel(who, kBladeArts), 1);
    EXPECT_LT(server.Game().Experience(who), exp);
    ClickButton(learn, *learn.close_button);
    ASSERT_TRUE(FramesUntil([&] { return !learn.IsShown(); }));

    // The skill window lists the group and its skill, usable.
    AltKey('V');
    ASSERT_TRUE(FramesUntil([&] { return w.skill && w.skill->IsShown(); }));
    const skills::SkillEntry* strike = FirstSkill(*w.skill);
    ASSERT_NE(strike, nullptr) << "the skill window does not list Blade Arts at level 1";
    EXPECT_EQ(strike->id, kSwiftStrike);
    EXPECT_STREQ(strike->name, "Swift Strike");
    EXPECT_GT(strike->icon, 0);
    EXPECT_GT(strike->level, 0);
    // A press on the group's row selects it and asks its text, which shows
    // below the list; the pointer then rests off the window (no tip over it).
    MenuSkill& skills = *w.skill;
    mark = Mark();
    Click(skills.x + 40, skills.y + 58);
    ASSERT_TRUE(server.WaitForLog("<- desc skl 710\n", kAnswerTimeoutMs, 1, mark)) << server.Log();
    ASSERT_TRUE(FramesUntil([&] { return skills.sect.selected == 0 && skills.sect.groups[0].desc[0] != 0; }))
        << "the group's text does not show";
    // The experience paid rises over the hero a while: gone before the picture.
    Move(skills.x + skills.w + 40, skills.y + 20);
    ASSERT_TRUE(FramesUntil([] { return !g_net->HasIncoming() && !g_roleAttr->exp_gain_flag; }));
    Frames(10);
    Screen("05_skills", "tests/e2e/tour");

    // Closed for the walk (it covers the meadow's west), up the dirt path to
    // the meadow's gate, then next to the goblin at (48, 52); the goblin
    // marked, and the window open again.
    AltKey('V');
    ASSERT_TRUE(FramesUntil([&] { return !w.skill->IsShown(); }));
    ASSERT_NO_FATAL_FAILURE(WalkUpToTheGoblin());
    ASSERT_NO_FATAL_FAILURE(MarkGoblin());
    AltKey('V');
    ASSERT_TRUE(FramesUntil([&] { return w.skill->IsShown(); }));
    Person* goblin = Person::Find(kGoblin);
    ASSERT_NE(goblin, nullptr);
    const int bar = goblin->life_bar;

    // The first strike: 45 of its 60 life, and the skill cools down.
    ASSERT_NO_FATAL_FAILURE(StrikeGoblin(4));
    ASSERT_TRUE(FramesUntil([&] { return goblin->life_bar < bar && goblin->life_bar > 0; }))
        << "the goblin's life bar did not go down";
    EXPECT_EQ(server.Game().MonsterLife(who, kGoblin), 15);
    ASSERT_TRUE(FramesUntil([&] { return strike->cd_total != 0; })) << "the skill does not cool down";

    // Four seconds on, the goblin hits back once and the skill has cooled:
    // both clocks move on by the cooldown at once, the server's fight clock
    // and the client's (once its cooldown runs, its end set on a frame), so
    // that the wait is for what the client shows, not the hundred and twenty
    // frames of four seconds that a loaded machine stretches past any bound.
    // Once the blow has landed and the goblin's swing played out, the second
    // strike fells it.
    ASSERT_TRUE(FramesUntil([&] { return strike->cd_end != 0; })) << "the skill's cooldown does not run";
    const int32_t hero_life = g_roleAttr->hp;
    fight += kSwiftStrikeCooldownMs;
    g_fakeNow += kSwiftStrikeCooldownMs;
    ASSERT_TRUE(FramesUntil([&] { return g_roleAttr->hp < hero_life; })) << "the goblin does not hit back";
    ASSERT_TRUE(FramesUntil([&] { return strike->cd_total == 0; })) << "the skill stays cooling";
    ASSERT_TRUE(FramesUntil([&] { return goblin->CountDir == -1 && goblin->RingEmpty(); }))
        << "the goblin's swing does not end";
    const int32_t exp_before = g_roleAttr->exp;
    ASSERT_NO_FATAL_FAILURE(StrikeGoblin(8));
    EXPECT_EQ(server.Game().MonsterLife(who, kGoblin), -1) << "the goblin did not fall";
    ASSERT_TRUE(FramesUntil([&] { return goblin->status == 3; })) << "the goblin does not lie down";
    // Its forty experience rise over the hero, and the experience bar's figure
    // grows by them.
    ASSERT_TRUE(FramesUntil([] { return g_roleAttr->exp_gain_flag && g_roleAttr->exp_gain == 40; }))
        << "no gain of 40 shows over the hero";
    EXPECT_EQ(g_roleAttr->exp, exp_before + 40);

    // It drops a herb on its cell: with the skill window closed (it covers
    // the meadow's west), a click on it puts it into the bag, where a cell
    // shows it.
    AltKey('V');
    ASSERT_TRUE(FramesUntil([&] { return !w.skill->IsShown(); }));
    const int herbs = InBag("Healing Herb");
    ASSERT_NO_FATAL_FAILURE(PickUpFromGround(goblin->x, goblin->y));
    ASSERT_TRUE(FramesUntil([&] { return InBag("Healing Herb") == herbs + 1; })) << "the herb is not in the bag";
}

// HUNT (top right) in the meadow: the hunt by itself goes for the nearest
// goblin and strikes it until it falls (the server's fight clock keeps pace
// with the frames), its experience shows over the hero and the experience
// figure grows by it, and the herb it drops is picked up into the bag; then
// the next goblin falls. The button then reads STOP; a press on it ends the
// hunt.
TEST_F(DemoTourFightTest, TheHuntFellsAGoblinAndPicksItsHerbIntoTheBag) {
    ASSERT_NO_FATAL_FAILURE(EnterBesideTheGoblin(fight));
    WinGame& game = *g_game;
    MenuButton* hunt = game.main_bar_small_buttons[1].get();
    ASSERT_EQ(game.main_bar_extra_button, hunt);
    const int herbs = InBag("Healing Herb");
    const int32_t exp_before = g_roleAttr->exp;
    Click(hunt->geom.x + hunt->geom.w / 2, hunt->geom.y + hunt->geom.h / 2);
    ASSERT_TRUE(g_autoHunt.On()) << "HUNT did not start the hunt";
    EXPECT_EQ(game.main_bar_extra_button, game.main_bar_small_buttons[2].get()) << "the button does not read STOP";

    // The fight clock moves with the frames from here on (PacedUntil).
    // The nearest goblin falls first: the experience figure grows by its forty
    // (the hunt goes on to the next goblins after, so the figure is read at
    // the first change), and the gain shows over the hero.
    Person* goblin = Person::Find(kGoblin);
    ASSERT_NE(goblin, nullptr);
    ASSERT_TRUE(PacedUntil(fight, [&] { return g_roleAttr->exp != exp_before; }))
        << "no goblin falls to the hunt; server log:\n"
        << server.Log();
    EXPECT_EQ(g_roleAttr->exp, exp_before + 40);
    EXPECT_TRUE(g_roleAttr->exp_gain_flag && g_roleAttr->exp_gain == 40) << "no gain of 40 shows over the hero";
    EXPECT_EQ(server.Game().MonsterLife("wanderer/1001", kGoblin), -1) << "the goblin next to the hero did not fall";
    ASSERT_TRUE(PacedUntil(fight, [&] { return goblin->status == 3; })) << "the goblin does not lie down";
    // Its herb is picked up from the ground by the hunt itself into a bag cell.
    ASSERT_TRUE(PacedUntil(fight, [&] { return InBag("Healing Herb") > herbs; }))
        << "the hunt does not pick up the herb";
    EXPECT_NE(server.Log().find("<- get "), std::string::npos);
    // And on to the next goblin, which falls in its turn: forty more.
    ASSERT_TRUE(PacedUntil(fight, [&] { return g_roleAttr->exp >= exp_before + 80; }))
        << "the hunt does not fell a second goblin; server log:\n"
        << server.Log();
    EXPECT_GT(g_roleAttr->hp, 0) << "the hunt's hero fell";

    // STOP ends it, and the button reads HUNT again.
    MenuButton* stop = game.main_bar_extra_button;
    Click(stop->geom.x + stop->geom.w / 2, stop->geom.y + stop->geom.h / 2);
    EXPECT_FALSE(g_autoHunt.On()) << "STOP did not end the hunt";
    EXPECT_EQ(game.main_bar_extra_button, hunt);
}

// A player felled by a goblin gets up on the town's plaza, healed: a blow
// turns the goblin on the hero, who steps aside (the step ends her blows: she
// does not fight back a goblin she fled from); its blows (the fight clock
// moved on by one each time) take the life the HUD shows down to nothing, and
// a while later the hero stands on the plaza with the HUD's life full.
TEST_F(DemoTourFightTest, APlayerFelledByAGoblinGetsUpOnThePlazaHealed) {
    server.Game().SetClock([this] { return fight.load(); });
    ASSERT_NO_FATAL_FAILURE(EnterWorld());
    const int32_t plaza_x = g_hero->x, plaza_y = g_hero->y;
    ASSERT_NO_FATAL_FAILURE(WalkUpToTheGoblin());
    Person* goblin = Person::Find(kGoblin);
    ASSERT_NE(goblin, nullptr);
    fight += DemoGame::kSwingMs;
    const size_t mark = Mark();
    ClickPerson(*goblin);
    ASSERT_TRUE(FramesUntil([&] { return demo_test::DemoServerRun::Holds(server.Log(), "<- kill fa1#\n", 3, mark); }))
        << server.Log();
    ASSERT_GT(server.Game().MonsterLife("wanderer/1001", kGoblin), 0);
    ASSERT_TRUE(IsTargetValid() && g_targetId == kGoblin) << "the goblin struck is not the target";
    // The step, once the hero stands and the walk line before may be followed.
    ASSERT_TRUE(FramesUntil([] { return g_walker.WalkDue(timeGetTime()) && g_hero->CountDir == -1; }));
    ASSERT_NO_FATAL_FAILURE(WalkTo(47, 53, "a step aside, still beside the goblin"));
    // Its blows, one at a time, until the hero lies felled.
    for (int blow = 0; blow < 60 && g_roleAttr->hp > 0; ++blow) {
        const int32_t life = g_roleAttr->hp;
        fight += DemoGame::kHitBackMs;
        ASSERT_TRUE(FramesUntil([&] { return g_roleAttr->hp < life; }))
            << "the goblin's blow " << blow << " did not land";
    }
    ASSERT_EQ(g_roleAttr->hp, 0) << "the hero is not felled";
    ASSERT_GT(g_roleAttr->max_hp, 0);
    fight += DemoGame::kReviveMs;
    ASSERT_TRUE(FramesUntil([&] {
        return g_hero && g_hero->x == plaza_x && g_hero->y == plaza_y && g_roleAttr->hp == g_roleAttr->max_hp;
    })) << "the hero is not up on the plaza healed (at "
        << g_hero->x << "," << g_hero->y << ", life " << g_roleAttr->hp << " of " << g_roleAttr->max_hp << ")";
    // The goblin stayed in the meadow, out of sight of the plaza: its figure
    // is gone, and the target panel no longer shows it.
    EXPECT_EQ(Person::Find(kGoblin), nullptr) << "the goblin far off in the meadow is still among the figures";
    EXPECT_FALSE(IsTargetValid()) << "the target panel still shows the goblin left behind in the meadow";
}

// A newcomer's first fight, by clicks alone: a new character (level 1) made
// on the creation screen walks to the meadow, and one Shift+click on the
// goblin there is all it takes, without HUNT or a pet. The hero strikes and
// the server strikes on at its pace (the fight clock moves with the frames)
// until the goblin lies dead; its forty experience show over the hero, who
// stands with most of her life. The server's log holds fewer attack lines than
// blows: after the first line the blows came by themselves.
TEST_F(DemoTourFightTest, ANewcomerFellsAGoblinWithAShiftClickAlone) {
    server.Game().SetClock([this] { return fight.load(); });
    ASSERT_NO_FATAL_FAILURE(CreateInThirdSlot("Quill"));
    Click(575, 150);
    ASSERT_NO_FATAL_FAILURE(EnterWithSelected(1003));
    const std::string who = "wanderer/1003";
    ASSERT_EQ(server.Game().Level(who), 1);
    ASSERT_NO_FATAL_FAILURE(WalkUpToTheGoblin());
    ASSERT_TRUE(FramesUntil([] {
        const Person* goblin = Person::Find(kGoblin);
        return goblin && goblin->CountDir == -1 && goblin->RingEmpty();
    })) << "the goblin does not stand";
    Person* goblin = Person::Find(kGoblin);
    const int32_t life = g_roleAttr->hp, exp_before = g_roleAttr->exp;
    ASSERT_GT(life, 0);

    // Shift held, one click on the goblin; from here the fight clock moves
    // with the frames, and nothing more is pressed.
    const size_t mark = Mark();
    g_app->SendMessage(WM_KEYDOWN, WPARAM(KeyModifiers::kShift), 1);
    ClickPerson(*goblin);
    g_app->SendMessage(WM_KEYUP, WPARAM(KeyModifiers::kShift), LPARAM(0xC0000001u));
    ASSERT_TRUE(server.WaitForLog("<- kill fa1#\n", kAnswerTimeoutMs, 3, mark)) << server.Log();
    ASSERT_TRUE(PacedUntil(fight, [&] { return server.Game().MonsterLife(who, kGoblin) == -1 || g_roleAttr->hp <= 0; }))
        << "the goblin does not fall; server log:\n"
        << server.Log().substr(mark);
    ASSERT_EQ(server.Game().MonsterLife(who, kGoblin), -1) << "the newcomer fell first";
    ASSERT_TRUE(PacedUntil(fight, [&] { return goblin->status == 3; })) << "the goblin does not lie down";
    ASSERT_TRUE(PacedUntil(fight, [] { return g_roleAttr->exp_gain_flag && g_roleAttr->exp_gain == 40; }))
        << "no gain of 40 shows over the hero";
    EXPECT_EQ(g_roleAttr->exp, exp_before + 40);
    EXPECT_GT(g_roleAttr->hp, life / 2) << "the goblin took more than half the newcomer's life";

    // The log: the attack lines (the click's, and at most the walk driver's
    // repeat of it) and the blows, each an action record: six of the hero's
    // (ten of the goblin's sixty a blow) and one for each twelve the goblin took.
    const std::string log = server.Log().substr(mark);
    const auto count = [&log](const std::string& text) {
        int n = 0;
        for (size_t at = log.find(text); at != std::string::npos; at = log.find(text, at + 1)) ++n;
        return n;
    };
    EXPECT_LE(count("<- kill fa1#\n"), 2);
    EXPECT_EQ(count("-> record 65 "), 6 + (life - g_roleAttr->hp) / 12) << log;
}

// The item mall (the main bar's SHOP): a click on the herb, then on the buy
// button, takes its price from the mall money the window shows and puts the
// herb into the bag.
TEST_F(DemoTourFightTest, AHerbBoughtInTheMallGoesIntoTheBag) {
    ASSERT_NO_FATAL_FAILURE(EnterWorld());
    GameWindows& w = W();
    const auto herbs = [] { return InBag("Healing Herb"); };
    const int before = herbs();
    const MainBarButtonDef* shop_button = nullptr;
    for (const MainBarButtonDef& b : kMainBarButtonDefs)
        if (std::string(b.name) == "shop") shop_button = &b;
    ASSERT_NE(shop_button, nullptr);
    Click(shop_button->x + 20, shop_button->y + 19);
    // The herbs' category shows, with the demo's 1234.5 points.
    ASSERT_TRUE(FramesUntil([&] { return w.shop && w.shop->IsShown() && w.shop->CurrentList().size() == 3; }))
        << server.Log();
    MenuShop& mall = *w.shop;
    EXPECT_EQ(mall.category, 1);
    EXPECT_EQ(mall.amounts[0].whole, 1234);
    EXPECT_EQ(mall.amounts[0].tenths, 5);
    EXPECT_STREQ(mall.CurrentList()[0].name, "Healing Herb");
    size_t mark = Mark();
    Click(mall.x + 50, mall.y + 160);
    ASSERT_TRUE(Answered(mark, "<- buyitem desc 1 0\n", 1));
    ASSERT_EQ(mall.selected_pos, 0);
    ASSERT_NE(mall.buy_buttons[0]->state, MenuButton::kDisabled);
    mark = Mark();
    ClickButton(mall, *mall.buy_buttons[0]);
    ASSERT_TRUE(server.WaitForLog("<- buyitem 1 0 1\n", kAnswerTimeoutMs, 4, mark)) << server.Log();
    ASSERT_TRUE(FramesUntil([&] { return herbs() == before + 1; })) << "the herb is not in the bag";
    ASSERT_TRUE(FramesUntil([&] { return mall.amounts[0].whole == 1222 && mall.amounts[0].tenths == 0; }))
        << "the mall money shown is " << mall.amounts[0].whole << "." << mall.amounts[0].tenths;
}

// A goblin felled in the meadow lies a while, leaves, and comes back with the
// same id: a click on it then strikes it again, and it falls again. The hero
// strikes from beside it (49, 52), never from its own cell; it comes back at
// its place beside him, not under his figure, where a click would find the
// hero instead.
TEST_F(DemoTourFightTest, AGoblinThatComesBackCanBeFelledAgain) {
    ASSERT_NO_FATAL_FAILURE(EnterBesideTheGoblin(fight));
    const std::string who = "wanderer/1001";
    const auto standing = [] {
        const Person* goblin = Person::Find(kGoblin);
        return goblin && goblin->status != 3 && goblin->CountDir == -1 && goblin->RingEmpty();
    };
    ASSERT_TRUE(FramesUntil(standing));
    ASSERT_NO_FATAL_FAILURE(StrikeUntilFallen(kGoblin, who.c_str(), fight, 20));
    ASSERT_EQ(server.Game().MonsterLife(who, kGoblin), -1) << "the goblin did not fall";
    ASSERT_TRUE(FramesUntil([] { return Person::Find(kGoblin) && Person::Find(kGoblin)->status == 3; }))
        << "the goblin does not lie down";

    ASSERT_TRUE(g_hero->x == 49 && g_hero->y == 52) << "the hero does not stand beside the goblin's place";

    // It lies a while, then leaves the scene.
    fight += DemoGame::kBodyMs;
    ASSERT_TRUE(FramesUntil([] { return Person::Find(kGoblin) == nullptr; })) << "the fallen goblin does not leave";
    // Later it comes back, standing beside the hero.
    fight += DemoGame::kRespawnMs;
    ASSERT_TRUE(FramesUntil(standing)) << "the goblin does not come back";
    EXPECT_FALSE(Person::Find(kGoblin)->x == g_hero->x && Person::Find(kGoblin)->y == g_hero->y)
        << "the goblin comes back under the hero";
    ASSERT_NO_FATAL_FAILURE(StrikeUntilFallen(kGoblin, who.c_str(), fight, 20));
    ASSERT_EQ(server.Game().MonsterLife(who, kGoblin), -1) << "the goblin that came back did not fall";
    ASSERT_TRUE(FramesUntil([] { return Person::Find(kGoblin) && Person::Find(kGoblin)->status == 3; }))
        << "the goblin that came back does not lie down";
}
