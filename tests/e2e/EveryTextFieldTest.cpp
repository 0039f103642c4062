// Every text field the client shows, reached as the player reaches it (the
// front-end screens, the chat line, every window's edit boxes and memo
// fields): the headless client against the demo server, the field opened and
// typed into by clicks and keys through the main window's input routing and
// drawn by the real frame, then pressed at its first character, on a
// character in its middle and right of its text: the caret goes there each
// time, the press never takes the window along, and the text stays as typed.
// Before that each field takes a row of wide letters, the caret moved over
// them: every frame's checks hold each text run inside its field.
// One table row a field; a field no player is shown (never drawn, or showing a
// text only) is a row that says why.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "DemoClientFixture.h"
#include "core/InputState.h"
#include "engine/WCanvas.h"
#include "frontend/MenuLogin.h"
#include "frontend/MenuNewLogin.h"
#include "frontend/MenuSelPerson.h"
#include "support/DrawnGlyphs.h"
#include "support/SweepFacts.h"
#include "support/SweepSources.h"
#include "ui/ChatInput.h"
#include "ui/EditBox.h"
#include "ui/ListCtrl.h"
#include "ui/MemoEdit.h"
#include "ui/MenuInputCount.h"
#include "windows/character/MenuLearn.h"
#include "windows/character/MenuPerson.h"
#include "windows/character/OrgPages.h"
#include "windows/info/MenuAnswer.h"
#include "windows/info/MenuBook.h"
#include "windows/info/MenuCompete.h"
#include "windows/info/WorldMap.h"
#include "windows/social/MenuAuto.h"
#include "windows/social/MenuChatWnd.h"
#include "windows/social/MenuFind.h"
#include "windows/social/MenuFindFriend.h"
#include "windows/social/MenuFriend.h"
#include "windows/social/MenuOrg.h"
#include "windows/trade/MenuDianCard.h"
#include "windows/trade/MenuExchange.h"
#include "windows/trade/MenuGive.h"
#include "windows/trade/MenuPawn.h"
#include "windows/trade/MenuSell.h"

namespace {

using namespace demo_client;

constexpr int kVkDelete = 0x2E, kVkHome = 0x24, kVkLeft = 0x25, kVkRight = 0x27, kVkUp = 0x26, kVkDown = 0x28;
constexpr int32_t kClerk = 3003;  // Edda the town clerk

// A field as the player sees it: its text and caret, where its first
// character stands (game-area or screen points), the row of pixels through
// its text, and the font it draws with (each character measured in it; a
// password field draws a '*' a byte).
struct Field {
    const char* text = nullptr;
    const int* caret = nullptr;
    int left = 0, mid_y = 0;
    WFont* font = nullptr;
    bool password = false;
    // A memo: a press this far below its first line lies below its text and
    // puts the caret at the text's end (0: a one-line field).
    int below = 0;
    // Where the field was last drawn (points of the presented area) and its size.
    const ControlGeom* drawn = nullptr;
};

Field OfBox(EditBox& box, int ox, int oy) {
    return {box.text,          &box.caret, ox + box.geometry.x, oy + box.geometry.y + box.geometry.h / 2, &box.font,
            box.password != 0, 0,          &box.geometry};
}
Field OfMemo(MemoEdit& memo, int ox, int oy) {
    return {memo.text,
            &memo.caret,
            ox + memo.geom.x,
            oy + memo.geom.y + ChatInput::kFontHeight / 2,
            memo.font,
            false,
            memo.geom.h - ChatInput::kFontHeight,
            &memo.geom};
}
// A memo where its last draw put it.
Field OfDrawnMemo(MemoEdit& memo) {
    return OfMemo(memo, memo.geom.last_x - memo.geom.x, memo.geom.last_y - memo.geom.y);
}
Field OfWindowBox(MenuWindow& w, EditBox& box) { return OfBox(box, w.x, w.y); }
Field OfWindowMemo(MenuWindow& w, MemoEdit& memo) { return OfMemo(memo, w.x, w.y); }

// The text fields the client's sources make: each place that holds or makes
// an edit control (what derives from EditControl), the chat line or a text
// field of the newer controls (a box under a control, a text field, a spin
// box: the places of these are the instances, not the parts they hold). Each
// is a row of the table below (its name) or holds a reason.
std::vector<sweep::Place> TextFieldPlaces(const sweep::Facts& facts) {
    std::set<std::string> kinds = facts.Derived({"EditControl"});
    kinds.insert({"ChatInput", "EditBoxElement", "UiTextField", "UiSpinBox"});
    return sweep::PlacesHolding(facts, kinds);
}

const std::map<std::string, std::string> kRowOf = {
    {"frontend/MenuLogin.h:account_box", "login, account"},
    {"frontend/MenuLogin.h:password_box", "login, password"},
    {"frontend/MenuNewLogin.h:name_box", "new hero, name"},
    {"scene/WinGame.h:chat_input", "chat line"},
    {"ui/MenuInputCount.h:amount_edit", "amount dialog (Old Mira: storage, Deposit)"},
    {"ui/TradeGoodsList.h:count_box", "shop, the goods list's count boxes"},
    {"windows/character/MenuLearn.h:amount_box", "skill learning, amount"},
    {"windows/character/MenuPerson.h:rename_box", "pet page, name (Old Mira: adopt a pet; the main bar's Pets)"},
    {"windows/character/OrgPages.h:note", "character sheet, guild note"},
    {"windows/info/MenuAnswer.h:edit", "question (Garrick: shoes)"},
    {"windows/info/MenuBook.h:level_input", "level book, level (Edda: the level book)"},
    {"windows/info/MenuCompete.h:statement", "election, own statement (Edda: the election; the player's row, Edit)"},
    {"windows/info/WorldMap.h:edit_x", "world map, x (Alt+D)"},
    {"windows/info/WorldMap.h:edit_y", "world map, y (Alt+D)"},
    {"windows/social/MenuAuto.h:editor", "automatic reply (PALS, Auto)"},
    {"windows/social/MenuChatWnd.h:input", "private chat (the mail button)"},
    {"windows/social/MenuFind.h:name_box", "player search, name (PALS, Add)"},
    {"windows/social/MenuFind.h:id_box", "player search, number (PALS, Add)"},
    {"windows/social/MenuFindFriend.h:bound_box", "friend search, level bound (PALS, Search)"},
    {"windows/social/MenuOrg.h:deposit_box", "guild, deposit (Old Mira: guild; the savings page)"},
    {"windows/social/MenuOrg.h:note", "guild, note (the notes page, Edit)"},
    {"windows/social/MenuOrg.h:org_name_box", "guild, a guild's name to find (the war page)"},
    {"windows/social/MenuOrg.h:skill_points", "guild, skill points (the skills page)"},
    {"windows/trade/MenuBuy.h:count_box", "shop, count of the good picked (Garrick: wares)"},
    {"windows/trade/MenuDianCard.h:amount_box",
     "card market, amount on sale (Garrick: at the wheel, point cards, sell a card)"},
    {"windows/trade/MenuExchange.h:money_box", "trade, money (TRADE, then Tobin)"},
    {"windows/trade/MenuExchange.h:count_boxes",
     "trade, count of a stack offered (TRADE, then Tobin; loaves from the bag)"},
    {"windows/trade/MenuGive.h:money_box", "give, money (GIVE, then Tobin)"},
    {"windows/trade/MenuGive.h:count_boxes", "give, count of a stack (GIVE, then Tobin; herbs from the bag)"},
    {"windows/trade/MenuSell.h:name_box", "own stall, name (skills, third page, Stall)"},
    {"windows/trade/MenuSell.h:price_box", "own stall, price of the item picked"},
};
const std::map<std::string, std::string> kReasons = {
    {"scene/ScreenShell.h:chat_input",
     "the chat line kept whole while the game screen is made anew (its text, caret and history): the chat "
     "line's own row"},
};

std::set<std::string> RowKeys() {
    std::set<std::string> keys;
    for (const auto& [key, row] : kRowOf) keys.insert(key);
    return keys;
}

class EveryTextFieldTest;

struct Row {
    const char* name;
    std::function<void(EveryTextFieldTest&)> open;    // as the player opens it
    std::function<Field(EveryTextFieldTest&)> field;  // the field, once open
    const char* typed;                                // what the player types into it
    std::function<void(EveryTextFieldTest&)> close;   // as the player closes it
    // Set: why the field is no row a player presses (the row's other members
    // are then empty): it is never drawn, or it only shows a text.
    const char* not_swept = nullptr;
};

class EveryTextFieldTest : public DemoClientFixture {
public:
    using DemoClientFixture::AltKey;
    using DemoClientFixture::Answered;
    using DemoClientFixture::Choose;
    using DemoClientFixture::Click;
    using DemoClientFixture::ClickButton;
    using DemoClientFixture::ClickStallSign;
    using DemoClientFixture::CommandOnTobin;
    using DemoClientFixture::Frames;
    using DemoClientFixture::FramesUntil;
    using DemoClientFixture::MainBarButton;
    using DemoClientFixture::Mark;
    using DemoClientFixture::server;
    using DemoClientFixture::SetUpTheStall;
    using DemoClientFixture::Talk;
    using DemoClientFixture::Type;
    using DemoClientFixture::WalkTo;
    GameWindows& W() { return *g_game->windows; }
    void Escape() { Key(kVkEscape, 0x1B); }
    // A button of the friend window, opened by PALS first.
    void Pals(std::unique_ptr<MenuButton> MenuFriend::*button) {
        if (!W().friends || !W().friends->IsShown()) AltKey('F');
        ASSERT_TRUE(FramesUntil([&] { return W().friends && W().friends->IsShown(); }));
        ClickButton(*W().friends, *(W().friends.get()->*button));
    }
    void CloseFriends() {
        if (W().friends && W().friends->IsShown()) AltKey('F');
    }

    // Until the window of `slot` shows.
    template <class T>
    void Shows(std::unique_ptr<T> GameWindows::*slot) {
        ASSERT_TRUE(FramesUntil([&] { return (W().*slot) && (W().*slot)->IsShown(); }))
            << "the window did not open; server log:\n"
            << server.Log();
        ASSERT_TRUE(FramesUntil([] { return !g_net->HasIncoming(); }));
    }
    // Escape until the window of `slot` and the bag beside it are closed;
    // each Escape closes one of them, some (the trade) once the server has
    // answered the line it sends.
    template <class T>
    void EscapeFrom(std::unique_ptr<T> GameWindows::*slot) {
        const auto open = [&] {
            return int((W().*slot) && (W().*slot)->IsShown()) + int(W().item_wnd && W().item_wnd->IsShown());
        };
        for (int i = 0; i < 4 && open() > 0; ++i) {
            const int before = open();
            Escape();
            FramesUntil([&] { return open() < before; });
        }
        EXPECT_FALSE((W().*slot)->IsShown()) << "Escape left the window open";
    }
    // A stack from the bag on the cell at (x, y) of the give or trade window;
    // OK in the amount dialog that asks how many.
    void OfferStack(const char* item, int x, int y) {
        ASSERT_NO_FATAL_FAILURE(PickUp(item));
        Click(x, y);
        ASSERT_TRUE(FramesUntil([&] { return W().input_count && W().input_count->IsShown(); })) << "no amount dialog";
        ClickButton(*W().input_count, *W().input_count->ok_button);
        ASSERT_TRUE(FramesUntil([&] { return !W().input_count->IsShown(); }));
    }
    // A tab of the guild window's strip.
    void GuildTab(int rx, MenuOrg::Page page) {
        MenuOrg& org = *W().org;
        Click(org.x + rx, org.y + 35);
        ASSERT_EQ(org.page, page);
        ASSERT_TRUE(FramesUntil([] { return !g_net->HasIncoming(); }));
        Frames(2);
    }
    // A row of a list inside a window.
    void ClickRow(const MenuWindow& window, const ListCtrl& list, int row) {
        Click(window.x + list.geom.x + 20, window.y + list.geom.y + list.GetRowY(row) + list.row_height / 2);
    }

    // As many wide letters as the field takes (a numeric one takes none), the
    // caret moved over them both ways (a memo's also up and down its rows):
    // each frame's checks see every text run inside its field, and each letter
    // the field draws lies inside it. The field is left empty.
    void SweepWideLetters(const Field& f) {
        SCOPED_TRACE("wide letters");
        Type(std::string(40, 'W'));
        const int line[] = {kVkHome, kVkRight, kVkEnd, kVkLeft, kVkLeft, kVkBack, kVkHome, kVkDelete, kVkEnd};
        const int rows[] = {kVkUp, kVkUp, kVkEnd, kVkDown, kVkHome, kVkRight, kVkDown, kVkEnd};
        std::vector<int> keys(std::begin(line), std::end(line));
        if (f.below) keys.insert(keys.end(), std::begin(rows), std::end(rows));
        for (const int key : keys) {
            SCOPED_TRACE("key " + std::to_string(key));
            Key(key, key == kVkBack ? 0x08 : 0);
            Frames(1);
            DrawnGlyphs drawn;
            Frames(1);
            ASSERT_NE(f.drawn, nullptr);
            const WCanvas* canvas = g_app->CurrentCanvas();
            ASSERT_NE(canvas, nullptr);
            const DrawnGlyphs::Rect field{f.drawn->last_x + canvas->OriginX(), f.drawn->last_y + canvas->OriginY(),
                                          f.drawn->w, f.drawn->h};
            const std::vector<DrawnGlyphs::Glyph> letters = drawn.LettersHeldBy(field);
            if (std::strlen(f.text) > 0) {
                EXPECT_FALSE(letters.empty()) << "the field drew none of its letters";
            }
            for (const DrawnGlyphs::Glyph& g : letters)
                if (!DrawnGlyphs::Inside(g, field))
                    ADD_FAILURE() << "a letter at " << g.x << "," << g.y << " (" << g.w << "x" << g.h
                                  << ") lies outside the field at " << field.x << "," << field.y << " (" << field.w
                                  << "x" << field.h << "); caret " << *f.caret;
        }
        for (size_t i = std::strlen(f.text); i > 0; --i) Key(kVkDelete, 0);
        for (size_t i = std::strlen(f.text); i > 0; --i) Key(kVkBack, 0x08);
        ASSERT_STREQ(f.text, "") << "the field was not emptied";
    }

    // The row's field: typed into after a press on it, then pressed at its
    // start, on its middle character and right of its text.
    void Sweep(const Row& r) {
        SCOPED_TRACE(r.name);
        if (r.not_swept) {
            EXPECT_GT(std::strlen(r.not_swept), 0u) << "a row left out says why";
            return;
        }
        if (r.open) {
            ASSERT_NO_FATAL_FAILURE(r.open(*this));
        }
        Frames(2);
        Field f = r.field(*this);
        ASSERT_NE(f.text, nullptr);
        // The press gives it the keyboard: what it held goes (Delete after
        // the caret, Backspace before it; a memo's from its end), the row's
        // text comes in.
        Click(f.left + 1, f.mid_y);
        if (f.below) Click(f.left + 1, f.mid_y + f.below);
        for (size_t i = std::strlen(f.text); i > 0; --i) Key(kVkDelete, 0);
        for (size_t i = std::strlen(f.text); i > 0; --i) Key(kVkBack, 0x08);
        ASSERT_NO_FATAL_FAILURE(SweepWideLetters(f));
        Type(r.typed);
        Frames(2);
        f = r.field(*this);  // the font is the field's once drawn
        ASSERT_STREQ(f.text, r.typed) << "the field did not take the typing";
        ASSERT_NE(f.font, nullptr) << "the field was not drawn";
        // The pixels each character takes as the field draws it.
        std::vector<int> ends;
        int x = f.left;
        for (const char c : std::string(r.typed)) {
            WChar glyph;
            x += glyph.Create(*f.font, f.password ? '*' : uint8_t(c), 0xFFFF) ? glyph.GetWidth() : 0;
            ends.push_back(x);
        }
        const int n = int(ends.size()), m = n / 2;
        ASSERT_GE(n, 2) << "the row types too little to have a middle";
        struct Press {
            const char* where;
            int x, caret;
        };
        const Press presses[] = {
            {"on its first character", f.left + 1, 0},
            {"on its middle character", ends[size_t(m - 1)] + 1, m},
            {"right of its text", ends.back() + 2, n},
            {"on its first character again", f.left + 1, 0},
        };
        for (const Press& p : presses) {
            SCOPED_TRACE(p.where);
            // The press is the field's: it never takes the window along
            // with the pointer.
            Move(p.x, f.mid_y);
            Button(WM_LBUTTONDOWN, MK_LBUTTON, true);
            EXPECT_EQ(g_dragWindow, nullptr) << "the press on the field drags its window";
            Frames(1);
            Button(WM_LBUTTONUP, MK_LBUTTON, false);
            Frames(12);
            EXPECT_EQ(*f.caret, p.caret) << "pressed at x " << p.x << " (the text from x " << f.left << ")";
            EXPECT_STREQ(f.text, r.typed) << "the press changed the text";
        }
        if (r.close) r.close(*this);
        Frames(2);
    }
};

}  // namespace

// The login screen's two fields, the character creation's name, then in the
// world the chat line and every window's field.
TEST_F(EveryTextFieldTest, EveryTextFieldTakesTheCaretWherePressed) {
    ASSERT_NO_FATAL_FAILURE(OpenLoginScreen());
    const Row front[] = {
        {"login, account",
         {},
         [](EveryTextFieldTest&) { return OfBox(*g_menuLogin->account_box, 0, 0); },
         "wanderer",
         {}},
        {"login, password",
         {},
         [](EveryTextFieldTest&) { return OfBox(*g_menuLogin->password_box, 0, 0); },
         "secret1",
         {}},
    };
    for (const Row& r : front) ASSERT_NO_FATAL_FAILURE(Sweep(r));
    size_t mark = Mark();
    Key(kVkReturn, '\r');
    ASSERT_TRUE(AnswerOnNewConnection(mark, "<- LOGIN wanderer " + std::string(32, '*') + "\n", 3));
    ASSERT_TRUE(FramesUntil([&] { return g_menuSelPerson && g_menuSelPerson->FilledCount() == 2; })) << server.Log();

    // The creation screen's name, from the list's empty third place; back to
    // the list without making anyone.
    const Row creation{"new hero, name",
                       [](EveryTextFieldTest& t) {
                           t.Click(575, 150);
                           t.Click(730, 432);
                           ASSERT_TRUE(g_menuNewLogin && g_menuNewLogin->IsShown());
                       },
                       [](EveryTextFieldTest&) { return OfBox(*g_menuNewLogin->name_box, 0, 0); }, "Quill",
                       [](EveryTextFieldTest& t) {
                           t.ClickButton(*g_menuNewLogin, *g_menuNewLogin->back_button);
                           ASSERT_TRUE(t.FramesUntil([] { return g_menuSelPerson->IsShown(); }));
                       }};
    ASSERT_NO_FATAL_FAILURE(Sweep(creation));
    Click(195, 150);
    ASSERT_EQ(g_menuSelPerson->selected, 0);
    ASSERT_NO_FATAL_FAILURE(EnterWithSelected(1001));

    auto pals = [](std::unique_ptr<MenuButton> MenuFriend::*button) {
        return [button](EveryTextFieldTest& t) { t.Pals(button); };
    };
    auto close_pals = [](EveryTextFieldTest& t) {
        t.Escape();
        t.CloseFriends();
    };
    // An NPC's option that opens the window in `slot`.
    auto talk = [](int32_t npc, const char* look, int option, const char* line, int records, auto slot) {
        return [=](EveryTextFieldTest& t) {
            ASSERT_NO_FATAL_FAILURE(t.Talk(npc, look, option, line, records));
            ASSERT_TRUE(t.FramesUntil([&] { return (t.W().*slot) && (t.W().*slot)->IsShown(); }))
                << "the window did not open; server log:\n"
                << t.server.Log();
        };
    };
    auto escape = [](EveryTextFieldTest& t) { t.Escape(); };
    // A main-bar command (TRADE, GIVE) on Tobin: its window, closed by Escape.
    auto on_tobin = [](const char* command, auto slot) {
        return [=](EveryTextFieldTest& t) {
            ASSERT_NO_FATAL_FAILURE(t.CommandOnTobin(command));
            ASSERT_NO_FATAL_FAILURE(t.Shows(slot));
        };
    };
    auto escape_from = [](auto slot) { return [=](EveryTextFieldTest& t) { t.EscapeFrom(slot); }; };
    const Row world[] = {
        // The chat line: a press gives it the keyboard, Enter would send it.
        {"chat line",
         {},
         [](EveryTextFieldTest&) {
             ChatInput& line = *g_game->chat_input;
             return Field{line.text, &line.caret, line.geom.x, g_game->chat_input_home_y + line.geom.h / 2,
                          line.font, false,       0,           &line.geom};
         },
         "hello",
         [](EveryTextFieldTest& t) {
             t.Escape();  // the line emptied and closed
             if (t.W().quit && t.W().quit->IsShown()) t.Escape();
         }},
        {"player search, name (PALS, Add)", pals(&MenuFriend::find_button),
         [](EveryTextFieldTest& t) { return OfWindowBox(*t.W().find, *t.W().find->name_box); }, "Tobin", close_pals},
        {"player search, number (PALS, Add)", pals(&MenuFriend::find_button),
         [](EveryTextFieldTest& t) { return OfWindowBox(*t.W().find, *t.W().find->id_box); }, "2001", close_pals},
        {"friend search, level bound (PALS, Search)", pals(&MenuFriend::search_button),
         [](EveryTextFieldTest& t) { return OfWindowBox(*t.W().find_friend, *t.W().find_friend->bound_box); }, "12",
         close_pals},
        {"automatic reply (PALS, Auto)", pals(&MenuFriend::auto_button),
         [](EveryTextFieldTest& t) { return OfWindowMemo(*t.W().auto_reply, *t.W().auto_reply->editor); }, "Away",
         close_pals},
        {"private chat (the mail button)",
         [](EveryTextFieldTest& t) {
             const ControlGeom& g = g_game->mail_button->geom;
             t.Click(g.x + g.w / 2, g.y + g.h / 2);
         },
         [](EveryTextFieldTest& t) { return OfWindowMemo(*t.W().chat_wnd, *t.W().chat_wnd->input); }, "hi there",
         escape},
        {"question (Garrick: shoes)", talk(3002, "look bba#", 1, "talk bba# shoes", 1, &GameWindows::answer),
         [](EveryTextFieldTest& t) { return OfWindowBox(*t.W().answer, *t.W().answer->edit); }, "12", escape},
        {"trade, money (TRADE, then Tobin)", on_tobin("trade", &GameWindows::exchange),
         [](EveryTextFieldTest& t) { return OfWindowBox(*t.W().exchange, *t.W().exchange->money_box); }, "12",
         escape_from(&GameWindows::exchange)},
        // Three loaves in the bag: the count box holds at most 3.
        {"trade, count of a stack offered (TRADE, then Tobin; loaves from the bag)",
         [=](EveryTextFieldTest& t) {
             ASSERT_NO_FATAL_FAILURE(on_tobin("trade", &GameWindows::exchange)(t));
             MenuExchange& trade = *t.W().exchange;
             ASSERT_NO_FATAL_FAILURE(t.OfferStack("Bread", trade.x + 13 + 20, trade.y + 28 + 20));
             ASSERT_NE(trade.cells[0].id, 0) << "the loaves are not in the offer";
         },
         [](EveryTextFieldTest& t) { return OfWindowBox(*t.W().exchange, *t.W().exchange->count_boxes[0]); }, "03",
         escape_from(&GameWindows::exchange)},
        {"give, money (GIVE, then Tobin)", on_tobin("give", &GameWindows::give),
         [](EveryTextFieldTest& t) { return OfWindowBox(*t.W().give, *t.W().give->money_box); }, "12",
         escape_from(&GameWindows::give)},
        // Five herbs in the bag: the count box holds at most 5.
        {"give, count of a stack (GIVE, then Tobin; herbs from the bag)",
         [=](EveryTextFieldTest& t) {
             ASSERT_NO_FATAL_FAILURE(on_tobin("give", &GameWindows::give)(t));
             MenuGive& give = *t.W().give;
             ASSERT_NO_FATAL_FAILURE(t.OfferStack("Healing Herb", give.x + MenuGive::kCellLeft + MenuGive::kIconInset,
                                                  give.y + MenuGive::kCellTop + MenuGive::kIconInset));
             ASSERT_NE(give.cells[0].item_id, 0) << "the herbs are not in the cell";
         },
         [](EveryTextFieldTest& t) { return OfWindowBox(*t.W().give, *t.W().give->count_boxes[0]); }, "04",
         escape_from(&GameWindows::give)},
        {"world map, x (Alt+D)", [](EveryTextFieldTest& t) { t.AltKey('D'); },
         [](EveryTextFieldTest& t) { return OfBox(*t.W().world_map->edit_x, 0, 0); }, "12",
         [](EveryTextFieldTest& t) { t.AltKey('D'); }},
        {"world map, y (Alt+D)", [](EveryTextFieldTest& t) { t.AltKey('D'); },
         [](EveryTextFieldTest& t) { return OfBox(*t.W().world_map->edit_y, 0, 0); }, "34",
         [](EveryTextFieldTest& t) { t.AltKey('D'); }},
        {"card market, amount on sale (Garrick: at the wheel, point cards, sell a card)",
         [](EveryTextFieldTest& t) {
             ASSERT_NO_FATAL_FAILURE(t.Talk(3002, "look bba#", 5, "talk bba# wheel", 1));
             ASSERT_NO_FATAL_FAILURE(t.Choose(5, 3, "talk bba# cards", 1));
             ASSERT_NO_FATAL_FAILURE(t.Choose(4, 0, "talk bba# sellcard", 2));
             ASSERT_NO_FATAL_FAILURE(t.Shows(&GameWindows::dian_card));
             ASSERT_EQ(t.W().dian_card->page, 0) << "not the sale form";
         },
         [](EveryTextFieldTest& t) { return OfWindowBox(*t.W().dian_card, *t.W().dian_card->amount_box); }, "12000",
         escape},
        {"shop, count of the good picked (Garrick: wares)",
         [](EveryTextFieldTest& t) {
             ASSERT_NO_FATAL_FAILURE(t.Talk(3002, "look bba#", 2, "talk bba# wares", 5));
             ASSERT_NO_FATAL_FAILURE(t.Shows(&GameWindows::buy));
             MenuBuy& shop = *t.W().buy;
             t.Click(shop.x + 13 + 17, shop.y + 33 + 17);
             ASSERT_EQ(shop.selected, 0);
         },
         [](EveryTextFieldTest& t) { return OfWindowBox(*t.W().buy, *t.W().buy->count_box); }, "12",
         escape_from(&GameWindows::buy)},
        // Eight herbs on sale: the count box holds at most 8.
        {"stall, count of the good picked (a click on Lina's sign)",
         [](EveryTextFieldTest& t) {
             Person* lina = Person::Find(2002);
             ASSERT_NE(lina, nullptr);
             const size_t mark = t.Mark();
             ASSERT_NO_FATAL_FAILURE(t.ClickStallSign(*lina));
             ASSERT_TRUE(t.Answered(mark, "<- list 2002\n", 5));
             ASSERT_NO_FATAL_FAILURE(t.Shows(&GameWindows::buy));
             MenuBuy& stall = *t.W().buy;
             ASSERT_TRUE(stall.Tabbed());
             t.Click(stall.x + 13 + 17, stall.y + 54 + 17);
             ASSERT_EQ(stall.selected, 0);
         },
         [](EveryTextFieldTest& t) { return OfWindowBox(*t.W().buy, *t.W().buy->count_box); }, "08",
         escape_from(&GameWindows::buy)},
        {"own stall, name (skills, third page, Stall)",
         [](EveryTextFieldTest& t) {
             ASSERT_NO_FATAL_FAILURE(t.SetUpTheStall());
             ASSERT_NO_FATAL_FAILURE(t.Shows(&GameWindows::sell));
         },
         [](EveryTextFieldTest& t) { return OfWindowBox(*t.W().sell, *t.W().sell->name_box); },
         "Herbs",
         {}},
        // The herbs of the bag's first cell picked: the box shows their price.
        {"own stall, price of the item picked",
         [](EveryTextFieldTest& t) {
             MenuSell& stall = *t.W().sell;
             t.Click(stall.x + 13 + 17, stall.y + 54 + 17);
             ASSERT_EQ(stall.selected, 0);
         },
         [](EveryTextFieldTest& t) { return OfWindowBox(*t.W().sell, *t.W().sell->price_box); }, "120",
         // The stall closed: a hero who keeps one does not walk.
         [](EveryTextFieldTest& t) {
             t.ClickButton(*t.W().sell, *t.W().sell->close_stall_button);
             ASSERT_TRUE(t.FramesUntil([] { return !g_roleAttr->stall_open; })) << "the stall stays open";
         }},
        {"amount dialog (Old Mira: storage, Deposit)",
         [](EveryTextFieldTest& t) {
             ASSERT_NO_FATAL_FAILURE(t.Talk(3001, "look bb9#", 2, "talk bb9# store", 4));
             ASSERT_NO_FATAL_FAILURE(t.Shows(&GameWindows::pawn));
             t.ClickButton(*t.W().pawn, *t.W().pawn->deposit_button);
             ASSERT_NO_FATAL_FAILURE(t.Shows(&GameWindows::input_count));
         },
         [](EveryTextFieldTest& t) { return OfWindowBox(*t.W().input_count, *t.W().input_count->amount_edit); }, "123",
         [](EveryTextFieldTest& t) {
             t.Escape();
             ASSERT_TRUE(t.FramesUntil([&] { return !t.W().input_count->IsShown(); }));
             t.ClickButton(*t.W().pawn, *t.W().pawn->close_button);
         }},
        {"guild, deposit (Old Mira: guild; the savings page)",
         [](EveryTextFieldTest& t) {
             ASSERT_NO_FATAL_FAILURE(t.Talk(3001, "look bb9#", 3, "talk bb9# guild", 5));
             ASSERT_NO_FATAL_FAILURE(t.Shows(&GameWindows::org));
             ASSERT_NO_FATAL_FAILURE(t.GuildTab(95, MenuOrg::kSavingsPage));
         },
         [](EveryTextFieldTest& t) { return OfWindowBox(*t.W().org, *t.W().org->deposit_box); },
         "12",
         {}},
        {"guild, note (the notes page, Edit)",
         [](EveryTextFieldTest& t) {
             ASSERT_NO_FATAL_FAILURE(t.GuildTab(200, MenuOrg::kNotesPage));
             MenuOrg& org = *t.W().org;
             ASSERT_EQ(org.note->read_only, 0) << "the guild's leader may not write its note";
             t.ClickButton(org, *org.edit_note);
         },
         [](EveryTextFieldTest& t) { return OfWindowMemo(*t.W().org, *t.W().org->note); }, "Bring lamps",
         [](EveryTextFieldTest& t) { t.ClickButton(*t.W().org, *t.W().org->close); }},
        {"guild, a guild's name to find (the war page)",
         {},
         {},
         nullptr,
         {},
         "not shown: it served only the guild search, which the war page never offers (no layout lists its "
         "button), and its place lay outside the window"},
        {"guild, skill points (the skills page)",
         {},
         {},
         nullptr,
         {},
         "never drawn: the skills page shows no points box (the page's record fills it and nothing reads it)"},
        {"pet page, name (Old Mira: adopt a pet; the main bar's Pets)",
         [](EveryTextFieldTest& t) {
             ASSERT_NO_FATAL_FAILURE(t.Talk(3001, "look bb9#", 4, "talk bb9# pet", 4));
             ASSERT_TRUE(t.FramesUntil([&] { return t.W().person && t.W().person->OwnPetCount() == 1; }));
             t.MainBarButton("pet");
             ASSERT_TRUE(t.FramesUntil([&] { return t.W().person->IsShown() && t.W().person->CurrentPage() == 1; }));
             MenuPerson& sheet = *t.W().person;
             t.ClickRow(sheet, *sheet.pet_list, 0);
             ASSERT_TRUE(t.FramesUntil([&] { return sheet.SelectedPet() != nullptr; }));
         },
         [](EveryTextFieldTest& t) { return OfWindowBox(*t.W().person, *t.W().person->rename_box); }, "Fern",
         [](EveryTextFieldTest& t) { t.MainBarButton("pet"); }},
        {"character sheet, guild note",
         {},
         {},
         nullptr,
         {},
         "shows the guild's note only (read-only): the guild window's notes page is where it is written"},
        {"skill learning, amount",
         {},
         {},
         nullptr,
         {},
         "never drawn: the learning window shows its skills' icons where the box stands, and nothing reads its "
         "number (the teacher's record fills it)"},
        {"shop, the goods list's count boxes",
         {},
         {},
         nullptr,
         {},
         "never drawn: the shop shows its goods as a grid with one count box (the row list is built, not shown)"},
        {"level book, level (Edda: the level book)",
         [](EveryTextFieldTest& t) {
             // Down the south-east street, past the smithy, until the town clerk is in view.
             ASSERT_NO_FATAL_FAILURE(t.WalkTo(59, 36, "past the smithy"));
             ASSERT_NO_FATAL_FAILURE(t.WalkTo(62, 33, "down the south-east street"));
             ASSERT_NO_FATAL_FAILURE(t.Talk(kClerk, "look bbb#", 2, "talk bbb# book", 1));
             ASSERT_NO_FATAL_FAILURE(t.Shows(&GameWindows::book));
         },
         [](EveryTextFieldTest& t) { return OfWindowBox(*t.W().book, *t.W().book->level_input); }, "12",
         [](EveryTextFieldTest& t) { t.ClickButton(*t.W().book, *t.W().book->close_button); }},
        // The player stands for reeve too: his own row offers Edit.
        {"election, own statement (Edda: the election; the player's row, Edit)",
         [](EveryTextFieldTest& t) {
             ASSERT_NO_FATAL_FAILURE(t.Talk(kClerk, "look bbb#", 1, "talk bbb# vote", 4));
             ASSERT_NO_FATAL_FAILURE(t.Shows(&GameWindows::compete));
             MenuCompete& board = *t.W().compete;
             int own = -1;
             for (size_t i = 0; i < board.entries.size(); ++i)
                 if (board.entries[i].id == g_hero->real_id) own = int(i);
             ASSERT_GE(own, 0) << "the player is no candidate";
             t.ClickRow(board, *board.list, own);
             t.Frames(2);
             t.ClickButton(board, *board.edit_button);
             ASSERT_TRUE(board.statement->focused) << "Edit gave the statement no keyboard";
         },
         [](EveryTextFieldTest& t) { return OfDrawnMemo(*t.W().compete->statement); }, "For the roads",
         [](EveryTextFieldTest& t) { t.ClickButton(*t.W().compete, *t.W().compete->close_button); }},
    };
    // Each place the table holds as a row names one of these rows.
    std::set<std::string> names = {creation.name};
    for (const Row& r : front) names.insert(r.name);
    for (const Row& r : world) names.insert(r.name);
    for (const auto& [place, row] : kRowOf)
        EXPECT_TRUE(names.count(row)) << place << " names the row \"" << row << "\", which the table does not hold";
    for (const Row& r : world) ASSERT_NO_FATAL_FAILURE(Sweep(r));
}

// The table finds its own rows: every place in the client's sources that makes
// a text field is a row above or has a reason, even one only a record the
// demo never sends opens.
TEST(TextFieldSweep, EveryTextFieldIsARowOrHasAReason) {
    const std::vector<sweep::Place> found = TextFieldPlaces(sweep::RealFacts());
    ASSERT_GT(found.size(), 20u) << "the sources were not read";
    for (const std::string& problem : sweep::Unaccounted(found, RowKeys(), kReasons)) ADD_FAILURE() << problem;
}

// Text fields nobody listed, planted in the client's own tree (an edit box,
// a new kind of edit control, one made only where a record arrives): the
// sweep names each, and a reason left empty; a pointer that makes nothing is
// no place.
TEST(TextFieldSweep, AnUnlistedTextFieldIsNamed) {
    const std::map<std::string, std::string> files = {
        {"ui/SecretBox.h",
         "#pragma once\n#include \"ui/EditBox.h\"\nclass SecretBox final : public EditBox {\npublic:\n"
         "    using EditBox::EditBox;\n};\n"},
        {"windows/MenuPlanted.h",
         "#pragma once\n#include <memory>\n#include \"ui/MenuWindow.h\"\n#include \"ui/SecretBox.h\"\n"
         "class MenuPlanted : public MenuWindow {\npublic:\n    using MenuWindow::MenuWindow;\n"
         "    std::unique_ptr<EditBox> planted_box;\n"
         "    std::unique_ptr<SecretBox> secret;\n"
         "    EditBox* focused = nullptr;  // makes nothing\n"
         "};\n"},
        {"records/PlantedRecord.cpp",
         "#include <cstdint>\n#include <memory>\n#include \"ui/EditBox.h\"\n"
         "void OnPlantedRecord(const uint8_t* data) {\n"
         "    auto prompt = std::make_unique<EditBox>(nullptr, 0, 0, 80, 18, 0);\n"
         "}\n"},
    };
    const sweep::PlantedTree tree(files);
    std::map<std::string, std::string> reasons = kReasons;
    reasons.emplace("windows/MenuPlanted.h:planted_box", "");
    const std::vector<std::string> problems =
        sweep::Unaccounted(TextFieldPlaces(sweep::Planted(tree, files)), RowKeys(), reasons);
    const std::vector<std::string> expected = {
        "records/PlantedRecord.cpp:prompt (line 5) is neither a row nor a reason",
        "windows/MenuPlanted.h:secret (line 9) is neither a row nor a reason",
        "windows/MenuPlanted.h:planted_box has an empty reason",
    };
    EXPECT_EQ(problems, expected);
}
