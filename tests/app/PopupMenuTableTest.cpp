// Every popup menu the game opens, as the player meets it: the game screen up
// on the demo data, the menu opened by the player's own press, drawn by the
// game screen's frame, the pointer moved onto a row and the row clicked, all
// through the game screen's input routing. One table row a menu: the row
// lights under the pointer and is drawn in front of every window, and the
// click does what the row says and reaches nothing beneath (the hero stays).
// The menus: every PopupMenu the game opens for a choice. The game screen's
// (own portrait, its loot mode and loot type, a selected player, a team
// member, a player's name in the chat, the attack mode), the sheet's (guild
// member and its ranks, guild join list, pet row), the trade windows' pet rows
// (a stall, a trade), the guild ledger's (member and its appointments,
// applicant, skill and its research), the gourd's, the party groups', the
// friend search's three choices and the friend window's (a friend, the empty
// place, a stranger, the blacklist). Each table runs again with the bag moved
// under the chosen row. The ledger's member details that show while the
// pointer rests on a row are no choice (no row acts) and are not listed. The
// chat channel list beside.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <tuple>
#include <utility>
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
#include "ui/ChatBox.h"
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
#include "windows/social/MenuFindFriend.h"
#include "windows/social/MenuFriend.h"
#include "windows/social/MenuGourd.h"
#include "windows/social/MenuGroupMenu.h"
#include "windows/social/MenuOrg.h"
#include "windows/trade/MenuBuy.h"
#include "windows/trade/MenuExchange.h"
#include "windows/trade/MenuItemWnd.h"

namespace {

using input_test::Point;

constexpr int kCanvasW = 992, kCanvasH = 728;
constexpr int kViewX = 96, kViewY = 64;
constexpr int32_t kOwnId = 1000, kTobin = 2001, kBram = 2002, kPet = 0x51;
constexpr uint8_t kOrgRecord = 149, kPetRecord = 161, kCompanionRecord = 44, kTipsRecord = 59, kMailRecord = 77;
constexpr uint8_t kIncomingMessage = 255;
constexpr uint8_t kBlacklistRecord = 32, kFriendRecord = 70, kGourdRecord = 164, kMiscRecord = 162;
constexpr uint8_t kGroupMember = 7;  // the misc record's subtype: one member of a numbered group
constexpr uint32_t kManager = 0xBB9;
constexpr uint16_t kOrgSkill = 104;  // the first of the skills every ledger lists
constexpr int kTobinSlot = 7;
// The gourd's partner name, from the gourd window's corner.
constexpr int kGourdPartnerX = 50, kGourdPartnerY = 87;
// The party window's first group: its names' column, its top and one place's height.
constexpr int kGroupNameX = 80, kGroupTop = 30, kGroupPlaceHeight = 17;  // Tobin's figure in the pool of persons
constexpr uint8_t kTeamRecord = 84, kTeamLeader = 1, kTeamAdded = 2, kChatRecord = 62;
constexpr int32_t kPortrait = 10001;
// The trade record's subtype 7 carries the partner's pets as a text from this record byte.
constexpr uint8_t kTradeRecord = 38, kShopRecord = 40;
// A stall's pets tab, from the shop window's corner.
constexpr int kStallPetTabX = 100, kStallTabY = 38;
constexpr size_t kTradePetText = 2 + 59;
// The guild page's button of its join list, from the sheet's corner.
constexpr int kJoinListX = 150, kSubPageY = 293;
constexpr int kTeamPanelTop = 105;  // the team panel's first row on the game screen
// The friend window's tabs, from its left edge.
constexpr int kFriendTabLeft = 24, kFriendTabStep = 57;
constexpr uint32_t kTabMark = 0x5A4A2A;  // the fusion window's open tab
constexpr int kLeaderRank = 9;
// The bar of the lit row shows at least this share of its own colour (the
// row's letters take the rest).
constexpr double kLitShare = 0.4;

struct MenuRow;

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

    // The pointer on row `row` of an open menu, once drawn (a row with an
    // arrow opens the menu beside it).
    void PointAtRow(const PopupMenu& m, int row) {
        Frame();
        Move(m.x + 20, m.y + row * m.row_height + m.row_height / 2);
    }
    // The guild's ledger at its manager (Old Mira), the player its leader:
    // the members Ayla and Tobin (the second row), or one applicant, Tobin.
    void Ledger(bool applicants) {
        Feed(RecordBuilder::Short(kOrgRecord)
                 .U8(applicants ? 20 : 10)
                 .U32(kManager)
                 .I8(kLeaderRank)
                 .Text("Lanterns", 12));
        if (applicants) {
            Feed(RecordBuilder::Short(kOrgRecord).U8(21).U32(kTobin).U16(12).Text("Tobin", 19));
            return;
        }
        for (int32_t id : {kOwnId, kTobin})
            Feed(RecordBuilder::Short(kOrgRecord)
                     .U8(11)
                     .U32(uint32_t(id))
                     .I32(id == kOwnId ? 0 : 1)
                     .U8(1)
                     .I32(0)
                     .I32(0)
                     .U8(12)
                     .Text(id == kOwnId ? "Ayla" : "Tobin", 12)
                     .Text("Member", 19));
    }
    // The ledger's skills page, its first skill learnt to level 1; its row right-clicked.
    void LedgerSkill() {
        Feed(RecordBuilder::Short(kOrgRecord)
                 .U8(30)
                 .U32(kManager)
                 .I8(kLeaderRank)
                 .I16(100)
                 .Zeros(2)
                 .Text("Lanterns", 12));
        Feed(RecordBuilder::Short(kOrgRecord).U8(31).U16(kOrgSkill).I16(1).I32(0).Text("Lantern"));
        Frame();
        const MenuOrg& o = *W().org;
        RightClick(o.x + 60, o.y + 68 + MenuOrg::kRowHeight / 2);
    }
    // A right click on a row of the ledger's list.
    void LedgerRow(int row) {
        const MenuOrg& o = *W().org;
        RightClick(o.x + 60, o.y + 80 + row * MenuOrg::kRowHeight + MenuOrg::kRowHeight / 2);
    }
    // The player Tobin chosen on the map (his figure stands there).
    static void ChooseTobin() {
        Person* p = g_persons[kTobinSlot] ? g_persons[kTobinSlot] : GameObjects().persons.Make(kTobinSlot);
        p->id = 77;
        p->real_id = kTobin;
        p->is_player = 1;
        p->iFlag = 2;
        g_targetPerson = p;
        g_targetId = p->id;
    }
    // Tobin on the friend list (a new friend's record).
    static void FriendTobin() {
        Feed(RecordBuilder::Short(kFriendRecord)
                 .U8(1)
                 .I32(kTobin)
                 .PadTo(7)
                 .Zeros(2)
                 .U8(3)
                 .U8(4)
                 .U16(40)
                 .Text("word", 6)
                 .Text("more", 10)
                 .Text("Tobin", 20));
    }
    // The friend window on tab `tab` (friends, strangers, blacklist), its first row right-clicked.
    void FriendTabRow(int tab) {
        AltKey('F');
        MenuFriend& f = *W().friends;
        Click(f.x + kFriendTabLeft + kFriendTabStep * tab + kFriendTabStep / 2, f.y + 44);
        ASSERT_EQ(f.tab, tab) << "the tab did not open";
        Frame();
        ListCtrl* const lists[] = {f.friend_list.get(), f.stranger_list.get(), f.black_list.get()};
        const ListCtrl& list = *lists[tab];
        RightClick(f.x + list.geom.x + 30, f.y + list.geom.y + list.GetRowY(0) + list.row_height / 2);
    }
    // The gourd window, opened from the character sheet, with Tobin for partner.
    void GourdWithPartner() {
        PressBar(1);
        MenuPerson& p = *W().person;
        const ControlGeom& b = p.gourd->geom;
        Click(p.x + b.x + b.w / 2, p.y + b.y + b.h / 2);
        Feed(RecordBuilder::Short(kGourdRecord).U8(1).I32(3).I32(4).I32(0).I32(1).I32(kTobin).Text("Tobin", 12));
    }
    // A button of the pop-up column beside the main bar (OTHER slides it in).
    void ColumnButton(int index) {
        PressBar(9);
        for (int i = 0; i < 90 && !G().popup_open; ++i) Frame();
        for (int i = 0; i < 30; ++i) Frame();
        PressBar(index);
    }

    // Each row opened, lit, drawn and clicked in turn; with `over_bag` the
    // bag, opened by its key once the menu is open, is moved under the menu
    // (a window in front of the menu's owner and under its rows).
    void RunRows(std::span<const MenuRow> rows, bool over_bag = false);
    // The tables: the game screen's and the character sheet's menus, the
    // social windows', and a team's (after Team()).
    static std::vector<MenuRow> GameScreenRows();
    static std::vector<MenuRow> SocialRows();
    static std::vector<MenuRow> TeamRows();
    // The player leads a team with Tobin.
    void Team() {
        for (const auto& [sub, id, name] :
             {std::tuple{kTeamLeader, kOwnId, "Ayla"}, std::tuple{kTeamAdded, kTobin, "Tobin"}})
            Feed(RecordBuilder::Short(kTeamRecord).U8(sub).I32(id).I32(kPortrait).U8(12).Text(name, 19));
        ASSERT_TRUE(G().in_team && g_roleAttr->team_leader) << "the team records made no team";
    }

protected:
    DemoWindowData demo;
    bool clock_installed = false;
    WCanvas canvas{kCanvasW, kCanvasH};
    std::vector<std::string> walks;
    std::optional<std::pair<int, int>> bag_home;  // where the bag stood before a row moved it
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

void PopupMenuTableTest::RunRows(std::span<const MenuRow> rows, bool over_bag) {
    for (const MenuRow& r : rows) {
        SCOPED_TRACE(r.name);
        r.open(*this);
        Frame();
        PopupMenu* m = r.menu(W());
        ASSERT_TRUE(m && m->IsOpen()) << "the player's press opened no menu";
        ASSERT_GT(m->GetCount(), r.row);
        const int px = m->x + std::min(20, m->width / 2), py = m->y + r.row * m->row_height + m->row_height / 2;
        if (over_bag) {
            if (!W().item_wnd || !W().item_wnd->IsShown()) AltKey('E');
            ASSERT_TRUE(W().item_wnd && W().item_wnd->IsShown()) << "the bag did not open";
            ASSERT_TRUE(m->IsOpen()) << "opening the bag closed the menu";
            MenuItemWnd& bag = *W().item_wnd;
            bag_home = {bag.x, bag.y};
            bag.SetPos(std::max(px - bag.w / 2, 0), std::max(py - bag.h / 2, 0));
            Frame();
            ASSERT_TRUE(bag.HitTest(px, py)) << "the bag does not lie under the row";
        }
        // Every row lights in turn, the chosen one last.
        for (int i = 0; i < m->GetCount(); ++i) {
            const int row = i == m->GetCount() - 1 ? r.row : (i < r.row ? i : i + 1);
            SCOPED_TRACE("row " + std::to_string(row));
            Move(px, m->y + row * m->row_height + m->row_height / 2);
            const std::vector<uint16_t> pixels = Frame();
            ASSERT_TRUE(m->IsOpen()) << "the pointer on a row closed the menu";
            EXPECT_EQ(m->hovered, row) << "the row under the pointer does not light";
            EXPECT_GE(LitShare(*m, pixels), kLitShare) << "the lit row is not seen in front";
        }
        walks.clear();
        Sent();
        // The menu ends the press: the game screen never holds it for the
        // windows or the ground beneath.
        g_mouseDown = 0;
        g_dragWindow = nullptr;
        G().OnLButtonDown(0, Point(px, py));
        EXPECT_EQ(g_mouseDown, 0) << "the press went on beneath the menu";
        EXPECT_EQ(g_dragWindow, nullptr) << "the press took hold of the window beneath";
        G().HandleLButtonUp(0, Point(px, py));
        Frame();
        EXPECT_FALSE(m->IsOpen()) << "the click left the menu open";
        const std::string sent = Sent();
        if (!r.line.empty()) {
            EXPECT_EQ(sent, r.line);
        }
        if (r.acted) {
            EXPECT_TRUE(r.acted(W())) << "the row did nothing";
        }
        EXPECT_TRUE(walks.empty()) << "the click reached the ground: the hero walks";
        // What the row opened is put away for the next row, the bag at its place.
        if (bag_home) W().item_wnd->SetPos(bag_home->first, bag_home->second);
        bag_home.reset();
        for (int i = G().window_count - 1; i >= 0; --i)
            if (MenuWindow* w = G().window_stack[i]; w && w->IsShown()) w->Show(false);
        for (MenuWindow* w : std::vector<MenuWindow*>{W().person.get(), W().item_wnd.get(), W().friends.get(),
                                                      W().find.get(), W().find_friend.get()})
            if (w && w->IsShown()) w->Show(false);
        for (MenuMessageWnd* box : {W().person ? W().person->org->confirm_box.get() : nullptr,
                                    W().org ? W().org->confirm_box.get() : nullptr})
            if (box) box->Show(false);
        for (PopupMenu* open : std::vector<PopupMenu*>(g_popupMenus))
            if (open->IsOpen()) open->open = 0;
    }
}

std::vector<MenuRow> PopupMenuTableTest::GameScreenRows() {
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
        ChooseTobin();
        t.RightClick(380, 20);
    };
    // The attack mode's button beside the minimap.
    auto attack_mode = [](PopupMenuTableTest& t) {
        g_roleAttr->level = 60;
        const ControlGeom& g = t.G().main_bar_buttons_c[t.G().attack_mode]->geom;
        t.Click(g.x + g.w / 2, g.y + g.h / 2);
    };
    // The guild member menu's first row opens the ranks beside it.
    auto guild_ranks = [guild](PopupMenuTableTest& t) {
        guild(t);
        t.PointAtRow(*t.W().person->org->member_menu, 0);
    };
    // The guild page's second list: Tobin asks to join.
    auto guild_join = [](PopupMenuTableTest& t) {
        t.Guild();
        MenuPerson& p = *t.W().person;
        t.Click(p.x + kJoinListX, p.y + kSubPageY);
        ASSERT_EQ(p.org->sub_page, 1) << "the join list did not open";
        Feed(RecordBuilder::Short(kOrgRecord).U8(']').I32(kTobin).U16(12).Text("Tobin", 16).U16(0).U8(0));
        t.Frame();
        t.RightClick(p.x + 60, p.y + OrgPages::kRowTop + OrgPages::kRowHeight / 2);
    };
    // Tobin's stall, chosen on the map, offers his pet Pip on its pets tab.
    auto stall_pet = [](PopupMenuTableTest& t) {
        ChooseTobin();
        Feed(RecordBuilder::Short(kShopRecord).U8(0).I8(MenuBuy::kKindStall).I32(kTobin));
        Feed(RecordBuilder::Short(kShopRecord)
                 .U8(MenuBuy::kGoodsRows + 1)
                 .I32(500)
                 .Zeros(4)
                 .U8(0)
                 .Zeros(1)
                 .Text("Pip", 16));
        ASSERT_TRUE(t.W().buy && t.W().buy->IsShown()) << "no stall";
        MenuBuy& b = *t.W().buy;
        t.Click(b.x + kStallPetTabX, b.y + kStallTabY);
        ASSERT_EQ(b.page, 1) << "the pets tab did not open";
        t.Frame();
        const ControlGeom& g = b.pet_list->geom;
        t.RightClick(b.x + g.x + 20, b.y + g.y + b.pet_list->GetRowY(0) + b.pet_list->row_height / 2);
    };
    // Tobin trades with the player and offers his pet Pip: its row in the trade window.
    auto trade_pet = [](PopupMenuTableTest& t) {
        Feed(RecordBuilder::Short(kTradeRecord).U8(1).I32(kTobin).Text("Tobin"));
        Feed(RecordBuilder::Short(kTradeRecord).U8(7).PadTo(kTradePetText).Text("|77|Pip|"));
        ASSERT_TRUE(t.W().exchange && t.W().exchange->IsShown()) << "no trade window";
        t.Frame();
        const MenuExchange& e = *t.W().exchange;
        const ControlGeom& g = e.partner_list->geom;
        t.RightClick(e.x + g.x + 20, e.y + g.y + e.partner_list->GetRowY(0) + e.partner_list->row_height / 2);
    };
    return {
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
        {"guild member, ranks beside (sheet, guild page)", guild_ranks,
         [](GameWindows& w) { return w.person ? w.person->org->member_submenu.get() : nullptr; }, 0, "",
         [](GameWindows& w) {
             const auto& box = w.person->org->confirm_box;
             return box && box->IsShown();
         }},
        {"guild join list (sheet, guild page)", guild_join,
         [](GameWindows& w) { return w.person ? w.person->org->join_menu.get() : nullptr; }, 0, "org accept 2001\r\n",
         nullptr},
        {"stall, a pet (pets tab)", stall_pet, [](GameWindows& w) { return w.buy ? w.buy->pet_menu.get() : nullptr; },
         0, "store ? 2001 24\r\n", nullptr},
        {"trade window, the partner's pet", trade_pet,
         [](GameWindows& w) { return w.exchange ? w.exchange->pet_menu.get() : nullptr; }, 0, "exchange ?? 4d#\r\n",
         nullptr},
        {"pet row (sheet, pet page)", pet, [](GameWindows& w) { return w.person ? w.person->pet_menu.get() : nullptr; },
         0, "", [](GameWindows& w) { return w.item_wnd && w.item_wnd->IsShown(); }},
        {"pet row over the pet's bag", pet_over_bag,
         [](GameWindows& w) { return w.person ? w.person->pet_menu.get() : nullptr; }, 3, "pet 51# lock\r\n", nullptr},
        {"friend list, empty place (PALS)", friends_empty,
         [](GameWindows& w) { return w.friends ? w.friends->empty_menu.get() : nullptr; }, 0, "",
         [](GameWindows& w) { return w.find && w.find->IsShown(); }},
    };
}

// The menus of the social windows: the guild ledger's member and applicant
// menus (and the member menu's appointments beside it), the gourd's partner
// menu, the party's groups, the friend search's three choices, and the friend
// window's friend, stranger and blacklist rows.
std::vector<MenuRow> PopupMenuTableTest::SocialRows() {
    const auto confirm_asked = [](GameWindows& w) {
        return w.org && w.org->confirm_box && w.org->confirm_box->IsShown();
    };
    auto ledger_member = [](PopupMenuTableTest& t) {
        t.Ledger(false);
        t.LedgerRow(1);
    };
    // The member menu's first row opens the appointments beside it.
    auto ledger_appoint = [ledger_member](PopupMenuTableTest& t) {
        ledger_member(t);
        t.PointAtRow(*t.W().org->member_menu, 0);
    };
    auto ledger_applicant = [](PopupMenuTableTest& t) {
        t.Ledger(true);
        t.LedgerRow(0);
    };
    auto ledger_skill = [](PopupMenuTableTest& t) { t.LedgerSkill(); };
    // The skill menu's first row opens the research choices beside it.
    auto ledger_research = [](PopupMenuTableTest& t) {
        t.LedgerSkill();
        t.PointAtRow(*t.W().org->skill_menu, 0);
    };
    auto gourd = [](PopupMenuTableTest& t) {
        t.GourdWithPartner();
        const MenuGourd& g = *t.W().gourd;
        t.RightClick(g.x + kGourdPartnerX, g.y + kGourdPartnerY);
    };
    // The party window, the player leading group 1 with Tobin in its second place.
    auto group = [](PopupMenuTableTest& t) {
        g_roleAttr->team_leader = 1;
        t.ColumnButton(13);
        for (int32_t id : {kOwnId, kTobin})
            Feed(RecordBuilder::Short(kMiscRecord)
                     .U8(kGroupMember)
                     .U8(1)
                     .I32(id)
                     .I32(12)
                     .Text(id == kOwnId ? "Ayla" : "Tobin", 19));
        const MenuGroupMenu& g = *t.W().group_menu;
        t.RightClick(g.x + kGroupNameX, g.y + kGroupTop + kGroupPlaceHeight + kGroupPlaceHeight / 2);
    };
    auto search_choice = [](int menu) {
        return [menu](PopupMenuTableTest& t) {
            t.AltKey('F');
            MenuFriend& f = *t.W().friends;
            const ControlGeom& s = f.search_button->geom;
            t.Click(f.x + s.x + s.w / 2, f.y + s.y + s.h / 2);
            ASSERT_TRUE(t.W().find_friend && t.W().find_friend->IsShown()) << "no friend search";
            MenuFindFriend& ff = *t.W().find_friend;
            const ControlGeom& b = ff.choice_buttons[menu]->geom;
            t.Click(ff.x + b.x + b.w / 2, ff.y + b.y + b.h / 2);
        };
    };
    auto chosen = [](int menu, int item) {
        return [menu, item](GameWindows& w) { return w.find_friend && w.find_friend->choice[menu] == item; };
    };
    auto friend_row = [](PopupMenuTableTest& t) {
        FriendTobin();
        t.FriendTabRow(0);
    };
    // A letter from Bram, no friend: a stranger.
    auto stranger_row = [](PopupMenuTableTest& t) {
        Feed(RecordBuilder::Short(kMailRecord)
                 .U8(0)
                 .I32(kBram)
                 .Text("2026-12-16 12:00", 19)
                 .Text("Bram", 12)
                 .Text("Letters for the mill?"));
        t.FriendTabRow(1);
    };
    auto black_row = [](PopupMenuTableTest& t) {
        Feed(RecordBuilder::Short(kBlacklistRecord).U8(1).I32(kTobin).Text("Tobin"));
        t.FriendTabRow(2);
    };
    return {
        {"guild ledger, member row", ledger_member,
         [](GameWindows& w) { return w.org ? w.org->member_menu.get() : nullptr; }, 1, "", confirm_asked},
        {"guild ledger, member row, appointments", ledger_appoint,
         [](GameWindows& w) { return w.org ? w.org->appoint_menu.get() : nullptr; }, 0, "", confirm_asked},
        {"guild ledger, applicant row", ledger_applicant,
         [](GameWindows& w) { return w.org ? w.org->applicant_menu.get() : nullptr; }, 0, "talk bb9# accept.2001\r\n",
         nullptr},
        {"guild ledger, skills page", ledger_skill,
         [](GameWindows& w) { return w.org ? w.org->skill_menu.get() : nullptr; }, 1, "", confirm_asked},
        {"guild ledger, skills page, research", ledger_research,
         [](GameWindows& w) { return w.org ? w.org->research_menu.get() : nullptr; }, 0, "talk bb9# research.104.1\r\n",
         nullptr},
        {"gourd, partner", gourd, [](GameWindows& w) { return w.gourd ? w.gourd->popup.get() : nullptr; }, 1,
         "team + 2001\r\n", nullptr},
        {"party groups (PARTY), a member", group,
         [](GameWindows& w) { return w.group_menu ? w.group_menu->popup.get() : nullptr; }, 0, "team g- 2001\r\n",
         nullptr},
        {"friend search, first choice", search_choice(0),
         [](GameWindows& w) { return w.find_friend ? w.find_friend->menus[0].get() : nullptr; }, 2, "", chosen(0, 2)},
        {"friend search, second choice", search_choice(1),
         [](GameWindows& w) { return w.find_friend ? w.find_friend->menus[1].get() : nullptr; }, 3, "", chosen(1, 3)},
        {"friend search, third choice", search_choice(2),
         [](GameWindows& w) { return w.find_friend ? w.find_friend->menus[2].get() : nullptr; }, 5, "", chosen(2, 5)},
        {"friend list, a friend", friend_row,
         [](GameWindows& w) { return w.friends ? w.friends->friend_menu.get() : nullptr; }, 1, "team + 2001\r\n",
         nullptr},
        {"friend window, a stranger", stranger_row,
         [](GameWindows& w) { return w.friends ? w.friends->stranger_menu.get() : nullptr; }, 1, "friend + 2002\r\n",
         nullptr},
        {"friend window, the blacklist", black_row,
         [](GameWindows& w) { return w.friends ? w.friends->black_menu.get() : nullptr; }, 0, "black - 2001\r\n",
         nullptr},
    };
}

// The game screen's menus of a team and of the chat: the player leads a team
// with Tobin; his row on the team panel, the own portrait's loot mode and loot
// type beside the portrait's menu, and Tobin's name in a chat line with Shift.
std::vector<MenuRow> PopupMenuTableTest::TeamRows() {
    auto member = [](PopupMenuTableTest& t) { t.RightClick(40, kTeamPanelTop + 20); };
    // The own portrait's first two rows open the loot menus beside them.
    auto loot = [](int row) {
        return [row](PopupMenuTableTest& t) {
            t.RightClick(40, 40);
            t.PointAtRow(*g_game->popup_menus[WinGame::kSelfMenu], row);
        };
    };
    auto link = [](PopupMenuTableTest& t) {
        Feed(RecordBuilder::Short(kChatRecord).Raw("\t+255,Tobin=2001\t- waves"));
        t.Frame();
        const ChatBox& box = *g_game->chat_box;
        int y = -1;
        for (int py = box.geom.y; py < box.geom.y + box.geom.h && y < 0; ++py)
            if (box.HitTestPlayerLink(box.geom.x + 5, py, nullptr, nullptr, 0)) y = py;
        ASSERT_GE(y, 0) << "no player link in the chat box";
        g_keyMods->shift = 1;
        t.RightClick(box.geom.x + 5, y);
        g_keyMods->shift = 0;
    };
    return {
        {"team panel, Tobin's row", member,
         [](GameWindows&) { return g_game->popup_menus[WinGame::kMemberMenu].get(); }, 0, "team = 2001\r\n", nullptr},
        {"own portrait, loot mode", loot(0),
         [](GameWindows&) { return g_game->popup_menus[WinGame::kLootModeMenu].get(); }, 2, "team gain mode 2\r\n",
         nullptr},
        {"own portrait, loot type", loot(1),
         [](GameWindows&) { return g_game->popup_menus[WinGame::kLootTypeMenu].get(); }, 1, "team gain type 2\r\n",
         nullptr},
        {"chat line, Tobin's name with Shift", link,
         [](GameWindows&) { return g_game->popup_menus[WinGame::kLinkMenu].get(); }, 2, "desc char 2001\r\n", nullptr},
    };
}

TEST_F(PopupMenuTableTest, EveryMenuLightsItsRowInFrontAndActsOnTheClick) { RunRows(GameScreenRows()); }

TEST_F(PopupMenuTableTest, EverySocialWindowMenuLightsItsRowInFrontAndActsOnTheClick) { RunRows(SocialRows()); }

TEST_F(PopupMenuTableTest, EveryTeamAndChatLinkMenuLightsItsRowInFrontAndActsOnTheClick) {
    Team();
    RunRows(TeamRows());
}

// The same menus with the bag moved under the chosen row once the menu is
// open: the row still lights in front of the bag, and the click is the menu's.
TEST_F(PopupMenuTableTest, EveryMenuOverTheBagKeepsItsRowsInFrontAndItsClicks) { RunRows(GameScreenRows(), true); }

TEST_F(PopupMenuTableTest, EverySocialWindowMenuOverTheBagKeepsItsRowsInFrontAndItsClicks) {
    RunRows(SocialRows(), true);
}

TEST_F(PopupMenuTableTest, EveryTeamAndChatLinkMenuOverTheBagKeepsItsRowsInFrontAndItsClicks) {
    Team();
    RunRows(TeamRows(), true);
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
