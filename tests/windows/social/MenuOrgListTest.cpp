// The two organisation list windows: start records, rows, the scroll bar's
// pages of eight rows, and the row layouts of both.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "support/WindowsFixture.h"
#include "ui/MenuButton.h"
#include "ui/ScrollBar.h"
#include "windows/character/WindowTestSupport.h"
#include "windows/social/MenuOrgListSl.h"
#include "windows/social/MenuOrgListZz.h"

namespace {

using wintest::At;
using wintest::Payload;

// A row of subtype 99 as the window gets it (from the first payload byte).
RecordBuilder SlRow(int32_t a, const std::string& name) {
    return RecordBuilder::Long(149).I32(a).I32(a + 1).I32(a + 2).I32(a + 3).Text(name, 24);
}

class MenuOrgListTest : public wintest::WindowFixture {
protected:
    void SetUp() override {
        WindowFixture::SetUp();
        sl = std::make_unique<MenuOrgListSl>(nullptr, 0, 0, 0, 0);
        zz = std::make_unique<MenuOrgListZz>(nullptr, 0, 0, 0, 0);
    }
    void TearDown() override {
        sl.reset();
        zz.reset();
        WindowFixture::TearDown();
    }
    void AddSl(int n) {
        for (int i = 0; i < n; ++i) {
            Payload p(SlRow(i, "org" + std::to_string(i)));
            sl->AddRow(p.View());
        }
    }
    std::unique_ptr<MenuOrgListSl> sl;
    std::unique_ptr<MenuOrgListZz> zz;
};

TEST_F(MenuOrgListTest, StartRecordShowsAnEmptyListAndRowsFollow) {
    AddSl(3);
    sl->StartList();
    EXPECT_TRUE(sl->IsShown());
    EXPECT_EQ(sl->RowCount(), 0);
    AddSl(2);
    ASSERT_EQ(sl->RowCount(), 2);
    EXPECT_STREQ(sl->rows[1].name, "org1");
    EXPECT_EQ(sl->rows[1].a, 1);
    EXPECT_EQ(sl->rows[1].d, 4);
    // Open hides the window and keeps its rows.
    sl->Open(0);
    EXPECT_FALSE(sl->IsShown());
    EXPECT_EQ(sl->RowCount(), 2);
}

TEST_F(MenuOrgListTest, ScrollBarPagesNeverShowFewerThanEightRows) {
    struct Case {
        int rows;
        int lines;
    };
    for (const Case& c : {Case{7, 0}, Case{8, 0}, Case{9, 2}, Case{12, 5}}) {
        SCOPED_TRACE(c.rows);
        sl->StartList();
        sl->bar->SetLineCount(0);
        AddSl(c.rows);
        EXPECT_EQ(sl->bar->GetLineCount(), c.lines);
    }
    // Twelve rows scrolled to line 4 show rows 5 to 12; line 5 would show seven.
    sl->bar->SetLine(4);
    EXPECT_EQ(sl->first_row, 4);
    // A new list starts at its top, with the bar of its own length: a shorter
    // one shows all its rows, a longer one scrolls again.
    struct Next {
        int rows;
        int lines;
    };
    for (const Next& n : {Next{3, 0}, Next{10, 3}}) {
        SCOPED_TRACE(n.rows);
        sl->bar->SetLine(4);
        sl->StartList();
        EXPECT_EQ(sl->first_row, 0);
        AddSl(n.rows);
        EXPECT_EQ(sl->first_row, 0);
        EXPECT_EQ(sl->bar->GetLineCount(), n.lines);
        sl->bar->SetLine(2);
        EXPECT_EQ(sl->first_row, n.rows >= 10 ? 2 : 0);
    }
}

TEST_F(MenuOrgListTest, ZzRowsTakeTheirFieldsAndAnyFlagIsYes) {
    struct Case {
        uint8_t number, flag;
        int32_t want_number;
        uint8_t want_flag;
    };
    for (const Case& c : {Case{3, 0, 3, 0}, Case{200, 1, -56, 1}, Case{0, 7, 0, 1}}) {
        SCOPED_TRACE(int(c.flag));
        zz->StartList();
        Payload p(
            RecordBuilder::Long(149).U8(c.number).U8(c.flag).Text("A", 16).Text("B", 24).Text("C", 24).Text("D", 24));
        zz->AddRow(p.View());
        ASSERT_EQ(zz->RowCount(), 1);
        const OrgListZzRow& r = zz->rows[0];
        EXPECT_EQ(r.number, c.want_number);
        EXPECT_EQ(r.flag, c.want_flag);
        EXPECT_STREQ(r.text_a, "A");
        EXPECT_STREQ(r.text_d, "D");
    }
}

TEST_F(MenuOrgListTest, CutRowsStayInsideTheirFields) {
    for (size_t cut = 0; cut < 100; cut += 7) {
        std::vector<uint8_t> bytes(cut, 'x');
        zz->AddRow(RecordView(bytes.data(), bytes.size()));
        sl->AddRow(RecordView(bytes.data(), bytes.size()));
    }
    for (const OrgListZzRow& r : zz->rows) {
        EXPECT_LE(std::strlen(r.text_a), 16u);
        EXPECT_LE(std::strlen(r.text_d), 24u);
    }
    for (const OrgListSlRow& r : sl->rows) EXPECT_LE(std::strlen(r.name), 24u);
}

TEST_F(MenuOrgListTest, RightClickAndCloseButtonHide) {
    sl->StartList();
    EXPECT_EQ(sl->OnRButtonDown(0, At(sl->x + 100, sl->y + 100)), 1);
    EXPECT_FALSE(sl->IsShown());
    zz->StartList();
    zz->close->on_click();
    EXPECT_FALSE(zz->IsShown());
}

}  // namespace
