// The competition board: candidate records (added, updated, ranked, bounded),
// statements for the selected candidate only, the player's own entry, voting.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/TextTable.h"
#include "scene/Person.h"
#include "scene/WinGame.h"
#include "support/RecordBuilder.h"
#include "support/WindowsFixture.h"  // the game objects (also picks the test program's libraries)
#include "ui/ListCtrl.h"
#include "ui/MemoEdit.h"
#include "ui/NoticeBanner.h"
#include "windows/GameWindows.h"
#include "windows/character/WindowTestSupport.h"
#include "windows/info/MenuCompete.h"

namespace {

using wintest::Sent;

class MenuCompeteTest : public wintest::WindowFixture {
protected:
    void SetUp() override {
        WindowFixture::SetUp();
        board = std::make_unique<MenuCompete>(nullptr, 0, 0, 0, 0);
    }
    void TearDown() override {
        board.reset();
        WindowFixture::TearDown();
    }
    void Candidate(int32_t id, uint16_t first, uint16_t second, const std::string& name, int32_t owner = 0x2a) {
        auto rec = RecordBuilder::Short(160).U8(1).I32(id).I32(owner).U16(first).U16(second).Raw(name).Build();
        board->UpdateEntry(RecordView::Of(rec.data(), rec.size()));
    }
    void Statement(int32_t id, const std::string& text) {
        auto rec = RecordBuilder::Short(160).U8(2).I32(id).I32(0).Raw(text).Build();
        board->UpdateEntry(RecordView::Of(rec.data(), rec.size()));
    }
    std::vector<std::string> Names() const {
        std::vector<std::string> out;
        for (int r = 0; r < board->list->GetRowCount(); ++r) out.emplace_back(board->list->GetCell(r, 0));
        return out;
    }
    // Selects a row as a press on it would, with the lines that press sends.
    void Select(int row) {
        board->list->selected_row = row;
        board->OnLButtonDown(0, wintest::At(board->x + 16 + 5, board->y + 54 + row * board->list->row_height + 2));
    }
    std::unique_ptr<MenuCompete> board;
};

TEST_F(MenuCompeteTest, CandidatesAreRankedUpdatedAndBounded) {
    Candidate(1, 5, 10, "Ann");
    EXPECT_TRUE(board->IsShown());
    EXPECT_EQ(board->owner_id, 0x2a);
    Candidate(2, 6, 30, "Bob");
    Candidate(3, 7, 20, "Cid");
    EXPECT_EQ(Names(), (std::vector<std::string>{"Bob", "Cid", "Ann"}));
    EXPECT_STREQ(board->list->GetCell(0, 2), "30");
    Candidate(1, 9, 40, "Renamed");  // a known id: numbers only, then ranked again
    EXPECT_EQ(Names(), (std::vector<std::string>{"Ann", "Bob", "Cid"}));
    EXPECT_STREQ(board->list->GetCell(0, 1), "9");
    for (int id = 10; id < 40; ++id) Candidate(id, 0, 1, "x");
    EXPECT_EQ(board->entries.size(), size_t(MenuCompete::kMaxEntries));
    Candidate(5, 0, 65535, std::string(150, 'n'));  // a 21st: ignored
    EXPECT_EQ(board->entries.size(), size_t(MenuCompete::kMaxEntries));
    EXPECT_EQ(board->entries[0].id, 1);
    auto shortRec = RecordBuilder::Short(160).U8(1).I32(99).Build();
    board->UpdateEntry(RecordView::Of(shortRec.data(), shortRec.size()));
    EXPECT_EQ(board->entries.size(), size_t(MenuCompete::kMaxEntries));
}

TEST_F(MenuCompeteTest, SelectingAsksForTheStatementAndOnlyThatOneIsShown) {
    Candidate(1, 1, 10, "Ann");
    Candidate(2, 1, 5, "Bob");
    Sent();
    Select(1);
    EXPECT_EQ(Sent(), std::vector<std::string>{"talk 2a# info.1.2\r\n"});
    Statement(1, "not selected");
    EXPECT_STREQ(board->statement->text, "");
    Statement(2, "vote for Bob");
    EXPECT_STREQ(board->statement->text, "vote for Bob");
    board->OnVoteClick();
    EXPECT_EQ(Sent(), std::vector<std::string>{"talk 2a# vote.2\r\n"});
}

TEST_F(MenuCompeteTest, OwnEntryCanBeRewrittenOthersCannot) {
    g_hero->real_id = 7;
    Candidate(7, 1, 10, "Me");
    Candidate(8, 1, 5, "You");
    Select(0);
    EXPECT_EQ(board->active_count, 5);
    board->OnEditClick();
    EXPECT_EQ(board->statement->focused, 1);
    board->statement->SetText("line one\nline two");
    Sent();
    board->OnOkClick();
    EXPECT_EQ(board->statement->focused, 0);
    EXPECT_EQ(Sent(), std::vector<std::string>{"talk 2a# info.2.7.line one line two\r\n"});
    board->OnEditClick();
    Select(1);
    EXPECT_EQ(board->active_count, 3);
    EXPECT_EQ(board->statement->focused, 0);
}

// The statement's input holds what its line can carry (200 as the server
// counts: a Chinese character 2) and says so when full; what it holds goes out.
TEST_F(MenuCompeteTest, TheOwnStatementHoldsWhatCanBeSentAndGoesOutWhole) {
    g_hero->real_id = 7;
    Candidate(7, 1, 10, "Me");
    Select(0);
    const auto han = [](int n) {
        std::string t;
        for (int i = 0; i < n; ++i) t += "中";
        return t;
    };
    struct Case {
        std::string typed;
        std::string kept;
        bool told;
    };
    const Case cases[] = {
        {std::string(230, 's'), std::string(200, 's'), true},
        {han(120), han(100), true},
        {"a" + han(100), "a" + han(99), true},
        {std::string(200, 's'), std::string(200, 's'), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed.size());
        board->OnEditClick();
        board->statement->Clear();
        g_game->notice_banner->text.clear();
        for (char ch : c.typed) board->statement->InsertChar(uint8_t(ch));
        EXPECT_EQ(std::string(board->statement->text), c.kept);
        EXPECT_EQ(g_game->notice_banner->text == MenuCompete::kStatementFullDefault, c.told);
        Sent();
        board->OnOkClick();
        EXPECT_EQ(Sent(), std::vector<std::string>{"talk 2a# info.2.7." + c.kept + "\r\n"});
    }
}

TEST_F(MenuCompeteTest, VotingWithoutSelectionSendsNothingClosingForgets) {
    Candidate(1, 1, 10, "Ann");
    Sent();
    board->OnVoteClick();
    EXPECT_TRUE(Sent().empty());
    board->OnRButtonDown(0, 0);
    EXPECT_FALSE(board->IsShown());
    EXPECT_TRUE(board->entries.empty());
    EXPECT_EQ(board->list->GetRowCount(), 0);
}

}  // namespace
