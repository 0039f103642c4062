// The server message box: built from its record (text and reply blocks), each
// reply sending its line, the owner callback and the sheet refresh of the first
// button, what a second box does to the first, right clicks, and the bounds of
// texts and replies.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "ImageButtonFixtures.h"
#include "PictureWriter.h"
#include "core/InputState.h"
#include "engine/WCanvas.h"
#include "support/DrawnGlyphs.h"
#include "support/GlobalsFixture.h"
#include "support/PictureFixtures.h"
#include "support/RecordBuilder.h"
#include "ui/MenuButton.h"
#include "ui/MenuMessageWnd.h"

using namespace picture_test;

namespace {

constexpr int kBoxW = 170, kBoxH = 140;  // the box sits at (315, 230)
constexpr int kX = (800 - kBoxW) / 2, kY = (600 - kBoxH) / 2;

// A message-box record: the byte after the type, then the text (with its blocks).
std::vector<uint8_t> BoxRecord(const std::string& text) { return RecordBuilder::Short(89).U8(0).Raw(text).Build(); }

// A reply block for button n.
std::string Block(int n, const std::string& line) { return std::string("\n\x1b") + char(n) + "ab" + line; }

class MenuMessageWndTest : public GlobalsFixture {
protected:
    void SetUp() override {
        GlobalsFixture::SetUp();
        pack_ = std::make_unique<MemoryPack>(MemoryPack::Members{
            {"menu/messagewnd/back.tcb", BuildTcb(button_test::Solid(kBoxW, kBoxH, 0x404040))},
            {"menu/share/share_button2.tca", button_test::SolidTca(4, 50, 20)},
            {"menu/share/sharebutton.tca", button_test::SolidTca(4, 50, 20)},
        });
        box_ = std::make_unique<MenuMessageWnd>(nullptr, 0, 0, 0, 0);
        box_->send_line = [this](const char* line) { sent_.emplace_back(line); };
        box_->on_show = [this](MenuWindow* w) {
            EXPECT_EQ(w, box_.get());
            ++stack_updates_;
        };
        box_->on_confirm = [this] { ++refreshes_; };
    }
    void TearDown() override {
        box_.reset();
        pack_.reset();
        GlobalsFixture::TearDown();
    }

    void FromServer(const std::string& text) {
        const std::vector<uint8_t> rec = BoxRecord(text);
        box_->SetFromServer(RecordView::Of(rec.data(), rec.size()));
    }
    // A long record, seen as its handler passes it (moved to the short layout).
    void FromServerLong(const std::string& text) {
        const std::vector<uint8_t> rec = RecordBuilder::Long(89).U8(0).Raw(text).Build();
        box_->SetFromServer(RecordView::Of(rec.data(), rec.size()).Moved());
    }
    // Screen points: on the first and second buttons, and on the text.
    static LPARAM OnOk() { return MakeMouseLParam(kX + 20 + 10, kY + 106 + 10); }
    static LPARAM OnCancel() { return MakeMouseLParam(kX + 93 + 10, kY + 106 + 10); }
    static LPARAM OnText() { return MakeMouseLParam(kX + 40, kY + 40); }

    std::unique_ptr<MemoryPack> pack_;
    std::unique_ptr<MenuMessageWnd> box_;
    std::vector<std::string> sent_;
    int stack_updates_ = 0;
    int refreshes_ = 0;
};

}  // namespace

TEST_F(MenuMessageWndTest, StartsHiddenAndCentredWithTheBackgroundsSize) {
    EXPECT_FALSE(box_->IsShown());
    EXPECT_EQ(box_->w, kBoxW);
    EXPECT_EQ(box_->h, kBoxH);
    EXPECT_EQ(box_->x, kX);
    EXPECT_EQ(box_->y, kY);
    EXPECT_EQ(box_->buttons[0]->geom.x, 20);
    EXPECT_EQ(box_->buttons[1]->geom.x, 93);
    EXPECT_EQ(box_->buttons[1]->geom.y, 106);
}

TEST_F(MenuMessageWndTest, RecordGivesTheQuestionAndTheReplyOfEachButton) {
    struct Case {
        const char* name;
        std::string text;
        const char* shown;
        const char* enter;   // sent by Enter ("" = nothing)
        const char* escape;  // sent by Escape
    } cases[] = {
        {"both replies", "Sell it?" + Block(1, "sell 5") + Block(2, "keep 5"), "Sell it?", "sell 5\r\n", "keep 5\r\n"},
        {"no blocks", "Welcome back", "Welcome back", "", ""},
        {"second button only", "Leave?" + Block(2, "stay"), "Leave?", "", "stay\r\n"},
        {"a reply ending with a line feed is kept", "Go?" + Block(1, "go\n"), "Go?", "go\n", ""},
        {"other button numbers are passed over", "Hm" + Block(3, "x") + Block(1, "yes"), "Hm", "yes\r\n", ""},
        {"a cut block gives no reply", "Cut" + std::string("\n\x1b\x01", 3), "Cut", "", ""},
        {"a line feed without escape stays in the text", "one\ntwo" + Block(1, "ok"), "one\ntwo", "ok\r\n", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        for (int key : {MenuMessageWnd::kKeyEnter, MenuMessageWnd::kKeyEscape}) {
            sent_.clear();
            FromServer(c.text);
            ASSERT_TRUE(box_->IsShown());
            EXPECT_STREQ(box_->Text(), c.shown);
            EXPECT_EQ(box_->OnKeyDown(key, 0), 0);  // no window behind gets the key
            EXPECT_FALSE(box_->IsShown());
            const char* want = key == MenuMessageWnd::kKeyEnter ? c.enter : c.escape;
            if (want[0] == '\0') {
                EXPECT_TRUE(sent_.empty());
            } else {
                ASSERT_EQ(sent_.size(), 1u);
                EXPECT_EQ(sent_[0], want);
            }
        }
    }
}

TEST_F(MenuMessageWndTest, ButtonsSendTheirLinesAndTheFirstRunsTheCallback) {
    FromServer("Repair all for 300?" + Block(1, "repair all") + Block(2, "repair none"));
    int callbacks = 0;
    box_->owner_callback = [&] { ++callbacks; };  // a caller may add one after filling the box
    stack_updates_ = 0;
    EXPECT_EQ(box_->OnLButtonDown(0, OnOk()), 1);
    ASSERT_EQ(sent_.size(), 1u);
    EXPECT_EQ(sent_[0], "repair all\r\n");
    EXPECT_EQ(callbacks, 1);
    EXPECT_EQ(refreshes_, 1);
    EXPECT_FALSE(box_->IsShown());
    EXPECT_EQ(stack_updates_, 1);
    EXPECT_EQ(box_->reply1[0], '\0');               // hiding forgets the first reply...
    EXPECT_STREQ(box_->reply2, "repair none\r\n");  // ...not the second
    EXPECT_FALSE(box_->owner_callback);

    FromServer("Again?" + Block(2, "no thanks"));
    EXPECT_EQ(box_->OnLButtonDown(0, OnCancel()), 1);
    ASSERT_EQ(sent_.size(), 2u);
    EXPECT_EQ(sent_[1], "no thanks\r\n");
    EXPECT_EQ(refreshes_, 1);  // only the first button refreshes the sheet
    EXPECT_FALSE(box_->IsShown());

    // A window opens the box after it was closed by the first button, with a
    // text and no reply: the first button sends nothing.
    box_->SetText("Leave the guild?");
    box_->Show(true);
    box_->OnKeyDown(MenuMessageWnd::kKeyEnter, 0);
    EXPECT_EQ(sent_.size(), 2u);
}

TEST_F(MenuMessageWndTest, ASecondBoxReplacesTheFirst) {
    box_->SetText("Quit the quest?");
    box_->SetReplyLine("quest drop 7");
    int callbacks = 0;
    box_->owner_callback = [&] { ++callbacks; };
    box_->Show(true);
    // The server's box arrives while the window's is shown: its text shows and
    // nothing of the first box answers it.
    FromServer("Server notice");
    EXPECT_TRUE(box_->IsShown());
    EXPECT_STREQ(box_->Text(), "Server notice");
    box_->OnKeyDown(MenuMessageWnd::kKeyEnter, 0);
    EXPECT_TRUE(sent_.empty());
    EXPECT_EQ(callbacks, 0);

    // Two server boxes: the second's replies replace the first's.
    FromServer("First" + Block(1, "one") + Block(2, "two"));
    FromServer("Second" + Block(1, "three"));
    EXPECT_STREQ(box_->Text(), "Second");
    box_->OnKeyDown(MenuMessageWnd::kKeyEscape, 0);
    EXPECT_TRUE(sent_.empty());
    FromServer("Third" + Block(1, "four"));
    box_->OnKeyDown(MenuMessageWnd::kKeyEnter, 0);
    ASSERT_EQ(sent_.size(), 1u);
    EXPECT_EQ(sent_[0], "four\r\n");

    // An empty text closes the box instead of showing an empty one.
    FromServer("Fifth");
    FromServer("");
    EXPECT_FALSE(box_->IsShown());
}

TEST_F(MenuMessageWndTest, RightClickOnAButtonKeepsTheBoxElsewhereClosesIt) {
    FromServer("Hello");
    EXPECT_EQ(box_->OnRButtonDown(0, OnOk()), 1);
    EXPECT_TRUE(box_->IsShown());
    EXPECT_EQ(box_->OnRButtonDown(0, OnText()), 1);
    EXPECT_FALSE(box_->IsShown());
    EXPECT_TRUE(sent_.empty());

    // A press off the buttons drags the box; one on a button's border does not
    // press it.
    FromServer("Hello" + Block(1, "hi"));
    g_dragWindow = nullptr;
    EXPECT_EQ(box_->OnLButtonDown(0, OnText()), 1);
    EXPECT_EQ(g_dragWindow, box_.get());
    g_dragWindow = nullptr;
    EXPECT_EQ(box_->OnLButtonDown(0, MakeMouseLParam(kX + 20, kY + 110)), 1);
    EXPECT_EQ(g_dragWindow, box_.get());
    EXPECT_TRUE(sent_.empty());
    EXPECT_TRUE(box_->IsShown());
}

TEST_F(MenuMessageWndTest, ReplyLinesGetCrLfWhenTheyFit) {
    struct Case {
        std::string line;
        std::string kept;
    } cases[] = {
        {"abc", "abc\r\n"},
        {"abc\n", "abc\n"},
        {"", ""},
        {std::string(246, 'a'), std::string(246, 'a') + "\r\n"},
        {std::string(247, 'a'), std::string(247, 'a')},
        {std::string(400, 'a'), std::string(249, 'a')},
        {std::string(248, 'a') + "确", std::string(248, 'a')},  // no character cut in two
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line.size());
        box_->SetReplyLine(c.line.c_str());
        EXPECT_EQ(std::string(box_->reply1), c.kept);
        box_->SetReplyLine2(c.line.c_str());
        EXPECT_EQ(std::string(box_->reply2), c.kept);
    }
    box_->SetReplyLine(nullptr);
    EXPECT_EQ(box_->reply1[0], '\0');
}

TEST_F(MenuMessageWndTest, LongServerTextsAndRepliesAreCut) {
    // The message keeps 199 bytes, a server reply 199 (then CR LF).
    FromServerLong(std::string(300, 'm') + Block(1, std::string(300, 'r')));
    EXPECT_EQ(std::string(box_->Text()), std::string(199, 'm'));
    box_->OnKeyDown(MenuMessageWnd::kKeyEnter, 0);
    ASSERT_EQ(sent_.size(), 1u);
    EXPECT_EQ(sent_[0], std::string(199, 'r') + "\r\n");
    // Cut before a character that would not fit.
    FromServer(std::string(197, 'm') + "金");
    EXPECT_EQ(std::string(box_->Text()), std::string(197, 'm'));
    // A window's text keeps 499 bytes.
    box_->SetText(std::string(600, 't').c_str());
    EXPECT_EQ(std::string(box_->Text()).size(), 499u);
}

TEST_F(MenuMessageWndTest, TextWrapsInsideItsAreaAndDraws) {
    if (!button_test::FontsInstalled()) GTEST_SKIP() << "font packages not installed";
    box_->SetText("short");
    EXPECT_EQ(box_->LineCount(), 1);
    box_->SetText("The shopkeeper offers to buy every item in your bag for a fair price.");
    EXPECT_GT(box_->LineCount(), 2);
    box_->SetText("one\ntwo\nthree");
    EXPECT_EQ(box_->LineCount(), 3);
    box_->SetText("");
    EXPECT_EQ(box_->LineCount(), 0);

    // Text, buttons and background all land on the canvas.
    FromServer("Hello \x1b[1;31mred\x1b[2;37;0m world");
    WCanvas canvas(800, 600);
    box_->Draw(&canvas);
    EXPECT_NE(canvas.RemainingAt(kX + 1, kY + 1), 255);     // background
    EXPECT_NE(canvas.RemainingAt(kX + 30, kY + 115), 255);  // a button
    EXPECT_EQ(canvas.RemainingAt(kX + 400, kY + 1), 255);   // nothing outside
}

// Every text the box may get is shown whole: a longer one grows the box about
// its middle, within the screen, its buttons moving down under the text.
TEST_F(MenuMessageWndTest, EveryTextItMayGetIsShownWholeAboveTheButtons) {
    if (!button_test::FontsInstalled()) GTEST_SKIP() << "font packages not installed";
    std::string server;  // 165 bytes, the question last
    while (server.size() < 150) server += "The ferry leaves at dawn. ";
    server.resize(150);
    server += " Will you sail?";
    std::string window;  // the most a window's text keeps, in short words
    while (window.size() < 490) window += "Go on ";
    window = window.substr(0, 490) + " Agree?";
    std::string feeds;  // the most a server's text keeps, a line feed after every two letters
    for (int i = 0; feeds.size() + 3 + 4 <= MenuMessageWnd::kServerTextMax; ++i)
        feeds += std::string{char('a' + i % 26), 'z', '\n'};
    feeds += "End?";
    struct Case {
        const char* what;
        std::string text;
        bool from_server;
    } cases[] = {
        {"a short question", "Sell it?", true},
        {"a server text of 165 bytes", server, true},
        {"a server text of line feeds", "One.\nTwo.\nThree.\nFour.\nFive.\nSix.\nSeven?", true},
        {"a server text of more line feeds than the screen has rows", feeds, true},
        {"a window's text of 499 bytes", window, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        if (c.from_server) {
            FromServer(c.text);
        } else {
            box_->SetText(c.text.c_str());
            box_->Show(true);
        }
        WCanvas canvas(800, 600);
        DrawnGlyphs drawn;
        box_->Draw(&canvas);
        const int buttons = box_->y + box_->ok_button->geom.y;
        const std::string shown = drawn.TextInside({box_->x, box_->y, box_->w, buttons - box_->y});
        EXPECT_EQ(shown, DrawnGlyphs::Inked(c.text))
            << "the box drew " << shown.size() << " of the text's " << DrawnGlyphs::Inked(c.text).size() << " letters";
        EXPECT_GE(box_->y, 0);
        EXPECT_LE(box_->y + box_->h, 600) << "the box runs past the screen";
        EXPECT_NE(canvas.RemainingAt(box_->x + 1, box_->y + box_->h - 1), 255) << "the background ends above the box";
        EXPECT_NE(canvas.RemainingAt(box_->x + 30, buttons + 5), 255) << "no button under the text";
        // The first button answers where it is drawn.
        box_->OnLButtonDown(MK_LBUTTON, MakeMouseLParam(box_->x + 30, buttons + 10));
        EXPECT_FALSE(box_->IsShown());
    }
    // Hidden again, the box is back to its own size.
    EXPECT_EQ(box_->h, kBoxH);
}

TEST_F(MenuMessageWndTest, TextBreaksBetweenWordsAndKeepsAMarkWithItsWord) {
    if (!button_test::FontsInstalled()) GTEST_SKIP() << "font packages not installed";
    // Names of every length up to a line's, so that the break falls at every
    // place of the question: each line holds whole words, the question mark
    // stays with the word before it, and the lines with the spaces between
    // them give the text back.
    int wrapped = 0;
    for (size_t n = 1; n <= 14; ++n) {
        const std::string name = "Br" + std::string(n, 'y') + "n";
        for (const std::string& text : {"Banish " + name + " from the guild?", "Appoint " + name + " as elder ?"}) {
            SCOPED_TRACE(text);
            box_->SetText(text.c_str());
            wrapped += box_->LineCount() > 1;
            std::string joined;
            for (int i = 0; i < box_->LineCount(); ++i) {
                const std::string line(box_->Line(i));
                EXPECT_FALSE(line.empty() || line.front() == ' ' || line.back() == ' ') << "line " << i;
                EXPECT_NE(line.front(), '?') << "line " << i << " starts with the question mark";
                joined += (i ? " " : "") + line;
            }
            EXPECT_EQ(joined, text) << "a line broke inside a word";
        }
    }
    EXPECT_GE(wrapped, 20) << "of 28 questions, too few were long enough to wrap";
}

TEST_F(MenuMessageWndTest, OpenForgetsBothRepliesAndTheCallback) {
    FromServer("Hi" + Block(1, "a") + Block(2, "b"));
    box_->owner_callback = [] {};
    box_->x = 10;
    EXPECT_EQ(box_->Open(0), 1);
    EXPECT_EQ(box_->reply1[0], '\0');
    EXPECT_EQ(box_->reply2[0], '\0');
    EXPECT_FALSE(box_->owner_callback);
    EXPECT_STREQ(box_->Text(), "");
    EXPECT_EQ(box_->x, kX);
}
