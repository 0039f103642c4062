// The target check, the tooltip text and the role checks of the popup menus.
#include "scene/GameChecks.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "scene/Person.h"
#include "scene/RoleAttr.h"
#include "scene/TargetState.h"
#include "scene/WinGame.h"
#include "support/MousePoint.h"
#include "support/SceneFixture.h"
#include "ui/DescPopup.h"

namespace {

using input_test::Point;

class GameChecksTest : public SceneFixture {};

TEST_F(GameChecksTest, ATargetIsValidOnlyWhileItsPersonKeepsTheId) {
    Person person;
    struct Case {
        int32_t target_id;
        bool has_person;
        int32_t person_id;
        bool valid;
    };
    const Case cases[] = {
        {12, true, 12, true},   {12, true, 13, false},  // the Person was reused for another actor
        {12, true, -1, false},                          // ... or freed
        {12, false, 12, false},                         // no Person
        {0, true, 0, false},                            // ids of 0 and below select nothing
        {-5, true, -5, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.target_id) + "/" + std::to_string(c.person_id));
        person.id = c.person_id;
        g_targetId = c.target_id;
        g_targetPerson = c.has_person ? &person : nullptr;
        EXPECT_EQ(IsTargetValid(), c.valid);
        if (c.valid) {
            EXPECT_EQ(g_targetId, c.target_id);
            EXPECT_EQ(g_targetPerson, &person);
        } else {
            // A stale selection is dropped.
            EXPECT_EQ(g_targetId, -1);
            EXPECT_EQ(g_targetPerson, nullptr);
        }
    }
}

TEST_F(GameChecksTest, DescriptionTextIsAnchoredBelowThePoint) {
    ShowDescText("no game yet", Point(10, 20));  // nothing to show it in

    SceneObjects().game.Make(nullptr, 0, 0, 800, 600);
    // The game takes the text controls' tooltips.
    ASSERT_EQ(g_tooltipHook, &ShowDescText);
    DescPopup& popup = *g_game->desc_popup;
    g_tooltipHook("Close the window", Point(300, 400));
    EXPECT_EQ(popup.top, 425);
    EXPECT_EQ(popup.bottom, 425);
    EXPECT_EQ(popup.centre_x, 300);
    EXPECT_NE(popup.anchored, 0);
    EXPECT_STREQ(popup.text, "Close the window");

    // A shorter text leaves nothing of the longer one; no text empties it.
    ShowDescText("Hi", Point(0, 0));
    EXPECT_STREQ(popup.text, "Hi");
    EXPECT_EQ(popup.text[3], '\0');
    ShowDescText(nullptr, Point(0, 0));
    EXPECT_STREQ(popup.text, "");

    SceneObjects().game.Reset();
    EXPECT_EQ(g_tooltipHook, nullptr);
}

TEST_F(GameChecksTest, LongDescriptionTextsAreCutBetweenCharacters) {
    SceneObjects().game.Make(nullptr, 0, 0, 800, 600);
    DescPopup& popup = *g_game->desc_popup;
    const std::string wide = "物";  // three bytes
    struct Case {
        std::string text;
        size_t kept;
    };
    std::string wides;
    for (int i = 0; i < 200; ++i) wides += wide;
    const Case cases[] = {
        {std::string(499, 'a'), 499},
        {std::string(700, 'a'), 499},
        {wides, 498},         // 166 whole characters; the 167th would be cut
        {"a" + wides, 499},   // 1 + 166 x 3 ends exactly at the limit
        {"ab" + wides, 497},  // 2 + 165 x 3
        {std::string(498, 'a') + wide, 498},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text.size());
        ShowDescText(c.text.c_str(), Point(1, 1));
        EXPECT_EQ(std::strlen(popup.text), c.kept);
        EXPECT_EQ(std::string(popup.text), c.text.substr(0, c.kept));
        EXPECT_EQ(popup.text[DescPopup::kTextSize - 1], '\0');
    }
}

TEST_F(GameChecksTest, OrganisationInvitesNeedRankFive) {
    EXPECT_FALSE(CanInviteToOrg());  // no role yet
    SceneObjects().role_attr.Make();
    for (int rank : {0, 4, 5, 6, 255}) {
        g_roleAttr->org_rank = uint8_t(rank);
        EXPECT_EQ(CanInviteToOrg(), rank >= 5) << rank;
    }
}

TEST_F(GameChecksTest, TheLevelGateStaysClosed) {
    EXPECT_FALSE(RoleLevelCheck());
    SceneObjects().role_attr.Make();
    for (int level : {0, 1, 50, 200}) {
        g_roleAttr->level = level;
        EXPECT_FALSE(RoleLevelCheck()) << level;
    }
}

}  // namespace
