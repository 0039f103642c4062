// The social side of the demo, as a player has it, with clicks and keys only:
// a trade with Tobin (offer, lock, accept: the cap leaves the bag, his loaves
// and gold come in), his mail after it (the mail button blinks, the mail
// opens), a private message he answers, a gift, Tobin in the team panel, and a
// donation to the guild's savings. Each step waits for the client's state,
// never for time.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "DemoClientFixture.h"
#include "control/MainBar.h"
#include "control/MapActions.h"
#include "core/InputState.h"
#include "core/TextTable.h"
#include "frontend/MenuQuit.h"
#include "frontend/MenuServer.h"
#include "records/HandleServerMsg.h"
#include "scene/GameCursor.h"
#include "scene/ItemBag.h"
#include "scene/PersonPaint.h"
#include "scene/PersonScene.h"
#include "scene/RoleAttr.h"
#include "scene/TargetState.h"
#include "scene/TeamModel.h"
#include "support/DrawnGlyphs.h"
#include "support/RecordBuilder.h"
#include "ui/ChatBox.h"
#include "ui/DescPopup.h"
#include "ui/EditBox.h"
#include "ui/IconListCtrl.h"
#include "ui/ListCtrl.h"
#include "ui/MemoEdit.h"
#include "ui/MenuInputCount.h"
#include "ui/MenuMessageWnd.h"
#include "ui/PopupMenu.h"
#include "ui/SliderBar.h"
#include "ui/TextBox.h"
#include "windows/character/MenuLook.h"
#include "windows/character/MenuPerson.h"
#include "windows/character/MenuPetExchange.h"
#include "windows/character/MenuPetQuality.h"
#include "windows/character/OrgPages.h"
#include "windows/info/MenuNotice.h"
#include "windows/social/MenuChatWnd.h"
#include "windows/social/MenuFind.h"
#include "windows/social/MenuFriend.h"
#include "windows/social/MenuGroupMenu.h"
#include "windows/social/MenuOrg.h"
#include "windows/trade/MenuBuy.h"
#include "windows/trade/MenuDistribute.h"
#include "windows/trade/MenuExchange.h"
#include "windows/trade/MenuGive.h"
#include "windows/trade/MenuItemWnd.h"
#include "windows/trade/MenuThrowSice.h"

namespace {

using namespace demo_client;

template <class T>
bool Shown(const std::unique_ptr<T>& w) {
    return w && w->IsShown();
}

// Whether a text box holds a line with `text` (short enough not to wrap).
bool Holds(const TextBox& box, const std::string& text) {
    const std::vector<char>& b = box.ring.buffers;
    return std::search(b.begin(), b.end(), text.begin(), text.end()) != b.end();
}

class DemoTourSocialTest : public DemoClientFixture {
protected:
    GameWindows& W() { return *g_game->windows; }

    static int Money() { return g_roleAttr->cash; }

    // In the world, then MORE, GIVE and a click on Tobin: the give window and the bag.
    void EnterAndOpenGiveForTobin() {
        ASSERT_NO_FATAL_FAILURE(EnterWorld());
        Person* tobin = Person::Find(2001);
        ASSERT_NE(tobin, nullptr);
        ASSERT_NO_FATAL_FAILURE(OpenGiveFor(*tobin));
    }

    // MORE, GIVE, then a click on the person: the give window and the bag.
    void OpenGiveFor(Person& receiver) {
        BarButton("other");
        ASSERT_TRUE(FramesUntil([] { return g_game->popup_open != 0 && !g_game->AnyMainBarSlideRuns(); }));
        BarButton("give");
        ASSERT_TRUE(FramesUntil([] { return g_game->cursor->mode != 0; }));
        ClickPerson(receiver);
        ASSERT_TRUE(FramesUntil([&] { return Shown(W().give) && Shown(W().item_wnd); }));
    }

    void BarButton(const char* name) {
        for (int i = 0; i < kMainBarButtonCount; ++i)
            if (std::string(kMainBarButtonDefs[i].name) == name) {
                Click(kMainBarButtonDefs[i].x + 20, kMainBarButtonDefs[i].y + 19);
                return;
            }
        ADD_FAILURE() << "no main bar button " << name;
    }

    // A line the client sent after `mark`, and the answer's records.
    void Sent(size_t mark, const std::string& line, int records) {
        ASSERT_TRUE(Answered(mark, "<- " + line + "\n", records));
    }

    // The client fetched its mail after `mark` (it does so when it takes the
    // server's notice, in a frame) and the stored message came.
    bool Fetched(size_t mark) const { return demo_test::DemoServerRun::Holds(server.Log(), "<- mail\n", 1, mark); }

    // The townsperson (Tobin by default) selected, the right button on his
    // portrait, then the menu's row with that value.
    void PlayerMenu(int value, int32_t who = 2001) {
        Person* person = Person::Find(who);
        ASSERT_NE(person, nullptr);
        ClickPerson(*person);
        ASSERT_TRUE(FramesUntil([&] { return g_targetPerson == person; })) << who << " was not selected";
        ASSERT_TRUE(FramesUntil([] { return g_hero->CountDir == -1; }));
        RightClick(386, 18);
        ASSERT_NO_FATAL_FAILURE(MenuRow(WinGame::kTargetMenu, value));
    }
    // A click on the row with that value of an open menu of the game screen.
    void MenuRow(int menu_slot, int value) {
        PopupMenu* menu = g_game->PopupMenuAt(menu_slot);
        ASSERT_TRUE(menu && menu->IsOpen()) << "menu " << menu_slot << " is not open";
        int row = -1;
        for (int i = 0; i < menu->GetCount(); ++i)
            if (menu->values[i] == value) row = i;
        ASSERT_GE(row, 0) << "no row " << value << " in menu " << menu_slot;
        Across(menu->x + menu->width / 2, menu->y + row * menu->row_height + menu->row_height / 2);
    }

    // The tick box locks the offer (the line it sends); Tobin's offer shows,
    // locked: two loaves and 20 gold. Accepted, the trade is done and the
    // window closes; `accepted` is the log's length before the accept.
    // `shown` tells what else his offer shows before the accept.
    // The player menu's "Trade" on Tobin: the trade window and the bag beside it.
    void OpenTradeWithTobin() {
        const size_t mark = Mark();
        ASSERT_NO_FATAL_FAILURE(PlayerMenu(23));
        ASSERT_NO_FATAL_FAILURE(Sent(mark, "exchange 2001", 1));
        ASSERT_TRUE(FramesUntil([&] { return Shown(W().exchange) && Shown(W().item_wnd); })) << server.Log();
    }

    void LockAndAccept(
        MenuExchange& trade, const std::string& offer, size_t* accepted,
        const std::function<bool()>& shown = [] { return true; }) {
        ASSERT_NO_FATAL_FAILURE(Lock(trade, offer, shown));
        ASSERT_NO_FATAL_FAILURE(Accept(trade, accepted));
    }
    void Lock(MenuExchange& trade, const std::string& offer, const std::function<bool()>& shown) {
        const size_t mark = Mark();
        Click(trade.x + 185, trade.y + 114);
        ASSERT_NO_FATAL_FAILURE(Sent(mark, offer, 1));
        ASSERT_TRUE(FramesUntil([&] { return trade.partner_locked && trade.cells[6].count == 2 && shown(); }))
            << server.Log();
    }
    void Accept(MenuExchange& trade, size_t* accepted) {
        *accepted = server.Log().size();
        ClickButton(trade, *trade.accept_button);
        ASSERT_NO_FATAL_FAILURE(Sent(*accepted, "exchange = " + std::to_string(trade.trade_id), 8));
        ASSERT_TRUE(FramesUntil([&] { return !trade.IsShown(); }));
    }

    // A click on the middle of the sign over Lina, where the frame drew it
    // (the pointer on it lights the sign up): her stall opens.
    void OpenLinasStall() {
        Person* lina = Person::Find(2002);
        ASSERT_NE(lina, nullptr);
        ASSERT_TRUE(FramesUntil([&] { return lina->shopflag == 1; })) << "no sign over Lina";
        EXPECT_STREQ(lina->shopname, "Lina's Herbs");
        const size_t mark = Mark();
        ASSERT_NO_FATAL_FAILURE(ClickStallSign(*lina));
        ASSERT_NO_FATAL_FAILURE(Sent(mark, "list 2002", 5));
        ASSERT_TRUE(FramesUntil([&] { return Shown(W().buy) && W().buy->goods_count == 3 && W().buy->pet_count == 1; }))
            << server.Log();
    }

    // A right click on the first pet of a window's pet list, then the menu's
    // details (the line sent, three records): the pet panel shows its life
    // and the quality window its qualities (`more` checks further); the two
    // stand side by side beside the window, none covering another, and the
    // quality window's close button and a right click on the panel put them
    // away.
    template <class Window>
    void PetDetails(
        const Window& window, const ListCtrl& list, const PopupMenu& menu, const std::string& line, int first_quality,
        int life, const std::string& picture, const std::function<void()>& more = [] {}) {
        GameWindows& w = W();
        RightClick(window.x + list.geom.x + 20, window.y + list.geom.y + list.GetRowY(0) + list.row_height / 2);
        ASSERT_TRUE(menu.IsOpen()) << "no menu on the pet";
        const size_t mark = Mark();
        Click(menu.x + menu.width / 2, menu.y + menu.row_height / 2);
        ASSERT_NO_FATAL_FAILURE(Sent(mark, line, 3));
        ASSERT_TRUE(FramesUntil([&] {
            return Shown(w.pet_quality) && w.pet_quality->values[0] == first_quality && Shown(w.pet_exchange) &&
                   w.pet_exchange->record && w.pet_exchange->record->pool1_max == life;
        })) << "the pet's details do not show";
        more();
        EXPECT_TRUE(Apart(window, *w.pet_quality)) << "the quality window covers the window it was opened from";
        EXPECT_TRUE(Apart(window, *w.pet_exchange)) << "the pet panel covers the window it was opened from";
        EXPECT_TRUE(Apart(*w.pet_quality, *w.pet_exchange)) << "the pet panel covers the quality window";
        EXPECT_LE(w.pet_exchange->x + w.pet_exchange->w, 800) << "the pet panel leaves the screen";
        Frames(10);
        Screen(picture, "tests/e2e/tour");
        ClickButton(*w.pet_quality, *w.pet_quality->close_button);
        RightClick(w.pet_exchange->x + 60, w.pet_exchange->y + 60);
        ASSERT_TRUE(FramesUntil([&] { return !w.pet_quality->IsShown() && !w.pet_exchange->IsShown(); }));
    }

    // TEAM, then a click on Tobin: he joins, the team panel lists him.
    void TobinJoins() {
        Person* tobin = Person::Find(2001);
        ASSERT_NE(tobin, nullptr);
        ASSERT_TRUE(FramesUntil([] { return g_hero->CountDir == -1; }));
        BarButton("team");
        ASSERT_TRUE(FramesUntil([] { return g_game->cursor->mode != 0; }));
        const size_t mark = Mark();
        ClickPerson(*tobin);
        ASSERT_NO_FATAL_FAILURE(Sent(mark, "team + 2001", 8));
        ASSERT_TRUE(FramesUntil([&] { return W().team && W().team->member_ids[1] == 2001 && g_game->in_team; }))
            << "Tobin is not in the team panel";
    }

    // Out to the goblin at (48, 52) and a click on it for each blow until it
    // falls (the fight clock moves on by a swing between them).
    void FellTheGoblin() {
        ASSERT_NO_FATAL_FAILURE(WalkUpToTheGoblin());
        ASSERT_NO_FATAL_FAILURE(StrikeUntilFallen(0xFA1, kWho, fight));
        ASSERT_EQ(server.Game().MonsterLife(kWho, 0xFA1), -1) << "the goblin did not fall";
    }

    // The own portrait's menu; its first row opens the loot modes beside it,
    // and the mode's row sends its line.
    void ChooseLootMode(int value, const std::string& line) {
        RightClick(40, 40);
        PopupMenu* self = g_game->PopupMenuAt(WinGame::kSelfMenu);
        ASSERT_TRUE(self && self->IsOpen());
        Move(self->x + self->width / 2, self->y + self->row_height / 2);
        ASSERT_TRUE(FramesUntil([] { return g_game->PopupMenuAt(WinGame::kLootModeMenu)->IsOpen(); }));
        const size_t mark = Mark();
        ASSERT_NO_FATAL_FAILURE(MenuRow(WinGame::kLootModeMenu, value));
        ASSERT_NO_FATAL_FAILURE(Sent(mark, line, 1));
    }

    // A line of the chat box that holds the text.
    // A message the chat shows, also when it wraps onto a second stored line
    // (the blank at a wrap belongs to neither line).
    static bool InChat(const std::string& text) {
        std::string all;
        for (const auto& line : g_game->chat_box->lines) all += line.text + " ";
        return all.find(text) != std::string::npos;
    }

    // The hero stands still within three cells of the townsperson.
    static bool Near(const Person& p) {
        return std::abs(g_hero->end_x - p.end_x) < 4 && std::abs(g_hero->end_y - p.end_y) < 4 && g_hero->CountDir == -1;
    }
    // The hero, following Tobin, walks up to him; Tobin strolls to the far
    // end of his way (the script's beat, here at once), the hero after him.
    void FollowTobinAcrossAStroll(const Person& tobin) {
        ASSERT_TRUE(FramesUntil([&] { return Near(tobin); }))
            << "the hero did not walk up to Tobin; he stands at (" << g_hero->end_x << ", " << g_hero->end_y << ")";
        const int from = tobin.end_x;
        server.Game().StrollNow(kWho);
        ASSERT_TRUE(FramesUntil([&] { return tobin.end_x != from && tobin.CountDir == -1; })) << server.Log();
        ASSERT_TRUE(FramesUntil([&] { return Near(tobin); }))
            << "the hero did not follow Tobin to (" << tobin.end_x << ", " << tobin.end_y << "); he stands at ("
            << g_hero->end_x << ", " << g_hero->end_y << ")";
        EXPECT_EQ(std::abs(tobin.end_x - from), 4);
    }

    static constexpr const char* kWho = "wanderer/1001";
    std::atomic<int64_t> fight{0};  // the demo server's fight clock, held still
};

TEST_F(DemoTourSocialTest, ATradeWithTobinHisMailAndHisAnswer) {
    ASSERT_NO_FATAL_FAILURE(EnterWorld());
    GameWindows& w = W();
    const int money = Money(), bread = InBag("Bread");
    ASSERT_EQ(InBag("Leather Cap"), 1);

    // The player menu's "Trade": the trade window and the bag beside it.
    ASSERT_NO_FATAL_FAILURE(OpenTradeWithTobin());
    size_t mark = 0;
    MenuExchange& trade = *w.exchange;
    // The cap into the first cell of the offer, then the tick box locks it.
    ASSERT_NO_FATAL_FAILURE(PickUp("Leather Cap"));
    Click(trade.x + 13 + 20, trade.y + 28 + 20);
    ASSERT_NE(trade.cells[0].id, 0) << "the cap is not in the offer";
    ASSERT_NO_FATAL_FAILURE(LockAndAccept(trade, "exchange + 2001 1f8#1 0#0 0#0 0#0 0#0 0#0 $0 0# 0# 0#", &mark));
    // Both sides changed.
    ASSERT_TRUE(FramesUntil([&] { return InBag("Leather Cap") == 0 && InBag("Bread") == bread + 2; }));
    EXPECT_EQ(Money(), money + 20);

    // His mail: the client fetches it on the server's notice (taken in a
    // frame), the mail button blinks.
    ASSERT_TRUE(FramesUntil([&] { return Fetched(mark); })) << server.Log();
    ASSERT_TRUE(FramesUntil([&] { return w.screen.blink_button && w.screen.blink_button == w.screen.mail_button; }))
        << "the mail button does not blink";
    // The mail button opens it.
    const ControlGeom& button = w.screen.mail_button->geom;
    Click(button.x + button.w / 2, button.y + button.h / 2);
    ASSERT_TRUE(FramesUntil([&] { return Shown(w.chat_wnd) && w.chat_wnd->partner_id == 2001; }))
        << "the mail did not open";
    MenuChatWnd& chat = *w.chat_wnd;
    ASSERT_TRUE(FramesUntil([&] { return Holds(*chat.current_box, "Thanks for the trade!"); }));

    // A private message to him: typed into the chat window and sent; his
    // answer shows in the same window.
    const ControlGeom& input = chat.input->geom;
    Click(chat.x + input.x + 10, chat.y + input.y + 10);
    Type("hello Tobin");
    mark = Mark();
    ClickButton(chat, *chat.send_button);
    ASSERT_NO_FATAL_FAILURE(Sent(mark, "mail 2001 hello Tobin", 1));
    ASSERT_TRUE(FramesUntil([&] { return Fetched(mark); })) << server.Log();
    ASSERT_TRUE(FramesUntil([&] { return Holds(*chat.current_box, "Letters for the mill"); }))
        << "his answer does not show";
    EXPECT_TRUE(Holds(*chat.current_box, "hello Tobin"));
}

// Esc asks the server once to end the trade: its key and the character that
// follows it are one press. The trade asked for again afterwards puts every
// line of the press in the log before it.
TEST_F(DemoTourSocialTest, EscapeEndsTheTradeWithOneLine) {
    ASSERT_NO_FATAL_FAILURE(EnterWorld());
    ASSERT_NO_FATAL_FAILURE(OpenTradeWithTobin());
    const size_t mark = Mark();
    Key(kVkEscape, 0x1B);
    ASSERT_TRUE(FramesUntil([&] { return !Shown(W().exchange); })) << server.Log();
    ASSERT_NO_FATAL_FAILURE(OpenTradeWithTobin());
    const std::string log = server.Log();
    const size_t end = log.find("<- exchange 2001\n", mark);
    ASSERT_NE(end, std::string::npos);
    const std::string press = log.substr(mark, end - mark);
    int cancels = 0;
    for (size_t at = press.find("<- exchange - 2001\n"); at != std::string::npos;
         at = press.find("<- exchange - 2001\n", at + 1))
        ++cancels;
    EXPECT_EQ(cancels, 1) << press;
}

// A private message plays the known sender's sound for anyone in the friend
// window's lists: a player whose stored mail made him a stranger there sounds
// as a friend does; only a sender met for the first time has the other sound.
TEST_F(DemoTourSocialTest, APrivateMessageFromAStrangerInTheListSoundsAsAContacts) {
    ASSERT_NO_FATAL_FAILURE(EnterWorld());
    std::vector<int> sounds;
    const auto played = g_recordHooks.play_sound;
    struct Restore {
        decltype(g_recordHooks.play_sound) hook;
        ~Restore() { g_recordHooks.play_sound = hook; }
    } restore{played};
    g_recordHooks.play_sound = [&](int n) {
        sounds.push_back(n);
        if (played) played(n);
    };
    const auto message = [](int32_t from) {
        std::vector<uint8_t> r = RecordBuilder::Short(77).U8(255).I32(from).Raw("are you at the well?").Buffer();
        DispatchServerMsg(r.data(), r.size());
    };
    constexpr int32_t kPasser = 4711;
    message(kPasser);
    EXPECT_EQ(sounds, std::vector<int>{1101}) << "a sender met for the first time";
    // The server's stored copy puts him in the list as a stranger.
    std::vector<uint8_t> stored = RecordBuilder::Short(77)
                                      .U8(0)
                                      .I32(kPasser)
                                      .Text("2026-12-18 09:00:00", 19)
                                      .Text("Passer", 12)
                                      .Raw("are you at the well?")
                                      .Buffer();
    DispatchServerMsg(stored.data(), stored.size());
    Frames(1);
    ASSERT_TRUE(W().friends && W().friends->IsStranger(kPasser)) << "his mail did not list him";
    sounds.clear();
    message(kPasser);
    EXPECT_EQ(sounds, std::vector<int>{1100}) << "a stranger in the list";
}

// The townsfolk's chatter (the script's timed lines, sent on the server's own
// clock, here handed to the client as they come) shows in a bubble over each
// speaker with only the words: no name in front, whether the speaker is a
// player (Tobin) or a figure of the town (Old Mira).
TEST_F(DemoTourSocialTest, TheTownsfolksChatterBubblesHoldOnlyTheirWords) {
    ASSERT_NO_FATAL_FAILURE(EnterWorld());
    DemoScript script;
    std::string error;
    ASSERT_TRUE(script.Parse(demo_test::DemoScriptText(), &error)) << error;
    int bubbles = 0;
    for (const DemoScript::Block& block : script.Blocks()) {
        if (block.trigger != DemoScript::Block::Every) continue;
        for (const auto& phase : block.phases)
            for (const DemoScript::Step& step : phase) {
                if (step.kind != DemoScript::Step::Send || step.type != 67) continue;
                SCOPED_TRACE("script line " + std::to_string(step.line));
                std::vector<uint8_t> record;
                ASSERT_TRUE(DemoScript::BuildRecord(step, {}, script.InitialVariables(), &record, &error)) << error;
                ASSERT_GT(record.size(), 7u);
                const int32_t sender =
                    int32_t(record[3] | record[4] << 8 | record[5] << 16 | uint32_t(record[6]) << 24);
                Person* speaker = Person::Find(sender);
                ASSERT_NE(speaker, nullptr) << sender << " is not in the town";
                speaker->speech_timer = 0;
                std::memset(speaker->speech, 0, sizeof speaker->speech);
                record.resize(record.size() + 64);  // room the handlers may write past the record
                DispatchServerMsg(record.data(), record.size());
                Frames(1);
                if (speaker->speech_timer == 0) continue;  // a channel without bubbles
                ++bubbles;
                const std::string line(reinterpret_cast<const char*>(record.data()) + 7);
                const std::string said = speaker->speech;
                ASSERT_FALSE(said.empty());
                EXPECT_TRUE(line.ends_with(said)) << "bubble \"" << said << "\" of " << line;
                EXPECT_EQ(said.find(speaker->charname), std::string::npos) << "bubble \"" << said << "\"";
                EXPECT_EQ(said.find(" : "), std::string::npos) << "bubble \"" << said << "\"";
            }
    }
    EXPECT_GE(bubbles, 2);
}

// A stack of loaves dropped into the trade asks how many: the count dialog
// opens over the game with its own picture (the fixture's end checks that
// no picture the dialog asks for is missing), and OK offers the amount typed.
// The player menu's Look on Tobin: the inspect window opens with the sword and
// the cap he wears in their cells and his figure; pointing at the sword
// describes it; the close button closes it.
TEST_F(DemoTourSocialTest, LookingAtTobinShowsWhatHeWears) {
    ASSERT_NO_FATAL_FAILURE(EnterWorld());
    const size_t mark = Mark();
    ASSERT_NO_FATAL_FAILURE(PlayerMenu(21));
    ASSERT_NO_FATAL_FAILURE(Sent(mark, "desc char 2001", 4));
    ASSERT_TRUE(FramesUntil([&] { return Shown(W().look) && W().look->preview->cloth == 10001; })) << server.Log();
    MenuLook& look = *W().look;
    EXPECT_STREQ(look.entries[0].name, "Leather Cap");
    EXPECT_STREQ(look.entries[1].name, "Short Sword");
    for (int entry = 2; entry < MenuLook::kEntries; ++entry) EXPECT_EQ(look.entries[entry].name[0], 0) << entry;
    // The sword's cell (entry 1, top right) under the pointer: its description.
    const MenuLook::Cell& sword = MenuLook::kCells[4];
    Move(look.x + sword.x + 20, look.y + sword.y + 20);
    ASSERT_TRUE(FramesUntil(
        [&] { return g_game->desc_popup && g_game->desc_popup->subject == &look && g_game->desc_popup->slot == 2; }));
    Frames(10);
    Screen("30_gear_worn", "tests/e2e/tour");
    ClickButton(look, *look.close_button);
    ASSERT_TRUE(FramesUntil([&] { return !look.IsShown(); }));
}

TEST_F(DemoTourSocialTest, ALoafStackDroppedIntoTheTradeAsksHowMany) {
    ASSERT_NO_FATAL_FAILURE(EnterWorld());
    GameWindows& w = W();
    ASSERT_GT(InBag("Bread"), 2);

    ASSERT_NO_FATAL_FAILURE(OpenTradeWithTobin());
    MenuExchange& trade = *w.exchange;
    ASSERT_NO_FATAL_FAILURE(PickUp("Bread"));
    Click(trade.x + 13 + 20, trade.y + 28 + 20);
    ASSERT_TRUE(FramesUntil([&] { return Shown(w.input_count); })) << "no count dialog for the loaves";
    // The loaves go in once their number is chosen; Esc cancels the number
    // only: the trade stays, its cell empty.
    EXPECT_EQ(trade.cells[0].id, 0) << "the loaves went in before their number was chosen";
    Key(kVkEscape, 27);
    ASSERT_TRUE(FramesUntil([&] { return !Shown(w.input_count); })) << "Esc left the dialog open";
    Frames(5);
    EXPECT_TRUE(Shown(w.exchange)) << "Esc on the amount ended the trade";
    EXPECT_EQ(trade.cells[0].id, 0) << "cancelled loaves went in";
    ASSERT_NO_FATAL_FAILURE(PickUp("Bread"));
    Click(trade.x + 13 + 20, trade.y + 28 + 20);
    ASSERT_TRUE(FramesUntil([&] { return Shown(w.input_count); })) << "no count dialog for the loaves";
    MenuInputCount& dialog = *w.input_count;
    // Its picture gives it its size; it stands whole on the screen, and its
    // controls (the box, OK, the slider with its thumb) lie inside it.
    ASSERT_GT(dialog.w, 0) << "the dialog has no picture";
    EXPECT_GE(dialog.x, 0);
    EXPECT_LE(dialog.x + dialog.w, 800);
    EXPECT_LE(dialog.y + dialog.h, 600);
    const ControlGeom& ok = dialog.ok_button->geom;
    EXPECT_LE(ok.x + ok.w, dialog.w);
    EXPECT_LE(ok.y + ok.h, dialog.h);
    EXPECT_NE(dialog.slider->thumb, nullptr) << "the slider has no thumb";
    Key(VK_BACK, 8);
    Type("2");
    EXPECT_EQ(dialog.Amount(), 2);
    ClickButton(dialog, *dialog.ok_button);
    ASSERT_TRUE(FramesUntil([&] { return !Shown(w.input_count); })) << "OK left the dialog open";
    EXPECT_NE(trade.cells[0].id, 0) << "OK put no loaves in";
    EXPECT_STREQ(trade.count_boxes[0]->text, "2");
}

// Lina's stall: a click on the sign over her opens the stall window (goods
// and pets tabs, her wares with what is left of each); two herbs chosen (a
// click on the cell, + once) and bought: the gold and the bag change, and the
// stall shows what is left.
// A stack picked from the bag and clicked on any of the give window's cells,
// where the cell is drawn, goes into that cell and leaves the cursor; the
// quantity dialog asks how many.
TEST_F(DemoTourSocialTest, AStackClickedOnEachGiveCellGoesIntoIt) {
    ASSERT_NO_FATAL_FAILURE(EnterAndOpenGiveForTobin());
    GameWindows& w = W();
    MenuGive& give = *w.give;
    for (int c = 0; c < MenuGive::kCells; ++c) {
        SCOPED_TRACE("cell " + std::to_string(c));
        const int cx = give.x + MenuGive::kCellLeft + MenuGive::kCellW * (c % 3) + MenuGive::kIconInset;
        const int cy = give.y + MenuGive::kCellTop + MenuGive::kCellH * (c / 3) + MenuGive::kIconInset;
        for (const int dx : {-10, 0, 10}) {
            SCOPED_TRACE("dx " + std::to_string(dx));
            ASSERT_NO_FATAL_FAILURE(PickUp("Healing Herb"));
            Click(cx + dx, cy);
            EXPECT_NE(give.cells[c].item_id, 0) << "the herbs are not in the cell";
            EXPECT_EQ(g_game->cursor->mode, 0) << "the herbs stay on the cursor";
            if (w.input_count) w.input_count->Show(false);
            RightClick(cx, cy);
            ASSERT_EQ(give.cells[c].item_id, 0);
            if (g_game->cursor->mode != 0) g_game->cursor->SetMode(0);
        }
    }
}

// Lina's name and title stand above the sign over her stall, not over its
// words: over her head as the game shows her, and with Alt held, when every
// figure's name shows.
TEST_F(DemoTourSocialTest, AllNamesStandAboveLinasStallSign) {
    ASSERT_NO_FATAL_FAILURE(EnterWorld());
    Person* lina = Person::Find(2002);
    ASSERT_TRUE(FramesUntil([&] { return (lina = Person::Find(2002)) && lina->shopflag > 0; })) << "no stall sign";
    const auto clearOfTheSign = [&](const char* view) {
        const LabelBox* name = g_personPaint.PlacedOf(lina, false);
        const LabelBox* sign = g_personPaint.PlacedOf(lina->shopname, false);
        ASSERT_TRUE(name && sign) << view << ": Lina's name or sign has no place among the labels";
        EXPECT_GT(name->lift, 0) << view << ": Lina's name was not lifted above her stall sign";
        EXPECT_LE(name->bottom, sign->top) << view << ": Lina's name runs into her stall sign";
    };
    Frames(3);
    ASSERT_NO_FATAL_FAILURE(clearOfTheSign("over her head"));
    Screen("38_stall_sign_title", "tests/e2e/tour");
    g_keyMods->alt = 1;
    Frames(3);
    ASSERT_NO_FATAL_FAILURE(clearOfTheSign("all names"));
    const auto& placed = g_personPaint.labels_placed;
    EXPECT_TRUE(std::any_of(placed.begin(), placed.end(), [](const LabelBox& b) { return b.owner == g_hero; }))
        << "the hero's own name is missing from the all-names view";
    Screen("37_all_names_stall", "tests/e2e/tour");
    g_keyMods->alt = 0;
}

TEST_F(DemoTourSocialTest, TwoHerbsBoughtAtLinasStall) {
    ASSERT_NO_FATAL_FAILURE(EnterWorld());
    GameWindows& w = W();
    const int money = Money(), herbs = InBag("Healing Herb");
    ASSERT_NO_FATAL_FAILURE(OpenLinasStall());
    MenuBuy& stall = *w.buy;
    EXPECT_EQ(stall.kind, 1);
    EXPECT_EQ(stall.owner_id, 2002);
    EXPECT_TRUE(stall.Tabbed());
    ASSERT_STREQ(stall.goods[0].name, "Healing Herb");
    EXPECT_EQ(stall.goods[0].stack, 8);
    EXPECT_EQ(stall.goods[0].price, 18);

    Click(stall.x + 13 + 17, stall.y + 54 + 17);  // the stall's grid, under its tabs, starts at y 54
    ASSERT_EQ(stall.selected, 0);
    ClickButton(stall, *stall.add_button);
    ASSERT_EQ(stall.goods[0].chosen, 2);
    ASSERT_EQ(stall.total, 36);
    ASSERT_TRUE(Shown(w.item_wnd));
    ASSERT_EQ(w.item_wnd->bag_kinds[0], MenuItemWnd::kCells) << "the first bag page is not whole";
    const size_t mark = Mark();
    ClickButton(stall, *stall.buy_button);
    ASSERT_NO_FATAL_FAILURE(Sent(mark, "buy 2002 1 2 18", 7));
    ASSERT_TRUE(FramesUntil([&] { return InBag("Healing Herb") == herbs + 2 && Money() == money - 36; }))
        << server.Log();
    ASSERT_TRUE(FramesUntil([&] { return stall.goods_count == 3 && stall.goods[0].stack == 6; }))
        << "the stall does not show what is left";
    // The bag's first page keeps every cell open after the purchase (no
    // closed-cell mark over an empty cell).
    ASSERT_TRUE(Shown(w.item_wnd));
    EXPECT_EQ(w.item_wnd->bag_kinds[0], MenuItemWnd::kCells) << "the purchase changed the first page's cell count";
}

// The pet page of Lina's stall: a right click on the sprite and the menu's
// details show its values and qualities; Buy takes its price and puts it on
// the pet page, and the stall's pet list is empty after it.
TEST_F(DemoTourSocialTest, ASpriteBoughtAtLinasStall) {
    ASSERT_NO_FATAL_FAILURE(EnterWorld());
    GameWindows& w = W();
    const int money = Money();
    ASSERT_NO_FATAL_FAILURE(OpenLinasStall());
    MenuBuy& stall = *w.buy;
    ASSERT_STREQ(stall.pets[0].name, "Moss Sprite");
    Click(stall.x + 100, stall.y + 38);  // the Pets tab
    ASSERT_EQ(stall.page, 1);
    ASSERT_NO_FATAL_FAILURE(
        PetDetails(stall, *stall.pet_list, *stall.pet_menu, "store ? 2002 24", 1240, 300, "29_stall_pet"));

    const size_t mark = Mark();
    ClickButton(stall, *stall.pet_buy_button);
    ASSERT_NO_FATAL_FAILURE(Sent(mark, "buy 2002 24 1 600", 5));
    ASSERT_TRUE(FramesUntil([&] { return w.person && w.person->OwnPetCount() == 1 && Money() == money - 600; }))
        << server.Log();
    EXPECT_EQ(w.person->pets[0].name, "Moss Sprite");
    ASSERT_TRUE(FramesUntil([&] { return stall.pet_count == 0; })) << "the stall still lists the sprite";
}

// Old Mira's imp traded to Tobin: the pet chosen in the trade window's own
// pet list and offered, the offer locked; Tobin locks his, the trade is
// accepted and the imp leaves the trade window's list and the pet page.
TEST_F(DemoTourSocialTest, TheImpTradedToTobinLeavesThePetPage) {
    ASSERT_NO_FATAL_FAILURE(EnterWorld());
    GameWindows& w = W();
    ASSERT_NO_FATAL_FAILURE(Talk(3001, "look bb9#", 4, "talk bb9# pet", 3));
    ASSERT_NO_FATAL_FAILURE(Talk(3001, "look bb9#", 4, "talk bb9# pet", 2));
    ASSERT_TRUE(FramesUntil([&] { return w.person && w.person->OwnPetCount() == 2; })) << server.Log();
    const int bread = InBag("Bread");

    ASSERT_NO_FATAL_FAILURE(OpenTradeWithTobin());
    size_t mark = 0;
    MenuExchange& trade = *w.exchange;
    ASSERT_STREQ(trade.own_pets[1].name, "Ember Imp");
    // The imp's row, then the offer button beside the list.
    const ListCtrl& own = *trade.own_list;
    Click(trade.x + own.geom.x + 20, trade.y + own.geom.y + own.GetRowY(1) + own.row_height / 2);
    ClickButton(trade, *trade.offer_pet_button);
    ASSERT_EQ(trade.offered_pets[0], 0x6002) << "the imp is not offered";
    ASSERT_NO_FATAL_FAILURE(LockAndAccept(trade, "exchange + 2001 0#0 0#0 0#0 0#0 0#0 0#0 $0 6002# 0# 0#", &mark));
    ASSERT_TRUE(FramesUntil([&] { return w.person->OwnPetCount() == 1; })) << server.Log();
    EXPECT_STREQ(trade.own_pets[0].name, "Moss Sprite");
    EXPECT_STREQ(trade.own_pets[1].name, "");
    EXPECT_EQ(InBag("Bread"), bread + 2);
    EXPECT_TRUE(InChat("The trade with Tobin is done."));

    // The next trade: the sword offered, and Tobin's offer lists the imp in
    // his pet list; accepted, the imp is back on the pet page.
    ASSERT_NO_FATAL_FAILURE(OpenTradeWithTobin());
    ASSERT_NO_FATAL_FAILURE(PickUp("Short Sword"));
    Click(trade.x + 13 + 20, trade.y + 28 + 20);
    ASSERT_NE(trade.cells[0].id, 0) << "the sword is not in the offer";
    ASSERT_NO_FATAL_FAILURE(Lock(trade, "exchange + 2001 1f6#1 0#0 0#0 0#0 0#0 0#0 $0 0# 0# 0#", [&] {
        return trade.partner_pet_count == 1 && std::string(trade.partner_pets[0].name) == "Ember Imp";
    }));
    ASSERT_NO_FATAL_FAILURE(
        PetDetails(trade, *trade.partner_list, *trade.pet_menu, "exchange ?? 6002#", 1080, 240, "28_partner_pet", [&] {
            const int32_t kImp[8] = {1080, 1150, 1360, 940, 1180, 1310, 1020, 104};  // in the window's order
            for (int k = 0; k < 8; ++k) EXPECT_EQ(W().pet_quality->values[k], kImp[k]) << k;
        }));
    // Unlocked, Tobin takes his offer back: his items, money and the imp go
    // from his side, and a press on his list finds no pet; locked again, he
    // offers them anew.
    mark = Mark();
    Click(trade.x + 185, trade.y + 114);
    ASSERT_NO_FATAL_FAILURE(Sent(mark, "exchange # 2001", 1));
    ASSERT_TRUE(FramesUntil([&] { return !trade.partner_locked; })) << server.Log();
    EXPECT_EQ(trade.cells[6].id, 0);
    EXPECT_EQ(trade.partner_money, 0);
    EXPECT_EQ(trade.partner_pet_count, 0) << "the withdrawn imp is still counted";
    EXPECT_EQ(trade.partner_list->GetRowCount(), 0);
    const ListCtrl& theirs = *trade.partner_list;
    RightClick(trade.x + theirs.geom.x + 20, trade.y + theirs.geom.y + theirs.GetRowY(0) + theirs.row_height / 2);
    EXPECT_FALSE(trade.pet_menu->IsOpen()) << "a menu on the withdrawn imp";
    ASSERT_NO_FATAL_FAILURE(Lock(trade, "exchange + 2001 1f6#1 0#0 0#0 0#0 0#0 0#0 $0 0# 0# 0#", [&] {
        return trade.partner_pet_count == 1 && std::string(trade.partner_pets[0].name) == "Ember Imp";
    }));
    ASSERT_NO_FATAL_FAILURE(Accept(trade, &mark));
    ASSERT_TRUE(FramesUntil([&] { return w.person->OwnPetCount() == 2; })) << server.Log();
    EXPECT_EQ(w.person->pets[1].name, "Ember Imp");
}

TEST_F(DemoTourSocialTest, AGiftToTobinAndTobinInTheTeam) {
    ASSERT_NO_FATAL_FAILURE(EnterAndOpenGiveForTobin());
    GameWindows& w = W();
    Person* tobin = Person::Find(2001);
    MenuGive& give = *w.give;
    ASSERT_NO_FATAL_FAILURE(PickUp("Short Sword"));
    Click(give.x + 15 + 20, give.y + 51 + 20);
    ASSERT_NE(give.cells[0].item_id, 0) << "the sword is not in the gift";
    // The pointer on the sword's cell frames it; off the window, the frame goes.
    // The frame's left rim, beside the sword's icon (the pointer and the
    // description lie right of and under it), in the game's frame.
    const int rim_x = give.x + 15 + 20 - 17, rim_y = give.y + 51 + 20;
    const auto rim = [&] {
        std::vector<uint16_t> frame;
        int fw = 0, fh = 0;
        return WGetLastFrame(frame, fw, fh) ? frame[size_t(rim_y) * size_t(fw) + size_t(rim_x)] : uint16_t(0);
    };
    Move(give.x + 15 + 20, give.y + 51 + 20);
    Frames(2);
    EXPECT_EQ(give.hovered_cell, 1) << "the sword's cell is not marked";
    EXPECT_EQ(rim(), RgbToPixel(0xFFE070)) << "no frame around the sword";
    Move(give.x + give.w + 30, give.y + 60);
    Frames(2);
    EXPECT_EQ(give.hovered_cell, 0) << "the mark stays after the pointer left the window";
    EXPECT_NE(rim(), RgbToPixel(0xFFE070)) << "the frame stays after the pointer left the window";
    size_t mark = Mark();
    ClickButton(give, *give.give_button);
    ASSERT_NO_FATAL_FAILURE(Sent(mark, "give 2001 1f6#1 0#0 0#0 0#0 0#0 0#0 $0", 4));
    ASSERT_TRUE(FramesUntil([] { return InBag("Short Sword") == 0; })) << "the sword is still in the bag";
    EXPECT_FALSE(Shown(w.give));

    // TEAM, then a click on Tobin: he joins, and the team panel lists him.
    ASSERT_TRUE(FramesUntil([] { return g_hero->CountDir == -1; }));
    BarButton("team");
    ASSERT_TRUE(FramesUntil([] { return g_game->cursor->mode != 0; }));
    mark = Mark();
    ClickPerson(*tobin);
    ASSERT_NO_FATAL_FAILURE(Sent(mark, "team + 2001", 8));
    ASSERT_TRUE(FramesUntil([&] { return w.team && w.team->member_ids[1] == 2001 && g_game->in_team; }))
        << "Tobin is not in the team panel";
    EXPECT_EQ(w.team->member_ids[0], 1001);
    EXPECT_STREQ(w.team->members[1].name, "Tobin");
}

// The guild ledger's war and skill pages as the player sees them: the war
// columns named, the guild's information readable beside the War button, the
// skill page's learn buttons on the field of the costs they pay. First a
// member's Banish asks with the member's name in the question (cancelled).
TEST_F(DemoTourSocialTest, TheGuildsWarAndSkillPages) {
    ASSERT_NO_FATAL_FAILURE(EnterWorld());
    GameWindows& w = W();
    ASSERT_NO_FATAL_FAILURE(Talk(3001, "look bb9#", 3, "talk bb9# guild", 5));
    ASSERT_TRUE(FramesUntil([&] { return Shown(w.org) && w.org->FilledMembers() == 3; }));
    MenuOrg& org = *w.org;
    const int other = g_hero && org.members[0].id == uint32_t(g_hero->real_id) ? 1 : 0;
    const std::string name = org.members[size_t(other)].name;
    RightClick(org.x + 100, org.y + 80 + MenuOrg::kRowHeight * other + 9);
    ASSERT_TRUE(org.member_menu->IsOpen());
    const PopupMenu& menu = *org.member_menu;
    Click(menu.x + menu.width / 2, menu.y + menu.row_height + menu.row_height / 2);  // Banish
    ASSERT_TRUE(FramesUntil([&] { return org.confirm_box && org.confirm_box->IsShown(); }));
    const std::string question = org.confirm_box->Text();
    EXPECT_NE(question.find(name), std::string::npos) << question;
    EXPECT_EQ(question.find("xxx"), std::string::npos) << question;
    ClickButton(*org.confirm_box, *org.confirm_box->cancel_button);
    ASSERT_TRUE(FramesUntil([&] { return !org.confirm_box->IsShown(); }));
    size_t mark = Mark();
    Click(org.x + 260, org.y + 35);
    ASSERT_NO_FATAL_FAILURE(Sent(mark, "talk bb9# war", 0));
    ASSERT_TRUE(FramesUntil([&] { return org.page == MenuOrg::kWarPage; }));
    // The three column headings name what their columns list.
    for (int line : {277, 47, 50}) EXPECT_STRNE(GetTextLine(line), "-") << "war page heading " << line;
    Frames(10);
    Screen("25_guild_war", "tests/e2e/tour");

    mark = Mark();
    Click(org.x + 150, org.y + 35);
    ASSERT_NO_FATAL_FAILURE(Sent(mark, "talk bb9# skill", 0));
    ASSERT_TRUE(FramesUntil([&] { return org.page == MenuOrg::kSkillsPage && org.skills[5].id != 0; }));
    // Study stands above Learn, the two apart.
    const ControlGeom &study = org.learn_experience->geom, &learn = org.learn_potential->geom;
    EXPECT_LE(study.y + study.h, learn.y) << "Study and Learn overlap";
    Frames(10);
    Screen("26_guild_skills", "tests/e2e/tour");

    // A skill chosen: its text, then what its next level costs, line under line.
    mark = Mark();
    Click(org.x + 60, org.y + 69 + 8);
    ASSERT_NO_FATAL_FAILURE(Sent(mark, "desc skl 104", 1));
    ASSERT_TRUE(FramesUntil([&] {
        const OrgSkillEntry* e = org.SelectedSkill();
        return e && e->desc[0] && e->desc[0] != 'X';
    }));
    Frames(10);
    Screen("26b_guild_skill_costs", "tests/e2e/tour");
}

// Old Mira's guild ledger: the savings page, a donation from the purse (the
// guild's savings and the money figure change), then a new note.
TEST_F(DemoTourSocialTest, ADonationToTheGuildAndANewNote) {
    ASSERT_NO_FATAL_FAILURE(EnterWorld());
    GameWindows& w = W();
    const int money = Money();
    ASSERT_NO_FATAL_FAILURE(Talk(3001, "look bb9#", 3, "talk bb9# guild", 5));
    ASSERT_TRUE(FramesUntil([&] { return Shown(w.org); }));
    MenuOrg& org = *w.org;
    // The savings tab asks for the page.
    size_t mark = Mark();
    Click(org.x + 95, org.y + 35);
    ASSERT_NO_FATAL_FAILURE(Sent(mark, "talk bb9# savings", 2));
    ASSERT_TRUE(FramesUntil([&] { return org.page == MenuOrg::kSavingsPage && org.savings_total == 1550; }));
    // Each member's line reads as words: name, what was given, the amount.
    EXPECT_TRUE(Holds(*org.savings_box, "Ayla gave 800 gold")) << "the savings list does not read";
    // 100 gold typed into the box and given.
    const ControlGeom& box = org.deposit_box->geometry;
    Click(org.x + box.x + 20, org.y + box.y + box.h / 2);
    Type("100");
    mark = Mark();
    ClickButton(org, *org.deposit);
    ASSERT_NO_FATAL_FAILURE(Sent(mark, "talk bb9# savings.100", 6));
    ASSERT_TRUE(FramesUntil([&] { return org.savings_total == 1650 && Money() == money - 100; }))
        << "the savings show " << org.savings_total << ", the money " << Money();

    // The notes tab, then the leader writes note 1 anew.
    mark = Mark();
    Click(org.x + 200, org.y + 35);
    ASSERT_NO_FATAL_FAILURE(Sent(mark, "talk bb9# note", 1));
    ASSERT_TRUE(FramesUntil([&] { return org.page == MenuOrg::kNotesPage && org.note->Length() > 0; }));
    // The first note's button shares its caption with the guilds' list, where
    // it heads the column of guild names: it reads as the war page's does.
    EXPECT_STREQ(GetTextLine(46), GetTextLine(277));
    ClickButton(org, *org.edit_note);
    const ControlGeom& note = org.note->geom;
    Click(org.x + note.x + 20, org.y + note.y + 8);
    Type("Now ");
    mark = Mark();
    ClickButton(org, *org.send_note);
    ASSERT_TRUE(server.WaitForLog("<- talk bb9# note.1.", kAnswerTimeoutMs, 2, mark)) << server.Log();
    EXPECT_NE(server.Log().find("Now ", mark), std::string::npos) << server.Log().substr(mark);
    ASSERT_TRUE(FramesUntil([&] { return std::string(org.note->text).find("Now ") != std::string::npos; }));
}

// Tobin in the team, the leader's loot mode set to the dice from his own
// portrait's menu; a goblin felled: the dice window offers its herb, the
// player joins, the rolls are told and his herb goes into the bag.
TEST_F(DemoTourSocialTest, TheTeamsDiceForAGoblinsHerb) {
    server.Game().SetClock([this] { return fight.load(); });
    std::vector<int> rolls = {87, 42};  // the player's roll, then Tobin's
    server.Game().SetDice([rolls](int) mutable {
        const int roll = rolls.empty() ? 1 : rolls.front();
        if (!rolls.empty()) rolls.erase(rolls.begin());
        return roll;
    });
    ASSERT_NO_FATAL_FAILURE(EnterWorld());
    GameWindows& w = W();
    const int herbs = InBag("Healing Herb");
    ASSERT_NO_FATAL_FAILURE(TobinJoins());
    ASSERT_TRUE(FramesUntil([] { return std::string(g_game->loot_mode_text) == "Share loot"; }))
        << "the team's loot mode is not shown";
    ASSERT_NO_FATAL_FAILURE(ChooseLootMode(5, "team gain mode 1"));
    ASSERT_TRUE(FramesUntil([] { return std::string(g_game->loot_mode_text) == "Roll dice"; }));

    // The goblin falls: no herb on the ground, the dice window shows it.
    ASSERT_NO_FATAL_FAILURE(FellTheGoblin());
    ASSERT_TRUE(FramesUntil([&] { return Shown(w.throw_sice); })) << "no dice window; server log:\n" << server.Log();
    MenuThrowSice& dice = *w.throw_sice;
    EXPECT_EQ(dice.subject_id, 0x7801);
    const size_t mark = Mark();
    ClickButton(dice, *dice.join_button);
    ASSERT_NO_FATAL_FAILURE(Sent(mark, "team bet 7801#", 9));
    EXPECT_FALSE(Shown(w.throw_sice));
    ASSERT_TRUE(FramesUntil([&] { return InBag("Healing Herb") == herbs + 1; })) << "the herb is not in the bag";
    ASSERT_TRUE(FramesUntil([] { return InChat("Ayla rolls 87 for the Healing Herb."); })) << "the rolls are not told";
    EXPECT_TRUE(InChat("Tobin rolls 42 for the Healing Herb."));
    EXPECT_TRUE(InChat("Ayla wins the Healing Herb."));
}

// The dice window closes itself when its time is up, in the middle of the
// frame's drawing of the windows: the bag window behind it, over which it
// stood, is drawn in that frame as in the next (not left out for a frame, the
// ground showing where the two met).
TEST_F(DemoTourSocialTest, TheBagBehindTheDiceWindowIsDrawnInTheFrameTheDiceClose) {
    server.Game().SetClock([this] { return fight.load(); });
    ASSERT_NO_FATAL_FAILURE(EnterWorld());
    GameWindows& w = W();
    ASSERT_NO_FATAL_FAILURE(TobinJoins());
    ASSERT_NO_FATAL_FAILURE(ChooseLootMode(5, "team gain mode 1"));
    ASSERT_TRUE(FramesUntil([] { return std::string(g_game->loot_mode_text) == "Roll dice"; }));
    ASSERT_NO_FATAL_FAILURE(FellTheGoblin());
    ASSERT_TRUE(FramesUntil([&] { return Shown(w.throw_sice); })) << "no dice window; server log:\n" << server.Log();
    MenuThrowSice& dice = *w.throw_sice;
    // The bag window, then the dice window brought in front of it by a press
    // on its free area.
    BarButton("item");
    ASSERT_TRUE(FramesUntil([&] { return Shown(w.item_wnd); }));
    MenuItemWnd& bag = *w.item_wnd;
    Click(dice.x + 70, dice.y + dice.h - 4);
    ASSERT_EQ(g_game->window_stack[0], &dice);
    ASSERT_EQ(g_game->window_stack[1], &bag);
    const int left = std::max(dice.x, bag.x), right = std::min(dice.x + dice.w, bag.x + bag.w);
    const int top = std::max(dice.y, bag.y), bottom = std::min(dice.y + dice.h, bag.y + bag.h);
    ASSERT_TRUE(left < right && top < bottom) << "the dice window does not stand over the bag window";
    Move(20, 300);
    ASSERT_TRUE(FramesUntil([&] { return !dice.IsShown(); })) << "the dice window did not close when its time was up";
    const std::vector<uint16_t> closing = Area(left, top, right - left, bottom - top);
    Frames(2);
    EXPECT_EQ(closing, Area(left, top, right - left, bottom - top))
        << "the frame in which the dice window closed left out the bag window behind it";
}

// The leader hands a goblin's herb out: under "Leader hands out" its drop
// opens the hand-out window listing the player and Tobin; the player's row
// and Give put it into his bag.
TEST_F(DemoTourSocialTest, TheLeaderHandsAGoblinsHerbToHimself) {
    server.Game().SetClock([this] { return fight.load(); });
    ASSERT_NO_FATAL_FAILURE(EnterWorld());
    GameWindows& w = W();
    const int herbs = InBag("Healing Herb");
    ASSERT_NO_FATAL_FAILURE(TobinJoins());
    ASSERT_NO_FATAL_FAILURE(ChooseLootMode(6, "team gain mode 2"));
    ASSERT_TRUE(FramesUntil([] { return std::string(g_game->loot_mode_text) == "Leader hands out"; }));
    ASSERT_NO_FATAL_FAILURE(FellTheGoblin());
    ASSERT_TRUE(FramesUntil([&] { return Shown(w.distribute); })) << "no hand-out window; server log:\n"
                                                                  << server.Log();
    MenuDistribute& share = *w.distribute;
    EXPECT_EQ(share.subject_id, 0x7801);
    ASSERT_EQ(share.list->GetRowCount(), 2);
    // The player's row (the first), then Give.
    const ListCtrl& list = *share.list;
    Click(share.x + list.geom.x + 20, share.y + list.geom.y + list.top_margin + list.GetRowY(0) + list.row_height / 2);
    ASSERT_EQ(share.selected_row, 0);
    const size_t mark = Mark();
    ClickButton(share, *share.give_button);
    ASSERT_NO_FATAL_FAILURE(Sent(mark, "team give 1001 7801#", 3));
    EXPECT_FALSE(Shown(w.distribute));
    ASSERT_TRUE(FramesUntil([&] { return InBag("Healing Herb") == herbs + 1; })) << "the herb is not in the bag";
}

// The team panel's menu on Tobin: "Follow"; the hero walks up to him, and
// when Tobin strolls on, after him.
TEST_F(DemoTourSocialTest, FollowingTobinFromTheTeamPanel) {
    ASSERT_NO_FATAL_FAILURE(EnterWorld());
    ASSERT_NO_FATAL_FAILURE(TobinJoins());
    Person* tobin = Person::Find(2001);
    ASSERT_NE(tobin, nullptr);
    ASSERT_FALSE(Near(*tobin));
    // His row of the team panel, the right button: the member menu.
    RightClick(60, 140);
    ASSERT_NO_FATAL_FAILURE(MenuRow(WinGame::kMemberMenu, 52));
    ASSERT_NO_FATAL_FAILURE(FollowTobinAcrossAStroll(*tobin));
}

// The groups window (MORE, GROUP): the player leads group 1 with Tobin
// beside him; Tobin selected and sent away, the team panel empties.
TEST_F(DemoTourSocialTest, TheGroupsWindowSendsTobinAway) {
    ASSERT_NO_FATAL_FAILURE(EnterWorld());
    GameWindows& w = W();
    ASSERT_NO_FATAL_FAILURE(TobinJoins());
    BarButton("other");
    ASSERT_TRUE(FramesUntil([] { return g_game->popup_open != 0 && !g_game->AnyMainBarSlideRuns(); }));
    size_t mark = Mark();
    BarButton("group");
    ASSERT_NO_FATAL_FAILURE(Sent(mark, "team gInfo 1001", 2));
    ASSERT_TRUE(FramesUntil([&] { return Shown(w.group_menu) && w.group_menu->groups[0].ids[1] == 2001; }))
        << "the groups window does not list Tobin";
    MenuGroupMenu& groups = *w.group_menu;
    EXPECT_EQ(groups.groups[0].ids[0], 1001);
    EXPECT_STREQ(groups.groups[0].names[1], "Tobin");
    // His line in group 1, then the remove button.
    Click(groups.x + 38 + 60, groups.y + 30 + 17 + 8);
    ASSERT_EQ(groups.selected_member, 1);
    mark = Mark();
    ClickButton(groups, *groups.remove_button);
    ASSERT_NO_FATAL_FAILURE(Sent(mark, "team g- 2001", 5));
    ASSERT_TRUE(FramesUntil([&] { return !g_game->in_team && w.team->member_ids[1] == 0; }))
        << "Tobin is still in the team panel";
    // The window asks again (when it takes the server's word, in a frame), and lists no one.
    ASSERT_TRUE(FramesUntil([&] {
        return demo_test::DemoServerRun::Holds(server.Log(), "<- team gInfo 1001\n", 0, mark);
    })) << server.Log();
    ASSERT_TRUE(FramesUntil([&] { return groups.groups[0].ids[0] == 0; }));
}

// The friend list (PALS): Lina's row selected and removed; then Lina added
// again from the player menu: her row comes back, online.
TEST_F(DemoTourSocialTest, LinaRemovedFromTheFriendsAndAddedAgain) {
    ASSERT_NO_FATAL_FAILURE(EnterWorld());
    GameWindows& w = W();
    size_t mark = Mark();
    BarButton("friend");
    ASSERT_NO_FATAL_FAILURE(Sent(mark, "friend refresh", 6));
    ASSERT_TRUE(FramesUntil([&] { return Shown(w.friends) && w.friends->friends.size() == 2; }));
    MenuFriend& friends = *w.friends;
    const auto row = [&](const char* name) {
        for (size_t i = 0; i < friends.friends.size(); ++i)
            if (std::string(friends.friends[i]->name) == name) return int(i);
        return -1;
    };
    const int lina = row("Lina");
    ASSERT_GE(lina, 0);
    const ListCtrl& list = *friends.friend_list;
    Click(friends.x + list.geom.x + 20,
          friends.y + list.geom.y + list.top_margin + list.GetRowY(lina) + list.row_height / 2);
    ASSERT_EQ(friends.selected_friend, lina);
    mark = Mark();
    ClickButton(friends, *friends.remove_button);
    ASSERT_NO_FATAL_FAILURE(Sent(mark, "friend - 2002", 3));
    ASSERT_TRUE(FramesUntil([&] { return row("Lina") == -1 && friends.friends.size() == 1; }));
    EXPECT_EQ(friends.friend_list->GetRowCount(), 1);

    mark = Mark();
    ASSERT_NO_FATAL_FAILURE(PlayerMenu(25, 2002));
    ASSERT_NO_FATAL_FAILURE(Sent(mark, "friend + 2002", 4));
    ASSERT_TRUE(FramesUntil([&] { return row("Lina") >= 0; })) << "Lina is not on the friend list";
    EXPECT_EQ(friends.friends[size_t(row("Lina"))]->online, 1);
    EXPECT_EQ(friends.friend_list->GetRowCount(), 2);
}

// The find window (PALS, Add): a townsperson looked up by name, then by id
// (typing into one box empties the other); the result fills both boxes and
// lets Add ask for the friend it names; the window closes on it.
TEST_F(DemoTourSocialTest, TheFindWindowFindsATownspersonByNameOrIdAndAddsThem) {
    ASSERT_NO_FATAL_FAILURE(EnterWorld());
    size_t mark = Mark();
    BarButton("friend");
    ASSERT_NO_FATAL_FAILURE(Sent(mark, "friend refresh", 6));
    MenuFriend& friends = *W().friends;
    ClickButton(friends, *friends.find_button);
    ASSERT_TRUE(FramesUntil([&] { return Shown(W().find); })) << "Add opened no find window";
    MenuFind& find = *W().find;
    EXPECT_EQ(find.action_button->state, StateButton::kDisabled) << "Add before a result";
    const auto box = [&](const EditBox& b) { Click(find.x + b.geometry.x + 10, find.y + b.geometry.y + 9); };
    struct Case {
        const EditBox& typed_in;
        const char* typed;
        const char* line;
        const char* name;
        const char* id;
    };
    for (const Case& c : {Case{*find.name_box, "lina", "friend ? lina", "Lina", "2002"},
                          Case{*find.id_box, "2001", "friend ? 2001", "Tobin", "2001"}}) {
        SCOPED_TRACE(c.typed);
        box(c.typed_in);
        EXPECT_STREQ((&c.typed_in == find.name_box.get() ? find.id_box : find.name_box)->text, "")
            << "the other box kept its text";
        // The box keeps what it showed: the player clears it first.
        Key(kVkEnd, 0);
        for (int k = 0; k < 20 && c.typed_in.Length() > 0; ++k) Key(kVkBack, 0);
        Type(c.typed);
        mark = Mark();
        ClickButton(find, *find.search_button);
        ASSERT_NO_FATAL_FAILURE(Sent(mark, c.line, 1));
        ASSERT_TRUE(FramesUntil([&] { return find.action_button->state != StateButton::kDisabled; }))
            << "no result came";
        EXPECT_STREQ(find.name_box->text, c.name);
        EXPECT_STREQ(find.id_box->text, c.id);
    }
    mark = Mark();
    ClickButton(find, *find.action_button);
    ASSERT_NO_FATAL_FAILURE(Sent(mark, "friend + 2001", 1));
    EXPECT_FALSE(find.IsShown());
}

// The guild page of the sheet (MORE, GUILD): Lina sent away from the guild
// through her row's menu (confirmed); she asks to come back (the applicants'
// tab) and is turned down; then invited from the player menu, she joins.
TEST_F(DemoTourSocialTest, LinaSentAwayFromTheGuildTurnedDownThenInvited) {
    ASSERT_NO_FATAL_FAILURE(EnterWorld());
    GameWindows& w = W();
    const auto openGuildPage = [&](int records) {
        // MORE opens the column of the other buttons (it stays open).
        if (g_game->popup_open == 0) BarButton("other");
        ASSERT_TRUE(FramesUntil([] { return g_game->popup_open != 0 && !g_game->AnyMainBarSlideRuns(); }));
        const size_t mark = Mark();
        BarButton("org");
        ASSERT_NO_FATAL_FAILURE(Sent(mark, "org status", records));
        ASSERT_TRUE(FramesUntil([&] { return Shown(w.person) && w.person->CurrentPage() == 2; }));
    };
    ASSERT_NO_FATAL_FAILURE(openGuildPage(4));
    MenuPerson& sheet = *w.person;
    OrgPages& org = *sheet.Org();
    const auto memberRow = [&](int32_t id) {
        for (int r = 0; r < OrgPages::kMemberRows; ++r)
            if (org.members[r].id == id) return r;
        return -1;
    };
    ASSERT_TRUE(FramesUntil([&] { return memberRow(2002) >= 0; })) << "Lina is not on the member list";

    // Her row's menu: banish, confirmed.
    const int lina = memberRow(2002);
    RightClick(sheet.x + 100, sheet.y + OrgPages::kRowTop + OrgPages::kRowHeight * lina + 9);
    PopupMenu& menu = *org.member_menu;
    // A leader's menu for another member: appoint (a submenu), banish, demise, close.
    ASSERT_TRUE(menu.IsOpen());
    ASSERT_EQ(menu.GetCount(), 4);
    Click(menu.x + menu.width / 2, menu.y + menu.row_height + menu.row_height / 2);
    ASSERT_TRUE(org.confirm_box && org.confirm_box->IsShown());
    size_t mark = Mark();
    ClickButton(*org.confirm_box, *org.confirm_box->ok_button);
    ASSERT_NO_FATAL_FAILURE(Sent(mark, "org banish 2002", 6));
    ASSERT_TRUE(FramesUntil([&] { return memberRow(2002) == -1 && memberRow(2001) >= 0; }))
        << "Lina is still on the member list";

    // The applicants' tab: she asks to come back; turned down, her row goes.
    mark = Mark();
    Click(sheet.x + 150, sheet.y + 293);
    ASSERT_NO_FATAL_FAILURE(Sent(mark, "org joinlist", 4));
    ASSERT_TRUE(FramesUntil([&] { return org.sub_page == 1 && org.joins[0].id == 2002; }))
        << "Lina does not ask to join";
    Click(sheet.x + 100, sheet.y + OrgPages::kRowTop + 9);
    ASSERT_EQ(org.join_selected, 0);
    mark = Mark();
    ClickButton(sheet, *sheet.refuse);
    ASSERT_NO_FATAL_FAILURE(Sent(mark, "org refuse 2002", 5));
    ASSERT_TRUE(FramesUntil([&] { return org.joins[0].id == 0; })) << "Lina's wish is still listed";
    ClickButton(sheet, *sheet.close);
    ASSERT_TRUE(FramesUntil([&] { return !Shown(w.person); }));

    // The player menu's "Invite to guild": she joins, and the guild page lists her again.
    mark = Mark();
    ASSERT_NO_FATAL_FAILURE(PlayerMenu(27, 2002));
    ASSERT_NO_FATAL_FAILURE(Sent(mark, "org invite 2002", 7));
    ASSERT_NO_FATAL_FAILURE(openGuildPage(4));
    ASSERT_TRUE(FramesUntil([&] { return memberRow(2002) >= 0; })) << "Lina is not on the member list again";
}

// The friend window's notice mark and blacklist, and the guild's ranks, as a
// player meets them.
class DemoTourSocialPlayTest : public DemoTourSocialTest {
protected:
    // PALS: the friend window, its lists asked for and filled.
    MenuFriend& OpenFriends() {
        const size_t mark = Mark();
        BarButton("friend");
        EXPECT_NO_FATAL_FAILURE(Sent(mark, "friend refresh", 6));
        EXPECT_TRUE(FramesUntil([&] { return Shown(W().friends) && !W().friends->blacklist.empty(); }));
        return *W().friends;
    }
    static int FriendRow(const MenuFriend& friends, const char* name) {
        for (size_t i = 0; i < friends.friends.size(); ++i)
            if (std::string(friends.friends[i]->name) == name) return int(i);
        return -1;
    }
    static int BlacklistRow(const MenuFriend& friends, int32_t id) {
        for (size_t i = 0; i < friends.blacklist.size(); ++i)
            if (friends.blacklist[i]->id == id) return int(i);
        return -1;
    }
    // The right button on a row of the window's list, then the row of the
    // opened menu that reads `item`.
    void RowMenu(const MenuFriend& friends, const ListCtrl& list, int row, const PopupMenu& menu, const char* item) {
        ASSERT_GE(row, 0);
        RightClick(friends.x + list.geom.x + 20,
                   friends.y + list.geom.y + list.top_margin + list.GetRowY(row) + list.row_height / 2);
        ASSERT_TRUE(menu.IsOpen()) << "no menu on row " << row;
        for (int i = 0; i < menu.GetCount(); ++i)
            if (std::string(menu.GetText(i)) == item) {
                Across(menu.x + menu.width / 2, menu.y + i * menu.row_height + menu.row_height / 2);
                return;
            }
        FAIL() << "no row " << item << " in the menu";
    }
    // MORE, GUILD: the character sheet's guild page, its lists filled.
    void OpenGuildPage(int records) {
        if (g_game->popup_open == 0) BarButton("other");
        ASSERT_TRUE(FramesUntil([] { return g_game->popup_open != 0 && !g_game->AnyMainBarSlideRuns(); }));
        const size_t mark = Mark();
        BarButton("org");
        ASSERT_NO_FATAL_FAILURE(Sent(mark, "org status", records));
        ASSERT_TRUE(FramesUntil([&] { return Shown(W().person) && W().person->CurrentPage() == 2; }));
    }
    static int MemberRow(const OrgPages& org, int32_t id) {
        for (int r = 0; r < OrgPages::kMemberRows; ++r)
            if (org.members[r].id == id) return r;
        return -1;
    }
    static std::string TitleOf(const OrgPages& org, int32_t id) {
        const int row = MemberRow(org, id);
        return row < 0 ? std::string() : org.members[row].title;
    }
    // The right button on a member's row of the sheet's guild page (the first
    // time for that member, the page asks for his details).
    void MemberMenu(const MenuPerson& sheet, const OrgPages& org, int32_t id, bool asks) {
        const int row = MemberRow(org, id);
        ASSERT_GE(row, 0) << id << " is not on the member list";
        const size_t mark = Mark();
        RightClick(sheet.x + 100, sheet.y + OrgPages::kRowTop + OrgPages::kRowHeight * row + 9);
        if (asks) {
            ASSERT_NO_FATAL_FAILURE(Sent(mark, "org info " + std::to_string(id), 1));
        }
        ASSERT_TRUE(org.member_menu->IsOpen());
    }
    // The row of an open menu that reads `item`.
    void MenuItem(const PopupMenu& menu, const char* item) {
        ASSERT_TRUE(menu.IsOpen());
        for (int i = 0; i < menu.GetCount(); ++i)
            if (std::string(menu.GetText(i)) == item) {
                Across(menu.x + menu.width / 2, menu.y + i * menu.row_height + menu.row_height / 2);
                return;
            }
        FAIL() << "no row " << item << " in the menu";
    }
    // The confirmation the page asks for, read and confirmed; the line and its answer.
    void Confirm(const OrgPages& org, const std::string& question, const std::string& line, int records) {
        ASSERT_TRUE(org.confirm_box && org.confirm_box->IsShown());
        EXPECT_EQ(std::string(org.confirm_box->Text()), question);
        const size_t mark = Mark();
        ClickButton(*org.confirm_box, *org.confirm_box->ok_button);
        ASSERT_NO_FATAL_FAILURE(Sent(mark, line, records));
    }

    // "Whisper" in the player menu on the townsperson, the text typed into
    // the chat window and sent; the server's answer taken.
    void Whisper(int32_t who, const std::string& text) {
        ASSERT_NO_FATAL_FAILURE(PlayerMenu(20, who));
        ASSERT_TRUE(FramesUntil([&] { return Shown(W().chat_wnd) && W().chat_wnd->partner_id == who; }));
        MenuChatWnd& chat = *W().chat_wnd;
        const ControlGeom& input = chat.input->geom;
        Click(chat.x + input.x + 10, chat.y + input.y + 10);
        Type(text);
        const size_t mark = Mark();
        ClickButton(chat, *chat.send_button);
        ASSERT_NO_FATAL_FAILURE(Sent(mark, "mail " + std::to_string(who) + " " + text, 1));
    }
};

// Tobin marked in the friend list ("Notice": the mark shows in front of his
// row, and "Notice" again takes it off); with the window closed his answer to
// a private message makes the friend button jump and shows its notice, and
// opening the window stills the button.
TEST_F(DemoTourSocialPlayTest, TobinMarkedAndHisAnswerMakesTheFriendButtonJump) {
    ASSERT_NO_FATAL_FAILURE(EnterWorld());
    GameWindows& w = W();
    MenuFriend& friends = OpenFriends();
    const auto mark_of = [&](const char* name) {
        const int row = FriendRow(friends, name);
        return row < 0 ? -2 : friends.friends[size_t(row)]->notice ? friends.friend_list->GetRowIcon(row) : -1;
    };
    ASSERT_EQ(mark_of("Tobin"), -1) << "Tobin is marked already";
    ASSERT_EQ(mark_of("Lina"), 0) << "Lina's mark does not show";
    size_t mark = Mark();
    ASSERT_NO_FATAL_FAILURE(
        RowMenu(friends, *friends.friend_list, FriendRow(friends, "Tobin"), *friends.friend_menu, "Notice"));
    ASSERT_NO_FATAL_FAILURE(Sent(mark, "friend ! 2001", 3));
    ASSERT_TRUE(FramesUntil([&] { return mark_of("Tobin") == 0; })) << "Tobin's mark does not show";
    // On Lina, who is marked, the same row takes the mark off.
    mark = Mark();
    ASSERT_NO_FATAL_FAILURE(
        RowMenu(friends, *friends.friend_list, FriendRow(friends, "Lina"), *friends.friend_menu, "Notice"));
    ASSERT_NO_FATAL_FAILURE(Sent(mark, "friend / 2002", 3));
    ASSERT_TRUE(FramesUntil([&] { return mark_of("Lina") == -1; })) << "Lina's mark is still there";
    EXPECT_EQ(friends.friend_list->GetRowIcon(FriendRow(friends, "Lina")), -1);

    ClickButton(friends, *friends.close_button);
    ASSERT_TRUE(FramesUntil([&] { return !Shown(w.friends); }));
    ASSERT_NO_FATAL_FAILURE(Whisper(2001, "any letters"));
    // The button jumps one frame in ten (and is put back after the frame).
    ASSERT_TRUE(FramesUntil([&] { return w.screen.friend_notice == 1; })) << "the friend button does not jump";
    ASSERT_TRUE(FramesUntil([] { return g_game->friend_jump_tick == 1; }));
    ASSERT_TRUE(FramesUntil([] { return g_game->friend_jump_tick == 2; }));
    ASSERT_TRUE(FramesUntil([&] { return Shown(w.notice) && w.notice->sender_id == 2001; }));
    EXPECT_NE(std::string(w.notice->notice).find("Letters for the mill"), std::string::npos) << w.notice->notice;
    ASSERT_TRUE(FramesUntil([&] { return Holds(*w.chat_wnd->current_box, "Letters for the mill"); }));
    // The friend button opens the window, and it stands still again.
    mark = Mark();
    const uint32_t asked = friends.last_refresh;
    BarButton("friend");
    ASSERT_TRUE(FramesUntil([&] { return Shown(w.friends) && w.screen.friend_notice == 0; }));
    ASSERT_TRUE(FramesUntil([] { return g_game->friend_jump_tick == 0; }));
    if (friends.last_refresh != asked) {
        ASSERT_NO_FATAL_FAILURE(Sent(mark, "friend refresh", 6));
    }
    EXPECT_EQ(friends.friends[size_t(FriendRow(friends, "Tobin"))]->notice, 1);
}

// Lina put on the blacklist from her friend row ("Blacklist"): she leaves the
// friends for the blacklist tab, and her answer to a private message is not
// shown; taken off it ("Remove" on the blacklist tab), her answer shows.
TEST_F(DemoTourSocialPlayTest, LinaBlacklistedIsNotHeardUntilTakenOff) {
    ASSERT_NO_FATAL_FAILURE(EnterWorld());
    GameWindows& w = W();
    MenuFriend& friends = OpenFriends();
    size_t mark = Mark();
    ASSERT_NO_FATAL_FAILURE(
        RowMenu(friends, *friends.friend_list, FriendRow(friends, "Lina"), *friends.friend_menu, "Blacklist"));
    ASSERT_NO_FATAL_FAILURE(Sent(mark, "black + 2002 Lina", 3));
    ASSERT_TRUE(server.WaitForLog("<- friend - 2002\n", kAnswerTimeoutMs, 0, mark)) << server.Log();
    ASSERT_TRUE(FramesUntil([&] { return FriendRow(friends, "Lina") == -1 && BlacklistRow(friends, 2002) >= 0; }))
        << "Lina is not on the blacklist";
    EXPECT_EQ(friends.friends.size(), 1u);
    // The blacklist tab lists her under Grimble.
    Click(friends.x + 138, friends.y + 40);
    ASSERT_TRUE(FramesUntil([&] { return friends.tab == 2 && friends.black_list->GetRowCount() == 2; }));

    // Her answer to a whisper: neither its notice nor the chat window shows it.
    ClickButton(friends, *friends.close_button);
    ASSERT_TRUE(FramesUntil([&] { return !Shown(w.friends); }));
    ASSERT_NO_FATAL_FAILURE(Whisper(2002, "hello"));
    ASSERT_TRUE(FramesUntil([] { return !g_net->HasIncoming(); }));
    EXPECT_FALSE(Shown(w.notice) && w.notice->sender_id == 2002);
    EXPECT_FALSE(Holds(*w.chat_wnd->current_box, "Fresh herbs"));
    EXPECT_FALSE(Fetched(mark)) << server.Log();

    // Off the blacklist: her row's "Remove" on the blacklist tab (the window
    // opens on the tab it was left at).
    mark = Mark();
    const uint32_t asked = friends.last_refresh;
    BarButton("friend");
    ASSERT_TRUE(FramesUntil([&] { return Shown(w.friends) && friends.tab == 2; }));
    // Ten seconds after the last, the window asks for its lists again.
    if (friends.last_refresh != asked) {
        ASSERT_NO_FATAL_FAILURE(Sent(mark, "friend refresh", 6));
    }
    mark = Mark();
    ASSERT_NO_FATAL_FAILURE(
        RowMenu(friends, *friends.black_list, BlacklistRow(friends, 2002), *friends.black_menu, "Remove"));
    ASSERT_NO_FATAL_FAILURE(Sent(mark, "black - 2002", 3));
    ASSERT_TRUE(FramesUntil([&] { return BlacklistRow(friends, 2002) == -1; }));
    EXPECT_EQ(friends.black_list->GetRowCount(), 1);
    ASSERT_NO_FATAL_FAILURE(Whisper(2002, "hello again"));
    ASSERT_TRUE(FramesUntil([&] { return Holds(*w.chat_wnd->current_box, "Fresh herbs"); }))
        << "her answer does not show";
}

// The guild page of the sheet (MORE, GUILD): Lina's row asks for her details;
// "Appoint", then "Hall Master", confirmed, makes her the guild's Hall
// Master, and a Hall Master's menu offers "Elder" next; Tobin's row, "Hand
// over the lead", confirmed: he leads, the player is his deputy.
TEST_F(DemoTourSocialPlayTest, LinaRisesToElderAndTobinTakesTheLead) {
    ASSERT_NO_FATAL_FAILURE(EnterWorld());
    GameWindows& w = W();
    ASSERT_NO_FATAL_FAILURE(OpenGuildPage(4));
    MenuPerson& sheet = *w.person;
    OrgPages& org = *sheet.Org();
    ASSERT_TRUE(FramesUntil([&] { return TitleOf(org, 2002) == "Member" && TitleOf(org, 1001) == "Leader"; }));
    ASSERT_EQ(org.info.rank, 9);

    const auto appoint = [&](const char* rank, const std::string& question, const std::string& line, bool asks) {
        ASSERT_NO_FATAL_FAILURE(MemberMenu(sheet, org, 2002, asks));
        // The first row of the leader's menu opens the ranks beside it.
        const PopupMenu& menu = *org.member_menu;
        ASSERT_EQ(std::string(menu.GetText(0)), "Appoint");
        Move(menu.x + menu.width / 2, menu.y + menu.row_height / 2);
        ASSERT_TRUE(FramesUntil([&] { return org.member_submenu->IsOpen(); })) << "no ranks beside the menu";
        ASSERT_NO_FATAL_FAILURE(MenuItem(*org.member_submenu, rank));
        ASSERT_NO_FATAL_FAILURE(Confirm(org, question, line, 6));
        ASSERT_TRUE(FramesUntil([&] { return TitleOf(org, 2002) == rank; }))
            << "Lina's title reads " << TitleOf(org, 2002);
    };
    ASSERT_NO_FATAL_FAILURE(appoint("Hall Master", "Make Lina a Hall Master?", "org appoint 2002.6", true));
    // Her details came with the first right click: a woman, what she gave.
    EXPECT_EQ(org.member_detail.id, 2002);
    EXPECT_EQ(org.member_detail.value_a, 2);
    EXPECT_EQ(org.member_detail.value_b, 300);
    EXPECT_STREQ(org.member_detail.name, "Lina");
    ASSERT_NO_FATAL_FAILURE(appoint("Elder", "Make Lina an Elder?", "org appoint 2002.7", false));

    // Tobin's row: the lead handed to him.
    ASSERT_NO_FATAL_FAILURE(MemberMenu(sheet, org, 2001, true));
    ASSERT_NO_FATAL_FAILURE(MenuItem(*org.member_menu, "Hand over the lead"));
    ASSERT_NO_FATAL_FAILURE(Confirm(org, "Hand the lead to Tobin?", "org demise 2001", 10));
    ASSERT_TRUE(FramesUntil([&] { return TitleOf(org, 2001) == "Leader" && org.info.rank == 8; }))
        << "Tobin's title reads " << TitleOf(org, 2001) << ", the player's rank " << org.info.rank;
    EXPECT_EQ(TitleOf(org, 1001), "Deputy");
    EXPECT_EQ(g_roleAttr->org_rank, 8);
    EXPECT_TRUE(InChat("Tobin leads the guild now; you are its Deputy."));
    EXPECT_FALSE(Shown(w.org)) << "the ledger's window opened";

    // Logged out and in again: the role record of the entry names the
    // deputy's rank, not the leader's the player held before.
    // Esc closes the open windows first, then asks whether to quit.
    for (int i = 0; i < 4 && !Shown(w.quit); ++i) Key(0x1B, 0x1B);
    ASSERT_TRUE(Shown(w.quit));
    const size_t mark = Mark();
    // The quit dialog the app makes is the front end's.
    auto& quit = static_cast<MenuQuit&>(*w.quit);
    ClickButton(quit, *quit.back_button);
    ASSERT_TRUE(server.WaitForLog("<- quit\n", kAnswerTimeoutMs, 0, mark)) << server.Log();
    ASSERT_TRUE(FramesUntil([] { return g_menuServer && g_menuServer->IsShown(); }));
    ASSERT_NO_FATAL_FAILURE(EnterWorld());
    EXPECT_EQ(g_roleAttr->org_rank, 8);
    ASSERT_NO_FATAL_FAILURE(OpenGuildPage(4));
    // The page's records may still be on their way when the server has sent them.
    ASSERT_TRUE(FramesUntil([&] { return W().person->Org()->info.rank == 8; }))
        << "the guild page reads rank " << W().person->Org()->info.rank;
}

// Tobin given the lead from the team panel's menu ("Make leader"): he tops
// the panel; the player's own portrait menu then offers "Follow the leader":
// the hero walks up to him, and after him when he strolls on; the same row,
// now "Stop following", ends it.
TEST_F(DemoTourSocialPlayTest, TobinLeadsTheTeamAndThePlayerFollowsHim) {
    ASSERT_NO_FATAL_FAILURE(EnterWorld());
    GameWindows& w = W();
    ASSERT_NO_FATAL_FAILURE(TobinJoins());
    Person* tobin = Person::Find(2001);
    ASSERT_NE(tobin, nullptr);
    ASSERT_FALSE(Near(*tobin));
    ASSERT_TRUE(g_roleAttr->team_leader);
    // His row of the team panel, the right button, the lead handed to him.
    RightClick(60, 140);
    size_t mark = Mark();
    ASSERT_NO_FATAL_FAILURE(MenuRow(WinGame::kMemberMenu, 10));
    ASSERT_NO_FATAL_FAILURE(Sent(mark, "team = 2001", 3));
    ASSERT_TRUE(FramesUntil([&] { return w.team->member_ids[0] == 2001 && !g_roleAttr->team_leader; }))
        << "Tobin does not lead the team";
    EXPECT_EQ(w.team->member_ids[1], 1001);

    // The own portrait's menu: follow the leader.
    const auto follow = [&](int records) {
        RightClick(40, 40);
        const size_t at = server.Log().size();
        ASSERT_NO_FATAL_FAILURE(MenuRow(WinGame::kSelfMenu, 58));
        ASSERT_NO_FATAL_FAILURE(Sent(at, "team follow 2001", records));
    };
    ASSERT_NO_FATAL_FAILURE(follow(3));
    ASSERT_TRUE(FramesUntil([&] { return g_game->FollowsLeader(); }));
    ASSERT_NO_FATAL_FAILURE(FollowTobinAcrossAStroll(*tobin));
    // The same row, now "Stop following".
    ASSERT_NO_FATAL_FAILURE(follow(2));
    ASSERT_TRUE(FramesUntil([&] { return !g_game->FollowsLeader(); }));
    EXPECT_TRUE(InChat("You stop following Tobin."));
}

// Old Mira's guild window (the ledger): the pointer resting on Lina's name
// asks for her details, and the popup beside it shows them.
TEST_F(DemoTourSocialPlayTest, LinasDetailsUnderThePointerInTheLedger) {
    ASSERT_NO_FATAL_FAILURE(EnterWorld());
    GameWindows& w = W();
    ASSERT_NO_FATAL_FAILURE(Talk(3001, "look bb9#", 3, "talk bb9# guild", 5));
    ASSERT_TRUE(FramesUntil([&] { return Shown(w.org); }));
    MenuOrg& org = *w.org;
    int row = -1;
    ASSERT_TRUE(FramesUntil([&] {
        for (int r = 0; r < 10; ++r)
            if (org.members[size_t(r)].id == 2002) row = r;
        return row >= 0;
    })) << "Lina is not on the ledger's member page";
    const size_t mark = Mark();
    Move(org.x + 40, org.y + 80 + 18 * row + 9);
    // The window asks once the pointer has rested a moment (in a frame).
    ASSERT_TRUE(FramesUntil([&] {
        return demo_test::DemoServerRun::Holds(server.Log(), "<- talk bb9# info.2002\n", 1, mark);
    })) << server.Log().substr(mark);
    ASSERT_TRUE(FramesUntil([&] { return org.detail_popup->IsOpen() && org.detail_popup->GetCount() >= 5; }))
        << "no details beside the pointer";
    const PopupMenu& popup = *org.detail_popup;
    EXPECT_STREQ(popup.GetText(0), "ID:2002");
    EXPECT_STREQ(popup.GetText(1), "Sex:woman");
    EXPECT_STREQ(popup.GetText(3), "School:Citizen");
    EXPECT_EQ(std::string(popup.GetText(4)).rfind("Joined:", 0), 0u) << popup.GetText(4);
}

// The guild page's Notes tab: the guild's note, asked for and answered, is
// drawn inside the notes box of the sheet, and nowhere else (not over the
// world beside it).
TEST_F(DemoTourSocialPlayTest, TheGuildNoteReadsInsideTheNotesBox) {
    ASSERT_NO_FATAL_FAILURE(EnterWorld());
    ASSERT_NO_FATAL_FAILURE(OpenGuildPage(4));
    MenuPerson& sheet = *W().person;
    OrgPages& org = *sheet.Org();
    DrawnGlyphs drawn;
    const size_t mark = Mark();
    Click(sheet.x + 230, sheet.y + 293);
    ASSERT_NO_FATAL_FAILURE(Sent(mark, "org note", 1));
    ASSERT_EQ(org.sub_page, 2);
    // Glyphs are drawn on the canvas, where the shown area starts at its origin.
    const WCanvas& canvas = *g_app->CurrentCanvas();
    const ControlGeom& box = org.note->geom;
    const DrawnGlyphs::Rect inside{canvas.OriginX() + sheet.x + box.x, canvas.OriginY() + sheet.y + box.y, box.w,
                                   box.h};
    const std::string inked = DrawnGlyphs::Inked("Meet at the inn on market days.");
    const auto times = [&](DrawnGlyphs::Rect r) {
        const std::string text = drawn.TextInside(r);
        size_t n = 0;
        for (size_t at = text.find(inked); at != std::string::npos; at = text.find(inked, at + 1)) ++n;
        return n;
    };
    std::string shown;
    EXPECT_TRUE(FramesUntil([&] {
        shown = drawn.TextInside(inside).substr(0, 200);
        return times(inside) > 0;
    })) << "the notes box draws \""
        << shown << "\"";
    EXPECT_EQ(times({-4096, -4096, 8192, 8192}), times(inside)) << "the note is also drawn outside its box";
}

}  // namespace
