// The organisation state window and the check-state table: their records, the
// upgrade and join lines, and the table's sorting.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "support/WindowsFixture.h"
#include "ui/MenuButton.h"
#include "ui/ScrollBar.h"
#include "windows/character/WindowTestSupport.h"
#include "windows/social/MenuCheckOrgState.h"
#include "windows/social/MenuOrgState.h"

namespace {

using wintest::At;
using wintest::Payload;
using wintest::Sent;

RecordBuilder Org(uint8_t sub) { return RecordBuilder::Long(149).U8(sub); }

RecordBuilder Entry(uint32_t id, int32_t b, uint16_t c, int32_t seconds, const std::string& country = "燕国") {
    return Org(97)
        .U32(id)
        .I32(b)
        .U16(c)
        .I32(seconds)
        .Text(country, 15)
        .Text("org" + std::to_string(id), 24)
        .Text("two", 12);
}

class MenuOrgStateTest : public wintest::WindowFixture {
protected:
    void SetUp() override {
        WindowFixture::SetUp();
        state = std::make_unique<MenuOrgState>(nullptr, 0, 0, 0, 0);
        check = std::make_unique<MenuCheckOrgState>(nullptr, 0, 0, 0, 0);
    }
    void TearDown() override {
        state.reset();
        check.reset();
        WindowFixture::TearDown();
    }
    void FeedState(const RecordBuilder& b) {
        Payload p(b);
        state->ApplyRecord(p.View());
    }
    void FeedCheck(const RecordBuilder& b) {
        Payload p(b);
        check->ApplyRecord(p.View());
    }
    std::vector<uint32_t> Order() const {
        std::vector<uint32_t> ids;
        for (int i = 0; i < check->count; ++i) ids.push_back(check->entries[size_t(i)].id);
        return ids;
    }
    std::unique_ptr<MenuOrgState> state;
    std::unique_ptr<MenuCheckOrgState> check;
};

TEST_F(MenuOrgStateTest, FiguresArriveBeforeTheHeaderShowsTheWindow) {
    FeedState(Org(71).U8(1).U8(2).U8(250).I32(4).I32(5).I32(6).I32(7).I32(-8));
    FeedState(Org(14).I16(33).I16(44));
    EXPECT_FALSE(state->IsShown());
    EXPECT_EQ(state->figures, (std::array<int32_t, 8>{1, 2, 250, 4, 5, 6, 7, -8}));
    EXPECT_EQ(state->people, 33);
    const std::string second(60, 's');
    FeedState(Org(70).U32(0xbeef).I32(3).I32(10).Text("Clan", 12).Raw(second));
    EXPECT_TRUE(state->IsShown());
    EXPECT_EQ(state->count, 3);
    EXPECT_EQ(state->limit, 10);
    EXPECT_STREQ(state->name, "Clan");
    EXPECT_EQ(std::string(state->second), std::string(39, 's'));  // cut at 39 bytes
    Sent();
    state->upgrade->on_click();
    EXPECT_EQ(Sent(), (std::vector<std::string>{"talk beef# upgrade\r\n"}));
    EXPECT_FALSE(state->IsShown());
    state->Open(0);
    EXPECT_EQ(state->figures[7], 0);
    EXPECT_STREQ(state->name, "");
}

TEST_F(MenuOrgStateTest, CheckTableRefreshesKnownIdsAndCountsWeeks) {
    struct Case {
        int32_t seconds;
        int32_t weeks;
    };
    for (const Case& c : {Case{0, 0}, Case{604799, 0}, Case{604800 * 3 + 5, 3}, Case{-604800 * 2, 0}}) {
        SCOPED_TRACE(c.seconds);
        FeedCheck(Entry(5, 1, 1, c.seconds));
        EXPECT_EQ(check->count, 1);
        EXPECT_EQ(check->entries[0].weeks, c.weeks);
    }
    FeedCheck(Entry(6, 1, 1, 0));
    EXPECT_EQ(check->count, 2);
    FeedCheck(Org(96).U32(7));  // not this window's subtype
    EXPECT_EQ(check->count, 2);
}

TEST_F(MenuOrgStateTest, SortsAreDescendingAndStable) {
    FeedCheck(Entry(1, 10, 2, 604800 * 1, "楚"));
    FeedCheck(Entry(2, 30, 1, 604800 * 5, "齐"));
    FeedCheck(Entry(3, 20, 2, 604800 * 5, "燕"));
    FeedCheck(Entry(4, 20, 1, 604800 * 2, "nowhere"));
    struct Case {
        int key;
        std::vector<uint32_t> order;
    };
    const Case cases[] = {
        {1, {3, 1, 2, 4}},  // C, then B
        {2, {2, 1, 3, 4}},  // country index (unknown = the first country), then B
        {3, {2, 3, 4, 1}},  // B, then weeks
        {4, {2, 3, 4, 1}},  // weeks, then B
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        check->Sort(c.key);
        EXPECT_EQ(Order(), c.order);
    }
    // Fully equal keys keep the order they had.
    check->Sort(1);
    check->entries[0].value_c = check->entries[1].value_c = 9;
    check->entries[0].value_b = check->entries[1].value_b = 9;
    const uint32_t first = check->entries[0].id;
    check->Sort(1);
    EXPECT_EQ(check->entries[0].id, first);
}

TEST_F(MenuOrgStateTest, TheSelectionFollowsItsOrganisationThroughASort) {
    FeedCheck(Entry(1, 10, 2, 604800 * 1, "楚"));
    FeedCheck(Entry(2, 30, 1, 604800 * 5, "齐"));
    FeedCheck(Entry(3, 20, 2, 604800 * 5, "燕"));
    FeedCheck(Entry(4, 20, 1, 604800 * 2, "nowhere"));
    check->Show(true);
    EXPECT_EQ(check->OnLButtonDown(0, At(check->x + 50, check->y + 62 + 18 * 3)), 1);  // the fourth row: id 4
    ASSERT_EQ(check->selected, 3);
    Sent();
    for (int key : {1, 2, 3, 4}) {
        SCOPED_TRACE(key);
        check->Sort(key);
        ASSERT_GE(check->selected, 0);
        EXPECT_EQ(check->entries[size_t(check->selected)].id, 4u);
        check->OnJoin();
        EXPECT_EQ(Sent(), (std::vector<std::string>{"talk 4# join\r\n"}));
    }
    // Without a selection a sort chooses nothing.
    check->selected = -1;
    check->Sort(1);
    EXPECT_EQ(check->selected, -1);
}

TEST_F(MenuOrgStateTest, JoinSendsTheSelectedOrganisation) {
    FeedCheck(Entry(0x1234, 1, 1, 0));
    Sent();
    check->OnJoin();
    EXPECT_TRUE(Sent().empty());
    check->Show(true);
    EXPECT_EQ(check->OnLButtonDown(0, At(check->x + 50, check->y + 62)), 1);
    EXPECT_EQ(check->selected, 0);
    check->OnJoin();
    EXPECT_EQ(Sent(), (std::vector<std::string>{"talk 1234# join\r\n"}));
    EXPECT_TRUE(check->IsShown());
    EXPECT_EQ(check->OnKeyDown(65, 0), 1);
}

TEST_F(MenuOrgStateTest, CountryIndexNamesSevenCountries) {
    struct Case {
        const char* text;
        int index;
    };
    for (const Case& c : {Case{"燕", 0}, Case{"楚国", 1}, Case{"秦", 2}, Case{"魏", 3}, Case{"赵", 4}, Case{"韩", 5},
                          Case{"齐国", 6}, Case{"", 0}, Case{"x", 0}}) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(MenuCheckOrgState::CountryIndex(c.text), c.index);
    }
}

}  // namespace
