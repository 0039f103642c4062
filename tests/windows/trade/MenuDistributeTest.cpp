// The loot distribution window: the payload's layout, the member list built
// from the team, and the give line.
#include <gtest/gtest.h>

#include <cstring>
#include <optional>
#include <string>

#include "scene/TeamModel.h"
#include "scene/WinGame.h"
#include "support/WindowsFixture.h"
#include "ui/ListCtrl.h"
#include "ui/TcbImage.h"
#include "windows/GameWindows.h"
#include "windows/trade/MenuArkRingFixture.h"
#include "windows/trade/MenuDistribute.h"

namespace {

using ringtest::P;
using ringtest::Payload;
using ringtest::Sent;

class MenuDistributeTest : public ringtest::RingFixture {
protected:
    void SetUp() override {
        RingFixture::SetUp();
        loot = std::make_unique<MenuDistribute>(nullptr, 0, 0, 0, 0);
        auto& team = g_game->windows->team;
        if (!team) team = std::make_unique<TeamModel>();
        const int32_t ids[] = {11, 22, 33, 44};
        const char* names[] = {"Ann", "Bob", "Cid", "Dee"};
        for (int i = 0; i < 4; ++i) {
            team->member_ids[i] = ids[i];
            std::strcpy(team->members[i].name, names[i]);
        }
    }
    void TearDown() override {
        loot.reset();
        RingFixture::TearDown();
    }
    void Give(std::initializer_list<int32_t> ids, int32_t item, int32_t icon, const std::string& name,
              std::optional<int32_t> count = std::nullopt) {
        RecordBuilder b = P(84).I32(count.value_or(int32_t(ids.size())));
        for (int32_t id : ids) b.I32(id);
        b.I32(item).I32(icon).Raw(name);
        Payload p(b);
        loot->Show(true);
        loot->ShowItem(p.View());
    }
    std::unique_ptr<MenuDistribute> loot;
};

TEST_F(MenuDistributeTest, MembersMissingFromTheTeamGetNoRow) {
    Give({11, 99, 33}, 0x51, 512, "Axe");
    EXPECT_EQ(loot->subject_id, 0x51);
    EXPECT_EQ(loot->icon_number, 512);
    EXPECT_STREQ(loot->item_name, "Axe");
    EXPECT_TRUE(loot->icon.HasPicture());
    ASSERT_EQ(loot->list->GetRowCount(), 2);
    EXPECT_STREQ(loot->list->GetCell(1, 0), "Cid");
    loot->Give();
    EXPECT_TRUE(Sent().empty());  // nothing chosen yet
    loot->list->on_event.Get()(ListCtrl::kEventClick, 1);
    loot->Give();
    EXPECT_EQ(Sent(), std::vector<std::string>{"team give 33 51#\r\n"});
    EXPECT_FALSE(loot->IsShown());
}

TEST_F(MenuDistributeTest, OnlyTwelveMembersAreKeptButTheItemIsReadBehindAll) {
    std::initializer_list<int32_t> many = {11, 22, 33, 44, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10};
    Give(many, 0x60, 512, "Bow");
    EXPECT_EQ(loot->members[11].id, 8);
    EXPECT_EQ(loot->subject_id, 0x60);
    EXPECT_STREQ(loot->item_name, "Bow");
    EXPECT_EQ(loot->list->GetRowCount(), 4);
}

TEST_F(MenuDistributeTest, ANewItemAsksForANewChoice) {
    struct Case {
        const char* name;
        std::initializer_list<int32_t> next;
    };
    const Case cases[] = {
        {"the same members", {11, 22, 33}},
        {"a member fewer: the chosen row now shows another", {11, 33}},
        {"fewer rows than the chosen one", {44}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Give({11, 22, 33}, 0x70, 512, "Cap");
        loot->list->on_event.Get()(ListCtrl::kEventClick, 1);  // Bob
        Give(c.next, 0x71, 512, "Hat");
        EXPECT_EQ(loot->selected_row, -1);
        loot->Give();
        EXPECT_TRUE(Sent().empty());
        EXPECT_TRUE(loot->IsShown());
        loot->list->on_event.Get()(ListCtrl::kEventClick, 0);
        loot->Give();
        EXPECT_EQ(Sent(), std::vector<std::string>{"team give " + std::to_string(*c.next.begin()) + " 71#\r\n"});
    }
}

TEST_F(MenuDistributeTest, BrokenCountsStayInsideTheRecord) {
    for (int32_t n : {-1, 1000000, 0x7FFFFFFF}) {
        SCOPED_TRACE(n);
        Give({11}, 0x80, 512, "Odd", n);
        EXPECT_EQ(loot->list->GetRowCount(), n > 0 ? 1 : 0);
        EXPECT_EQ(loot->subject_id, n > 0 ? 0 : 11);  // read where the count puts it
    }
}

}  // namespace
