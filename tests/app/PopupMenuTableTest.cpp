// Every popup menu the game opens, as the player meets it: the game screen up
// on the demo data, the menu opened by the player's own press, drawn by the
// game screen's frame, the pointer moved onto a row and the row clicked, all
// through the game screen's input routing. One table row a menu: the row
// lights under the pointer and is drawn in front of every window, and the
// click does what the row says and reaches nothing beneath (the hero stays).
// The menus: the own portrait's, a selected player's (the player menu on the
// map), the attack mode's, the guild page's member menu, a pet row's (also
// over the bag it opened), the friend list's; the chat channel list beside.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "app/ClientObjects.h"
#include "control/Walking.h"
#include "core/InputState.h"
#include "engine/WCanvas.h"
#include "engine/WFile.h"
#include "engine/WPixel.h"
#include "net/NetLink.h"
#include "records/HandleServerMsg.h"
#include "scene/GameMap.h"
#include "scene/Person.h"
#include "scene/RoleAttr.h"
#include "scene/TargetState.h"
#include "scene/WinGame.h"
#include "support/DemoWindowData.h"
#include "support/FakeClock.h"
#include "support/GlobalsFixture.h"
#include "support/MousePoint.h"
#include "support/RecordBuilder.h"
#include "ui/ControlGeom.h"
#include "ui/IconListCtrl.h"
#include "ui/ListCtrl.h"
#include "ui/MenuButton.h"
#include "ui/MenuMessageWnd.h"
#include "ui/PictureButton.h"
#include "ui/PopupMenu.h"
#include "ui/ViewOrigin.h"
#include "windows/GameWindows.h"
#include "windows/character/MenuPerson.h"
#include "windows/character/MenuPetCmd.h"
#include "windows/character/MenuPetCompound.h"
#include "windows/character/OrgPages.h"
#include "windows/info/MenuNotice.h"
#include "windows/info/MenuQuest.h"
#include "windows/info/MenuTips.h"
#include "windows/social/MenuFind.h"
#include "windows/social/MenuFriend.h"
#include "windows/trade/MenuItemWnd.h"

namespace {

using input_test::Point;

constexpr int kCanvasW = 992, kCanvasH = 728;
constexpr int kViewX = 96, kViewY = 64;
constexpr int32_t kOwnId = 1000, kTobin = 2001, kPet = 0x51;
constexpr uint8_t kOrgRecord = 149, kPetRecord = 161, kCompanionRecord = 44, kTipsRecord = 59, kMailRecord = 77;
constexpr uint8_t kIncomingMessage = 255;
constexpr uint32_t kTabMark = 0x5A4A2A;  // the fusion window's open tab
constexpr int kLeaderRank = 9;
// The bar of the lit row shows at least this share of its own colour (the
// row's letters take the rest).
constexpr double kLitShare = 0.4;

class PopupMenuTableTest : public GlobalsFixture {
public:
    void SetUp() override {
        GlobalsFixture::SetUp();
        if (std::string why = DemoWindowData::SkipReason("menu/friend.dat"); !why.empty()) GTEST_SKIP() << why;
        demo.Open();
        MakeGameObjects();
        InstallFakeClock(50000);
        clock_installed = true;
        GameObjects().key_mods.Make();
        g_game->Show(true);
        g_game->map->SetWalkSize(60, 60);
        g_hero->id = 1;
        g_hero->real_id = kOwnId;
        g_hero->iFlag = 1;
        g_hero->is_player = 2;
        g_hero->x = g_hero->end_x = 20;
        g_hero->y = g_hero->end_y = 20;
        // The game area where the game keeps it while the hero stands on a
        // whole cell (the menus and windows are drawn there).
        g_viewOrigin = [] { return ViewOrigin{kViewX, kViewY, kViewX, kViewY, false}; };
        g_walker.hooks.send_timed = [this](const char* line) {
            walks.push_back(line);
            return 1;
        };
        g_walker.hooks.echo = [](const char*) {};
        Sent();
    }
    void TearDown() override {
        g_viewOrigin = nullptr;
        g_walker.hooks = {};
        g_walker.ReleaseButtons();
        g_walker.hold_walk = 0;
        g_walker.attack_target_id = g_walker.walk_target = 0;
        if (g_keyMods) g_keyMods->Reset();
        if (clock_installed) RemoveFakeClock();
        GlobalsFixture::TearDown();
        demo.Close();
    }

    WinGame& G() { return *g_game; }
    GameWindows& W() { return *g_game->windows; }

    // One frame of the game screen as the application draws it.
    std::vector<uint16_t> Frame() {
        g_fakeNow += 33;
        canvas.Clear(0);
        G().Draw(&canvas);
        canvas.Clear(0);
        return {canvas.Pixels(), canvas.Pixels() + kCanvasW * kCanvasH};
    }
    void Move(int x, int y) { G().OnMouseMove(0, Point(x, y)); }
    void Click(int x, int y) {
        Move(x, y);
        G().OnLButtonDown(0, Point(x, y));
        G().HandleLButtonUp(0, Point(x, y));
    }
    void RightClick(int x, int y) {
        Move(x, y);
        G().OnRButtonDown(0, Point(x, y));
        G().HandleRButtonUp(0, Point(x, y));
    }
    void AltKey(char letter) { G().HandleSysChar(letter, 0); }
    void PressBar(int index) {
        PictureButton* b = G().main_bar_order[index];
        ASSERT_NE(b, nullptr);
        Click(b->geom.x + b->geom.w / 2, b->geom.y + b->geom.h / 2);
    }
    static void Feed(const RecordBuilder& r) {
        std::vector<uint8_t> bytes = r.Buffer();
        HandleServerMsg(bytes.data(), bytes.size());
    }
    // What reached the connection since the last call, lines joined.
    static std::string Sent() {
        std::string all;
        unsigned char cmd[NetLink::kCommandBufferSize];
        if (g_net)
            for (int n; (n = g_net->PopCommand(cmd)) > 0;)
                if (n > 2) all.append(cmd + 2, cmd + n);
        return all;
    }
    // The share of the lit row's bar that shows the bar's colour on `pixels`.
    static double LitShare(const PopupMenu& m, const std::vector<uint16_t>& pixels) {
        const ViewOrigin v = CurrentViewOrigin();
        const int left = v.x + m.x + 3, top = v.y + m.y + m.row_height * m.hovered + 5;
        const int w = std::max(m.width - 6, 1), h = PopupMenu::kBarHeight;
        const uint16_t bar = RgbToPixel(m.bar_color);
        int lit = 0;
        for (int y = top; y < top + h; ++y)
            for (int x = left; x < left + w; ++x)
                if (x >= 0 && y >= 0 && x < kCanvasW && y < kCanvasH && pixels[size_t(y * kCanvasW + x)] == bar) ++lit;
        return double(lit) / double(w * h);
    }

    // ---- what the player has before opening a menu ----
    // The guild: the player leads it, Tobin is a member (the second row).
    void Guild() {
        AltKey('B');
        Feed(RecordBuilder::Short(kOrgRecord).U8('Q').U8(1).U8(2).U8(3).Zeros(28).Text("Lanterns", 12).U8(kLeaderRank));
        for (int32_t id : {kOwnId, kTobin})
            Feed(RecordBuilder::Short(kOrgRecord)
                     .U8('[')
                     .I32(id)
                     .I32(id == kOwnId ? 0 : 1)
                     .U8(1)
                     .I32(0)
                     .I32(12)
                     .U8(0)
                     .Text(id == kOwnId ? "Ayla" : "Tobin", 12)
                     .Text("Member", 16)
                     .U16(0)
                     .U8(0));
    }
    // The pet page with one pet, Pip.
    void PetPage() {
        PressBar(4);
        Feed(RecordBuilder::Short(kPetRecord).U8(1).U32(kPet).I32(0).Zeros(4 * 25).U8(0).Text("Pip", 19));
    }
    // A right click on the first row of the pet list.
    void PetRow() {
        MenuPerson& p = *W().person;
        const ControlGeom& g = p.pet_list->geom;
        RightClick(p.x + g.x + 20, p.y + g.y + p.pet_list->GetRowY(0) + p.pet_list->row_height / 2);
    }

protected:
    DemoWindowData demo;
    bool clock_installed = false;
    WCanvas canvas{kCanvasW, kCanvasH};
    std::vector<std::string> walks;
};

struct MenuRow {
    const char* name;
    std::function<void(PopupMenuTableTest&)> open;  // as the player opens it
    std::function<PopupMenu*(GameWindows&)> menu;   // the menu that opens
    int row;                                        // the row chosen
    std::string line;                               // what the row sends ("": not judged)
    std::function<bool(GameWindows&)> acted;        // what the row changes (null for nothing more)
};

}  // namespace

TEST_F(PopupMenuTableTest, EveryMenuLightsItsRowInFrontAndActsOnTheClick) {
    auto portrait = [](PopupMenuTableTest& t) { t.RightClick(40, 40); };
    auto guild = [](PopupMenuTableTest& t) {
        t.Guild();
        MenuPerson& p = *t.W().person;
        t.RightClick(p.x + 60, p.y + OrgPages::kRowTop + OrgPages::kRowHeight + OrgPages::kRowHeight / 2);
    };
    auto pet = [](PopupMenuTableTest& t) {
        t.PetPage();
        t.PetRow();
    };
    // The pet's bag once opened from the menu stands in front of the sheet
    // (moved by the player over the place the menu opens, the row left free);
    // the menu opened again stands in front of both.
    auto pet_over_bag = [pet](PopupMenuTableTest& t) {
        pet(t);
        PopupMenu& m = *t.W().person->pet_menu;
        t.Frame();
        t.Click(m.x + 20, m.y + m.row_height / 2);
        t.Frame();
        const MenuPerson& sheet = *t.W().person;
        t.W().item_wnd->SetPos(sheet.x + sheet.pet_list->geom.x + 60, sheet.y + sheet.pet_list->geom.y);
        t.PetRow();
    };
    auto friends_empty = [](PopupMenuTableTest& t) {
        t.AltKey('F');
        MenuFriend& f = *t.W().friends;
        const ControlGeom& g = f.friend_list->geom;
        t.RightClick(f.x + g.x + 30, f.y + g.y + g.h - 10);
    };
    // The player Tobin selected on the map: a right click on his portrait.
    auto player = [](PopupMenuTableTest& t) {
        Person* p = GameObjects().persons.Make(7);
        p->id = 77;
        p->real_id = kTobin;
        p->is_player = 1;
        p->iFlag = 2;
        g_targetPerson = p;
        g_targetId = p->id;
        t.RightClick(380, 20);
    };
    // The attack mode's button beside the minimap.
    auto attack_mode = [](PopupMenuTableTest& t) {
        g_roleAttr->level = 60;
        const ControlGeom& g = t.G().main_bar_buttons_c[t.G().attack_mode]->geom;
        t.Click(g.x + g.w / 2, g.y + g.h / 2);
    };
    const MenuRow rows[] = {
        {"player on the map (its portrait)", player,
         [](GameWindows&) { return g_game->popup_menus[WinGame::kTargetMenu].get(); }, 1, "desc char 2001\r\n",
         nullptr},
        {"attack mode (main bar)", attack_mode, [](GameWindows&) { return g_game->main_popup.get(); }, 1, "",
         [](GameWindows&) { return g_game->attack_mode == 1; }},
        {"own portrait", portrait, [](GameWindows&) { return g_game->popup_menus[WinGame::kSelfMenu].get(); }, 0,
         "team + 1000\r\n", nullptr},
        {"guild member (sheet, guild page)", guild,
         [](GameWindows& w) { return w.person ? w.person->org->member_menu.get() : nullptr; }, 1, "",
         [](GameWindows& w) {
             const auto& box = w.person->org->confirm_box;
             return box && box->IsShown();
         }},
        {"pet row (sheet, pet page)", pet, [](GameWindows& w) { return w.person ? w.person->pet_menu.get() : nullptr; },
         0, "", [](GameWindows& w) { return w.item_wnd && w.item_wnd->IsShown(); }},
        {"pet row over the pet's bag", pet_over_bag,
         [](GameWindows& w) { return w.person ? w.person->pet_menu.get() : nullptr; }, 3, "pet 51# lock\r\n", nullptr},
        {"friend list, empty place (PALS)", friends_empty,
         [](GameWindows& w) { return w.friends ? w.friends->empty_menu.get() : nullptr; }, 0, "",
         [](GameWindows& w) { return w.find && w.find->IsShown(); }},
    };
    for (const MenuRow& r : rows) {
        SCOPED_TRACE(r.name);
        r.open(*this);
        Frame();
        PopupMenu* m = r.menu(W());
        ASSERT_TRUE(m && m->IsOpen()) << "the player's press opened no menu";
        ASSERT_GT(m->GetCount(), r.row);
        const int px = m->x + std::min(20, m->width / 2), py = m->y + r.row * m->row_height + m->row_height / 2;
        Move(px, py);
        const std::vector<uint16_t> pixels = Frame();
        EXPECT_EQ(m->hovered, r.row) << "the row under the pointer does not light";
        EXPECT_GE(LitShare(*m, pixels), kLitShare) << "the lit row is not seen in front";
        walks.clear();
        Sent();
        Click(px, py);
        Frame();
        EXPECT_FALSE(m->IsOpen()) << "the click left the menu open";
        const std::string sent = Sent();
        if (!r.line.empty()) EXPECT_EQ(sent, r.line);
        if (r.acted) {
            EXPECT_TRUE(r.acted(W())) << "the row did nothing";
        }
        EXPECT_TRUE(walks.empty()) << "the click reached the ground: the hero walks";
        // What the row opened is put away for the next row.
        for (MenuWindow* w :
             std::vector<MenuWindow*>{W().person.get(), W().item_wnd.get(), W().friends.get(), W().find.get()})
            if (w && w->IsShown()) w->Show(false);
        if (W().person && W().person->org->confirm_box) W().person->org->confirm_box->Show(false);
    }
}

// The chat channel list: opened by its button beside the chat line, each row
// lights under the pointer and picks the channel it names, and the same row
// picks the same channel again (the list keeps its order, the current channel
// listed too). A press anywhere on the list's frame is the list's: the hero
// never walks from it.
TEST_F(PopupMenuTableTest, TheChannelListLightsItsRowsAndKeepsItsOrder) {
    ASSERT_NE(G().channel_button, nullptr);
    const ControlGeom& b = G().channel_button->geom;
    struct Pick {
        int row;
        const char* word;
    };
    // Right of the names, on the list's frame; row 0 is Local.
    constexpr int kPickX = 90;
    const Pick picks[] = {{5, "ot"}, {5, "ot"}, {0, "say"}, {3, "ct"}, {3, "ct"}, {8, "vipchat"}};
    for (const Pick& p : picks) {
        SCOPED_TRACE(p.word);
        Click(b.x + b.w / 2, b.y + b.h / 2);
        Frame();
        ASSERT_EQ(G().channel_list_open, 1) << "the channel button opened no list";
        const int y = WinGame::kChannelRowTop + p.row * WinGame::kChannelRowHeight + WinGame::kChannelRowHeight / 2;
        Move(kPickX, y);
        Frame();
        EXPECT_EQ(G().channel_selected, p.row) << "the row under the pointer does not light";
        walks.clear();
        Click(kPickX, y);
        Frame();
        EXPECT_EQ(std::string(G().ChannelWord()), p.word);
        EXPECT_EQ(G().channel_list_open, 0);
        EXPECT_TRUE(walks.empty()) << "the press went through the list to the ground";
    }
}

// What stands in front: a window or bar that comes by itself goes behind the
// windows the player has open; a window the player opens stands in front of
// it. The pet bar that comes with a pet stays behind the pet page (its Bag and
// Recall buttons), Tobin's notice behind the friend list, and the hint of a
// new quest behind the quest log the player then opens.
TEST_F(PopupMenuTableTest, WhatComesByItselfStandsBehindThePlayersWindows) {
    const auto index = [](const MenuWindow* w) {
        for (int i = 0; i < g_game->window_count; ++i)
            if (g_game->window_stack[i] == w) return i;
        return -1;
    };
    PetPage();
    Feed(RecordBuilder::Short(kCompanionRecord).U8(1).I32(kPet).Raw("Pip"));
    Frame();
    ASSERT_TRUE(W().pet_cmd && W().pet_cmd->IsShown()) << "no pet bar";
    EXPECT_LT(index(W().person.get()), index(W().pet_cmd.get())) << "the pet bar lies over the pet page";

    AltKey('F');
    Feed(RecordBuilder::Short(kMailRecord).U8(kIncomingMessage).I32(kTobin).Text("Letters for the mill?"));
    Frame();
    ASSERT_TRUE(W().notice && W().notice->IsShown()) << "no notice";
    EXPECT_LT(index(W().friends.get()), index(W().notice.get())) << "the notice lies over the friend list";

    Feed(RecordBuilder::Short(kTipsRecord).Text("New quest: Goblins in the meadow. Alt+Q opens the quest log."));
    AltKey('Q');
    ASSERT_TRUE(W().tips && W().tips->IsShown() && W().quest && W().quest->IsShown());
    // The quest log's pixels are its own whether the hint shows or not.
    const std::vector<uint16_t> with = Frame();
    W().tips->Show(false);
    const std::vector<uint16_t> without = Frame();
    const ViewOrigin v = CurrentViewOrigin();
    const MenuWindow& q = *W().quest;
    int differ = 0;
    for (int y = v.y + q.y; y < v.y + q.y + q.h; ++y)
        for (int x = v.x + q.x; x < v.x + q.x + q.w; ++x)
            differ += with[size_t(y * kCanvasW + x)] != without[size_t(y * kCanvasW + x)];
    EXPECT_EQ(differ, 0) << "the hint lies over the quest log";
}

// The fusion window the pet page opens stands beside the sheet, not under
// its edge, and its open tab is drawn as open: the item tab first, the pets
// tab once chosen.
TEST_F(PopupMenuTableTest, TheFusionStandsBesideTheSheetOnAMarkedTab) {
    PetPage();
    MenuPerson& sheet = *W().person;
    const ControlGeom& row = sheet.pet_list->geom;
    Click(sheet.x + row.x + 20, sheet.y + row.y + sheet.pet_list->GetRowY(0) + sheet.pet_list->row_height / 2);
    Frame();
    const ControlGeom& b = sheet.fusion->geom;
    Click(sheet.x + b.x + b.w / 2, sheet.y + b.y + b.h / 2);
    Frame();
    ASSERT_TRUE(W().pet_compound && W().pet_compound->IsShown()) << "the Fuse button opened no fusion window";
    MenuPetCompound& fusion = *W().pet_compound;
    EXPECT_TRUE(fusion.x + fusion.w <= sheet.x || fusion.x >= sheet.x + sheet.w)
        << "the fusion window lies under the sheet's edge: " << fusion.x << ".." << fusion.x + fusion.w
        << " against the sheet from " << sheet.x;
    // The pixel just above each tab's caption: the open tab's mark, or the plate.
    const auto marked = [&](int tab) {
        const std::vector<uint16_t> pixels = Frame();
        const ViewOrigin v = CurrentViewOrigin();
        const int x = v.x + fusion.x + (tab == 0 ? 44 : 110), y = v.y + fusion.y + 9;
        return pixels[size_t(y * kCanvasW + x)] == RgbToPixel(kTabMark);
    };
    EXPECT_TRUE(marked(0)) << "the item tab is open but not drawn so";
    EXPECT_FALSE(marked(1));
    Click(fusion.x + 125, fusion.y + 16);
    ASSERT_EQ(fusion.page, 1);
    EXPECT_TRUE(marked(1)) << "the pets tab is open but not drawn so";
    EXPECT_FALSE(marked(0));
}
