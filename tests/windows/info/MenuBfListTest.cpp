// The battlefield results: the result record and its '|' parts, the ranking
// rows and the player's own row, the 60-second countdown and the line every
// close sends.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "scene/RoleAttr.h"
#include "scene/WinGame.h"
#include "support/FakeClock.h"
#include "support/RecordBuilder.h"
#include "support/WindowsFixture.h"  // the game objects (also picks the test program's libraries)
#include "windows/GameWindows.h"
#include "windows/character/WindowTestSupport.h"
#include "windows/info/MenuBfList.h"

namespace {

using wintest::Payload;
using wintest::Sent;
using Lines = std::vector<std::string>;

RecordBuilder Result(int32_t n1, int32_t f1, int32_t f2, int32_t n2, const std::string& text) {
    return RecordBuilder::Long(165).I32(n1).I32(f1).I32(f2).I32(n2).Raw(text);
}
RecordBuilder Row(int32_t rank, int32_t a, int32_t b, const std::string& text) {
    return RecordBuilder::Long(165).I32(rank).I32(a).I32(b).Raw(text);
}

class MenuBfListTest : public wintest::WindowFixture {
protected:
    void SetUp() override {
        WindowFixture::SetUp();
        InstallFakeClock(100000);
        std::strcpy(g_roleAttr->name, "Ayla");
        bf = std::make_unique<MenuBfList>(nullptr, 0, 0, 0, 0);
    }
    void TearDown() override {
        bf.reset();
        RemoveFakeClock();
        WindowFixture::TearDown();
    }
    void SetResult(const RecordBuilder& b) {
        Payload p(b);
        bf->SetResult(p.View());
    }
    void AddRow(const RecordBuilder& b) {
        Payload p(b);
        bf->AddRankRow(p.View());
    }
    std::unique_ptr<MenuBfList> bf;
};

TEST_F(MenuBfListTest, TheResultAndItsParts) {
    SetResult(Result(12, 10000, 2500, 7, "1:Victory at the ford|Kills|Time|Score"));
    EXPECT_EQ(bf->won, 1);
    EXPECT_EQ(bf->n1, 12);
    EXPECT_EQ(bf->n2, 7);
    EXPECT_FLOAT_EQ(bf->f1, 1.0f);
    EXPECT_FLOAT_EQ(bf->f2, 0.25f);
    EXPECT_STREQ(bf->result_text, "Victory at the ford");
    EXPECT_STREQ(bf->text_a, "Kills");
    EXPECT_STREQ(bf->text_b, "Time");
    EXPECT_STREQ(bf->text_c, "Score");
    EXPECT_EQ(bf->arrival, g_fakeNow);
    // Missing separators: the last part found runs to the end, the later ones
    // are empty (nothing stays from the earlier result), and the countdown
    // starts again.
    struct Case {
        const char* text;
        const char* result;
        const char* a;
        const char* c;
        uint8_t won;
    } cases[] = {
        {"0:Defeat|New A", "Defeat", "New A", "", 0},
        {"0:no separator at all", "no separator at all", "", "", 0},
        {"1:", "", "", "", 1},
        {"1:w|x|y|z|extra", "w", "x", "z|extra", 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        g_fakeNow += 5000;
        SetResult(Result(1, 0, 0, 2, c.text));
        EXPECT_EQ(bf->won, c.won);
        EXPECT_STREQ(bf->result_text, c.result);
        EXPECT_STREQ(bf->text_a, c.a);
        EXPECT_STREQ(bf->text_c, c.c);
        EXPECT_EQ(bf->arrival, g_fakeNow);
    }
    // Short fields are cut at 19 bytes.
    SetResult(Result(1, 0, 0, 2, "1:r|" + std::string(30, 'a') + "|b|c"));
    EXPECT_EQ(std::string(bf->text_a), std::string(19, 'a'));
}

TEST_F(MenuBfListTest, RankingRowsAndTheOwnRow) {
    SetResult(Result(1, 0, 0, 2, "1:r|a|b|c"));
    struct Case {
        int32_t rank;
        const char* text;
        int row;    // the table row written, -1 none
        bool last;  // row 11 written
    } cases[] = {
        {1, "Bram|x|y", 0, false}, {2, "Ayla|x|y", 1, true},   {3, "Cora|x|y", 2, false},
        {14, "Dax|x|y", -1, true}, {5, "only|one", -1, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        AddRow(Row(c.rank, 100 + c.rank, 200 + c.rank, c.text));
        if (c.row >= 0) {
            EXPECT_STREQ(bf->rows[c.row][0], std::to_string(c.rank).c_str());
            EXPECT_STREQ(bf->rows[c.row][4], std::to_string(100 + c.rank).c_str());
        }
        if (c.last) {
            EXPECT_STREQ(bf->rows[10][0], std::to_string(c.rank).c_str());
        }
    }
    EXPECT_EQ(bf->own_row, 1);
    EXPECT_EQ(bf->rows_filled, 3);
    EXPECT_STREQ(bf->rows[10][1], "Dax");
    // After ten rows, a row goes to the place of its rank; a rank below 1 to none.
    for (int r = 4; r <= 10; ++r) AddRow(Row(r, 0, 0, "P" + std::to_string(r) + "|x|y"));
    AddRow(Row(3, 0, 0, "Late|x|y"));
    EXPECT_STREQ(bf->rows[2][1], "Late");
    AddRow(Row(0, 0, 0, "Zero|x|y"));
    AddRow(Row(-5, 0, 0, "Neg|x|y"));
    for (int r = 0; r < 10; ++r) EXPECT_STRNE(bf->rows[r][1], "Zero");
    // A new result clears the ranking.
    SetResult(Result(1, 0, 0, 2, "1:r|a|b|c"));
    EXPECT_EQ(bf->rows_filled, 0);
    EXPECT_EQ(bf->own_row, -1);
    EXPECT_STREQ(bf->rows[0][1], "");
}

TEST_F(MenuBfListTest, CountsDownSixtySecondsAndEveryCloseTellsTheServer) {
    SetResult(Result(1, 0, 0, 2, "1:r|a|b|c"));
    bf->Show(true);
    struct Case {
        uint32_t after;
        int seconds;
    } cases[] = {{0, 60}, {999, 59}, {59000, 1}, {59999, 0}};
    for (const Case& c : cases) EXPECT_EQ(bf->SecondsLeft(bf->arrival + c.after), c.seconds) << c.after;
    g_fakeNow = bf->arrival + 58000;
    bf->Draw(nullptr);
    EXPECT_TRUE(bf->IsShown());
    EXPECT_EQ(Sent(), Lines{});
    g_fakeNow = bf->arrival + 59500;
    bf->Draw(nullptr);
    EXPECT_FALSE(bf->IsShown());
    EXPECT_EQ(Sent(), Lines{"desc changping leave\r\n"});
    for (int by = 0; by < 2; ++by) {
        bf->Show(true);
        by == 0 ? bf->OnExitClick() : (void)bf->OnRButtonDown(0, 0);
        EXPECT_EQ(Sent(), Lines{"desc changping leave\r\n"});
    }
    bf->Show(false);  // already closed: nothing more
    EXPECT_EQ(Sent(), Lines{});
    // A later result without any '|', long after the first: shown for its minute.
    g_fakeNow += 120000;
    SetResult(Result(1, 0, 0, 2, "1:Victory"));
    bf->Show(true);
    bf->Draw(nullptr);
    EXPECT_TRUE(bf->IsShown());
    EXPECT_EQ(bf->SecondsLeft(g_fakeNow), 60);
    EXPECT_EQ(Sent(), Lines{});
}

TEST_F(MenuBfListTest, TheResetDeletesTheWindow) {
    auto& slot = g_game->windows->bf_list;
    slot = std::make_unique<MenuBfList>(nullptr, 0, 0, 0, 0);
    slot->Show(true);
    g_game->windows->Reset();
    EXPECT_FALSE(slot);
}

}  // namespace
