// The task offer: how a record chooses the action button, where the task text
// ends and the reply line starts, and what the buttons send.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "scene/WinGame.h"
#include "support/RecordBuilder.h"
#include "support/WindowsFixture.h"  // the game objects (also picks the test program's libraries)
#include "ui/MenuButton.h"
#include "ui/NoticeBanner.h"
#include "ui/ScrollBar.h"
#include "ui/TextBox.h"
#include "windows/GameWindows.h"
#include "windows/character/WindowTestSupport.h"
#include "windows/info/MenuTakeTask.h"

namespace {

using wintest::Payload;
using wintest::Sent;
using Lines = std::vector<std::string>;

RecordBuilder Task(int kind, const std::string& text, uint16_t number = 7) {
    return RecordBuilder::Long(87).U8(uint8_t(kind)).U8(0).U16(number).Raw(text);
}

class MenuTakeTaskTest : public wintest::WindowFixture {
protected:
    void SetUp() override {
        WindowFixture::SetUp();
        task = std::make_unique<MenuTakeTask>(nullptr, 0, 0, 0, 0);
    }
    void TearDown() override {
        task.reset();
        WindowFixture::TearDown();
    }
    void Feed(const RecordBuilder& b) {
        Payload p(b);
        task->SetTask(p.View());
    }
    std::unique_ptr<MenuTakeTask> task;
};

TEST(MenuTakeTaskSplit, TaskTextAndReplyLine) {
    struct Case {
        std::string text, task, reply;
        bool fits;
    } cases[] = {
        {"Bring wood\nto the mill\x1btask take 3\nrest", "Bring wood\nto the mill", "task take 3", true},
        // The ESC may stand anywhere after the first LF; one before it is text.
        {"a\x1bred\nb\x1breply", "a\x1bred\nb", "reply", true},
        {"no line feed\x1bnot a reply", "no line feed\x1bnot a reply", "", true},
        {"t\n\x1b" + std::string(200, 'r'), "t\n", std::string(200, 'r'), true},
        // One byte more is refused whole, never cut into another command.
        {"t\n\x1b" + std::string(201, 'r') + "\nx", "t\n", "", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.task);
        std::string_view t, r;
        EXPECT_EQ(MenuTakeTask::SplitTask(c.text, &t, &r), c.fits);
        EXPECT_EQ(t, c.task);
        EXPECT_EQ(r, c.reply);
    }
}

TEST_F(MenuTakeTaskTest, KindsChooseTheActionButton) {
    struct Case {
        int kind;
        MenuButton* action;  // the third active button, null for none
        bool shown;
    } cases[] = {
        {2, nullptr, true},  // before any offer: help and close only
        {1, task->take_button.get(), true},
        {4, task->take_button.get(), true},  // other kinds keep the last choice
        {3, task->complete_button.get(), true},
        {0, task->complete_button.get(), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        Feed(Task(c.kind, "Help the smith\nplease\x1btask 5"));
        EXPECT_EQ(task->active_count, c.action ? 3 : 2);
        if (c.action) {
            EXPECT_EQ(task->active[2], c.action);
        }
        EXPECT_EQ(task->IsShown(), c.shown);
    }
    EXPECT_EQ(task->task_number, 7);
}

TEST_F(MenuTakeTaskTest, TheActionSendsTheReplyLineAndCloses) {
    Feed(Task(1, "Help the smith\nplease\x1btalk bb9# take.2\n"));
    EXPECT_STREQ(task->reply_line, "talk bb9# take.2");
    task->OnActionClick();
    EXPECT_EQ(Sent(), Lines{"talk bb9# take.2\r\n"});
    EXPECT_FALSE(task->IsShown());
}

TEST_F(MenuTakeTaskTest, AnEmptyOrOverLongReplySendsNothing) {
    struct Case {
        const char* name;
        std::string text;
        const char* notice;
    } cases[] = {
        {"no reply", "Just news\nnothing to do", ""},
        {"an empty reply", "Just news\n\x1b\n", ""},
        {"an over-long reply", "Go\n\x1b" + std::string(230, 'r'), "The reply is too long to send"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Feed(Task(1, "Help\nplease\x1btalk bb9# take.2\n"));  // a reply the next record replaces
        g_game->notice_banner->text.clear();
        Feed(Task(1, c.text));
        EXPECT_STREQ(task->reply_line, "");
        ASSERT_TRUE(task->IsShown());
        task->OnActionClick();
        EXPECT_TRUE(Sent().empty());
        EXPECT_EQ(g_game->notice_banner->text, c.notice);
        EXPECT_FALSE(task->IsShown());
    }
}

// The bar has a line for each first line a page can show: its end shows the
// text's last page, never blank lines below it.
TEST_F(MenuTakeTaskTest, AnEmptyTextIsNotShownAndTheScrollBarEndsAtTheLastPage) {
    Feed(Task(1, ""));
    EXPECT_FALSE(task->IsShown());
    std::string text;
    for (int i = 1; i <= 30; ++i) text += std::to_string(i) + "\n";
    Feed(Task(1, text + "\x1bx"));
    const TextBox& box = *task->text_box;
    ASSERT_GT(box.GetLineCount(), box.GetShownLineCount());
    EXPECT_EQ(task->scroll_bar->GetLineCount(), box.GetLineCount() - box.GetShownLineCount() + 1);
    task->OnHelpClick();
    EXPECT_EQ(Sent(), Lines{});
    EXPECT_TRUE(task->IsShown());
    task->OnRButtonDown(0, 0);
    EXPECT_FALSE(task->IsShown());
}

TEST_F(MenuTakeTaskTest, AShortRecordIsReadOnlyThroughItsEnd) {
    for (size_t n = 0; n < 4; ++n) {
        std::vector<uint8_t> bytes(n, 1);
        task->SetTask(RecordView(bytes.data(), bytes.size()));
    }
    EXPECT_STREQ(task->task_text, "");
}

}  // namespace
