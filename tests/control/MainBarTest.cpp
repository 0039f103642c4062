// The main bar: every button's place, tip and press (the windows it opens, the
// lines it sends, the cursor modes it starts), the skins, the key-strip paging,
// the attack-mode choice, the minimap switches and the slides frame by frame.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "PictureWriter.h"
#include "control/AutoFight.h"
#include "control/MainBar.h"
#include "core/TextTable.h"
#include "engine/WCanvas.h"
#include "scene/GameCursor.h"
#include "scene/Person.h"
#include "scene/PersonScene.h"
#include "scene/RoleAttr.h"
#include "scene/TargetState.h"
#include "scene/WinGame.h"
#include "support/ControlFixture.h"
#include "support/MousePoint.h"
#include "support/PictureFixtures.h"
#include "ui/ChatBox.h"
#include "ui/MenuButton.h"
#include "ui/NoticeBanner.h"
#include "ui/PictureButton.h"
#include "ui/PopupMenu.h"
#include "ui/TcaAnimation.h"
#include "windows/GameWindows.h"
#include "windows/character/MenuPerson.h"
#include "windows/character/MenuSkill.h"
#include "windows/info/MenuQuest.h"
#include "windows/info/MenuSetting.h"
#include "windows/social/MenuFriend.h"
#include "windows/social/MenuGroupMenu.h"
#include "windows/trade/MenuItemWnd.h"
#include "windows/trade/MenuShop.h"

namespace {

// A display-text table whose line n reads "L<n>".
void LoadNumberedTexts() {
    std::string table = "\xFF\xFE";
    for (int n = 0; n < 2400; ++n) table += "L" + std::to_string(n) + "\n";
    ASSERT_GT(LoadTextTableFromBytes(reinterpret_cast<const uint8_t*>(table.data()), table.size()), 2330);
}

std::string L(int n) { return "L" + std::to_string(n); }

class MainBarTest : public ControlFixture {
protected:
    void SetUp() override {
        ControlFixture::SetUp();
        LoadNumberedTexts();
        MakeGameObjects();
        g_hero->real_id = 4711;
        g_mainBarHooks.send_line = [this](char* line, int length) {
            sent.emplace_back(line, size_t(length));
            return 1;
        };
    }
    void TearDown() override {
        g_mainBarHooks = {};
        ControlFixture::TearDown();
    }
    WinGame& G() { return *g_game; }
    GameWindows& W() { return *g_game->windows; }
    // Runs the bar's slides for `frames` frames.
    void Frames(int frames) {
        for (int i = 0; i < frames; ++i) G().StepBarSlides();
    }

    std::vector<std::string> sent;
};

TEST_F(MainBarTest, SixteenButtonsTakeTheirPlacesTipsAndPresses) {
    for (int i = 0; i < kMainBarButtonCount; ++i) {
        const MainBarButtonDef& def = kMainBarButtonDefs[i];
        SCOPED_TRACE(def.name);
        PictureButton* b = G().main_bar_order[i];
        ASSERT_NE(b, nullptr);
        EXPECT_EQ(b, G().main_bar_buttons[i].get());
        EXPECT_EQ(b->geom.x, def.x);
        EXPECT_EQ(G().main_bar_home_y[i], def.y);
        EXPECT_EQ(G().main_bar_home_y[i], WinGame::MainBarHomeY(i));
        EXPECT_STREQ(b->tip, L(def.tip_line).c_str());
        EXPECT_TRUE(b->on_click);
    }
    EXPECT_EQ(G().main_bar_count, 16);
    EXPECT_EQ(G().main_bar_order[9]->geom.y, 560);
    EXPECT_EQ(G().main_bar_order[10]->geom.y, 520);
}

// The window that a button shows and hides.
TEST_F(MainBarTest, WindowButtonsShowAndHideTheirWindows) {
    struct Case {
        const char* name;
        int index;
        std::function<MenuWindow*()> window;
        std::vector<std::string> first_lines;  // sent by the press that shows it
    };
    const Case cases[] = {
        {"prop", 1, [this] { return W().person.get(); }, {}},
        {"item", 2, [this] { return W().item_wnd.get(); }, {}},
        {"skill", 3, [this] { return W().skill.get(); }, {}},
        {"pet", 4, [this] { return W().person.get(); }, {}},
        {"quest", 5, [this] { return W().quest.get(); }, {"quest list\r\n"}},
        {"friend", 7, [this] { return W().friends.get(); }, {}},
        {"setting", 10, [this] { return W().setting.get(); }, {}},
        {"group", 13, [this] { return W().group_menu.get(); }, {"team gInfo 4711\r\n"}},
        {"org", 14, [this] { return W().person.get(); }, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        sent.clear();
        G().main_bar_order[c.index]->on_click();
        MenuWindow* w = c.window();
        ASSERT_NE(w, nullptr);
        EXPECT_TRUE(w->IsShown());
        EXPECT_EQ(G().window_stack[0], w);
        EXPECT_EQ(sent, c.first_lines);
        sent.clear();
        G().main_bar_order[c.index]->on_click();
        EXPECT_FALSE(w->IsShown());
        EXPECT_TRUE(sent.empty()) << "closing sends nothing";
    }
}

// The three sheet buttons open the character sheet on their own page.
TEST_F(MainBarTest, SheetButtonsOpenTheirPages) {
    struct Case {
        const char* name;
        int index;
        int page;
    };
    const Case cases[] = {{"prop", 1, 0}, {"pet", 4, 1}, {"org", 14, 2}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (!W().person) W().person = std::make_unique<MenuPerson>(nullptr, 0, 0, 0, 0);
        W().person->Show(false);
        W().person->SelectPage((c.page + 1) % 3);
        G().main_bar_order[c.index]->on_click();
        EXPECT_TRUE(W().person->IsShown());
        EXPECT_EQ(W().person->CurrentPage(), c.page);
        G().main_bar_order[c.index]->on_click();
        EXPECT_FALSE(W().person->IsShown());
    }
}

TEST_F(MainBarTest, ShopButtonAsksTheServerOrClosesTheMall) {
    OnMainBarShop();
    EXPECT_EQ(sent, std::vector<std::string>{"buyitem\r\n"});
    W().shop = std::make_unique<MenuShop>(nullptr, 0, 0, 0, 0);
    W().shop->Show(true);
    sent.clear();
    OnMainBarShop();
    EXPECT_FALSE(W().shop->IsShown());
    EXPECT_TRUE(sent.empty());
    OnMainBarShop();  // made but hidden: the server opens it
    EXPECT_EQ(sent, std::vector<std::string>{"buyitem\r\n"});
}

TEST_F(MainBarTest, CommandButtonsEnterAndLeaveTheirCursorModes) {
    struct Case {
        const char* name;
        void (*press)();
        int before, after;
        const char* command;  // the cursor's command text afterwards (null: unchanged)
    };
    const Case cases[] = {
        {"team enters", OnMainBarTeam, 0, 57, nullptr},     {"team leaves", OnMainBarTeam, 4, 58, nullptr},
        {"team over trade", OnMainBarTeam, 5, 57, nullptr}, {"trade enters", OnMainBarTrade, 0, 67, "exchange"},
        {"trade leaves", OnMainBarTrade, 5, 68, nullptr},   {"give enters", OnMainBarGive, 18, 69, ""},
        {"give leaves", OnMainBarGive, 3, 70, ""},
    };
    GameCursor& c = *G().cursor;
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        c.SetMode(k.before, "old");
        k.press();
        EXPECT_EQ(c.mode, k.after);
        EXPECT_STREQ(c.command, k.command ? k.command : "old");
    }
}

TEST_F(MainBarTest, OtherControlsTakeTheirPlacesAndTips) {
    struct Case {
        const char* name;
        MenuButton* button;
        int x, y;
        std::string tip;
    };
    WinGame& g = G();
    const Case cases[] = {
        {"hide", g.bar_hide_button.get(), 0, 526, L(1774) + " (Alt+C)"},
        {"show", g.bar_show_button.get(), 0, 526, L(1775) + " (Alt+C)"},
        {"channel", g.channel_button.get(), 54, 539, ""},
        {"page up", g.key_up_button.get(), 358, 565, L(118)},
        {"page down", g.key_down_button.get(), 358, 588, L(117)},
        {"mail", g.mail_button.get(), 720, 176, ""},
        {"minimap step", g.main_bar_buttons_b[0].get(), 720, 25, L(1778)},
        {"minimap hide", g.main_bar_buttons_b[1].get(), 720, 25, L(1777)},
        {"players", g.main_bar_buttons_b[2].get(), 697, 39, L(1779) + "(F11)"},
        {"world map", g.main_bar_buttons_b[3].get(), 742, 39, L(1780) + "(Alt+D)"},
        {"no attack", g.main_bar_buttons_c[0].get(), 661, 152, L(2295)},
        {"all attack", g.main_bar_buttons_c[3].get(), 661, 152, L(2298)},
        {"auto settings", g.main_bar_small_buttons[0].get(), 542, -6, ""},
        {"hunt start", g.main_bar_small_buttons[1].get(), 640, 30, ""},
        {"hunt stop", g.main_bar_small_buttons[2].get(), 640, 30, ""},
        {"chat newest", g.chat_newest_button.get(), g.chat_box->geom.x + g.chat_box->geom.w - 44,
         g.chat_box->geom.y + 16 * g.chat_box->shown_rows, L(42)},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        ASSERT_NE(k.button, nullptr);
        EXPECT_EQ(k.button->geom.x, k.x);
        EXPECT_EQ(k.button->geom.y, k.y);
        EXPECT_EQ(std::string(k.button->tip), k.tip);
    }
    // The small buttons beside the chat slide with the bar; the hide button is live.
    ASSERT_EQ(g.bar_small_count, 5);
    const MenuButton* small[] = {g.bar_hide_button.get(), g.channel_button.get(), g.key_up_button.get(),
                                 g.key_down_button.get(), g.mail_button.get()};
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(g.bar_small_buttons[i], small[i]) << i;
        EXPECT_EQ(g.bar_small_home_y[i], small[i]->geom.y) << i;
    }
    EXPECT_EQ(g.chat_toggle_button, g.chat_newest_button.get());
    EXPECT_EQ(g.main_bar_extra_button, g.main_bar_small_buttons[1].get());
    EXPECT_EQ(W().screen.mail_button, g.mail_button.get());
}

TEST_F(MainBarTest, KeyPagesWrapBothWays) {
    struct Case {
        int from;
        bool up;
        int to;
    };
    const Case cases[] = {{0, true, 3}, {1, true, 0}, {3, true, 2}, {3, false, 0}, {0, false, 1}, {2, false, 3}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.from) + (c.up ? " up" : " down"));
        G().bound_number = c.from;
        W().screen.key_bar_dirty = 0;
        (c.up ? G().key_up_button : G().key_down_button)->on_click();
        EXPECT_EQ(G().bound_number, c.to);
        EXPECT_EQ(W().screen.key_bar_dirty, 1);
    }
}

TEST_F(MainBarTest, ColumnSlidesInAndOutAndRefusesWhileMoving) {
    WinGame& g = G();
    PictureButton* setting = g.main_bar_order[10];
    OnMainBarOther();
    EXPECT_EQ(g.popup_showing, 1);
    Frames(10);
    EXPECT_EQ(setting->geom.y, 520 + 150);
    OnMainBarOther();  // pressed while opening: nothing
    EXPECT_EQ(g.popup_showing, 1);
    EXPECT_EQ(g.popup_hiding, 0);
    Frames(15);
    EXPECT_EQ(g.popup_open, 1);
    EXPECT_EQ(g.popup_offset, 0);
    EXPECT_EQ(setting->geom.y, 520);
    EXPECT_EQ(g.main_bar_order[15]->geom.y, 320);
    OnMainBarOther();
    EXPECT_EQ(g.popup_hiding, 1);
    Frames(25);
    EXPECT_EQ(g.popup_open, 0);
    EXPECT_EQ(setting->geom.y, 520 + WinGame::kPopupHidden);
}

TEST_F(MainBarTest, HidingTheBarClosesTheColumnFirstAndSwapsTheLiveButton) {
    WinGame& g = G();
    OnMainBarOther();
    Frames(25);
    ASSERT_EQ(g.popup_open, 1);
    g.bar_hide_button->on_click();
    EXPECT_EQ(g.popup_hiding, 1);
    EXPECT_EQ(g.bar_lowering, 1);
    EXPECT_EQ(g.bar_small_buttons[0], g.bar_show_button.get());
    g.bar_show_button->on_click();  // refused while sliding
    EXPECT_EQ(g.bar_raising, 0);
    Frames(24);  // the column closes first
    EXPECT_EQ(g.popup_open, 1);
    EXPECT_EQ(g.bar_drop, 0);
    Frames(1);  // then, from the same frame on, the bar drops 56 pixels
    EXPECT_EQ(g.popup_open, 0);
    EXPECT_EQ(g.bar_drop, 4);
    Frames(13);
    EXPECT_EQ(g.bar_lowered, 1);
    EXPECT_EQ(g.bar_drop, WinGame::kBarDropMax);
    EXPECT_EQ(g.main_bar_order[0]->geom.y, 560 + 56);
    g.bar_hide_button->on_click();  // already hidden
    EXPECT_EQ(g.bar_lowering, 0);

    g.bar_show_button->on_click();
    EXPECT_EQ(g.bar_raising, 1);
    EXPECT_EQ(g.bar_lowered, 0);
    EXPECT_EQ(g.bar_small_buttons[0], g.bar_hide_button.get());
    Frames(14);
    EXPECT_EQ(g.bar_drop, 0);
    EXPECT_EQ(g.main_bar_order[0]->geom.y, 560);
    // The show button only works while the bar is hidden.
    g.ShowMainBar();
    EXPECT_EQ(g.bar_raising, 0);
}

TEST_F(MainBarTest, ResetPutsTheHideButtonBackAndStopsTheHunt) {
    WinGame& g = G();
    g.SetAutoHunt(true);
    g.HideMainBar();
    Frames(5);
    g.Reset();
    EXPECT_EQ(g.bar_small_buttons[0], g.bar_hide_button.get());
    EXPECT_EQ(W().screen.autohunt_on, 0);
    EXPECT_EQ(g.main_bar_extra_button, g.main_bar_small_buttons[1].get());
    EXPECT_EQ(g.bar_drop, 0);
}

TEST_F(MainBarTest, MinimapButtonsStepThroughTheStates) {
    WinGame& g = G();
    struct Case {
        int shown, translucent;
        bool step;  // the step button, else the hide button
        int shown_after, translucent_after;
    };
    const Case cases[] = {
        {0, 0, true, 1, 0},  {1, 0, true, 1, 1},  {1, 1, true, 1, 1},
        {1, 1, false, 0, 1}, {1, 0, false, 1, 0}, {0, 1, true, 1, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.shown) + std::to_string(c.translucent) + (c.step ? " step" : " hide"));
        g.panel_toggle_a = c.shown;
        g.panel_toggle_b = c.translucent;
        g.panel_toggle_dirty = 0;
        (c.step ? OnMinimapStep : OnMinimapHide)();
        EXPECT_EQ(g.panel_toggle_a, c.shown_after);
        EXPECT_EQ(g.panel_toggle_b, c.translucent_after);
        EXPECT_EQ(g.panel_toggle_dirty, 1);
    }
    // The hide button is the live one only while the minimap shows translucent.
    g.panel_toggle_a = 1;
    g.panel_toggle_b = 1;
    EXPECT_EQ(g.MinimapLiveButton(), g.main_bar_buttons_b[1].get());
    g.panel_toggle_b = 0;
    EXPECT_EQ(g.MinimapLiveButton(), g.main_bar_buttons_b[0].get());
    g.panel_toggle_a = 0;
    EXPECT_EQ(g.MinimapLiveButton(), g.main_bar_buttons_b[0].get());
}

TEST_F(MainBarTest, AttackModeNeedsLevelFortyAndNoHunt) {
    WinGame& g = G();
    g_roleAttr->level = 39;
    OnAttackModeButton();
    EXPECT_TRUE(!g.main_popup || !g.main_popup->IsOpen());
    EXPECT_TRUE(g.notice_banner->IsShown());

    g_roleAttr->level = 40;
    g.SetAutoHunt(true);
    OnAttackModeButton();
    EXPECT_TRUE(!g.main_popup || !g.main_popup->IsOpen());

    g.SetAutoHunt(false);
    OnAttackModeButton();
    ASSERT_TRUE(g.main_popup);
    EXPECT_TRUE(g.main_popup->IsOpen());
    ASSERT_EQ(g.main_popup->GetCount(), 4);
    for (int i = 0; i < 4; ++i) EXPECT_STREQ(g.main_popup->GetText(i), L(2295 + i).c_str()) << i;
    // Opened again it holds the same four, not eight.
    OnAttackModeButton();
    EXPECT_EQ(g.main_popup->GetCount(), 4);
}

TEST_F(MainBarTest, ChoosingAnAttackModeTellsTheServer) {
    WinGame& g = G();
    struct Case {
        int command;
        const char* line;  // null: refused
        int mode;
    };
    const Case cases[] = {{61, "set !attack 2\r\n", 2},
                          {59, "set !attack 0\r\n", 0},
                          {62, "set !attack 3\r\n", 3},
                          {63, nullptr, 3},
                          {58, nullptr, 3}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.command);
        sent.clear();
        g.popup_flag = 0;
        g.ChooseAttackMode(c.command);
        EXPECT_EQ(sent, c.line ? std::vector<std::string>{c.line} : std::vector<std::string>{});
        EXPECT_EQ(g.attack_mode, c.mode);
        EXPECT_EQ(g.popup_flag, c.line ? 1 : 0);
    }
}

TEST_F(MainBarTest, BookMailChatAndPlayerButtons) {
    WinGame& g = G();
    g.book_notice = 1;
    OnBookClick();
    EXPECT_EQ(g.book_notice, 0);
    EXPECT_EQ(sent, std::vector<std::string>{"krdict open\r\n"});

    // The first press fetches the stored mail; later ones send nothing.
    sent.clear();
    ASSERT_EQ(g.mail_fetch_pending, 1);
    g.mail_button->on_click();
    g.mail_button->on_click();
    EXPECT_EQ(sent, std::vector<std::string>{"mail\r\n"});
    EXPECT_EQ(g.mail_fetch_pending, 0);

    g.chat_follows_newest = 0;
    g.chat_newest_button->on_click();
    EXPECT_EQ(g.chat_follows_newest, 1);

    g_personScene.show_players = 1;
    g_clickPlayers = 1;
    EXPECT_EQ(OnPlayerVisibility(), 0);
    EXPECT_EQ(g_personScene.show_players, 0);
    EXPECT_EQ(g_clickPlayers, 0);
    EXPECT_EQ(OnPlayerVisibility(), 1);
    EXPECT_EQ(g_personScene.show_players, 1);
    EXPECT_EQ(g_clickPlayers, 1);

    g.cursor->SetMode(18);
    OnWorldMapButton();
    EXPECT_TRUE(W().world_map);
    EXPECT_EQ(g.cursor->mode, 0);
}

// The button that ends the chat's scroll-back (a blank picture) names itself
// under the pointer while the pane shows: its tip never came, so nothing told a
// player how the pane closes. While the box follows its newest lines the button
// is not there to point at.
TEST_F(MainBarTest, TheChatNewestButtonShowsItsTipWhileTheScrollBackPaneShows) {
    WinGame& g = G();
    ASSERT_TRUE(g.chat_box && g.chat_toggle_button && g.desc_popup);
    for (int i = 0; i < 40; ++i) g.chat_box->AddMessage(("line " + std::to_string(i)).c_str(), 0);
    ControlGeom& b = g.chat_toggle_button->geom;
    b.w = b.h = 15;  // no pictures in the test's folder: the button's own size
    using input_test::Point;
    const LPARAM onButton = Point(b.x + b.w / 2, b.y + b.h / 2);
    for (const bool scrolled : {true, false}) {
        SCOPED_TRACE(scrolled ? "scrolled back" : "following the newest lines");
        if (scrolled) g.ScrollChat(1);
        ASSERT_EQ(g.chat_box->scrolled_back, scrolled ? 1 : 0);
        g.OnMouseMove(0, Point(b.x + b.w / 2, b.y - 40));
        g_hoverButton = nullptr;
        g.OnMouseMove(0, onButton);
        EXPECT_EQ(g_hoverButton == g.chat_toggle_button, scrolled);
        EXPECT_EQ(std::string(g.desc_popup->text) == L(42), scrolled);
        g.ScrollChat(2);
    }
}

TEST_F(MainBarTest, HuntButtonsSwitchTheHuntAndTheLiveButton) {
    WinGame& g = G();
    W().screen.overload_count = 3;
    g.main_bar_small_buttons[1]->on_click();
    EXPECT_EQ(W().screen.autohunt_on, 1);
    EXPECT_EQ(W().screen.overload_count, 0);
    EXPECT_EQ(g.main_bar_extra_button, g.main_bar_small_buttons[2].get());
    g.main_bar_small_buttons[2]->on_click();
    EXPECT_EQ(W().screen.autohunt_on, 0);
    EXPECT_EQ(g.main_bar_extra_button, g.main_bar_small_buttons[1].get());
    // A rebuild keeps the live button of the hunt's state.
    g.SetAutoHunt(true);
    g.BuildMainBar();
    EXPECT_EQ(g.main_bar_extra_button, g.main_bar_small_buttons[2].get());
}

TEST_F(MainBarTest, SkinChangeReloadsPicturesAndKeepsTheControls) {
    using picture_test::MakeFrame;
    std::string err;
    const auto tcb = [&](int w, int h) { return BuildTcb(MakeFrame(w, h, 1), false, 0, 0, &err); };
    const auto tca = [&](int w, int h) {
        return BuildTca(std::vector<RgbaImage>{MakeFrame(w, h, 2), MakeFrame(w, h, 3)}, false, 0, 0, &err);
    };
    picture_test::MemoryPack pack("menu/main.dat", {{"menu/main/blue/shop/1.tcb", tcb(40, 38)},
                                                    {"menu/main/blue/shop/2.tcb", tcb(40, 38)},
                                                    {"menu/main/pink/shop/1.tcb", tcb(30, 20)},
                                                    {"menu/main/pink/shop/2.tcb", tcb(30, 20)},
                                                    {"menu/main/blue/hide.tca", tca(16, 16)},
                                                    {"menu/main/pink/hide.tca", tca(12, 10)},
                                                    {"menu/main/blue/moon.tcb", tcb(48, 48)},
                                                    {"menu/main/pink/moon.tcb", tcb(20, 20)}});
    WinGame& g = G();
    PictureButton* shop = g.main_bar_order[0];
    MenuButton* hide = g.bar_hide_button.get();
    struct Case {
        int skin;
        int shop_w, hide_w, moon_w;
    };
    const Case cases[] = {{0, 40, 16, 48}, {1, 30, 12, 20}, {0, 40, 16, 48}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.skin);
        g.skin = c.skin;
        g.BuildMainBar();
        EXPECT_EQ(g.main_bar_order[0], shop);
        EXPECT_EQ(g.bar_hide_button.get(), hide);
        EXPECT_EQ(shop->geom.w, c.shop_w);
        EXPECT_EQ(hide->geom.w, c.hide_w);
        EXPECT_EQ(g.moon_picture.w, c.moon_w);
        EXPECT_EQ(shop->geom.x, 380);
        EXPECT_STREQ(shop->tip, "L248");
    }
}

}  // namespace

namespace {

TEST_F(MainBarTest, BookNoticeTurnsAPageEveryFourFramesWhileSet) {
    using picture_test::MakeFrame;
    std::string err;
    picture_test::MemoryPack pack(
        "menu/booktest.dat",
        {{"menu/booktest/book.tca",
          BuildTca(std::vector<RgbaImage>{MakeFrame(8, 8, 1), MakeFrame(8, 8, 2), MakeFrame(8, 8, 3)}, false, 0, 0,
                   &err)}});
    WinGame& g = G();
    g.book_notice_anim = std::make_unique<TcaAnimation>();
    ASSERT_EQ(g.book_notice_anim->Load("menu/booktest/book.tca"), 0);
    WCanvas canvas(800, 600);
    g.DrawBookNotice(&canvas);
    EXPECT_EQ(g.book_notice_frame, 0) << "not shown: not animated";
    g.book_notice = 1;
    std::vector<int> frames;
    for (int i = 0; i < 13; ++i) {
        g.DrawBookNotice(&canvas);
        frames.push_back(g.book_notice_frame);
    }
    EXPECT_EQ(frames, (std::vector<int>{0, 0, 0, 1, 1, 1, 1, 2, 2, 2, 2, 0, 0}));
}

TEST_F(MainBarTest, TheAttackModeButtonShowsWithTheMinimap) {
    WinGame& g = G();
    WCanvas canvas(800, 600);
    g.popup_flag = 1;
    g.attack_mode = 7;  // out of range: nothing drawn, no fault
    g.DrawAttackModeButton(&canvas);
    EXPECT_EQ(g.popup_flag, 0);
    g.attack_mode = 2;
    g.panel_toggle_a = 0;
    g.DrawAttackModeButton(&canvas);
    g.panel_toggle_a = 1;
    g.DrawAttackModeButton(&canvas);
    g.DrawAttackModeButton(nullptr);
}

}  // namespace
