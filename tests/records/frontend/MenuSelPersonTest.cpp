// The character selection screen: character records filling the slots, the
// grid's cells, selection by click, double click, turn buttons and Enter, the
// create and back steps, entering the game (the slot line on the scripted
// server) and the busy state of an attempt, and a golden picture.
#include "frontend/MenuSelPerson.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>

#include "app/ClientObjects.h"
#include "core/InputState.h"
#include "engine/WCanvas.h"
#include "engine/WPixel.h"
#include "frontend/FrontEndScreens.h"
#include "frontend/LoginLines.h"
#include "frontend/MenuLogin.h"
#include "frontend/MenuNewLogin.h"
#include "frontend/MenuServer.h"
#include "frontend/ScriptedServerFixture.h"
#include "frontend/SelectionFixtures.h"
#include "records/RecordFeed.h"
#include "scene/CharOrderTable.h"
#include "scene/GameCursor.h"
#include "scene/Person.h"
#include "scene/PersonFigure.h"
#include "scene/PersonScene.h"
#include "support/GlobalsFixture.h"
#include "support/GoldenPicture.h"
#include "support/MousePoint.h"
#include "ui/MenuButton.h"
#include "windows/GameWindows.h"
#include "windows/social/MenuChatWnd.h"

using namespace frontend_test;

namespace {

using record_feed::Deliver;

MemoryPack::Members SelectionArt() {
    using button_test::Solid;
    using button_test::SolidTca;
    MemoryPack::Members m;
    RgbaImage back = Panel(800, 600, 0x102030, 0x203860, 700, 360, 92, 160);
    // The six cells, each a frame of its own, and an open middle where figures show.
    for (int i = 0; i < 6; ++i) {
        const int cx = 190 * (i % 3) + 100, cy = 203 * (i / 3) + 54;
        for (int y = cy; y < cy + 203; ++y)
            for (int x = cx; x < cx + 190; ++x)
                if (x < cx + 4 || x >= cx + 186 || y < cy + 4 || y >= cy + 199) back.Set(x, y, 0x6080A0);
    }
    // The background is drawn last: only its transparent middle lets the rest show.
    for (int y = 60; y < 250; ++y)
        for (int x = 110; x < 660; ++x) back.Set(x, y, 0, 0);
    for (int y = 260; y < 452; ++y)
        for (int x = 110; x < 660; ++x) back.Set(x, y, 0, 0);
    m["menu/selperson/back.tcb"] = BuildTcb(back);
    RgbaImage frame(194, 207);
    for (int y = 0; y < 207; ++y)
        for (int x = 0; x < 194; ++x)
            if (x < 3 || x >= 191 || y < 3 || y >= 204) frame.Set(x, y, 0xF8D000);
    m["menu/selperson/sel.tca"] = BuildTca({frame, frame});
    m["menu/selperson/sel2.tca"] = BuildTca({Solid(40, 6, 0x80E0F8), Solid(40, 6, 0x40A0F8)});
    m["menu/selperson/left.tca"] = SolidTca(4, 18, 18);
    m["menu/selperson/right.tca"] = SolidTca(4, 18, 18);
    m["menu/selperson/login.tca"] = SolidTca(4, 72, 36);
    m["menu/selperson/create.tca"] = SolidTca(4, 72, 36);
    m["menu/selperson/prestep.tca"] = SolidTca(4, 72, 36);
    m["menu/main/del.tca"] = SolidTca(4, 72, 36);
    return m;
}

using input_test::Point;

class MenuSelPersonTest : public FrontEndTestOn<GlobalsFixture> {
protected:
    void SetUp() override {
        FrontEndTestOn<GlobalsFixture>::SetUp();
        g_spriteSetCache.Clear();
        g_newModels = 0;
        g_game->frame_counter = 100;  // the frame loop's count, which the sprite cache reads
        g_figureShowcase = {};
        Mount(SelectionArt());
        // One "char.dat": the figure code opens and closes the packs it names itself.
        MemoryPack::Members figures = FigurePack(10001, 0x3058C8);
        figures.merge(FigurePack(11001, 0xC83058));
        Mount(figures);
    }
    void TearDown() override {
        g_doubleClick = 0;
        g_spriteSetCache.Clear();
        FrontEndTestOn<GlobalsFixture>::TearDown();
    }
    // Slots 1 and 3 filled, as a character list brings them.
    MenuSelPerson& TwoCharacters() {
        SlotRecord a;
        a.slot = 1;
        a.id = 100;
        a.name = "Alder";
        Deliver(FullRecord(a));
        SlotRecord b;
        b.slot = 3;
        b.id = 300;
        b.cloth = 11001;
        b.name = "Birch";
        Deliver(FullRecord(b));
        EXPECT_NE(g_menuSelPerson, nullptr);
        return *g_menuSelPerson;
    }
    void Click(MenuSelPerson& s, int x, int y, bool twice = false) {
        g_doubleClick = twice ? 1 : 0;
        s.OnLButtonDown(0, Point(x, y));
        s.OnLButtonUp(0, Point(x, y));
        g_doubleClick = 0;
    }
    static void ClickCell(MenuSelPerson& s, int slot, bool twice = false) {
        g_doubleClick = twice ? 1 : 0;
        s.OnLButtonDown(0, Point(MenuSelPerson::FigureX(slot), MenuSelPerson::FigureY(slot)));
        g_doubleClick = 0;
    }
};

TEST_F(MenuSelPersonTest, CharacterRecordsFillTheSlots) {
    struct Case {
        const char* what;
        bool full;
        SlotRecord rec;
        bool filled;
        const char* name;
        const char* text;
        int weapon;
    };
    SlotRecord base;
    auto with = [&](auto change) {
        SlotRecord r = base;
        change(r);
        return r;
    };
    const Case cases[] = {
        {"full", true, base, true, "Hero", "text", 61},
        {"weapon 0 becomes 60", true, with([](SlotRecord& r) { r.weapon = 0; }), true, "Hero", "text", 60},
        {"name cut at its blank, text keeps blanks", true, with([](SlotRecord& r) {
             r.name = "Ab Cd";
             r.text = "x y z";
         }),
         true, "Ab", "x y z", 61},
        {"short form", false, base, true, "Hero", "text", 60},
        {"short text cut at its blank", false, with([](SlotRecord& r) { r.text = "a b"; }), true, "Hero", "a", 60},
        {"id 0", true, with([](SlotRecord& r) { r.id = 0; }), false, "", "", 0},
        {"negative id", false, with([](SlotRecord& r) { r.id = -5; }), false, "", "", 0},
        {"slot 0", true, with([](SlotRecord& r) { r.slot = 0; }), false, "", "", 0},
        {"slot 7", true, with([](SlotRecord& r) { r.slot = 7; }), false, "", "", 0},
        {"name of 12 bytes", true, with([](SlotRecord& r) { r.name = "abcdefghijkl"; }), true, "abcdefghijkl", "text",
         61},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Objects().menu_sel_person.Reset();
        Deliver(c.full ? FullRecord(c.rec) : ShortRecord(c.rec));
        ASSERT_NE(g_menuSelPerson, nullptr);
        MenuSelPerson& s = *g_menuSelPerson;
        EXPECT_TRUE(s.IsShown());
        const int index = std::clamp(c.rec.slot - 1, 0, 5);
        EXPECT_EQ(s.FilledCount(), c.filled ? 1 : 0);
        if (!c.filled) continue;
        const Person& f = *s.figures[index];
        EXPECT_EQ(f.id, c.rec.id);
        EXPECT_STREQ(f.charname, c.name);
        EXPECT_STREQ(s.slot_texts[index], c.text);
        EXPECT_EQ(f.weapon, c.weapon);
        EXPECT_EQ(s.info_values[index], 7);
        EXPECT_EQ(f.cloth, 10001);
        EXPECT_EQ(f.action, 1);
        EXPECT_EQ(f.iFlag, 2);
        EXPECT_EQ(f.figure_mode, 1);
        EXPECT_EQ(f.hair, c.full ? 3 : 0);
        EXPECT_EQ(f.weaponlevel, c.full ? 2 : 0);
        EXPECT_TRUE(f.LayerValid(0));  // the images were loaded
        // Show runs after the record and selects slot 0 again.
        EXPECT_EQ(s.selected, 0);
    }
}

TEST_F(MenuSelPersonTest, ColoursBecomeLayerTints) {
    SlotRecord r;
    r.colour = 0xF800;  // RGB565 red
    r.part1 = 5;
    r.part2 = -2;
    Deliver(FullRecord(r));
    const Person& f = *g_menuSelPerson->figures[0];
    const int32_t red = int32_t(PixelToRgb(0xF800));
    for (int layer : {1, 3, 4, 5, 6, 7}) {
        SCOPED_TRACE(layer);
        EXPECT_EQ(f.tint[layer], red);
    }
    for (int layer : {0, 2, 8}) EXPECT_EQ(f.tint[layer], 0);
    EXPECT_EQ(f.extra_part, 5);
    EXPECT_EQ(f.extra_part2, -2);
}

// A record shorter than its fields is dropped whole, not read past its end.
TEST_F(MenuSelPersonTest, ShortRecordsAreDropped) {
    for (bool full : {true, false}) {
        SCOPED_TRACE(full);
        Objects().menu_sel_person.Reset();
        std::vector<uint8_t> rec = full ? FullRecord(SlotRecord{}) : ShortRecord(SlotRecord{});
        rec.resize(rec.size() - 3);  // the text field's end is missing
        rec[0] = uint8_t(rec.size());
        rec.back() = 0;
        Deliver(rec);
        ASSERT_NE(g_menuSelPerson, nullptr);
        EXPECT_EQ(g_menuSelPerson->FilledCount(), 0);
    }
}

TEST_F(MenuSelPersonTest, ButtonListFollowsTheFilledSlots) {
    Objects().menu_sel_person.Make(nullptr, 0, 0, 0, 0);
    MenuSelPerson& s = *g_menuSelPerson;
    EXPECT_EQ(s.button_count, 15);
    EXPECT_EQ(s.button_list[12], s.create_button.get());
    EXPECT_EQ(s.button_list[13], s.login_button.get());
    EXPECT_EQ(s.login_button->state, 0);
    for (int slot : {5, 2}) {
        SlotRecord r;
        r.slot = slot;
        r.id = slot * 10;
        Deliver(FullRecord(r));
    }
    ASSERT_EQ(s.button_count, 7);
    const MenuButton* want[] = {s.turn_left_buttons[1].get(),  s.turn_left_buttons[4].get(),
                                s.turn_right_buttons[1].get(), s.turn_right_buttons[4].get(),
                                s.create_button.get(),         s.back_button.get(),
                                s.login_button.get()};
    for (int i = 0; i < 7; ++i) EXPECT_EQ(s.button_list[i], want[i]) << i;
    EXPECT_EQ(s.create_button->state, 1);
    // The delete button is never listed.
    for (int i = 0; i < s.button_count; ++i) EXPECT_NE(s.button_list[i], s.delete_button.get());

    for (int slot = 1; slot <= 6; ++slot) {
        SlotRecord r;
        r.slot = slot;
        r.id = slot;
        Deliver(ShortRecord(r));
    }
    EXPECT_EQ(s.button_count, 15);
    EXPECT_EQ(s.create_button->state, 0);
    EXPECT_EQ(s.TargetSlot(), -1);
}

TEST_F(MenuSelPersonTest, CellsShareTheirEdgesWithTheLowerSlot) {
    struct Case {
        int x, y, slot;
    } cases[] = {
        {100, 54, 0},  {290, 100, 0}, {291, 100, 1}, {480, 100, 1}, {670, 100, 2}, {671, 100, -1},
        {99, 100, -1}, {200, 53, -1}, {200, 257, 0}, {200, 258, 3}, {670, 460, 5}, {670, 461, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.x) + "," + std::to_string(c.y));
        EXPECT_EQ(MenuSelPerson::CellAt(c.x, c.y), c.slot);
    }
}

TEST_F(MenuSelPersonTest, TargetSlot) {
    MenuSelPerson& s = TwoCharacters();
    struct Case {
        int selected, target;
    } cases[] = {{2, 2}, {0, 2}, {4, 5}, {1, 2}, {-1, 2}, {5, 6}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.selected);
        s.selected = c.selected;
        EXPECT_EQ(s.TargetSlot(), c.target);
    }
}

TEST_F(MenuSelPersonTest, ClicksSelectAndDoubleClicksCreateOrEnter) {
    MenuSelPerson& s = TwoCharacters();
    EXPECT_EQ(s.selected, 0);
    EXPECT_EQ(s.figures[0]->is_trans, -1);  // the selected figure moves
    EXPECT_EQ(s.login_button->state, 1);

    ClickCell(s, 2);
    EXPECT_EQ(s.selected, 2);
    EXPECT_EQ(s.figures[0]->is_trans, 130);
    EXPECT_EQ(s.figures[2]->is_trans, -1);

    ClickCell(s, 1);  // an empty slot: no entering
    EXPECT_EQ(s.selected, 1);
    EXPECT_EQ(s.login_button->state, 0);
    EXPECT_EQ(s.OnChar(13, 0), 0);
    EXPECT_EQ(s.busy, 0);

    ClickCell(s, 1, true);  // double click on it: the creation screen for slot 2
    ASSERT_NE(g_menuNewLogin, nullptr);
    EXPECT_TRUE(g_menuNewLogin->IsShown());
    EXPECT_EQ(g_menuNewLogin->target_slot, 2);
    EXPECT_FALSE(s.IsShown());

    g_menuNewLogin->OnCreationBack();
    EXPECT_TRUE(s.IsShown());
    EXPECT_FALSE(g_menuNewLogin->IsShown());

    ClickCell(s, 2);
    ClickCell(s, 2, true);  // double click on a filled slot enters the game
    EXPECT_EQ(s.busy, 1);
    EXPECT_EQ(s.entered_id, 300);
    EXPECT_EQ(s.login_button->state, 0);
    EXPECT_EQ(g_game->cursor->CursorMode(), 49);
    ASSERT_NE(g_game->windows, nullptr);
    EXPECT_NE(g_game->windows->chat_wnd, nullptr);  // the private chat window is made

    // While entering, clicks and Enter are taken and ignored.
    ClickCell(s, 0);
    EXPECT_EQ(s.selected, 2);
    EXPECT_EQ(s.OnChar(13, 0), 1);
    EXPECT_EQ(s.busy, 1);
}

// Back works while the game is entered: it gives the entry up (the link
// stops and waits for nothing, the wait pointer goes) and goes back.
TEST_F(MenuSelPersonTest, BackWhileEnteringGivesTheEntryUp) {
    g_frontEndHooks.launch_mode = [] { return 0; };
    Objects().net.Make();
    MenuSelPerson& s = TwoCharacters();
    s.OnEnterGame();
    ASSERT_EQ(s.busy, 1);
    ASSERT_TRUE(g_net->AwaitingAnswer());
    const MenuButton& back = *s.back_button;
    Click(s, back.geom.x + 10, back.geom.y + 10);
    EXPECT_FALSE(s.IsShown());
    ASSERT_NE(g_menuLogin, nullptr);
    EXPECT_TRUE(g_menuLogin->IsShown());
    EXPECT_EQ(s.busy, 0);
    EXPECT_EQ(g_net->stop.load(), 1);
    EXPECT_FALSE(g_net->AwaitingAnswer());
    if (g_game && g_game->cursor) {
        EXPECT_NE(g_game->cursor->CursorMode(), 49);
    }
    Objects().net.Reset();
}

// A failed attempt (status 1 to 3), an ended connection (8, 9), a login form
// opened again (17) or a new character list all end the busy state.
TEST_F(MenuSelPersonTest, BusyEndsWithTheAttempt) {
    for (int code : {1, 2, 3, 8, 9, 17, -1}) {
        SCOPED_TRACE(code);
        Objects().menu_sel_person.Reset();
        MenuSelPerson& s = TwoCharacters();
        s.OnEnterGame();
        ASSERT_EQ(s.busy, 1);
        if (code < 0)
            Deliver(FullRecord(SlotRecord{}));
        else
            Deliver(RecordBuilder::Short(255).U8(uint8_t(code)).Build());
        ASSERT_EQ(g_menuSelPerson, &s);
        EXPECT_EQ(s.busy, 0);
        if (code >= 0 && code <= 3) {
            EXPECT_EQ(s.login_button->state, 1);
        }
        if (g_net) g_net->stop.store(0);
    }
}

// The list that answers a creation selects the new character (in whatever
// slot the server gave it); a list after a login selects the first slot.
TEST_F(MenuSelPersonTest, TheListAfterACreationSelectsTheNewCharacter) {
    MenuSelPerson& s = TwoCharacters();
    EXPECT_EQ(s.selected, 0);
    s.OnSelectionCreate();
    ASSERT_NE(g_menuNewLogin, nullptr);
    g_menuNewLogin->request_sent = 1;  // the create line went out
    // The whole list again, the new character in slot 2 among them.
    for (auto [slot, id] : {std::pair{1, 100}, std::pair{2, 200}, std::pair{3, 300}}) {
        SlotRecord r;
        r.slot = slot;
        r.id = id;
        r.name = "Cedar";
        Deliver(FullRecord(r));
    }
    EXPECT_TRUE(s.IsShown());
    EXPECT_EQ(s.selected, 1);
    // A new login's list selects the first slot again.
    s.ResetSlots();
    TwoCharacters();
    EXPECT_EQ(s.selected, 0);
}

// A list whose records come in another order than the slots': the chosen slot
// is filled by a later record, and its Enter button is usable then, its figure
// moves, and a press on the button enters with that character. A record that
// fills the chosen slot again keeps it so.
TEST_F(MenuSelPersonTest, ARecordThatFillsTheChosenSlotMakesEnterUsable) {
    for (const int order : {0, 1}) {
        SCOPED_TRACE(order ? "slot 1 filled twice" : "slot 3 before slot 1");
        Objects().menu_sel_person.Reset();
        SlotRecord first, later;
        first.slot = order ? 1 : 3;
        first.id = order ? 100 : 300;
        first.name = "Birch";
        later.slot = 1;
        later.id = 100;
        later.name = "Alder";
        Deliver(FullRecord(first));
        Deliver(FullRecord(later));
        ASSERT_NE(g_menuSelPerson, nullptr);
        MenuSelPerson& s = *g_menuSelPerson;
        ASSERT_EQ(s.selected, 0);
        ASSERT_TRUE(s.IsFilled(0));
        EXPECT_EQ(s.login_button->state, 1) << "the chosen character's Enter is grey";
        EXPECT_EQ(s.figures[0]->is_trans, -1) << "the chosen figure stands still";
        const MenuButton& enter = *s.login_button;
        Click(s, enter.geom.x + 10, enter.geom.y + 10);
        EXPECT_EQ(s.busy, 1);
        EXPECT_EQ(s.entered_id, 100);
    }
}

TEST_F(MenuSelPersonTest, EnterKey) {
    MenuSelPerson& s = TwoCharacters();
    EXPECT_EQ(s.OnChar('a', 0), 1);  // other characters are taken, nothing runs
    EXPECT_EQ(s.busy, 0);
    EXPECT_EQ(s.OnChar(13, 0), 1);
    EXPECT_EQ(s.busy, 1);
    EXPECT_EQ(s.entered_id, 100);
}

TEST_F(MenuSelPersonTest, TurnButtonsTurnAndSelect) {
    MenuSelPerson& s = TwoCharacters();
    // Slot index 2's turn-left button, then its turn-right button twice.
    const MenuButton& left = *s.turn_left_buttons[2];
    Click(s, left.geom.x + 4, left.geom.y + 4);
    EXPECT_EQ(s.selected, 2);
    EXPECT_EQ(s.figures[2]->cur_dir, 1);
    const MenuButton& right = *s.turn_right_buttons[2];
    Click(s, right.geom.x + 4, right.geom.y + 4);
    Click(s, right.geom.x + 4, right.geom.y + 4);
    EXPECT_EQ(s.figures[2]->cur_dir, 7);
    s.figures[0]->cur_dir = 7;
    s.TurnLeft(0);
    EXPECT_EQ(s.figures[0]->cur_dir, 0);
    EXPECT_EQ(s.selected, 0);
    // An empty slot's buttons are not listed.
    const MenuButton& empty = *s.turn_left_buttons[1];
    Click(s, empty.geom.x + 4, empty.geom.y + 4);
    EXPECT_EQ(s.figures[1]->cur_dir, 0);
}

TEST_F(MenuSelPersonTest, BackGoesToLoginOrServerList) {
    for (int mode : {0, 1, 2}) {
        SCOPED_TRACE(mode);
        g_frontEndHooks.launch_mode = [mode] { return mode; };
        MenuSelPerson& s = TwoCharacters();
        // The back button lies where the delete button would be.
        const MenuButton& back = *s.back_button;
        Click(s, back.geom.x + 10, back.geom.y + 10);
        EXPECT_FALSE(s.IsShown());
        if (mode == 0) {
            ASSERT_NE(g_menuLogin, nullptr);
            EXPECT_TRUE(g_menuLogin->IsShown());
            g_menuLogin->Show(false);
        } else {
            ASSERT_NE(g_menuServer, nullptr);
            EXPECT_TRUE(g_menuServer->IsShown());
            g_menuServer->Show(false);
        }
    }
}

TEST_F(MenuSelPersonTest, NewLoginEmptiesTheSlots) {
    MenuSelPerson& s = TwoCharacters();
    ConnectToChosenServer();
    EXPECT_EQ(s.FilledCount(), 0);
    EXPECT_EQ(s.selected, -1);
}

TEST_F(MenuSelPersonTest, DeletingTheScreenDropsTheHoveredButton) {
    MenuSelPerson& s = TwoCharacters();
    s.OnMouseMove(0, Point(s.login_button->geom.x + 5, s.login_button->geom.y + 5));
    g_hoverButton = s.login_button.get();
    Objects().menu_sel_person.Reset();
    EXPECT_EQ(g_hoverButton, nullptr);
}

TEST_F(MenuSelPersonTest, EnteringSendsTheSlotNumber) {
    ScriptedServer server;
    ASSERT_TRUE(server.Start());
    Objects().net.Make();
    g_net->resync_pause_ms = 0;
    UseLauncherToken("tok-7");
    MenuSelPerson& s = TwoCharacters();
    ClickCell(s, 2);
    s.OnEnterGame();
    server.Greet();
    ASSERT_EQ(server.Lines(1)[0], "LOGIN2 tok-7 3\r\n");
}

TEST_F(MenuSelPersonTest, GoldenTwoFigures) {
    if (!button_test::FontsInstalled()) GTEST_SKIP() << "font packages not installed";
    std::map<int, std::string> texts;
    for (int i = 0; i < 30; ++i) texts[2261 + i] = "Tip " + std::to_string(i + 1) + ": choose a hero";
    LoadTexts(texts);
    MenuSelPerson& s = TwoCharacters();
    s.figures[2]->cur_dir = 3;
    WCanvas canvas(800, 600);
    canvas.Clear(0);
    s.Draw(&canvas);
    golden::Check(golden::FromCanvas(canvas), "selection_two_figures", "tests/frontend/golden");
}

}  // namespace
