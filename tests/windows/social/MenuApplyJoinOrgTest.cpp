// The join and the organisation information lists: list records, the action
// lines, and the information list's hover details.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "scene/WinGame.h"
#include "support/WindowsFixture.h"
#include "ui/DescPopup.h"
#include "ui/ListCtrl.h"
#include "ui/ScrollBar.h"
#include "windows/character/WindowTestSupport.h"
#include "windows/social/MenuApplyJoinOrg.h"
#include "windows/social/MenuLookOrg.h"

namespace {

using wintest::Payload;
using wintest::Sent;

RecordBuilder Start(uint8_t sub, uint32_t manager) { return RecordBuilder::Long(149).U8(sub).U8(1).U32(manager); }

RecordBuilder Row(uint8_t sub, uint32_t id, const std::string& name) {
    return RecordBuilder::Long(149)
        .U8(sub)
        .U8(2)
        .U32(id)
        .U8(40)
        .I16(12)
        .I16(30)
        .Text("first", 15)
        .Text(name, 24)
        .Text("second", 12);
}

class MenuApplyJoinOrgTest : public wintest::WindowFixture {
protected:
    void SetUp() override {
        WindowFixture::SetUp();
        join = std::make_unique<MenuApplyJoinOrg>(nullptr, 0, 0, 0, 0);
        look = std::make_unique<MenuLookOrg>(nullptr, 0, 0, 0, 0);
    }
    void TearDown() override {
        join.reset();
        look.reset();
        WindowFixture::TearDown();
    }
    static void Feed(MenuOrgChoice& w, const RecordBuilder& b) {
        Payload p(b);
        w.ApplyRecord(p.View());
    }
    std::unique_ptr<MenuApplyJoinOrg> join;
    std::unique_ptr<MenuLookOrg> look;
};

TEST_F(MenuApplyJoinOrgTest, ActionSendsTheSelectedNameAndHides) {
    struct Case {
        MenuOrgChoice* window;
        uint8_t sub;
        const char* line;
    };
    const Case cases[] = {{join.get(), 53, "talk 9a# join.Second Org\r\n"},
                          {look.get(), 54, "talk 9a# travel.Second Org\r\n"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        Feed(*c.window, Start(c.sub, 0x9a));
        EXPECT_TRUE(c.window->IsShown());
        Feed(*c.window, Row(c.sub, 1, "First Org"));
        Feed(*c.window, Row(c.sub, 2, "Second Org"));
        EXPECT_EQ(c.window->list->GetRowCount(), 2);
        EXPECT_STREQ(c.window->list->GetCell(1, 2), "2");
        Sent();
        c.window->OnAction();  // nothing selected
        EXPECT_TRUE(Sent().empty());
        EXPECT_TRUE(c.window->IsShown());
        c.window->list->selected_row = 1;
        c.window->OnAction();
        EXPECT_EQ(Sent(), std::vector<std::string>{c.line});
        EXPECT_FALSE(c.window->IsShown());
    }
    EXPECT_EQ(join->rows[0].cap, 0);  // only the information list keeps the cap
    EXPECT_EQ(look->rows[0].cap, 40);
}

TEST_F(MenuApplyJoinOrgTest, NewListEmptiesTheOldAndAHundredRowsIsTheLimit) {
    Feed(*join, Start(53, 1));
    for (uint32_t id = 1; id <= 105; ++id) Feed(*join, Row(53, id, "o" + std::to_string(id)));
    EXPECT_EQ(join->count, MenuOrgChoice::kMaxRows);
    EXPECT_EQ(join->list->GetRowCount(), MenuOrgChoice::kMaxRows);
    EXPECT_EQ(join->bar->GetLineCount(), MenuOrgChoice::kMaxRows - join->list->visible_rows + 1);
    Feed(*join, Start(53, 2));
    EXPECT_EQ(join->count, 0);
    EXPECT_EQ(join->list->GetRowCount(), 0);
    EXPECT_EQ(join->manager_id, 2u);
    Feed(*join, RecordBuilder::Long(149).U8(53).U8(2));  // a row cut short
    EXPECT_EQ(join->count, 1);
    EXPECT_STREQ(join->rows[0].name, "");
}

TEST_F(MenuApplyJoinOrgTest, ANameWithALineBreakCannotAddALine) {
    Feed(*join, Start(53, 0x9a));
    Feed(*join, Row(53, 1, "Evil\r\nexit"));
    join->list->selected_row = 0;
    Sent();
    join->OnAction();
    EXPECT_EQ(Sent(), std::vector<std::string>{"talk 9a# join.Evil\r\n"});
}

TEST_F(MenuApplyJoinOrgTest, HoverDescribesTheRowUnderThePointerAfterScrolling) {
    Feed(*look, Start(54, 1));
    for (uint32_t id = 1; id <= 30; ++id) Feed(*look, Row(54, id, "org" + std::to_string(id)));
    DescPopup& popup = *g_game->desc_popup;
    const ListCtrl& list = *look->list;
    // The third shown row, at its top, its middle and its last pixel.
    for (int dy : {0, list.row_height / 2, list.row_height - 1}) {
        SCOPED_TRACE(dy);
        const int third = list.GetScreenY() + list.top_margin + 2 * list.row_height + dy;
        popup.text[0] = 0;
        look->OnHover(look->x + 50, third);
        EXPECT_NE(std::string(popup.text).find("org3\n"), std::string::npos) << popup.text;
        EXPECT_NE(std::string(popup.text).find("12 / 30"), std::string::npos);
        look->list->ScrollTo(5);
        look->OnHover(look->x + 50, third);
        EXPECT_NE(std::string(popup.text).find("org8\n"), std::string::npos) << popup.text;
        look->list->ScrollTo(0);
    }
    EXPECT_EQ(look->Describe(40), "");  // no organisation there
}

}  // namespace
