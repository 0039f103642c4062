// Every window of the game as the player meets it: the game screen up on the
// demo data, each window opened by its main-bar button, its key or the key
// that asks to leave, drawn by the game screen's own frame, clicked, hovered
// and closed through the game screen's input routing. One table row a window.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <type_traits>
#include <vector>

#include "app/ClientObjects.h"
#include "control/MainBar.h"
#include "control/Walking.h"
#include "core/InputState.h"
#include "core/MissingData.h"
#include "engine/WCanvas.h"
#include "engine/WFile.h"
#include "frontend/MenuQuit.h"
#include "records/HandleServerMsg.h"
#include "scene/GameCursor.h"
#include "scene/GameMap.h"
#include "scene/Person.h"
#include "scene/PersonScene.h"
#include "scene/ShortcutBar.h"
#include "scene/WinGame.h"
#include "scene/WindowStack.h"
#include "support/DemoWindowData.h"
#include "support/FakeClock.h"
#include "support/FrameChecks.h"
#include "support/GlobalsFixture.h"
#include "support/MousePoint.h"
#include "support/RecordBuilder.h"
#include "support/WindowFootprint.h"
#include "ui/ControlGeom.h"
#include "ui/DescPopup.h"
#include "ui/MenuButton.h"
#include "ui/MenuMessageWnd.h"
#include "ui/PictureButton.h"
#include "windows/GameWindows.h"
#include "windows/character/MenuJSCompound.h"
#include "windows/character/MenuPerson.h"
#include "windows/character/MenuPetCmd.h"
#include "windows/character/MenuSkill.h"
#include "windows/info/MenuHelp.h"
#include "windows/info/MenuNotice.h"
#include "windows/info/MenuQuest.h"
#include "windows/info/MenuSetting.h"
#include "windows/info/MenuTips.h"
#include "windows/info/WorldMap.h"
#include "windows/social/MenuAuto.h"
#include "windows/social/MenuChannel.h"
#include "windows/social/MenuChatWnd.h"
#include "windows/social/MenuFind.h"
#include "windows/social/MenuFindFriend.h"
#include "windows/social/MenuFriend.h"
#include "windows/social/MenuGourd.h"
#include "windows/social/MenuGourdChannel.h"
#include "windows/social/MenuGourdQuest.h"
#include "windows/social/MenuGroupMenu.h"
#include "windows/social/MenuOrg.h"
#include "windows/social/MenuOthers.h"
#include "windows/social/MenuSysMsn.h"
#include "windows/trade/MenuBuy.h"
#include "windows/trade/MenuDistribute.h"
#include "windows/trade/MenuItemWnd.h"
#include "windows/trade/MenuThrowSice.h"

namespace {

constexpr int kVkEscape = 27;
constexpr int kCanvasW = 992, kCanvasH = 728;
// Records that open windows, and what they carry.
constexpr uint8_t kTipsRecord = 59, kMailRecord = 77, kTeamRecord = 84, kQuestRecord = 81;
constexpr int16_t kGoblinQuest = 7;
constexpr uint8_t kIncomingMessage = 255;
constexpr uint8_t kTeamLeader = 1, kTeamAdded = 2, kDiceRecord = 25, kLootRecord = 26;
constexpr int32_t kTobin = 2001, kHerbDrop = 0x7801, kHerbIcon = 1;
constexpr int32_t kHeroPortrait = 10001, kTobinPortrait = 10001;
// The private message notice's close button, from its top-right corner.
constexpr int kNoticeCloseDx = -23, kNoticeCloseDy = 11;
// The pet command bar's body under its selectors (its picture menu/petcmd/back0.tcb).
constexpr int kPetBarBodyHeight = 24;
// A hint fades out by itself within this many frames (ten seconds).
constexpr int kFadeFramesAtMost = 300;
// The pack the client keeps open from its start (the portraits of the team panel).
constexpr const char* kPicturePack = "menu/pic.dat";

// The team record naming `id` the leader or a member: portrait, level, name.
RecordBuilder TeamMember(uint8_t sub, int32_t id, int32_t portrait, const char* name) {
    return RecordBuilder::Short(kTeamRecord).U8(sub).I32(id).I32(portrait).U8(12).Text(name, 19);
}

using input_test::Point;

class EveryWindowTest : public GlobalsFixture {
public:
    void SetUp() override {
        GlobalsFixture::SetUp();
        if (std::string why = DemoWindowData::SkipReason("menu/friend.dat"); !why.empty()) GTEST_SKIP() << why;
        demo.Open();
        WFile::OpenDataFile(kPicturePack);
        MakeGameObjects();
        InstallFakeClock(50000);
        clock_installed = true;
        Objects().key_mods.Make();
        g_game->Show(true);
        g_game->map->SetWalkSize(60, 60);
        g_hero->id = 1;
        g_hero->iFlag = 1;
        g_hero->is_player = 2;
        g_hero->x = g_hero->end_x = 20;
        g_hero->y = g_hero->end_y = 20;
        g_walker.hooks.send_timed = [this](const char* line) {
            walks.push_back(line);
            return 1;
        };
        g_walker.hooks.echo = [](const char*) {};
        g_mainBarHooks.send_line = [](char*, int n) { return n; };
    }
    void TearDown() override {
        g_mainBarHooks = {};
        g_walker.hooks = {};
        g_walker.ReleaseButtons();
        g_walker.hold_walk = 0;
        g_walker.attack_target_id = g_walker.walk_target = 0;
        g_pendingPathIndex = 0;
        if (g_keyMods) g_keyMods->Reset();
        if (clock_installed) RemoveFakeClock();
        GlobalsFixture::TearDown();
        if (WFile::IsDataFileOpen(kPicturePack)) WFile::CloseDataFile(kPicturePack);
        demo.Close();
    }

    GameWindows& W() { return *g_game->windows; }

    // One frame of the game screen as the application draws it, watched by
    // the frame checks.
    std::vector<uint16_t> Frame() {
        g_fakeNow += 33;
        canvas.Clear(0);
        checks.BeginFrame();
        G().Draw(&canvas);
        canvas.Clear(0);  // the uncovered rest shows black, as when presented
        checks.EndFrame(canvas);
        return {canvas.Pixels(), canvas.Pixels() + kCanvasW * kCanvasH};
    }
    // A frame with no window of the game's window stack but `w` (the others
    // leave the stack for the frame).
    std::vector<uint16_t> FrameOnlyWith(MenuWindow* w) {
        const int n = std::min(G().window_count, int(WinGame::kWindowStackSize));
        std::vector<MenuWindow*> kept(G().window_stack, G().window_stack + n);
        for (int i = 0; i < n; ++i)
            if (G().window_stack[i] != w) G().window_stack[i] = nullptr;
        std::vector<uint16_t> pixels = Frame();
        std::copy(kept.begin(), kept.end(), G().window_stack);
        return pixels;
    }
    void Click(int x, int y) {
        G().OnLButtonDown(0, Point(x, y));
        G().HandleLButtonUp(0, Point(x, y));
    }

public:
    WinGame& G() { return *g_game; }
    // A main-bar button pressed where the player sees it.
    void PressBar(int index) {
        PictureButton* b = G().main_bar_order[index];
        ASSERT_NE(b, nullptr);
        Click(b->geom.x + b->geom.w / 2, b->geom.y + b->geom.h / 2);
    }
    void Key(int vk) { G().OnKeyDown(vk, 0); }
    void AltKey(char letter) { G().HandleSysChar(letter, 0); }

protected:
    DemoWindowData demo;
    bool clock_installed = false;
    WCanvas canvas{kCanvasW, kCanvasH};
    std::vector<std::string> walks;
    frame_checks::FrameChecks checks;
};

// How a window goes: Escape, its close button, or by itself (a hint that
// fades out, never taking the pointer).
enum class Close { kEscape, kCloseButton, kFades };

struct Row {
    const char* name;
    std::function<void(EveryWindowTest&)> open;     // as the player opens it
    std::function<MenuWindow*(GameWindows&)> slot;  // the window that shows
    bool hovers;                                    // the window reads a resting mouse
    Close close;
    int close_dx = 0, close_dy = 0;                   // the close button, from the window's top-right
    std::function<void(EveryWindowTest&)> tidy = {};  // closes what opened the window
    // The window is shown again by what opened it (a notice that counts its
    // frames from the record that brought it), not by Show.
    bool shown_by_opening = false;
};

}  // namespace

// Every row: shown by the player's action, it draws inside its rectangle and
// fills it; a press inside never walks the hero; a pointer resting on it
// reaches its hover; Escape or its close button hides it.
TEST_F(EveryWindowTest, EveryWindowOpensDrawsCapturesHoversAndCloses) {
    auto bar = [](int index) { return [index](EveryWindowTest& t) { t.PressBar(index); }; };
    // The buttons of the pop-up column: OTHER slides it in first.
    auto column = [](int index) {
        return [index](EveryWindowTest& t) {
            if (!t.G().popup_open) {
                t.PressBar(9);
                for (int i = 0; i < 60 && !t.G().popup_open; ++i) t.Frame();
                for (int i = 0; i < 30; ++i) t.Frame();
            }
            t.PressBar(index);
        };
    };
    auto alt = [](char letter) { return [letter](EveryWindowTest& t) { t.AltKey(letter); }; };
    // A button of the friend window, opened by PALS first. The windows these
    // open have no frame picture in the demo data: they show on a plain frame.
    auto pals = [](std::unique_ptr<MenuButton> MenuFriend::*button) {
        return [button](EveryWindowTest& t) {
            if (!t.W().friends || !t.W().friends->IsShown()) t.PressBar(7);
            MenuFriend& f = *t.W().friends;
            const ControlGeom& g = (f.*button)->geom;
            t.Click(f.x + g.x + g.w / 2, f.y + g.y + g.h / 2);
        };
    };
    // A button of the column beside the chat box, shown as at the entry to the world.
    auto chat_side = [](int index) {
        return [index](EveryWindowTest& t) {
            MenuOthers& o = *t.W().others;
            if (!o.IsShown()) t.W().ShowToolbar();
            const ControlGeom& g = o.buttons[index]->geom;
            t.Click(o.x + g.x + g.w / 2, o.y + g.y + g.h / 2);
        };
    };
    // The gourd button of the character sheet, opened by HERO first.
    auto gourd = [](EveryWindowTest& t) {
        if (!t.W().person || !t.W().person->IsShown()) t.PressBar(1);
        MenuPerson& p = *t.W().person;
        const ControlGeom& g = p.gourd->geom;
        t.Click(p.x + g.x + g.w / 2, p.y + g.y + g.h / 2);
    };
    // A button of the gourd window, opened from the character sheet first.
    auto gourd_button = [gourd](int index) {
        return [gourd, index](EveryWindowTest& t) {
            if (!t.W().gourd || !t.W().gourd->IsShown()) gourd(t);
            MenuGourd& g = *t.W().gourd;
            const ControlGeom& b = g.button_list[index]->geom;
            t.Click(g.x + b.x + b.w / 2, g.y + b.y + b.h / 2);
        };
    };
    auto close_gourd = [](EveryWindowTest& t) {
        for (int i = 0; i < 2 && t.W().gourd && t.W().gourd->IsShown(); ++i) t.Key(kVkEscape);
        if (t.W().person && t.W().person->IsShown()) t.Key(kVkEscape);
    };
    auto close_sheet = [](EveryWindowTest& t) {
        if (t.W().person && t.W().person->IsShown()) t.Key(kVkEscape);
    };
    auto close_friends = [](EveryWindowTest& t) {
        if (t.W().friends && t.W().friends->IsShown()) t.Key(kVkEscape);
    };
    // A server record, as the frame loop hands it to the dispatcher.
    auto record = [](const RecordBuilder& r) {
        return [bytes = r.Buffer()](EveryWindowTest&) mutable { HandleServerMsg(bytes.data(), bytes.size()); };
    };
    // The player leads a team with Tobin; a goblin's herb drops under the
    // leader's loot mode: the dice, or the hand-out among the two.
    auto team_drop = [record](uint8_t game) {
        return [record, game](EveryWindowTest& t) {
            record(TeamMember(kTeamLeader, g_hero->id, kHeroPortrait, "Ayla"))(t);
            record(TeamMember(kTeamAdded, kTobin, kTobinPortrait, "Tobin"))(t);
            RecordBuilder drop = RecordBuilder::Short(kTeamRecord).U8(game);
            if (game == kLootRecord) drop.U32(2).I32(g_hero->id).I32(kTobin);
            drop.U32(kHerbDrop).U32(kHerbIcon);
            if (game == kDiceRecord) drop.U32(30);
            record(drop.Text("Healing Herb"))(t);
        };
    };
    auto disband = [record](EveryWindowTest& t) { record(RecordBuilder::Short(kTeamRecord).I8(-1))(t); };
    const Row rows[] = {
        {"character sheet (HERO)", bar(1), [](GameWindows& w) { return w.person.get(); }, false, Close::kEscape},
        {"bag (BAG)", bar(2), [](GameWindows& w) { return w.item_wnd.get(); }, false, Close::kEscape},
        {"skills (SKILL)", bar(3), [](GameWindows& w) { return w.skill.get(); }, true, Close::kEscape},
        {"pets (PET)", bar(4), [](GameWindows& w) { return w.person.get(); }, false, Close::kEscape},
        {"quest log (QUEST)", bar(5), [](GameWindows& w) { return w.quest.get(); }, false, Close::kEscape},
        {"friends (PALS)", bar(7), [](GameWindows& w) { return w.friends.get(); }, false, Close::kEscape},
        {"settings", column(10), [](GameWindows& w) { return w.setting.get(); }, false, Close::kEscape},
        {"help", column(11), [](GameWindows& w) { return w.help.get(); }, false, Close::kEscape},
        {"party (PARTY)", column(13), [](GameWindows& w) { return w.group_menu.get(); }, false, Close::kEscape},
        {"guild (GUILD)", column(14), [](GameWindows& w) { return w.person.get(); }, false, Close::kEscape},
        {"mixing (CRAFT)", column(15), [](GameWindows& w) { return w.js_compound.get(); }, false, Close::kEscape},
        {"bag (Alt+E)", alt('E'), [](GameWindows& w) { return w.item_wnd.get(); }, false, Close::kEscape},
        {"skills (Alt+V)", alt('V'), [](GameWindows& w) { return w.skill.get(); }, true, Close::kEscape},
        {"quest log (Alt+Q)", alt('Q'), [](GameWindows& w) { return w.quest.get(); }, false, Close::kEscape},
        {"friends (Alt+F)", alt('F'), [](GameWindows& w) { return w.friends.get(); }, false, Close::kEscape},
        {"settings (Alt+S)", alt('S'), [](GameWindows& w) { return w.setting.get(); }, false, Close::kEscape},
        {"auto reply (PALS, Auto)", pals(&MenuFriend::auto_button),
         [](GameWindows& w) { return static_cast<MenuWindow*>(w.auto_reply.get()); }, false, Close::kEscape, 0, 0,
         close_friends},
        {"friend search (PALS, Search)", pals(&MenuFriend::search_button),
         [](GameWindows& w) { return static_cast<MenuWindow*>(w.find_friend.get()); }, false, Close::kEscape, 0, 0,
         close_friends},
        {"channel switches (chat side)", chat_side(3),
         [](GameWindows& w) { return static_cast<MenuWindow*>(w.channel.get()); }, false, Close::kEscape},
        {"gourd (HERO, gourd)", gourd, [](GameWindows& w) { return static_cast<MenuWindow*>(w.gourd.get()); }, false,
         Close::kEscape, 0, 0, close_sheet},
        {"player search (PALS, Add)", pals(&MenuFriend::find_button),
         [](GameWindows& w) { return static_cast<MenuWindow*>(w.find.get()); }, false, Close::kEscape, 0, 0,
         close_friends},
        {"gourd quests (HERO, gourd, quests)", gourd_button(1),
         [](GameWindows& w) { return static_cast<MenuWindow*>(w.gourd_quest.get()); }, false, Close::kEscape, 0, 0,
         close_gourd},
        {"gourd channels (HERO, gourd, channels)", gourd_button(4),
         [](GameWindows& w) { return static_cast<MenuWindow*>(w.gourd_channel.get()); }, false, Close::kEscape, 0, 0,
         close_gourd},
        {"system messages (chat side, L)", chat_side(5),
         [](GameWindows& w) { return static_cast<MenuWindow*>(w.sys_msn.get()); }, false, Close::kEscape},
        {"private chat (mail button)",
         [](EveryWindowTest& t) {
             const ControlGeom& g = t.G().mail_button->geom;
             t.Click(g.x + g.w / 2, g.y + g.h / 2);
         },
         [](GameWindows& w) { return static_cast<MenuWindow*>(w.chat_wnd.get()); }, false, Close::kEscape},
        {"quit dialog (Escape)", [](EveryWindowTest& t) { t.Key(kVkEscape); },
         [](GameWindows& w) { return static_cast<MenuWindow*>(w.quit.get()); }, false, Close::kEscape},
        {"loot hand-out (the leader hands a drop out)", team_drop(kLootRecord),
         [](GameWindows& w) { return static_cast<MenuWindow*>(w.distribute.get()); }, false, Close::kEscape, 0, 0,
         disband},
        {"dice (a drop the team rolls for)", team_drop(kDiceRecord),
         [](GameWindows& w) { return static_cast<MenuWindow*>(w.throw_sice.get()); }, false, Close::kEscape, 0, 0,
         disband},
        {"give-up question (quest log, a quest chosen, Give up)",
         [record](EveryWindowTest& t) {
             record(RecordBuilder::Short(kQuestRecord).I8(1).I8(1).I16(kGoblinQuest).Raw("Goblins in the meadow"))(t);
             record(RecordBuilder::Short(kQuestRecord)
                        .I8(1)
                        .I8(3)
                        .I16(kGoblinQuest)
                        .I16(0)
                        .Raw("Fell three goblins in the meadow."))(t);
             // Kind 5 chooses the entry and opens the log on it.
             record(RecordBuilder::Short(kQuestRecord).I8(1).I8(5).I16(kGoblinQuest).I16(0))(t);
             ASSERT_TRUE(t.W().quest && t.W().quest->IsShown()) << "the quest record opened no quest log";
             MenuQuest& q = *t.W().quest;
             ASSERT_GE(q.SelectedPlace(), 0) << "the quest record chose no entry";
             t.Frame();
             const ControlGeom& g = q.give_up_button->geom;
             t.Click(q.x + g.x + g.w / 2, q.y + g.y + g.h / 2);
         },
         [](GameWindows& w) { return static_cast<MenuWindow*>(w.message_box.get()); }, false, Close::kEscape, 0, 0,
         [](EveryWindowTest& t) {
             if (t.W().quest && t.W().quest->IsShown()) t.Key(kVkEscape);
         },
         true},  // hidden, the box forgets its question: it is asked again
        {"tips (a new quest taken)",
         record(RecordBuilder::Short(kTipsRecord).Text("New quest: Goblins in the meadow. Alt+Q opens the quest log.")),
         [](GameWindows& w) { return static_cast<MenuWindow*>(w.tips.get()); }, false, Close::kFades},
        {"private message notice (Tobin writes)",
         record(RecordBuilder::Short(kMailRecord)
                    .U8(kIncomingMessage)
                    .I32(kTobin)
                    .Text("Letters for the mill go out at noon. Anything to send?")),
         [](GameWindows& w) { return static_cast<MenuWindow*>(w.notice.get()); },
         false,
         Close::kCloseButton,
         kNoticeCloseDx,
         kNoticeCloseDy,
         {},
         true},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        Frame();
        Frame();
        const size_t missing = MissingDataReport().size();
        r.open(*this);
        MenuWindow* w = r.slot(W());
        ASSERT_NE(w, nullptr);
        ASSERT_TRUE(w->IsShown());
        ASSERT_GT(w->w, 0);
        ASSERT_GT(w->h, 0);

        // (a) Drawn by the frame, inside its rectangle, the rectangle filled,
        // with every picture and text it asks for in the data.
        Frame();
        const std::vector<MissingDataEntry> report = MissingDataReport();
        for (size_t i = missing; i < report.size(); ++i) {
            const MissingDataEntry& e = report[i];
            ADD_FAILURE() << "opening the window misses " << e.file << " (" << e.asker << "): " << e.why;
        }
        // Measured against the scene: the other windows (the one it was
        // opened from, of the same colour) leave the stack for those frames.
        // A hint that fades in is measured once it stands at full strength.
        const auto show = [&] {
            if (r.shown_by_opening)
                r.open(*this);
            else
                w->Show(true);
            for (int i = 0; r.close == Close::kFades && i < MenuTips::kFadeFrames; ++i) Frame();
        };
        w->Show(false);
        const std::vector<uint16_t> without = FrameOnlyWith(w);
        show();
        const std::vector<uint16_t> alone = FrameOnlyWith(w);
        w->Show(false);
        const std::vector<uint16_t> again = FrameOnlyWith(w);
        show();
        Frame();
        const window_test::Footprint f = window_test::Compare(without, alone, again, kCanvasW, kCanvasH, *w);
        EXPECT_GT(f.inside, f.area * 6 / 10) << "the window leaves its rectangle empty";
        EXPECT_LE(f.outside, f.area / 50) << "the window draws outside its rectangle";

        // (b) A press inside goes to the window, never to the ground (a hint
        // that fades by itself never takes the pointer).
        const int cx = w->x + w->w / 2, cy = w->y + w->h / 3;
        if (r.close != Close::kFades) {
            walks.clear();
            G().OnLButtonDown(0, Point(cx, cy));
            Frame();
            G().HandleLButtonUp(0, Point(cx, cy));
            Frame();
            EXPECT_TRUE(walks.empty()) << "a press on the window walked the hero";
            EXPECT_EQ(g_walker.hold_walk, 0);
            if (!w->IsShown()) r.open(*this);  // the press may have hit a button that closes it
            ASSERT_TRUE(w->IsShown());
        }

        // (d) A resting pointer reaches the window's hover.
        if (r.hovers) {
            G().OnMouseMove(0, Point(cx, cy));
            G().desc_popup->subject = nullptr;
            g_fakeNow += 300;
            Frame();
            EXPECT_EQ(G().desc_popup->subject, w) << "the resting pointer never reached the window";
        }

        // (c) Escape or the close button hides it, or it fades by itself.
        if (r.close == Close::kEscape)
            Key(kVkEscape);
        else if (r.close == Close::kCloseButton)
            Click(w->x + w->w + r.close_dx, w->y + r.close_dy);
        for (int i = 0; r.close == Close::kFades && i < kFadeFramesAtMost && w->IsShown(); ++i) Frame();
        Frame();
        EXPECT_FALSE(w->IsShown()) << "the window did not close";
        if (W().quit && W().quit->IsShown() && w != W().quit.get()) {
            ADD_FAILURE() << "closing the window asked to leave the game";
            W().quit->Show(false);
        }
        if (r.tidy) r.tidy(*this);
        EXPECT_EQ(G().window_count, W().others && W().others->IsShown() ? 1 : 0);
    }
}

// The notices of the lower right (a private message's pop-up, the server's
// tip), each opened by its record, lie clear of the bars there: the shortcut
// bar's slots and the pet command bar with its selectors.
TEST_F(EveryWindowTest, EveryWindowNoticesLeaveTheBarsFree) {
    struct Rect {
        int x, y, w, h;
        bool Meets(const Rect& o) const { return x < o.x + o.w && o.x < x + w && y < o.y + o.h && o.y < y + h; }
    };
    const auto feed = [](const RecordBuilder& r) {
        std::vector<uint8_t> bytes = r.Buffer();
        HandleServerMsg(bytes.data(), bytes.size());
    };
    feed(RecordBuilder::Short(kTipsRecord).Text("New quest: Goblins in the meadow. Alt+Q opens the quest log."));
    feed(RecordBuilder::Short(kMailRecord).U8(kIncomingMessage).I32(kTobin).Text("Letters for the mill?"));
    Frame();
    std::vector<std::pair<std::string, Rect>> bars;
    const ShortcutBar& keys = G().shortcut_bar;
    for (int s = 0; s < ShortcutBar::kSlots; ++s)
        bars.push_back({"shortcut slot " + std::to_string(s), {keys.x[s], keys.y[s], keys.cell_w, keys.cell_h}});
    bars.push_back({"pet command bar",
                    {MenuPetCmd::kHomeX, MenuPetCmd::kHomeY - MenuPetCmd::kSelectorBand, MenuPetCmd::kBarWidth,
                     MenuPetCmd::kSelectorBand + kPetBarBodyHeight}});
    const std::pair<const char*, MenuWindow*> notices[] = {{"tips", W().tips.get()}, {"notice", W().notice.get()}};
    for (const auto& [name, w] : notices) {
        SCOPED_TRACE(name);
        ASSERT_NE(w, nullptr);
        ASSERT_TRUE(w->IsShown());
        const Rect r{w->x, w->y, w->w, w->h};
        for (const auto& [bar, b] : bars)
            EXPECT_FALSE(r.Meets(b)) << name << " at " << r.x << "," << r.y << " " << r.w << "x" << r.h
                                     << " covers the " << bar << " at " << b.x << "," << b.y << " " << b.w << "x"
                                     << b.h;
    }
}

// The world map keys: Alt+D opens the map on the player's region, Alt+M on
// the whole world; either way it covers the game area, and the key again
// closes it.
TEST_F(EveryWindowTest, EveryWindowMapKeyShowsAMapAndClosesIt) {
    for (const char key : {'D', 'M'}) {
        SCOPED_TRACE(std::string("Alt+") + key);
        Frame();
        const std::vector<uint16_t> without = Frame();
        AltKey(key);
        ASSERT_TRUE(W().world_map && W().world_map->IsShown());
        const std::vector<uint16_t> with = Frame();
        int changed = 0;
        for (size_t i = 0; i < with.size(); ++i) changed += with[i] != without[i];
        EXPECT_GT(changed, 800 * 600 / 2) << "the map leaves the game area showing";
        AltKey(key);
        EXPECT_FALSE(W().world_map->IsShown());
    }
}

// A main-bar button shows its window's state: one press opens or closes the
// window however it was opened or closed before, and the button is lit only
// while the pointer rests on it.
TEST_F(EveryWindowTest, EveryWindowBarButtonFollowsItsWindow) {
    struct Case {
        const char* name;
        int index;
        char key;
        std::function<MenuWindow*(GameWindows&)> slot;
    };
    const Case cases[] = {
        {"QUEST", 5, 'Q', [](GameWindows& w) { return w.quest.get(); }},
        {"PALS", 7, 'F', [](GameWindows& w) { return w.friends.get(); }},
    };
    const auto away = [this] {
        EndHoverOutside(300, 300, 0, Point(300, 300));
        G().OnMouseMove(0, Point(300, 300));
        Frame();
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PictureButton& button = *G().main_bar_order[c.index];
        AltKey(c.key);
        ASSERT_TRUE(c.slot(W())->IsShown());
        PressBar(c.index);
        EXPECT_FALSE(c.slot(W())->IsShown()) << "one press closes what the key opened";
        PressBar(c.index);
        EXPECT_TRUE(c.slot(W())->IsShown()) << "one press opens it again";
        Key(kVkEscape);
        EXPECT_FALSE(c.slot(W())->IsShown());
        away();
        EXPECT_EQ(button.state, StateButton::kNormal) << "the button stays lit after its window closed";
        PressBar(c.index);
        EXPECT_TRUE(c.slot(W())->IsShown()) << "one press opens what Esc closed";
        Key(kVkEscape);
        away();
    }
}

// Every window's help button, pressed where the player sees it (on each page
// or tab that names its own topic), opens the help on a page the demo holds
// (nothing joins the missing-data report) and that was written for that window.
TEST_F(EveryWindowTest, EveryWindowHelpButtonOpensItsOwnPage) {
    // Makes a window that an NPC's dialogue opens (no server here) and shows it.
    auto made = [](auto slot) {
        return [slot](EveryWindowTest& t) {
            auto& s = t.W().*slot;
            if (!s)
                s = std::make_unique<typename std::remove_reference_t<decltype(s)>::element_type>(nullptr, 0, 0, 0, 0);
            s->Show(true);
        };
    };
    auto bar = [](int index) { return [index](EveryWindowTest& t) { t.PressBar(index); }; };
    struct Case {
        const char* name;
        std::function<void(EveryWindowTest&)> open;
        std::function<MenuWindow*(GameWindows&)> window;
        std::function<MenuButton*(GameWindows&)> help;
        std::function<void(GameWindows&)> turn;  // to the page or tab the row is about
        const char* words;                       // what its page speaks of
    };
    const Case cases[] = {
        {"character sheet",
         bar(1),
         [](GameWindows& w) { return w.person.get(); },
         [](GameWindows& w) { return w.person->help.get(); },
         {},
         "character window"},
        {"bag",
         bar(2),
         [](GameWindows& w) { return w.item_wnd.get(); },
         [](GameWindows& w) { return w.item_wnd->help_button.get(); },
         {},
         "items window"},
        {"skills, school page", bar(3), [](GameWindows& w) { return w.skill.get(); },
         [](GameWindows& w) { return w.skill->help_button.get(); },
         [](GameWindows& w) { w.skill->page = MenuSkill::kSectPage; }, "skills of your school"},
        {"skills, assistant page", bar(3), [](GameWindows& w) { return w.skill.get(); },
         [](GameWindows& w) { return w.skill->help_button.get(); },
         [](GameWindows& w) { w.skill->page = MenuSkill::kAssistantPage; }, "help rather than strike"},
        {"skills, basic page", bar(3), [](GameWindows& w) { return w.skill.get(); },
         [](GameWindows& w) { return w.skill->help_button.get(); },
         [](GameWindows& w) { w.skill->page = MenuSkill::kBasicPage; }, "every hero can do"},
        {"quest log, ordinary quests", bar(5), [](GameWindows& w) { return w.quest.get(); },
         [](GameWindows& w) { return w.quest->help_button.get(); }, [](GameWindows& w) { w.quest->current_page = 1; },
         "errands"},
        {"quest log, story quests", bar(5), [](GameWindows& w) { return w.quest.get(); },
         [](GameWindows& w) { return w.quest->help_button.get(); }, [](GameWindows& w) { w.quest->current_page = 2; },
         "tale of Greenvale"},
        {"friends, friends tab", bar(7), [](GameWindows& w) { return w.friends.get(); },
         [](GameWindows& w) { return w.friends->help_button.get(); }, [](GameWindows& w) { w.friends->SelectTab(0); },
         "lists your friends"},
        {"friends, strangers tab", bar(7), [](GameWindows& w) { return w.friends.get(); },
         [](GameWindows& w) { return w.friends->help_button.get(); }, [](GameWindows& w) { w.friends->SelectTab(1); },
         "Strangers are"},
        {"friends, blacklist tab", bar(7), [](GameWindows& w) { return w.friends.get(); },
         [](GameWindows& w) { return w.friends->help_button.get(); }, [](GameWindows& w) { w.friends->SelectTab(2); },
         "blacklist holds"},
        {"private chat",
         [](EveryWindowTest& t) {
             const ControlGeom& g = t.G().mail_button->geom;
             t.Click(g.x + g.w / 2, g.y + g.h / 2);
         },
         [](GameWindows& w) { return w.chat_wnd.get(); },
         [](GameWindows& w) { return w.chat_wnd->help_button.get(); },
         {},
         "private chat window"},
        {"guild",
         made(&GameWindows::org),
         [](GameWindows& w) { return w.org.get(); },
         [](GameWindows& w) { return w.org->help.get(); },
         {},
         "guild window"},
        {"shop",
         made(&GameWindows::buy),
         [](GameWindows& w) { return w.buy.get(); },
         [](GameWindows& w) { return w.buy->help_button.get(); },
         {},
         "shop window"},
        {"settings (Alt+S)",
         [](EveryWindowTest& t) { t.AltKey('S'); },
         [](GameWindows& w) { return w.setting.get(); },
         [](GameWindows& w) { return w.setting->help_button.get(); },
         {},
         "settings window"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Frame();
        const size_t missing = MissingDataReport().size();
        c.open(*this);
        MenuWindow* w = c.window(W());
        ASSERT_NE(w, nullptr);
        ASSERT_TRUE(w->IsShown());
        if (c.turn) c.turn(W());
        Frame();
        MenuButton* help = c.help(W());
        ASSERT_NE(help, nullptr);
        Click(w->x + help->geom.x + help->geom.w / 2, w->y + help->geom.y + help->geom.h / 2);
        ASSERT_TRUE(W().help && W().help->IsShown()) << "the help button opened no help";
        Frame();
        const std::vector<MissingDataEntry> report = MissingDataReport();
        for (size_t i = missing; i < report.size(); ++i)
            ADD_FAILURE() << "the help button misses " << report[i].file << " (" << report[i].asker
                          << "): " << report[i].why;
        EXPECT_NE(W().help->Page().find(c.words), std::string::npos)
            << "the page shown is not the window's own: " << W().help->Page().substr(0, 120);
        EXPECT_FALSE(W().help->Title().empty());
        W().help->Show(false);
        w->Show(false);
        Frame();
    }
}
