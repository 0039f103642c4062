// The NPC dialogue: how a server text splits into the spoken text and the
// options, the option rows, what each kind of answer does, the ways a
// one-option dialogue is answered by closing it, the portrait cache and the
// wheel.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "PictureWriter.h"
#include "core/InputState.h"
#include "scene/WinGame.h"
#include "support/PictureFixtures.h"
#include "support/WindowsFixture.h"  // the game objects (also picks the test program's libraries)
#include "ui/MenuButton.h"
#include "ui/TextButton.h"
#include "windows/GameWindows.h"
#include "windows/character/WindowTestSupport.h"
#include "windows/info/MenuHelp.h"
#include "windows/info/MenuTalk.h"

namespace {

using picture_test::MakeFrame;
using picture_test::MemoryPack;
using wintest::At;
using wintest::Sent;
using Lines = std::vector<std::string>;

constexpr int kBackW = 420, kBackH = 150, kTopH = 8, kMedH = 24, kBottomH = 10;

std::vector<uint8_t> Tcb(int w, int h, int seed = 1) {
    std::string err;
    return BuildTcb(MakeFrame(w, h, seed), false, 0, 0, &err);
}

std::vector<uint8_t> Tca(int w, int h) {
    std::string err;
    return BuildTca(std::vector<RgbaImage>{MakeFrame(w, h, 2), MakeFrame(w, h, 3), MakeFrame(w, h, 4)}, false, 0, 0,
                    &err);
}

// "text\n" then an option per label/answer pair.
std::string Dialog(const std::string& spoken, const std::vector<std::pair<std::string, std::string>>& options) {
    std::string s = spoken + "\n";
    for (const auto& [label, answer] : options) s += "\x1b" + label + "\n" + answer + "\n";
    return s;
}

class MenuTalkTest : public wintest::WindowFixture {
protected:
    void SetUp() override {
        WindowFixture::SetUp();
        MemoryPack::Members members = {{"menu/talk/back.tcb", Tcb(kBackW, kBackH)},
                                       {"menu/talk/top.tcb", Tcb(kBackW, kTopH)},
                                       {"menu/talk/med.tcb", Tcb(kBackW, kMedH)},
                                       {"menu/talk/bottom.tcb", Tcb(kBackW, kBottomH)}};
        for (int n = 1; n <= 11; ++n) {
            char path[40];
            std::snprintf(path, sizeof path, "menu/talk/npcpic/%04d.tcb", n);
            members[path] = Tcb(40, 50, n);
        }
        talk_pack = std::make_unique<MemoryPack>("menu/talk.dat", members);
        share_pack =
            std::make_unique<MemoryPack>("menu/share.dat", MemoryPack::Members{{"menu/share/help.tca", Tca(14, 14)},
                                                                               {"menu/share/close.tca", Tca(14, 14)},
                                                                               {"menu/share/scroll.tca", Tca(10, 10)}});
        W().talk = std::make_unique<MenuTalk>(nullptr, 0, 0, 0, 0);
        talk = W().talk.get();
    }
    void TearDown() override {
        W().talk.reset();
        share_pack.reset();
        talk_pack.reset();
        WindowFixture::TearDown();
    }
    static GameWindows& W() { return *g_game->windows; }
    void Open(const std::string& text, int keepOpen = 0) {
        talk->keep_open = keepOpen;
        talk->SetDialog(text.c_str());
        talk->Show(true);
    }
    // A point on option k, in screen coordinates.
    LPARAM OnOption(int k) const {
        const TextButton& o = *talk->options[k];
        return At(talk->x + o.geom.x + 5, talk->y + o.geom.y + o.geom.h / 2);
    }
    LPARAM FreeArea() const { return At(talk->x + 200, talk->y + 20); }

    std::unique_ptr<MemoryPack> talk_pack, share_pack;
    MenuTalk* talk = nullptr;
};

TEST(MenuTalkParse, SpokenTextAndOptions) {
    struct Case {
        const char* name;
        std::string text;
        std::string spoken;
        Lines labels, answers;
    } cases[] = {
        {"no options", "Hello\nthere", "Hello\nthere", {}, {}},
        {"two options", Dialog("Hi", {{"Yes", "talk 1"}, {"No", "CLOSE"}}), "Hi", {"Yes", "No"}, {"talk 1", "CLOSE"}},
        {"an ESC inside a line is text", "a\x1b[1mred\nb\n\x1bOk\nok\n", "a\x1b[1mred\nb", {"Ok"}, {"ok"}},
        {"junk between options is skipped",
         "t\n\x1b"
         "A\na\nnoise\n\x1b"
         "B\nb\n",
         "t",
         {"A", "B"},
         {"a", "b"}},
        {"an option without its answer line", "t\n\x1bLast", "t", {"Last"}, {""}},
        {"long fields are cut",
         "t\n\x1b" + std::string(130, 'L') + "\n" + std::string(210, 'A') + "\n",
         "t",
         {std::string(125, 'L')},
         {std::string(200, 'A')}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const MenuTalk::Parsed p = MenuTalk::ParseDialog(c.text);
        EXPECT_EQ(p.spoken, c.spoken);
        ASSERT_EQ(p.count, int(c.labels.size()));
        for (int k = 0; k < p.count; ++k) {
            EXPECT_EQ(p.labels[k], c.labels[size_t(k)]);
            EXPECT_EQ(p.answers[k], c.answers[size_t(k)]);
        }
    }
}

TEST(MenuTalkParse, AtMostSixteenOptionsAndWholeCharacters) {
    std::vector<std::pair<std::string, std::string>> many;
    for (int k = 0; k < 17; ++k) many.push_back({"o" + std::to_string(k), "a" + std::to_string(k)});
    EXPECT_EQ(MenuTalk::ParseDialog(Dialog("t", many)).count, 16);
    // 4,096 bytes end in the middle of a three-byte character: it is left out whole.
    const std::string text = std::string(4095, 'x') + "\xE4\xB8\xAD";
    EXPECT_EQ(MenuTalk::ParseDialog(text).spoken.size(), 4095u);
}

TEST_F(MenuTalkTest, OptionRowsFollowTheOptionCount) {
    struct Case {
        int options;
        int height;
        int width;
    } cases[] = {
        {0, kBackH, 0},
        {1, kBackH + kTopH + kMedH + kBottomH, 380},
        {8, kBackH + kTopH + 8 * kMedH + kBottomH, 380},
        {9, kBackH + kTopH + 8 * kMedH + kBottomH, 160},
        {16, kBackH + kTopH + 8 * kMedH + kBottomH, 160},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.options);
        std::vector<std::pair<std::string, std::string>> opts;
        for (int k = 0; k < c.options; ++k) opts.push_back({"opt", "NONE"});
        Open(Dialog("Speak", opts));
        EXPECT_EQ(talk->option_count, c.options);
        EXPECT_EQ(talk->h, c.height);
        for (int k = 0; k < c.options; ++k) {
            const TextButton& o = *talk->options[k];
            EXPECT_EQ(o.geom.w, c.width);
            EXPECT_EQ(o.geom.x, k < 8 ? 30 : 30 + kBackW / 2);
            EXPECT_EQ(o.geom.y, kBackH + kTopH + (k % 8) * kMedH);
            // Every option row lies inside the window, so that it takes the pointer.
            EXPECT_LE(o.geom.y + o.geom.h, talk->h);
        }
    }
}

// The answers keep above the chat input bar: a dialogue that fits stays at its
// place; a longer one is lifted just enough that its last row ends above the bar.
TEST_F(MenuTalkTest, TheAnswersStayAboveTheChatInputBar) {
    const int bar = g_game->chat_input_home_y;  // no bar picture here: the input line's top
    ASSERT_GT(bar, 300);
    struct Case {
        int options;
        int start_y;  // where the window stood before (255: its home)
        int y;
    } cases[] = {
        {0, 255, 255},
        {1, 255, 255},
        {6, 255, std::min(255, bar - (kBackH + kTopH + 6 * kMedH + kBottomH))},
        {8, 255, bar - (kBackH + kTopH + 8 * kMedH + kBottomH)},
        {16, 255, bar - (kBackH + kTopH + 8 * kMedH + kBottomH)},
        {8, 40, 40},  // moved up by the player: left there
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.options << " options from y " << c.start_y);
        talk->y = c.start_y;
        std::vector<std::pair<std::string, std::string>> opts;
        for (int k = 0; k < c.options; ++k) opts.push_back({"opt", "NONE"});
        Open(Dialog("Speak", opts));
        EXPECT_EQ(talk->y, c.y);
        EXPECT_LE(talk->y + talk->h, bar);
    }
}

TEST_F(MenuTalkTest, CaptionsAreNumberedAndABlankLabelHidesTheCaption) {
    Open(Dialog("Speak", {{"First", "NONE"}, {" hidden", "secret"}}));
    EXPECT_STREQ(talk->options[0]->text, "1.First");
    EXPECT_STREQ(talk->options[1]->text, "");
    // The invisible option still answers.
    talk->OnLButtonDown(0, OnOption(1));
    EXPECT_EQ(Sent(), Lines{"secret\r\n"});
}

// The numbers before the captions are keys: 1..9 on the top row or the keypad
// pick that option as a click does, unless the keys go to typing or the key
// is a Ctrl or Alt one (Ctrl+1 commands the pets).
TEST_F(MenuTalkTest, NumberKeysPickTheNumberedOptions) {
    KeyModifiers mods;
    KeyModifiers* const saved = g_keyMods;
    g_keyMods = &mods;
    struct Case {
        const char* name;
        int key;
        bool typing, ctrl;
        Lines sent;
    } cases[] = {
        {"1 picks the first", 0x31, false, false, {"talk a\r\n"}},
        {"keypad 2 picks the second", 0x62, false, false, {"talk b\r\n"}},
        {"the hidden third has no number", 0x33, false, false, {}},
        {"4: no such option", 0x34, false, false, {}},
        {"a letter", 'A', false, false, {}},
        {"the chat line types", 0x31, true, false, {}},
        {"Ctrl+1", 0x31, false, true, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Open(Dialog("Speak", {{"A", "talk a"}, {"B", "talk b"}, {" hidden", "talk h"}}));
        g_game->chat_typing = c.typing ? 1 : 0;
        mods.ctrl = c.ctrl ? 1 : 0;
        EXPECT_EQ(talk->OnKeyDown(c.key, 0), c.sent.empty() ? 1 : 0);
        EXPECT_EQ(Sent(), c.sent);
        EXPECT_EQ(talk->IsShown(), c.sent.empty());
    }
    g_game->chat_typing = 0;
    g_keyMods = saved;
}

TEST_F(MenuTalkTest, EachKindOfAnswer) {
    struct Case {
        const char* answer;
        int keep_open;
        Lines sent;
        bool shown;
    } cases[] = {
        {"talk bb9# town", 0, {"talk bb9# town\r\n"}, false},
        {"talk bb9# town", 1, {"talk bb9# town\r\n"}, true},
        {"NONE of these", 0, {}, true},
        {"CLOSE now", 1, {}, false},
        {"none", 0, {"none\r\n"}, false},  // the keywords are case-sensitive
        {"XCLOSE", 0, {"XCLOSE\r\n"}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.answer);
        Open(Dialog("Speak", {{"one", "NONE"}, {"two", c.answer}}), c.keep_open);
        talk->OnLButtonDown(0, OnOption(1));
        EXPECT_EQ(Sent(), c.sent);
        EXPECT_EQ(talk->IsShown(), c.shown);
    }
    // CLOSE empties the dialogue.
    Open(Dialog("Speak", {{"bye", "CLOSE"}, {"stay", "NONE"}}));
    talk->OnLButtonDown(0, OnOption(0));
    EXPECT_EQ(talk->option_count, 0);
}

TEST_F(MenuTalkTest, ClosingAOneOptionDialogueAnswersIt) {
    const MenuButton& close = *talk->close_button;
    struct Case {
        const char* name;
        std::function<void(MenuTalk&)> act;
    } cases[] = {
        {"close button", [&](MenuTalk& t) { t.OnLButtonDown(0, At(t.x + close.geom.x + 3, t.y + close.geom.y + 3)); }},
        {"right press", [&](MenuTalk& t) { t.OnRButtonDown(0, FreeArea()); }},
        {"left press on the free area", [&](MenuTalk& t) { EXPECT_EQ(t.OnLButtonDown(0, FreeArea()), 0); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Open(Dialog("Speak", {{"Thanks", "talk bb9# thanks"}}));
        c.act(*talk);
        EXPECT_EQ(Sent(), Lines{"talk bb9# thanks\r\n"});
        EXPECT_FALSE(talk->IsShown());
    }
    // Without options both presses only hide; with two options the free area does nothing.
    for (bool right : {false, true}) {
        Open("Just words");
        right ? talk->OnRButtonDown(0, FreeArea()) : talk->OnLButtonDown(0, FreeArea());
        EXPECT_EQ(Sent(), Lines{});
        EXPECT_FALSE(talk->IsShown());
    }
    Open(Dialog("Speak", {{"a", "x"}, {"b", "y"}}));
    talk->OnLButtonDown(0, FreeArea());
    EXPECT_EQ(Sent(), Lines{});
    EXPECT_TRUE(talk->IsShown());
}

TEST_F(MenuTalkTest, PortraitCacheKeepsTheLastTen) {
    for (int n = 1; n <= 10; ++n) talk->SetPortrait(n);
    EXPECT_EQ(talk->PortraitNumber(), 10);
    talk->SetPortrait(3);  // from the cache
    EXPECT_EQ(talk->current_portrait, 2);
    talk->SetPortrait(11);  // the eleventh drops the oldest
    EXPECT_EQ(talk->PortraitNumber(), 11);
    EXPECT_EQ(talk->portraits[0].number, 2);
    EXPECT_EQ(talk->portraits[9].number, 11);
    talk->SetPortrait(77);  // no such picture: none shown, the old one not kept
    EXPECT_EQ(talk->PortraitNumber(), 0);
    talk->SetPortrait(0);
    EXPECT_EQ(talk->current_portrait, -1);
}

// The wheel scrolls a text of more rows than the box shows (five).
TEST_F(MenuTalkTest, TheWheelScrollsOnlyMoreThanAPageOfRows) {
    struct Case {
        const char* text;
        int scrolls;
    } cases[] = {
        {"1\n2\n3\n4\n5", 0},
        {"1\n2\n3\n4\n5\n6", 1},
        {"1\n2\n3\n4\n5\n6\n7\n8\n9\n10", 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        Open(c.text);
        EXPECT_EQ(talk->ScrollText(-120), c.scrolls);
        EXPECT_EQ(talk->ScrollText(120), c.scrolls);
    }
}

TEST_F(MenuTalkTest, HelpTopicNameFromTheFirstLine) {
    struct Case {
        const char* text;
        const char* name;
    } cases[] = {
        {"Smithing:)\nmore", "Smithing"},
        {"ab", ""},
        {"123456789012345678901\nlong", ""},
        {"\xE9\x93\x81\xE5\x8C\xA0\xEF\xBC\x9A\nx", "\xE9\x93\x81\xE5\x8C\xA0"},  // never half a character
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        Open(c.text);
        EXPECT_EQ(talk->HelpTopicName(), c.name);
    }
}

TEST_F(MenuTalkTest, TheHelpButtonOpensTheTopicNamedByTheFirstLine) {
    Open("ab");  // names no topic: no help window
    talk->OnHelpClick();
    EXPECT_FALSE(W().help);
    // A name without a hyperlink entry shows the help window's not-found page.
    Open("Smithing:)\nmore");
    talk->OnHelpClick();
    ASSERT_TRUE(W().help);
    EXPECT_TRUE(W().help->IsShown());
    EXPECT_EQ(W().help->Title(), MenuHelp::kNotFound);
}

TEST_F(MenuTalkTest, OpenClearsEverything) {
    talk->SetPortrait(4);
    Open(Dialog("Speak", {{"a", "x"}}), 1);
    talk->Open(0);
    EXPECT_FALSE(talk->IsShown());
    EXPECT_EQ(talk->option_count, 0);
    EXPECT_EQ(talk->keep_open, 0);
    EXPECT_STREQ(talk->dialog, "");
    EXPECT_EQ(talk->PortraitNumber(), 0);
    EXPECT_EQ(talk->portraits[0].number, 0);
    EXPECT_EQ(talk->x, 180);
    EXPECT_EQ(talk->y, 255);
}

}  // namespace
