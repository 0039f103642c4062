// The player search window: filtering the friend list by three choices and a
// lower bound.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "core/TextTable.h"
#include "scene/WinGame.h"
#include "support/WindowsFixture.h"
#include "ui/EditBox.h"
#include "ui/ListCtrl.h"
#include "windows/GameWindows.h"
#include "windows/character/WindowTestSupport.h"
#include "windows/social/MenuFindFriend.h"
#include "windows/social/MenuFriend.h"

namespace {

using Names = std::vector<std::string>;

class MenuFindFriendTest : public wintest::WindowFixture {
protected:
    void SetUp() override {
        WindowFixture::SetUp();
        std::string table = "xx\r\n";
        for (int i = 1; i <= 1698; ++i) table += "item" + std::to_string(i) + "\r\n";
        LoadTextTableFromBytes(reinterpret_cast<const uint8_t*>(table.data()), table.size());
        auto& f = g_game->windows->friends->friends;
        f.clear();
        // name, id, info2, info3, text1, info_word
        Add("first", 11, 1, 1, "item1692", 100);
        Add("a", 12, 1, 2, "item1692", 31);
        Add("b", 13, 2, 2, "item1693", 30);
        Add("c", 14, 1, 3, "item1692", 150);
        search = std::make_unique<MenuFindFriend>(nullptr, 0, 0, 0, 0);
    }
    void TearDown() override {
        search.reset();
        FreeTextTable();
        WindowFixture::TearDown();
    }
    void Add(const char* name, int32_t id, uint8_t info2, uint8_t info3, const char* text1, uint16_t word) {
        auto e = std::make_unique<FriendEntry>();
        std::strcpy(e->name, name);
        e->id = id;
        e->info2 = info2;
        e->info3 = info3;
        std::strcpy(e->text1, text1);
        e->info_word = word;
        g_game->windows->friends->friends.push_back(std::move(e));
    }
    Names Found() const {
        Names out;
        for (const FriendEntry* e : search->results) out.push_back(e->name);
        return out;
    }
    std::unique_ptr<MenuFindFriend> search;
};

TEST_F(MenuFindFriendTest, ChoicesAndBoundFilterEveryFriendTheFirstIncluded) {
    struct Case {
        const char* what;
        int c1, c2, c3;
        const char* bound;
        Names found;
    };
    const Case cases[] = {
        {"everything", 0, 0, 0, "", {"first", "a", "b", "c"}},
        {"choice 1", 1, 0, 0, "", {"first", "a", "c"}},
        {"choice 2", 0, 2, 0, "", {"a", "b"}},
        {"choice 3 as text", 0, 0, 1, "", {"first", "a", "c"}},
        {"bound 30 wants 31 or more", 0, 0, 0, "30", {"first", "a", "c"}},
        {"all together", 1, 3, 1, "100", {"c"}},
        {"the first friend alone", 1, 1, 0, "", {"first"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        search->choice[0] = c.c1;
        search->choice[1] = c.c2;
        search->choice[2] = c.c3;
        search->bound_box->SetText(c.bound);
        search->OnSearch();
        EXPECT_EQ(Found(), c.found);
        EXPECT_EQ(search->result_list->GetRowCount(), int(c.found.size()));
    }
}

TEST_F(MenuFindFriendTest, TheKnowItAllIsNoResultAndMovesNoFriendOut) {
    g_game->windows->friends->KnowItAll("Sage");
    search->OnSearch();
    EXPECT_EQ(Found(), (Names{"first", "a", "b", "c"}));
}

TEST_F(MenuFindFriendTest, TheBoundBoxRefusesValuesAbove150) {
    search->bound_box->SetText("");
    for (char ch : std::string("999")) search->bound_box->OnChar(ch, 0);
    EXPECT_LE(std::atoi(search->bound_box->text), MenuFindFriend::kMaxBound);
}

TEST_F(MenuFindFriendTest, HidingForgetsChoicesAndResults) {
    search->Show(true);
    search->choice[1] = 2;
    search->OnSearch();
    ASSERT_FALSE(search->results.empty());
    search->Show(false);
    EXPECT_TRUE(search->results.empty());
    EXPECT_EQ(search->choice[1], 0);
    EXPECT_EQ(search->result_list->GetRowCount(), 0);
    EXPECT_STREQ(search->ItemText(2, 1), "item1692");
    EXPECT_STREQ(search->ItemText(0, 3), "");  // past the menu's items
}

}  // namespace
