// The private chat window: sending, the history, and the answer bot of the
// know-it-all with its file and its keywords (the keys the game screen hands it:
// tests/control/MenuChatWndTest.cpp; a long answer delivered as records:
// tests/records/windows/MenuChatWndTest.cpp).
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "core/EditFocus.h"
#include "core/InputState.h"
#include "core/MissingData.h"
#include "core/TextTable.h"
#include "engine/WCanvas.h"
#include "engine/WFile.h"
#include "scene/RoleAttr.h"
#include "scene/WinGame.h"
#include "support/PictureFixtures.h"
#include "support/WindowsFixture.h"
#include "ui/ChatBox.h"
#include "ui/IconListCtrl.h"
#include "ui/MemoEdit.h"
#include "ui/MenuButton.h"
#include "ui/NoticeBanner.h"
#include "ui/ScrollBar.h"
#include "ui/TextBox.h"
#include "ui/ViewOrigin.h"
#include "windows/GameWindows.h"
#include "windows/character/WindowTestSupport.h"
#include "windows/social/ChatWndFixture.h"
#include "windows/social/MenuChatWnd.h"
#include "windows/social/MenuFriend.h"

namespace {

using wintest::Sent;
using Lines = std::vector<std::string>;

using chatwnd_test::TextBytes;

class MenuChatWndTest : public chatwnd_test::ChatWndFixtureOn<WindowsFixture> {};

// The input holds what one line sends (256 as the server counts: a Chinese
// character 2), so what the player's own window shows is what went out.
TEST_F(MenuChatWndTest, SendingWritesLineBreaksAsTwoCharactersAndTheInputHoldsWhatIsSent) {
    AddFriend(5, "Ann");
    const auto han = [](int n) {
        std::string t;
        for (int i = 0; i < n; ++i) t += "中";
        return t;
    };
    struct Case {
        std::string typed;
        std::string sent;
    };
    const Case cases[] = {
        {"hi\nthere", "mail 5 hi\\nthere\r\n"},
        {std::string(300, 'a'), "mail 5 " + std::string(256, 'a') + "\r\n"},
        {han(150), "mail 5 " + han(128) + "\r\n"},
        {"a" + han(150), "mail 5 a" + han(127) + "\r\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed.size());
        chat->SetPartner(5, "Ann");
        chat->Show(true);
        for (char ch : c.typed) chat->input->InsertChar(uint8_t(ch));  // typed: the input stops at the limit
        const std::string held = chat->input->text;
        chat->OnSend();
        EXPECT_EQ(Sent(), Lines{c.sent});
        EXPECT_EQ(chat->input->Length(), 0);
        // Shown and kept as sent: the friend's history has the heading and the text.
        const std::string& kept = friends->friends[0]->read.back();
        EXPECT_EQ(kept.substr(0, 3), "Me ");
        EXPECT_EQ(kept.substr(kept.find('\n') + 1), held);
    }
    // A text set by the program: no CR reaches the line.
    Type("a\r\nb");
    chat->OnSend();
    EXPECT_EQ(Sent(), Lines{"mail 5 a\\nb\r\n"});
}

// Typing stops at the limit and the player is told it.
TEST_F(MenuChatWndTest, TypingStopsAtTheLimitAndSaysIt) {
    AddFriend(5, "Ann");
    chat->SetPartner(5, "Ann");
    chat->Show(true);
    chat->input->focused = 1;
    const std::string typed = std::string(250, 'a') + "中中中中";
    for (char c : typed) chat->input->InsertChar(uint8_t(c));
    EXPECT_EQ(std::string(chat->input->text), std::string(250, 'a') + "中中中");
    EXPECT_EQ(g_game->notice_banner->text, MenuChatWnd::kInputFullDefault);
    chat->OnSend();
    EXPECT_EQ(Sent(), Lines{"mail 5 " + std::string(250, 'a') + "中中中\r\n"});
}

// A press into the input takes the keyboard: what is typed then lands in it,
// wherever the window stands.
TEST_F(MenuChatWndTest, APressIntoTheInputTakesTheTyping) {
    chat->SetPartner(5, "Ann");
    chat->Show(true);
    chat->x = 250;
    chat->y = 170;
    // Drawn as the game draws it: at a view origin other than the window's.
    g_viewOrigin = [] { return ViewOrigin{96, 64}; };
    WCanvas canvas(1000, 800);
    chat->Draw(&canvas);
    g_viewOrigin = nullptr;
    // The keyboard went elsewhere meanwhile.
    SetEditFocus(chat->input.get(), kEditKindMemo);
    ClearEditFocus();
    ASSERT_EQ(chat->input->focused, 0);
    const ControlGeom& g = chat->input->geom;
    const int px = chat->x + g.x + 10, py = chat->y + g.y + 10;
    chat->OnLButtonDown(0, LPARAM(uint32_t(px) | uint32_t(py) << 16));
    chat->OnLButtonUp(0, LPARAM(uint32_t(px) | uint32_t(py) << 16));
    for (char c : std::string("hi")) chat->input->OnChar(c, 0);
    EXPECT_EQ(std::string(chat->input->text, size_t(chat->input->Length())), "hi");
}

// The conversation and the input are drawn inside the window, wherever it stands.
TEST_F(MenuChatWndTest, TheTextIsDrawnInsideTheWindow) {
    chat->SetPartner(5, "Ann");
    chat->Show(true);
    chat->x = 250;
    chat->y = 170;
    auto draw = [&](WCanvas& canvas) {
        chat->current_box->geom.dirty = 1;
        chat->input->geom.dirty = 1;
        chat->Draw(&canvas);
    };
    WCanvas plain(800, 600), written(800, 600);
    draw(plain);
    chat->AddIfPartner(5, "Ann", "Ann 12:00\nWWWWWWWW");
    chat->input->SetText("MMMMMMMM");
    draw(written);
    int inside = 0, outside = 0;
    for (int y = 0; y < 600; ++y)
        for (int x = 0; x < 800; ++x) {
            if (plain.PixelAt(x, y) == written.PixelAt(x, y)) continue;
            // The window's picture is 300 x 260 (none is loaded here).
            const bool in = x >= chat->x && x < chat->x + 300 && y >= chat->y && y < chat->y + 260;
            ++(in ? inside : outside);
        }
    EXPECT_GT(inside, 0);
    EXPECT_EQ(outside, 0) << "text drawn outside the window";
}

TEST_F(MenuChatWndTest, NothingIsSentWithoutPartnerOrText) {
    chat->SetPartner(-1, "nobody");
    Type("hello");
    chat->OnSend();
    chat->SetPartner(5, "Ann");
    Type("");
    chat->OnSend();
    EXPECT_TRUE(Sent().empty());
    EXPECT_EQ(chat->current_box->GetLineCount(), 0);
}

TEST_F(MenuChatWndTest, IconCodesInTheOwnTextShowAsBlanks) {
    chat->SetPartner(5, "Ann");
    Type("a#95b");
    chat->OnSend();
    friends->QueueMessage(5, "Ann", "x", true);  // makes the stranger entry
    Type("c#91d");
    chat->OnSend();
    EXPECT_NE(friends->strangers[0]->read.back().find("c   d"), std::string::npos);
    EXPECT_EQ(Sent(), (Lines{"mail 5 a#95b\r\n", "mail 5 c#91d\r\n"}));
}

TEST_F(MenuChatWndTest, AddIfPartnerOnlyForTheShownPartner) {
    chat->SetPartner(8, "Bo");
    EXPECT_FALSE(chat->AddIfPartner(8, "Bo", "hidden"));
    chat->Show(true);
    EXPECT_FALSE(chat->AddIfPartner(9, "Cy", "other"));
    EXPECT_TRUE(chat->AddIfPartner(8, "Bo", "shown"));
    EXPECT_GT(chat->current_box->GetLineCount(), 0);
    EXPECT_EQ(chat->current_box->GetLineCount(), chat->history_box->GetLineCount());
}

TEST_F(MenuChatWndTest, ParsingTheAnswerFile) {
    const std::string file = "ignored before\n#hello\r\nfirst\r\nsecond\n#  \nonly\n#long" + std::string(200, 'k') +
                             "\n#x#y\nyy\n" + std::string("\0#after", 7);
    const auto k = MenuChatWnd::ParseAnswerFile(file);
    ASSERT_EQ(k.size(), 5u);
    EXPECT_EQ(k[0].keyword, "hello");
    EXPECT_EQ(k[0].answers, (Lines{"first\r", "second"}));
    EXPECT_EQ(k[1].keyword, "  ");
    EXPECT_EQ(k[2].keyword.size(), MenuChatWnd::kKeywordMax);
    EXPECT_TRUE(k[2].answers.empty());
    EXPECT_EQ(k[3].keyword, "x");  // a '#' starts a new entry wherever it stands
    EXPECT_EQ(k[4].keyword, "y");
    EXPECT_EQ(k[4].answers, Lines{"yy"});
}

// Each answer line costs a string however short it is: a file of line ends alone
// must not grow by more than the cap, wherever its keywords stand.
TEST_F(MenuChatWndTest, TheAnswerFileGivesAtMostTheCapOfAnswerLines) {
    const size_t cap = MenuChatWnd::kMaxAnswerLines;
    struct Case {
        const char* name;
        std::string file;
        size_t keywords, lines;
    };
    std::string spread;
    for (size_t k = 0; k < 8; ++k) spread += "#k\n" + std::string(cap / 4, '\n');
    const Case cases[] = {
        {"one keyword, line ends only", "#k\n" + std::string(cap * 3, '\n'), 1, cap},
        {"many keywords", spread, 4, cap},
        {"just at the cap", "#k\n" + std::string(cap, '\n'), 1, cap},
        {"short answers", "#a\nx\ny\n#b\nz", 2, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto k = MenuChatWnd::ParseAnswerFile(c.file);
        size_t lines = 0;
        for (const AnswerKeyword& e : k) lines += e.answers.size();
        EXPECT_EQ(k.size(), c.keywords);
        EXPECT_EQ(lines, c.lines);
    }
}

TEST_F(MenuChatWndTest, KeywordMatching) {
    struct Case {
        const char* text;
        const char* keyword;
        bool match;
    };
    const Case cases[] = {
        {"where is the smith", "smith", true},
        {"smi", "smith", false},
        {"anything", "", true},
        {"", "", true},
        {"Smith", "smith", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(MenuChatWnd::ContainsKeyword(c.text, c.keyword), c.match);
    }
}

TEST_F(MenuChatWndTest, CuttingALongAnswerAtSentenceEnds) {
    const std::string first = std::string(250, 'a') + "。";
    const auto pieces = MenuChatWnd::CutPieces(first + "\r\n" + std::string(450, 'b'));
    ASSERT_EQ(pieces.size(), 2u);
    EXPECT_EQ(pieces[0], first);
    EXPECT_EQ(pieces[1], std::string(450, 'b'));  // leading CR LF removed

    // A sentence end before 200 bytes does not cut; no sentence end at all
    // cuts full pieces without breaking a character; at most 30 pieces.
    EXPECT_EQ(MenuChatWnd::CutPieces("short。rest").size(), 1u);
    std::string wide;
    for (int i = 0; i < 600; ++i) wide += "字";
    for (const std::string& p : MenuChatWnd::CutPieces(wide)) {
        EXPECT_LT(p.size(), MenuChatWnd::kPieceSize);
        EXPECT_EQ(p.size() % 3, 0u);
    }
    EXPECT_EQ(MenuChatWnd::CutPieces(std::string(40000, 'z')).size(), size_t(MenuChatWnd::kMaxPieces));
}

// The History button refills the box from the friend's read messages: the bar
// scrolls the refilled text and stands at its newest lines, where the box goes.
TEST_F(MenuChatWndTest, TheHistoryButtonsRefillGivesTheBarTheRefilledText) {
    AddFriend(5, "Pal");
    StrangerEntry& pal = *friends->GetFriendAt(friends->FindFriendIndex(5));
    for (int i = 0; i < 30; ++i) pal.AddRead(("Message number " + std::to_string(i) + "\n").c_str());
    chat->SetPartner(5, "Pal");
    chat->Show(true);
    chat->ShowHistory(true);
    const TextBox& box = *chat->history_box;
    ASSERT_GT(box.GetLineCount(), box.GetShownLineCount()) << "the history fits its box";
    EXPECT_EQ(chat->history_bar->GetLineCount(), box.GetLineCount() - box.GetShownLineCount() + 1);
    EXPECT_EQ(chat->history_bar->GetLine(), chat->history_bar->GetLineCount() - 1);
}

class AnswerBotTest : public chatwnd_test::AnswerBotFixtureOn<WindowsFixture> {};

TEST_F(AnswerBotTest, QuestionsAreAnsweredInsideTheClient) {
    picture_test::MemoryPack pack("menu/ChatWnd.dat",
                                  {{"menu/ChatWnd/answer.dat", TextBytes("#smith\nA1\nA2\n#sword\nB1\n")}});
    Ask("smith and sword?");
    EXPECT_TRUE(Sent().empty());  // nothing goes to the server
    ASSERT_EQ(Bot().unread.size(), 1u);
    const std::string& answer = Bot().unread.back();
    // Both keywords, in file order; each keyword's answers last first.
    EXPECT_NE(answer.find("A2\nA1\nB1\n"), std::string::npos);
    EXPECT_EQ(answer.substr(0, 9), "line 1399");
    EXPECT_FALSE(chat->IsShown());
    EXPECT_EQ(chat->bot_busy, 1);
    EXPECT_EQ(chat->bot_engaged, 77);
    EXPECT_EQ(g_game->windows->screen.mail_kind, 1);

    // Asked again while the answer is out: answered in the window itself.
    chat->Show(true);
    Ask("nothing known");
    EXPECT_EQ(Bot().unread.size(), 1u);
    EXPECT_NE(Bot().read.back().find("line 1398"), std::string::npos);
}

// A missing answer file, or one too large to read, is told in the chat box and
// named in the missing-data report; no answer is made up.
TEST_F(AnswerBotTest, AMissingOrUnreadableFileIsReportedInTheChatBox) {
    struct Case {
        const char* name;
        size_t file_bytes;  // 0: no file
        const char* why;
    };
    for (const Case& c : {Case{"missing", 0, "not found"}, Case{"too large", 4096, "unreadable"}}) {
        SCOPED_TRACE(c.name);
        ClearMissingDataReport();
        std::unique_ptr<picture_test::MemoryPack> pack;
        if (c.file_bytes)
            pack = std::make_unique<picture_test::MemoryPack>(
                "menu/ChatWnd.dat",
                picture_test::MemoryPack::Members{
                    {"menu/ChatWnd/answer.dat", TextBytes("#hello\n" + std::string(c.file_bytes, 'x') + "\n")}});
        WFile::SetMaxMemberSize(1024);
        Ask("hello");
        WFile::SetMaxMemberSize(0);
        ASSERT_FALSE(g_game->chat_box->lines.empty());
        EXPECT_NE(std::string(g_game->chat_box->lines.back().text).find("read file fail!"), std::string::npos);
        EXPECT_TRUE(Bot().unread.empty());
        const std::vector<MissingDataEntry> report = MissingDataReport();
        ASSERT_EQ(report.size(), 1u);
        EXPECT_EQ(report[0].file, "menu/ChatWnd/answer.dat");
        EXPECT_EQ(report[0].why, c.why);
    }
    ClearMissingDataReport();
}

// Before the friend window first opens the server has listed no friend: the
// answer still waits under the know-it-all, who becomes the list's first row,
// and the mail button's waiting chat brings it to the player.
TEST_F(MenuChatWndTest, AnAnswerReachesThePlayerBeforeTheFriendListArrives) {
    picture_test::MemoryPack pack("menu/ChatWnd.dat",
                                  {{"menu/ChatWnd/answer.dat", TextBytes("#smith\nBy the forge.\n")}});
    struct Case {
        const char* name;
        bool ann_listed;  // a friend listed (and chosen) before the question
    };
    for (const Case& c : {Case{"no friend listed", false}, Case{"a friend listed and chosen", true}}) {
        SCOPED_TRACE(c.name);
        friends->Open(0);
        chat->Open(0);
        if (c.ann_listed) {
            AddFriend(5, "Ann");
            friends->selected_friend = friends->friend_list->selected_row = 0;
        }
        chat->SetPartner(0, "line 1399");
        chat->Show(true);
        Type("where is the smith?");
        chat->OnSend();
        EXPECT_FALSE(chat->IsShown());
        ASSERT_FALSE(friends->friends.empty());
        const FriendEntry& bot = *friends->friends[0];
        EXPECT_EQ(bot.id, 0);
        EXPECT_STREQ(friends->friend_list->GetCell(0, 0), "line 1399");
        ASSERT_EQ(bot.unread.size(), 1u);
        EXPECT_NE(bot.unread.back().find("By the forge."), std::string::npos);
        EXPECT_EQ(friends->friends.size(), c.ann_listed ? 2u : 1u);
        if (c.ann_listed) {
            EXPECT_EQ(friends->selected_friend, 1);  // still Ann
            EXPECT_EQ(friends->friend_list->selected_row, 1);
        }
        EXPECT_EQ(g_game->windows->screen.mail_kind, 1);
        // What the mail button does: the waiting chat opens on the answer.
        friends->UpdateMailMark();
        friends->OpenPendingChat();
        EXPECT_TRUE(chat->IsShown());
        EXPECT_EQ(chat->partner_id, 0);
        EXPECT_TRUE(bot.unread.empty());
        EXPECT_GT(chat->current_box->GetLineCount(), 0);
    }
}

// The friend window's chat button with no friend chosen asks the know-it-all,
// also after a chat with a player (which the mail button keeps reopening).
TEST_F(MenuChatWndTest, TheChatButtonWithNoFriendChosenAsksTheKnowItAll) {
    picture_test::MemoryPack pack("menu/ChatWnd.dat",
                                  {{"menu/ChatWnd/answer.dat", TextBytes("#smith\nBy the forge.\n")}});
    AddFriend(5, "Ann");
    friends->QueueMessage(5, "Ann", "hello", false);
    friends->selected_friend = 0;
    friends->OpenFriendChat();
    ASSERT_EQ(chat->partner_id, 5);
    chat->Show(false);
    friends->Show(true);
    friends->selected_friend = friends->friend_list->selected_row = -1;
    friends->chat_button->Press(0, 0);  // the button as pressed (the test loads no picture to aim at)
    ASSERT_TRUE(chat->IsShown());
    EXPECT_EQ(chat->partner_id, 0);
    EXPECT_STREQ(chat->title, "line 1482 line 1399");
    ASSERT_FALSE(friends->friends.empty());
    EXPECT_EQ(friends->friends[0]->id, 0);  // its row comes first
    Sent();                                 // what opening the friend list asked
    Type("where is the smith?");
    chat->OnSend();
    EXPECT_TRUE(Sent().empty());  // answered inside the client
    ASSERT_EQ(friends->friends[0]->unread.size(), 1u);
    EXPECT_NE(friends->friends[0]->unread.back().find("By the forge."), std::string::npos);
}

TEST_F(MenuChatWndTest, TheBotAnswersOnlyTheKnowItAllAndPlayersStillGetTheirMessages) {
    picture_test::MemoryPack pack("menu/ChatWnd.dat", {{"menu/ChatWnd/answer.dat", TextBytes("#smith\nA1\n")}});
    AddFriend(5, "Ann");  // the first friend is a player, not the know-it-all
    AddFriend(0, MenuFriend::kKnowItAllName);
    StrangerEntry& ann = *friends->friends[0];
    StrangerEntry& bot = *friends->friends[1];
    ASSERT_EQ(bot.id, 0);
    chat->SetPartner(0, MenuFriend::kKnowItAllName);
    chat->Show(true);
    Type("smith?");
    chat->OnSend();
    EXPECT_TRUE(Sent().empty());
    ASSERT_EQ(bot.unread.size(), 1u);  // the answer waits in the know-it-all's entry
    EXPECT_TRUE(ann.unread.empty());
    ASSERT_NE(chat->bot_engaged, 0);
    // While the bot is still engaged, texts to a stranger and to a friend go out.
    struct Case {
        int32_t id;
        const char* name;
    };
    for (const Case& c : {Case{9, "Stranger"}, Case{5, "Ann"}}) {
        SCOPED_TRACE(c.name);
        chat->SetPartner(c.id, c.name);
        chat->Show(true);
        Type("are you there?");
        chat->OnSend();
        EXPECT_EQ(Sent(), Lines{"mail " + std::to_string(c.id) + " are you there?\r\n"});
        EXPECT_EQ(bot.unread.size(), 1u);  // the bot did not answer
        EXPECT_TRUE(chat->IsShown());
    }
}

TEST_F(AnswerBotTest, HistoryShowsTheStoredConversation) {
    friends->friends[0]->AddRead("one");
    friends->friends[0]->AddRead("two");
    const int before = chat->h;
    chat->ShowHistory(true);
    EXPECT_EQ(chat->history_for, 0);  // the know-it-all has id 0: read again each time
    EXPECT_GT(chat->history_box->GetLineCount(), 0);
    chat->ShowHistory(false);
    EXPECT_EQ(chat->h, before);
}

}  // namespace
