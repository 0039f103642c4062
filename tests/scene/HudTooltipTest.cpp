// The head-up display's tooltips: which point of the top-left HUD shows which
// numbers in the description popup, where the box is anchored, the sects whose
// second gauge is vigour, the VIP insignia's width, and the pet gauges (also
// with no pet selected or every pet selected).
#include <gtest/gtest.h>

#include <string>
#include <tuple>

#include "HudTooltipFixture.h"
#include "engine/WCanvas.h"
#include "scene/GameCursor.h"
#include "scene/Person.h"
#include "scene/RoleAttr.h"
#include "scene/WinGame.h"
#include "support/SceneFixture.h"
#include "ui/DescPopup.h"

namespace {

class HudTooltipTest : public HudTooltipFixtureOn<SceneFixture> {};

struct Anchor {
    int top, bottom, centre;
};

TEST_F(HudTooltipTest, RegionsOfTheExperienceBarGaugesAndInsignia) {
    role->vip_level = 4;  // insignia 3 + 1: two icons, 30 pixels
    // T = 7 x bytes / 2: "L1871:40/50" is 11 bytes -> 38; "L1874:7/9" 9 -> 31.
    struct Case {
        int x, y;
        int result;
        const char* text;  // null: untouched
        Anchor anchor;
    } cases[] = {
        {84, 11, 1, "L1869:500\nL1870:900\n", {25, 156, 186}},
        {172, 18, 1, "L1869:500\nL1870:900\n", {25, 156, 186}},
        {173, 18, 0, nullptr, {}},
        {84, 10, 0, nullptr, {}},
        {101, 60, 1, "L1871:40/50", {33, 139, 139 + 20 + 38}},
        {72, 50, 1, "L1871:40/50", {33, 139, 139 + 20 + 38}},
        {102, 60, 0, nullptr, {}},
        {80, 80, 0, nullptr, {}},
        {45, 78, 1, "L1874:7/9", {44, 133, 133 + 30 + 31}},
        {73, 106, 1, "L1874:7/9", {44, 133, 133 + 30 + 31}},
        {74, 106, 0, nullptr, {}},
        {108, 47, 1, "L1875: 4", {67, 0, 148}},
        {138, 59, 1, "L1875: 4", {67, 0, 148}},
        {139, 59, 0, nullptr, {}},
        {120, 60, 0, nullptr, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.x << "," << c.y);
        Mark();
        EXPECT_EQ(game->UpdateHudTooltip(c.x, c.y), c.result);
        if (!c.text) {
            EXPECT_STREQ(Popup().text, "untouched");
            EXPECT_EQ(Popup().anchored, 0);
            continue;
        }
        EXPECT_STREQ(Popup().text, c.text);
        EXPECT_EQ(Popup().top, c.anchor.top);
        EXPECT_EQ(Popup().bottom, c.anchor.bottom);
        EXPECT_EQ(Popup().centre_x, c.anchor.centre);
        EXPECT_EQ(Popup().anchored, 1);
    }
    EXPECT_EQ(g_hero->icon_level, 4);  // the player's insignia follows the VIP level
    // A tall life bar reaches into the energy gauge's place: on the bar its own
    // tip shows; beside it the energy gauge's.
    game->bar_images[0].Create(6, 64);
    for (auto [x, y, text] : {std::tuple{72, 100, "L1871:40/50"}, std::tuple{77, 113, "L1871:40/50"},
                              std::tuple{71, 100, "L1874:7/9"}, std::tuple{50, 90, "L1874:7/9"}}) {
        SCOPED_TRACE(testing::Message() << x << "," << y);
        Mark();
        EXPECT_EQ(game->UpdateHudTooltip(x, y), 1);
        EXPECT_STREQ(Popup().text, text);
    }
}

TEST_F(HudTooltipTest, VigourSectsAndTheInsigniaWithoutLevel) {
    struct Case {
        const char* sect;
        const char* text;
    } cases[] = {
        {"Monk", "L1872:3/4"}, {"Monks of the hill", "L1872:3/4"},  // the first four bytes decide
        {"Sage", "L1872:3/4"}, {"Mon", "L1874:7/9"},
        {"", "L1874:7/9"},     {"Warrior", "L1874:7/9"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.sect);
        std::snprintf(role->sect, sizeof role->sect, "%s", c.sect);
        EXPECT_EQ(game->UpdateHudTooltip(50, 90), 1);
        EXPECT_STREQ(Popup().text, c.text);
    }
    // Level 0: only the insignia's first column answers, with 0.
    role->vip_level = 0;
    Mark();
    EXPECT_EQ(game->UpdateHudTooltip(109, 50), 0);
    EXPECT_STREQ(Popup().text, "untouched");
    EXPECT_EQ(game->UpdateHudTooltip(108, 50), 1);
    EXPECT_STREQ(Popup().text, "L1875: 0");
}

TEST_F(HudTooltipTest, TheCursorLeavesOnlyModesThatCarryNothing) {
    struct Case {
        int mode;
        bool left;
    } cases[] = {{1, true}, {6, true}, {2, false}, {16, false}, {69, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mode);
        game->cursor->SetMode(c.mode);
        game->cursor->drag_id = 0;
        game->UpdateHudTooltip(100, 15);
        EXPECT_EQ(game->cursor->mode != c.mode, c.left);
    }
}

TEST_F(HudTooltipTest, PetGauges) {
    // Entry 0: the left slot (HUD byte set), id 77; entry 1 and 2: right slot.
    role->pet_count = 3;
    role->pets[0][0] = 77;
    role->pets[0][26] = 0x101;  // low byte 1
    role->pets[1][0] = 78;
    role->pets[1][20] = 30;
    role->pets[1][21] = 41;
    role->pets[2][0] = 79;
    role->pets[2][20] = 10;
    role->pets[2][21] = 11;
    role->pets[3][20] = 49;
    game->pet_sheet_percent = [](int32_t id, int* hp, int* mp) {
        if (id != 77) return false;
        *hp = 64;
        *mp = 12;
        return true;
    };
    // "L1876: 64 %" is 11 bytes -> T 38; "L1877: 12 %" -> 38; "L1876: 20 %" 38.
    struct Case {
        int selected, sheet;
        int x, y;
        const char* text;  // null: untouched
        Anchor anchor;
    } cases[] = {
        {1, 5, 110, 79, "L1876: 64 %", {81, 100, 100 + 10 + 38}},
        {1, 5, 142, 93, "L1877: 12 %", {90, 95, 95 + 12 + 38}},
        {1, 5, 143, 93, nullptr, {}},
        // The right slot shows the selected entry's values (twice, out of 50).
        {3, 5, 169, 79, "L1876: 98 %", {119, 100, 130 + 10 + 38}},
        {3, 5, 202, 93, "L1877: 0 %", {128, 95, 95 + 12 + 35}},
        // Selected = sheet: each entry shows its own; entry 2 comes last.
        {2, 2, 183, 80, "L1876: 20 %", {119, 100, 130 + 10 + 38}},
        // No entry selected, or every pet: nothing to read.
        {-1, 5, 169, 79, nullptr, {}},
        {99, 5, 188, 79, nullptr, {}},
        {-7, 5, 188, 79, nullptr, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.selected << " " << c.x << "," << c.y);
        role->selected_pet = c.selected;
        role->sheet_pet = c.sheet;
        Mark();
        EXPECT_EQ(game->UpdateHudTooltip(c.x, c.y), 0);  // pet regions never take the move
        if (!c.text) {
            EXPECT_STREQ(Popup().text, "untouched");
            continue;
        }
        EXPECT_STREQ(Popup().text, c.text);
        EXPECT_EQ(Popup().top, c.anchor.top);
        EXPECT_EQ(Popup().bottom, c.anchor.bottom);
        EXPECT_EQ(Popup().centre_x, c.anchor.centre);
    }
    // Without the character sheet the left slot stays silent; a pet count
    // beyond the four entries reads only the four.
    game->pet_sheet_percent = nullptr;
    role->pet_count = 1000;
    role->selected_pet = 1;
    Mark();
    EXPECT_EQ(game->UpdateHudTooltip(110, 79), 0);
    EXPECT_STREQ(Popup().text, "untouched");
    role->pets[1][20] = INT32_MAX;  // twice a huge value stays a number
    EXPECT_EQ(game->UpdateHudTooltip(170, 80), 0);
    EXPECT_STREQ(Popup().text, "L1876: 2147483647 %");
}

}  // namespace
