// What a list shows is what the player picks and reaches, each window opened as
// the player opens it on the demo data and played through the main window's
// routing: the fusion window after a return to its first tab, the help's topic
// tree at its end and below its last drawn row, a stall's ten pets, the chat
// box's page keys; the prize rings that the server starts and never ends; the
// friend's name tip once its menu has closed; and the help pages that tell how
// the friend menus and the Space key work.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "app/ClientObjects.h"
#include "app/MainApp.h"
#include "app/WheelHandler.h"
#include "control/MainBar.h"
#include "core/InputState.h"
#include "engine/WBackend.h"
#include "engine/WCanvas.h"
#include "engine/WEngine.h"
#include "engine/WFile.h"
#include "net/NetLink.h"
#include "platform/MessageBox.h"
#include "records/HandleServerMsg.h"
#include "scene/WinGame.h"
#include "support/DemoWindowData.h"
#include "support/FakeClock.h"
#include "support/GlobalsFixture.h"
#include "support/MousePoint.h"
#include "support/RecordBuilder.h"
#include "support/RingRecords.h"
#include "support/StallRecords.h"
#include "ui/ChatBox.h"
#include "ui/DescPopup.h"
#include "ui/IconListCtrl.h"
#include "ui/ListCtrl.h"
#include "ui/MenuButton.h"
#include "ui/NoticeBanner.h"
#include "ui/PictureButton.h"
#include "ui/PopupMenu.h"
#include "ui/ScrollBar.h"
#include "ui/WheelScroll.h"
#include "windows/GameWindows.h"
#include "windows/character/MenuPerson.h"
#include "windows/character/MenuPetCompound.h"
#include "windows/info/HelpTopicTree.h"
#include "windows/info/MenuHelp.h"
#include "windows/social/MenuChatWnd.h"
#include "windows/social/MenuFriend.h"
#include "windows/trade/MenuArk.h"
#include "windows/trade/MenuBuy.h"
#include "windows/trade/MenuErnie.h"

namespace {

using input_test::Point;

constexpr uint8_t kPetRecord = 161, kShopRecord = 40, kFriendRecord = 70, kBoxRecord = 145, kBookRecord = 166;
constexpr int32_t kSeller = 2001;
// A stall's pets tab, from the shop window's corner.
constexpr int kStallPetTabX = 100, kStallTabY = 38;
// The fusion window's first tab, from its corner.
constexpr int kFusionFirstTabX = 60, kFusionTabY = 15;
constexpr const char* kPicturePack = "menu/pic.dat";

WPARAM Wheel(int delta) { return WPARAM(uint32_t(uint16_t(int16_t(delta))) << 16); }

class ShownRowsTest : public GlobalsFixture {
public:
    void SetUp() override {
        GlobalsFixture::SetUp();
        if (std::string why = DemoWindowData::SkipReason("menu/help.dat"); !why.empty()) GTEST_SKIP() << why;
        WEngine_SetHeadless(true);
        SetMessageBoxHeadless(true);
        WResetBackend();
        demo.Open();
        WFile::OpenDataFile(kPicturePack);
        app = Objects().app.Make(nullptr, 0, 0, MainApp::kCanvasW, MainApp::kCanvasH);
        ResetWheelHandler();
        MakeGameObjects();
        InstallFakeClock(50000);
        clock_installed = true;
        GameObjects().key_mods.Make();
        g_game->Show(true);
        g_mainBarHooks.send_line = [](char*, int n) { return n; };
        Sent();
    }
    void TearDown() override {
        g_mainBarHooks = {};
        if (g_keyMods) g_keyMods->Reset();
        ResetWheelHandler();
        if (clock_installed) RemoveFakeClock();
        GlobalsFixture::TearDown();
        if (WFile::IsDataFileOpen(kPicturePack)) WFile::CloseDataFile(kPicturePack);
        demo.Close();
        WResetBackend();
    }

    GameWindows& W() { return *g_game->windows; }
    WinGame& G() { return *g_game; }

    void Frame() {
        g_fakeNow += 33;
        canvas.Clear(0);
        G().Draw(&canvas);
    }
    void Move(int x, int y) { app->SendMessage(WM_MOUSEMOVE, 0, Point(x, y)); }
    void Click(int x, int y) {
        g_fakeNow += 1000;  // never a double click
        Move(x, y);
        app->SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, Point(x, y));
        app->SendMessage(WM_LBUTTONUP, 0, Point(x, y));
    }
    void RightClick(int x, int y) {
        g_fakeNow += 1000;
        Move(x, y);
        app->SendMessage(WM_RBUTTONDOWN, MK_RBUTTON, Point(x, y));
        app->SendMessage(WM_RBUTTONUP, 0, Point(x, y));
    }
    void Scroll(int x, int y, int notches) {
        for (int i = 0; i < std::abs(notches); ++i)
            app->SendMessage(WM_MOUSEWHEEL, Wheel(notches < 0 ? -120 : 120), Point(x, y));
    }
    void PressBar(int index) {
        PictureButton* b = G().main_bar_order[index];
        ASSERT_NE(b, nullptr);
        Click(b->geom.x + b->geom.w / 2, b->geom.y + b->geom.h / 2);
    }
    // A press on the middle of a button placed at `g` in window `w`.
    void Press(const MenuWindow& w, const ControlGeom& g) { Click(w.x + g.x + g.w / 2, w.y + g.y + g.h / 2); }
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
    // The middle of shown row k of a list control.
    static void RowPoint(const ListCtrl& l, int k, int& x, int& y) {
        x = l.GetScreenX() + std::min(20, l.geom.w / 2);
        y = l.GetScreenY() + l.top_margin + k * l.row_height + l.row_height / 2;
    }
    // The middle of a scroll bar's arrow square: -1 the one above its track, 1 below.
    static void ArrowPoint(const ScrollBar& b, int end, int& x, int& y) {
        x = b.GetScreenX() + b.geom.w / 2;
        y = end < 0 ? b.GetScreenY() - 1 - b.geom.w / 2 : b.GetScreenY() + b.geom.h + 1 + b.geom.w / 2;
    }

    MainApp* app = nullptr;
    DemoWindowData demo;
    bool clock_installed = false;
    WCanvas canvas{MainApp::kCanvasW, MainApp::kCanvasH};
};

// Four pets; the fusion window's first list scrolled on by one, then its
// first tab pressed: the rows name the first pets again, and a press on the
// row that shows Bob picks Bob.
TEST_F(ShownRowsTest, TheFusionPicksThePetItsRowShowsAfterTheFirstTab) {
    const char* names[] = {"Ann", "Bob", "Cid", "Dot"};
    PressBar(4);  // the character sheet's pet page
    for (int i = 0; i < 4; ++i)
        Feed(RecordBuilder::Short(kPetRecord).U8(1).U32(0x51 + i).I32(i).Zeros(4 * 25).U8(0).Text(names[i], 19));
    Frame();
    ASSERT_TRUE(W().person && W().person->IsShown()) << "no pet page";
    MenuPerson& sheet = *W().person;
    int x = 0, y = 0;
    RowPoint(*sheet.pet_list, 0, x, y);
    Click(x, y);
    Press(sheet, sheet.fusion->geom);
    Frame();
    ASSERT_TRUE(W().pet_compound && W().pet_compound->IsShown()) << "the Fuse button opened no fusion window";
    MenuPetCompound& fusion = *W().pet_compound;
    Press(fusion, fusion.down1->geom);
    ASSERT_EQ(fusion.lists[0]->GetCell(0, 0), std::string("Bob")) << "the down arrow did not scroll";
    Click(fusion.x + kFusionFirstTabX, fusion.y + kFusionTabY);
    Frame();
    ASSERT_EQ(fusion.page, 0);
    for (int l = 0; l < 2; ++l)
        for (int r = 0; r < 3; ++r) EXPECT_EQ(fusion.lists[l]->GetCell(r, 0), std::string(names[r])) << l << r;
    int bob = -1;
    for (int r = 0; r < fusion.lists[0]->row_count; ++r)
        if (fusion.lists[0]->GetCell(r, 0) == std::string("Bob")) bob = r;
    ASSERT_GE(bob, 0);
    RowPoint(*fusion.lists[0], bob, x, y);
    Click(x, y);
    EXPECT_EQ(fusion.choice[0], 0x52u) << "a press on Bob's row picked pet " << fusion.choice[0];
}

// The demo's tree with every folder open holds 29 rows, more than its 20
// shown: its bar's end shows the last row (Guild), which a press picks;
// a press below the last drawn row picks nothing.
TEST_F(ShownRowsTest, TheHelpTreeEndsOnItsLastRowAndPicksOnlyDrawnRows) {
    G().HandleSysChar('H', 0);
    ASSERT_TRUE(W().help && W().help->IsShown()) << "Alt+H opened no help";
    MenuHelp& h = *W().help;
    HelpTopicTree& t = *h.tree;
    const int step = t.row_height;
    const auto rowY = [&](int shown) { return h.y + MenuHelp::kTreeHitY + shown * step + step / 2; };
    const int rowX = h.x + MenuHelp::kTreeHitX + 30;
    Frame();
    if (!t.root.expanded) Click(rowX, rowY(0));
    // The closed folders from the last up, so that each keeps its place (the
    // help opens with its first folder open).
    for (int f = int(t.root.children.size()) - 1; f >= 0; --f) {
        if (t.root.children[size_t(f)]->expanded) continue;
        int row = 1;
        for (int g = 0; g < f; ++g) {
            const help::TopicNode& folder = *t.root.children[size_t(g)];
            row += 1 + (folder.expanded ? int(folder.children.size()) : 0);
        }
        Click(rowX, rowY(row));
    }
    Frame();
    ASSERT_EQ(t.RowCount(), 29) << "the demo's tree changed";
    const int shown = t.ShownRows();
    ASSERT_LT(shown, t.RowCount());
    Scroll(rowX, rowY(3), -20);
    Frame();
    EXPECT_EQ(t.first_row + shown, t.RowCount())
        << "the end shows rows " << t.first_row + 1 << ".." << t.first_row + shown;
    EXPECT_EQ(t.last_drawn_row, t.RowCount()) << "the last row is never drawn";
    EXPECT_EQ(h.tree_bar->GetLine(), t.first_row);
    Click(rowX, rowY(shown - 1));
    EXPECT_EQ(h.Title(), "Guild");
    const int selected = t.selected_row;
    // Below the last drawn row: the slot of a row the view does not show.
    Scroll(rowX, rowY(3), 20);
    Click(rowX, rowY(shown));
    EXPECT_EQ(t.selected_row, selected) << "a press below the drawn rows picked row " << t.selected_row;
    EXPECT_EQ(h.Title(), "Guild");
}

// The help pages say what the player meets: the friend, stranger and
// blacklist menus open on the right button, and Space opens the chat line too.
TEST_F(ShownRowsTest, TheHelpPagesTellTheRightButtonAndTheSpaceKey) {
    G().HandleSysChar('H', 0);
    ASSERT_TRUE(W().help);
    struct Case {
        const char* page;
        const char* says;
        const char* not_said;
    } cases[] = {
        {"help\\0025.dat", "Right-click a friend for the menu", "\nClick a friend"},
        {"help\\0026.dat", "Right-click a stranger for the menu", "\nClick a stranger"},
        {"help\\0027.dat", "Right-click a name and choose Remove", "\nClick a name"},
        {"help\\0003.dat", "Space also opens the chat line", nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.page);
        ASSERT_EQ(W().help->OpenTopic(c.page, "t"), 1);
        const std::string& page = W().help->Page();
        EXPECT_NE(page.find(c.says), std::string::npos) << page;
        if (c.not_said) {
            EXPECT_EQ(page.find(c.not_said), std::string::npos) << page;
        }
    }
}

// A stall offers ten pets in a list of three rows: the wheel, the bar's arrows
// and its track bring each into view, and the tenth can be chosen and bought.
TEST_F(ShownRowsTest, AStallsTenPetsScrollAndTheLastIsBought) {
    Feed(RecordBuilder::Short(kShopRecord).U8(0).I8(MenuBuy::kKindStall).I32(kSeller));
    for (int i = 0; i < MenuBuy::kPetRows; ++i) Feed(StallPetRecord(kShopRecord, i));
    ASSERT_TRUE(W().buy && W().buy->IsShown()) << "no stall";
    MenuBuy& b = *W().buy;
    Click(b.x + kStallPetTabX, b.y + kStallTabY);
    ASSERT_EQ(b.page, 1) << "the pets tab did not open";
    Frame();
    ListCtrl& list = *b.pet_list;
    ASSERT_EQ(list.GetRowCount(), MenuBuy::kPetRows);
    const int shown = list.visible_rows;
    ASSERT_EQ(shown, 3);
    ASSERT_TRUE(b.pet_bar);
    ScrollBar& bar = *b.pet_bar;
    int x = 0, y = 0;
    RowPoint(list, 1, x, y);
    struct Step {
        const char* what;
        int first;  // the first row shown after it
    };
    int ax = 0, ay = 0;
    const Step steps[] = {{"the wheel on", kWheelLines}, {"the wheel back", 0}, {"the down arrow", 1},
                          {"the up arrow", 0},           {"the track", shown},  {"the wheel to the end", 7}};
    for (const Step& s : steps) {
        SCOPED_TRACE(s.what);
        const std::string w = s.what;
        if (w == "the wheel on") Scroll(x, y, -1);
        if (w == "the wheel back") Scroll(x, y, 1);
        if (w == "the down arrow" || w == "the up arrow") {
            ArrowPoint(bar, w == "the up arrow" ? -1 : 1, ax, ay);
            Click(ax, ay);
        }
        if (w == "the track") Click(bar.GetScreenX() + bar.geom.w / 2, bar.GetScreenY() + bar.geom.h - 1);
        if (w == "the wheel to the end") Scroll(x, y, -20);
        Frame();
        EXPECT_EQ(list.first_row, s.first);
        EXPECT_EQ(bar.GetLine(), s.first);
        EXPECT_TRUE(b.IsShown());
    }
    // The last shown row is the tenth pet: chosen and bought.
    RowPoint(list, shown - 1, x, y);
    Click(x, y);
    ASSERT_EQ(b.selected_pet, MenuBuy::kPetRows - 1) << "the press on Pet 10 chose pet " << b.selected_pet + 1;
    Sent();
    Press(b, b.pet_buy_button->geom);
    EXPECT_EQ(Sent(), "buy " + std::to_string(kSeller) + " 33 1 509\r\n");
}

// The box ring and the lottery ring, started by a server whose result never
// comes: the ring spins while the wait lasts; at its limit a notice says why
// and the ring closes.
TEST_F(ShownRowsTest, ARingWhoseResultNeverComesStopsWithANotice) {
    struct Case {
        const char* name;
        uint8_t record;
        std::vector<uint8_t> opening;  // the subtype bytes that show the ring
        MenuWindow* (*window)(GameWindows&);
    };
    const Case cases[] = {
        {"box ring", kBoxRecord, {1, 4, 0, 0, 0, 1}, [](GameWindows& w) -> MenuWindow* { return w.ark.get(); }},
        {"lottery", kBookRecord, {7}, [](GameWindows& w) -> MenuWindow* { return w.ernie.get(); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RecordBuilder open = RecordBuilder::Short(c.record);
        for (uint8_t v : c.opening) open.U8(v);
        Feed(open);
        MenuWindow* w = c.window(W());
        ASSERT_TRUE(w && w->IsShown()) << "the record showed no ring";
        for (int i = 0; i < 8; ++i) Feed(RingPrize(RecordBuilder::Short(c.record), uint8_t(i + 1), 300 + i));
        Feed(RecordBuilder::Short(c.record).U8(4));
        auto& ring = dynamic_cast<PrizeRingWindow&>(*w);
        ASSERT_EQ(ring.spinning, 1);
        Frame();
        g_fakeNow += PrizeRingWindow::kResultLimitMs - 1000;
        Frame();
        EXPECT_TRUE(w->IsShown());
        EXPECT_EQ(ring.spinning, 1) << "the ring stopped before its wait ended";
        g_fakeNow += 1000;
        Frame();
        EXPECT_FALSE(w->IsShown()) << "the ring still waits for a result that never came";
        EXPECT_EQ(ring.spinning, 0);
        EXPECT_EQ(G().notice_banner->text, PrizeRingWindow::kNoResultText);
        EXPECT_TRUE(G().notice_banner->IsShown());
    }
}

// Shift+PageUp and Shift+PageDown turn the chat box by the rows it shows.
TEST_F(ShownRowsTest, TheChatBoxPagesByTheRowsItShows) {
    ChatBox& box = *G().chat_box;
    for (int i = 0; i < 60; ++i) box.AddMessage(("Line " + std::to_string(i)).c_str(), 0);
    const int rows = box.shown_rows;
    ASSERT_GT(rows, 0);
    const int newest = box.view;
    g_keyMods->shift = 1;
    app->SendMessage(WM_KEYDOWN, VK_PRIOR, 0);
    const int back = (newest - box.view + box.ring.line_count) % box.ring.line_count;
    EXPECT_EQ(back, rows) << "a page went " << back << " lines while " << rows << " rows show";
    app->SendMessage(WM_KEYDOWN, VK_NEXT, 0);
    g_keyMods->shift = 0;
    EXPECT_EQ(box.view, newest);
}

// The friend's name tip shows while the pointer rests on the friend's row; the
// friend menu takes its place, and once a row of the menu is chosen (the
// pointer still, as a hand leaves it after a click) no name is left standing
// in the world.
TEST_F(ShownRowsTest, TheFriendsNameTipGoesWithTheMenu) {
    G().HandleSysChar('F', 0);
    ASSERT_TRUE(W().friends && W().friends->IsShown()) << "Alt+F opened no friend window";
    Feed(RecordBuilder::Short(kFriendRecord)
             .U8(1)
             .I32(kSeller)
             .PadTo(7)
             .Zeros(2)
             .U8(3)
             .U8(4)
             .U16(40)
             .Text("word", 6)
             .Text("more", 10)
             .Text("Tobin", 20));
    Frame();
    MenuFriend& f = *W().friends;
    ASSERT_GE(f.friend_list->GetRowCount(), 1);
    int x = 0, y = 0;
    RowPoint(*f.friend_list, f.friend_list->GetRowCount() - 1, x, y);
    Move(x, y);
    DescPopup& tip = *G().desc_popup;
    ASSERT_EQ(tip.subject, &f) << "no name tip on the friend's row";
    RightClick(x, y);
    PopupMenu& menu = *f.friend_menu;
    ASSERT_TRUE(menu.IsOpen()) << "the right button opened no friend menu";
    Frame();
    EXPECT_FALSE(tip.subject == &f && tip.slot > 0) << "the name tip stays under the menu";
    // The menu's first row (a private message) chosen.
    Click(menu.x + 20, menu.y + menu.row_height / 2);
    Frame();
    EXPECT_FALSE(menu.IsOpen());
    ASSERT_TRUE(W().chat_wnd && W().chat_wnd->IsShown()) << "the menu's first row opened no private chat";
    EXPECT_FALSE(tip.subject == &f && tip.slot > 0) << "the friend's name tip stays in the world";
}

}  // namespace
