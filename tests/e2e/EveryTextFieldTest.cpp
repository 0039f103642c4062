// Every text field the client shows, reached as the player reaches it (the
// front-end screens, the chat line, every window's edit boxes and memo
// fields): the headless client against the demo server, the field opened and
// typed into by clicks and keys through the main window's input routing and
// drawn by the real frame, then pressed at its first character, on a
// character in its middle and right of its text: the caret goes there each
// time and the text stays as typed. One table row a field.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "DemoClientFixture.h"
#include "frontend/MenuLogin.h"
#include "frontend/MenuNewLogin.h"
#include "frontend/MenuSelPerson.h"
#include "ui/ChatInput.h"
#include "ui/EditBox.h"
#include "ui/MemoEdit.h"
#include "windows/info/MenuAnswer.h"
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

namespace {

using namespace demo_client;

constexpr int kVkDelete = 0x2E, kVkBack = 0x08;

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
};

Field OfBox(EditBox& box, int ox, int oy) {
    return {box.text,  &box.caret,       ox + box.geometry.x, oy + box.geometry.y + box.geometry.h / 2,
            &box.font, box.password != 0};
}
Field OfMemo(MemoEdit& memo, int ox, int oy) {
    return {memo.text, &memo.caret, ox + memo.geom.x, oy + memo.geom.y + ChatInput::kFontHeight / 2, memo.font};
}
Field OfWindowBox(MenuWindow& w, EditBox& box) { return OfBox(box, w.x, w.y); }
Field OfWindowMemo(MenuWindow& w, MemoEdit& memo) { return OfMemo(memo, w.x, w.y); }

class EveryTextFieldTest;

struct Row {
    const char* name;
    std::function<void(EveryTextFieldTest&)> open;    // as the player opens it
    std::function<Field(EveryTextFieldTest&)> field;  // the field, once open
    const char* typed;                                // what the player types into it
    std::function<void(EveryTextFieldTest&)> close;   // as the player closes it
    // Set: every press starts the field afresh (an amount typed anew), so the
    // press leaves it empty with the caret at its start; the reason.
    const char* empties = nullptr;
};

class EveryTextFieldTest : public DemoClientFixture {
public:
    using DemoClientFixture::AltKey;
    using DemoClientFixture::Click;
    using DemoClientFixture::ClickButton;
    using DemoClientFixture::CommandOnTobin;
    using DemoClientFixture::Frames;
    using DemoClientFixture::FramesUntil;
    using DemoClientFixture::server;
    using DemoClientFixture::Talk;
    using DemoClientFixture::Type;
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

    // The row's field: typed into after a press on it, then pressed at its
    // start, on its middle character and right of its text.
    void Sweep(const Row& r) {
        SCOPED_TRACE(r.name);
        if (r.open) {
            ASSERT_NO_FATAL_FAILURE(r.open(*this));
        }
        Frames(2);
        Field f = r.field(*this);
        ASSERT_NE(f.text, nullptr);
        // The press gives it the keyboard: what it held goes (Delete after
        // the caret, Backspace before it), the row's text comes in.
        Click(f.left + 1, f.mid_y);
        for (size_t i = std::strlen(f.text); i > 0; --i) Key(kVkDelete, 0);
        for (size_t i = std::strlen(f.text); i > 0; --i) Key(kVkBack, 0x08);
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
            if (r.empties) {
                Click(f.left + 1, f.mid_y);
                Type(r.typed);
            }
            Click(p.x, f.mid_y);
            if (r.empties) {
                EXPECT_STREQ(f.text, "") << r.empties;
                EXPECT_EQ(*f.caret, 0) << r.empties;
                continue;
            }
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
    const Row world[] = {
        // The chat line: a press gives it the keyboard, Enter would send it.
        {"chat line",
         {},
         [](EveryTextFieldTest&) {
             ChatInput& line = *g_game->chat_input;
             return Field{line.text, &line.caret, line.geom.x, g_game->chat_input_home_y + line.geom.h / 2, line.font};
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
        {"trade, money (TRADE, then Tobin)",
         [](EveryTextFieldTest& t) {
             ASSERT_NO_FATAL_FAILURE(t.CommandOnTobin("trade"));
             ASSERT_TRUE(t.FramesUntil([&] { return t.W().exchange && t.W().exchange->IsShown(); }));
         },
         [](EveryTextFieldTest& t) { return OfWindowBox(*t.W().exchange, *t.W().exchange->money_box); }, "12", escape},
        {"give, money (GIVE, then Tobin)",
         [](EveryTextFieldTest& t) {
             ASSERT_NO_FATAL_FAILURE(t.CommandOnTobin("give"));
             ASSERT_TRUE(t.FramesUntil([&] { return t.W().give && t.W().give->IsShown(); }));
         },
         [](EveryTextFieldTest& t) { return OfWindowBox(*t.W().give, *t.W().give->money_box); }, "12", escape},
        {"world map, x (Alt+D)", [](EveryTextFieldTest& t) { t.AltKey('D'); },
         [](EveryTextFieldTest& t) { return OfBox(*t.W().world_map->edit_x, 0, 0); }, "12",
         [](EveryTextFieldTest& t) { t.AltKey('D'); }},
        {"world map, y (Alt+D)", [](EveryTextFieldTest& t) { t.AltKey('D'); },
         [](EveryTextFieldTest& t) { return OfBox(*t.W().world_map->edit_y, 0, 0); }, "34",
         [](EveryTextFieldTest& t) { t.AltKey('D'); }},
    };
    for (const Row& r : world) ASSERT_NO_FATAL_FAILURE(Sweep(r));
}
