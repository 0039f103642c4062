// The ranking hall: opening empties the tables, rows are stored in arrival
// order per table, the view follows the last row, the record fields by sub-code.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "core/TextTable.h"
#include "support/RecordBuilder.h"
#include "support/WindowsFixture.h"  // the game objects (also picks the test program's libraries)
#include "windows/character/WindowTestSupport.h"
#include "windows/info/MenuToffHall.h"

namespace {

class MenuToffHallTest : public wintest::WindowFixture {
protected:
    void SetUp() override {
        WindowFixture::SetUp();
        std::string table = "xx\r\n";
        for (int i = 1; i <= 1700; ++i) table += "line " + std::to_string(i) + "\r\n";
        LoadTextTableFromBytes(reinterpret_cast<const uint8_t*>(table.data()), table.size());
        hall = std::make_unique<MenuToffHall>(nullptr, 0, 0, 0, 0);
    }
    void TearDown() override {
        hall.reset();
        FreeTextTable();
        WindowFixture::TearDown();
    }
    void Send(RecordBuilder b) {
        auto rec = b.Build();
        hall->SetTables(RecordView::Of(rec.data(), rec.size()).Sub(2));
    }
    std::unique_ptr<MenuToffHall> hall;
};

TEST_F(MenuToffHallTest, RowsOfEachSubCode) {
    Send(RecordBuilder::Short(169).U8(2).U8(200).U8(3).Text("abcdefghijklmnop", 12));
    Send(RecordBuilder::Short(169).U8(4).U8(9).U8(6).I32(123456).Text("four", 12));
    Send(RecordBuilder::Short(169).U8(5).U8(7).U8(250).I32(-5).Text("five", 12));
    const auto& t2 = hall->tables[1][0];
    EXPECT_EQ(t2.first, 200);
    EXPECT_EQ(t2.name, "abcdefghijkl");  // twelve bytes, whole and terminated
    EXPECT_EQ(t2.category, "line 1694");
    const auto& t4 = hall->tables[3][0];
    EXPECT_EQ(t4.first, 9);
    EXPECT_EQ(t4.fourth, 123456);
    EXPECT_EQ(t4.category, "line 88");
    const auto& t5 = hall->tables[4][0];
    EXPECT_EQ(t5.category, "line 1698");
    EXPECT_EQ(t5.second, 250);
    EXPECT_EQ(t5.third, -5);
    EXPECT_EQ(t5.name, "five");
    EXPECT_EQ(hall->current, 4);
    Send(RecordBuilder::Short(169).U8(6).U8(1).U8(1).Text("x", 12));  // ignored
    EXPECT_EQ(hall->current, 4);
}

TEST_F(MenuToffHallTest, CategoryTexts) {
    struct Case {
        int code;
        std::string text;
    };
    const Case cases[] = {{0, ""},          {1, "line 1692"}, {5, "line 1696"}, {6, "line 88"},
                          {7, "line 1698"}, {8, ""},          {255, ""}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        EXPECT_EQ(MenuToffHall::CategoryText(c.code), c.text);
    }
}

TEST_F(MenuToffHallTest, HiddenRowsAreKeptUntilTheNextOpening) {
    Send(RecordBuilder::Short(169).U8(1).U8(1).U8(1).Text("first", 12));
    Send(RecordBuilder::Short(169).U8(3).U8(2).U8(1).Text("other", 12));
    Send(RecordBuilder::Short(169).U8(1).U8(3).U8(1).Text("second", 12));
    EXPECT_FALSE(hall->IsShown());
    EXPECT_EQ(hall->current, 0);
    ASSERT_EQ(hall->tables[0].size(), 2u);
    EXPECT_EQ(hall->tables[0][1].name, "second");  // arrival order
    EXPECT_EQ(hall->tables[2].size(), 1u);
    Send(RecordBuilder::Short(169).U8(0));
    EXPECT_TRUE(hall->IsShown());
    for (const auto& t : hall->tables) EXPECT_TRUE(t.empty());
    for (size_t i = 0; i < MenuToffHall::kMaxRows + 5; ++i)
        Send(RecordBuilder::Short(169).U8(1).U8(1).U8(1).Text("r", 12));
    EXPECT_EQ(hall->tables[0].size(), MenuToffHall::kMaxRows);
    hall->OnRButtonDown(0, 0);
    EXPECT_FALSE(hall->IsShown());
    EXPECT_EQ(hall->tables[0].size(), MenuToffHall::kMaxRows);  // hiding keeps them
    EXPECT_EQ(hall->OnKeyDown(13, 0), 1);
}

}  // namespace
