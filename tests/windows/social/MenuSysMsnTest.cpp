// The message log: system lines with their time stamp and length limit, chat
// lines by channel, the tabs and their scroll bars, the reset and the input.
#include <gtest/gtest.h>

#include <regex>
#include <string>
#include <vector>

#include "core/InputState.h"
#include "ui/MenuButton.h"
#include "ui/ScrollBar.h"
#include "ui/TextBox.h"
#include "windows/social/MenuSysMsn.h"
#include "windows/social/MenuSysMsnLines.h"
#include "windows/social/TeamWindowsSupport.h"

namespace {

using sysmsn_test::TabLines;
using teamtest::At;

class MenuSysMsnTest : public teamtest::TeamWindowFixture {
protected:
    void SetUp() override {
        TeamWindowFixture::SetUp();
        log = std::make_unique<MenuSysMsn>(nullptr, 0, 0, 0, 0);
    }
    void TearDown() override {
        log.reset();
        TeamWindowFixture::TearDown();
    }
    std::unique_ptr<MenuSysMsn> log;
};

TEST_F(MenuSysMsnTest, SystemLinesAreStampedAndLimited) {
    log->AddSystemLine("hello");
    const auto lines = TabLines(*log, MenuSysMsn::kSystemTab);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_TRUE(std::regex_match(lines[0], std::regex(R"(\d{4}-\d\d-\d\d \d\d:\d\d:\d\d hello)"))) << lines[0];
    log->AddSystemLine(std::string(1600, 'x').c_str());
    log->AddSystemLine(nullptr);
    EXPECT_EQ(log->boxes[0]->GetLineCount(), 1);
    log->AddSystemLine(std::string(1599, 'x').c_str());
    EXPECT_GT(log->boxes[0]->GetLineCount(), 1);
}

TEST_F(MenuSysMsnTest, ChannelLinesLandOnTheirTab) {
    struct Case {
        int channel, tab;
    };
    const Case cases[] = {{9, 1}, {1, 2}, {8, 3},   {3, 4},   {5, 5},  {4, 6},  {7, 7},
                          {2, 8}, {6, 9}, {10, -1}, {11, -1}, {0, -1}, {16, -1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.channel);
        log->Open(0);
        log->AddChannelLine(c.channel, "line");
        for (int t = 0; t < MenuSysMsn::kTabs; ++t)
            EXPECT_EQ(TabLines(*log, t).size(), t == c.tab ? 1u : 0u) << "tab " << t;
        if (c.tab > 0) {
            // One line fits the page: nothing to scroll. A page and one line
            // more: the view can start on two lines, its end a full page.
            EXPECT_EQ(log->bars[c.tab]->GetLineCount(), 0);
            for (int i = 0; i < log->boxes[c.tab]->page_rows; ++i) log->AddChannelLine(c.channel, "more");
            EXPECT_EQ(log->bars[c.tab]->GetLineCount(), 2);
        }
    }
}

TEST_F(MenuSysMsnTest, TheSystemBarFollowsOnlyWhileItsTabShows) {
    // The bar counts the lines the view can start at: a page and one line
    // more make two.
    const int page = log->boxes[0]->page_rows;
    log->SelectTab(3);
    for (int i = 0; i <= page; ++i) log->AddSystemLine("one");
    EXPECT_EQ(log->bars[0]->GetLineCount(), 0);
    log->SelectTab(0);  // catches up when the tab is shown again
    EXPECT_EQ(log->bars[0]->GetLineCount(), 2);
    log->AddSystemLine("two");
    EXPECT_EQ(log->bars[0]->GetLineCount(), 3);
    EXPECT_EQ(log->bars[0]->page, page) << "a page is the lines the log shows";
}

TEST_F(MenuSysMsnTest, TabStripAndPresses) {
    log->Show(true);
    struct Case {
        const char* name;
        int rx, ry;
        int tab, result;
        bool drag;
    };
    const Case cases[] = {
        {"first tab", 20, 30, 0, 1, false},
        {"tab 2", 20 + 37 * 2 + 5, 35, 2, 1, false},
        {"x 389 is tab 9", 389, 43, 9, 1, false},
        {"x 390 is outside the strip", 390, 35, 9, 1, false},
        {"outside the inner area drags", 3, 200, 9, 0, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        g_dragWindow = nullptr;
        EXPECT_EQ(log->OnLButtonDown(0, At(log->x + c.rx, log->y + c.ry)), c.result);
        EXPECT_EQ(log->current_tab, c.tab);
        EXPECT_EQ(g_dragWindow == log.get(), c.drag);
    }
    g_dragWindow = nullptr;
    EXPECT_EQ(log->OnRButtonDown(0, At(log->x + 100, log->y + 100)), 0);
    EXPECT_FALSE(log->IsShown());
}

TEST_F(MenuSysMsnTest, ResetHidesCentresAndEmptiesEveryTab) {
    log->Show(true);
    log->AddSystemLine("a");
    log->AddChannelLine(2, "b");
    log->SelectTab(8);
    log->x = log->y = 3;
    log->Open(0);
    EXPECT_FALSE(log->IsShown());
    EXPECT_EQ(log->current_tab, 0);
    EXPECT_EQ(log->x, (800 - log->pictures[0].w) / 2);
    EXPECT_EQ(log->y, (550 - log->pictures[0].h) / 2);
    for (int t = 0; t < MenuSysMsn::kTabs; ++t) {
        EXPECT_TRUE(TabLines(*log, t).empty());
        EXPECT_EQ(log->bars[t]->GetLineCount(), 0);
    }
}

TEST_F(MenuSysMsnTest, EachTabKeepsAtMostItsRingOfLines) {
    for (int i = 0; i < 250; ++i) log->AddChannelLine(1, ("n" + std::to_string(i)).c_str());
    const auto lines = TabLines(*log, 2);
    EXPECT_LT(lines.size(), 200u);
    EXPECT_EQ(lines.back(), "n249");
}

}  // namespace
