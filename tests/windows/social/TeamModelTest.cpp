// The team model: its slots and leaving the team (the team records (84) and
// member texts (56): tests/records/windows/TeamModelTest.cpp).
#include <gtest/gtest.h>

#include <initializer_list>
#include <string>
#include <vector>

#include "scene/RoleAttr.h"
#include "scene/TeamModel.h"
#include "windows/social/TeamModelFixture.h"
#include "windows/trade/MenuDistribute.h"
#include "windows/trade/MenuThrowSice.h"

namespace {

using Ids = TeamModelFixtureOn<WindowsFixture>::Ids;

class TeamModelTest : public TeamModelFixtureOn<WindowsFixture> {};

TEST_F(TeamModelTest, SlotOperationsIgnoreBadIndexes) {
    SetIds({10, 11});
    T().CopySlot(12, 0);
    T().CopySlot(0, -1);
    T().SwapSlots(0, 12);
    EXPECT_EQ(T().ClearSlot(40), 0);
    EXPECT_EQ(GetIds(), (Ids{10, 11}));
    T().SwapSlots(0, 1);
    EXPECT_EQ(GetIds(), (Ids{11, 10}));
    EXPECT_STREQ(T().members[0].name, "m11");
}

TEST_F(TeamModelTest, LeavingTheTeamStopsFollowing) {
    Screen().follow_on = 1;
    g_game->SetInTeam(1);
    EXPECT_EQ(Screen().follow_on, 1);
    g_game->SetInTeam(0);
    EXPECT_EQ(Screen().follow_on, 0);
}

}  // namespace
