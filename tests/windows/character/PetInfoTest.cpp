// The pet information panel (its values, hostile ones among them) and the pet
// quality window (values in its order, icon hover and description requests,
// its buttons).
#include <gtest/gtest.h>

#include <climits>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "scene/GameCursor.h"
#include "support/WindowFootprint.h"
#include "ui/DescPopup.h"
#include "ui/MenuButton.h"
#include "windows/character/MenuPetExchange.h"
#include "windows/character/MenuPetQuality.h"
#include "windows/character/PetFixture.h"

namespace {

using Lines = std::vector<std::string>;

class PetInfoTest : public PetFixture {
protected:
    void SetUp() override {
        PetFixture::SetUp();
        panel = std::make_unique<MenuPetExchange>(nullptr, 0, 0, 0, 0);
        quality = std::make_unique<MenuPetQuality>(nullptr, 0, 0, 0, 0);
        quality->w = 220;
        quality->h = 260;
    }
    // The panel's value texts by their place.
    std::string ValueAt(int x, int y) {
        MenuPetExchange::PanelText out[MenuPetExchange::kValues];
        const int n = panel->LayoutValues(out);
        for (int i = 0; i < n; ++i)
            if (out[i].x == x && out[i].y == y) return out[i].text;
        return "<none>";
    }
    LPARAM At(int dx, int dy) const { return Point(quality->x + dx, quality->y + dy); }

    std::unique_ptr<MenuPetExchange> panel;
    std::unique_ptr<MenuPetQuality> quality;
};

TEST_F(PetInfoTest, PanelValues) {
    PetRecord& pet = PutPet(10, 0x55, "Fluffy");  // a partner's pet
    pet.percent = 1234;
    pet.pool1_cur = 40;
    pet.pool1_max = 50;
    pet.range2_min = 3;
    pet.range2_max = 9;
    pet.exp = 7;
    pet.exp_next = 100;
    pet.talent5 = 12;
    panel->record = &pet;
    EXPECT_EQ(ValueAt(144, 23), "Fluffy");  // 94 + (106 - 6) / 2
    EXPECT_EQ(ValueAt(85, 160), "12.34 %");
    EXPECT_EQ(ValueAt(85, 62), "40 / 50");
    EXPECT_EQ(ValueAt(85, 104), "3 - 9");
    EXPECT_EQ(ValueAt(73, 263), "7 / 100");
    EXPECT_EQ(ValueAt(184, 225), "12");
}

TEST_F(PetInfoTest, PanelTakesHostileValues) {
    struct Case {
        const char* name;
        std::string petName;
        int percent;
        int value;
        const char* percentText;
        const char* valueText;
        int nameX;
        size_t shownBytes;  // of the name
    };
    const std::string longName(300, 'A');
    std::string accents;
    for (int i = 0; i < 40; ++i) accents += "\xC3\xA9";  // 80 bytes of two-byte characters
    const Case cases[] = {
        {"format characters stay text", "%s%n%x", 0, 0, "0.00 %", "0", 94 + (106 - 6) / 2, 6},
        {"extremes", "Rex", INT_MIN, INT_MAX, "-21474836.48 %", "2147483647", 94 + (106 - 3) / 2, 3},
        {"negative", "", -1, INT_MIN, "-0.01 %", "-2147483648", 94 + 106 / 2, 0},
        {"a name longer than the buffer", longName, 5, 5, "0.05 %", "5", 94 + (106 - 63) / 2, 63},
        {"no character cut in two", accents, 5, 5, "0.05 %", "5", 94 + (106 - 62) / 2, 62},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PetRecord pet;
        pet.id = 1;
        pet.name = c.petName;
        pet.percent = c.percent;
        pet.value_a = c.value;
        pet.exp = c.value;
        pet.exp_next = c.value;
        panel->record = &pet;
        MenuPetExchange::PanelText out[MenuPetExchange::kValues];
        ASSERT_EQ(panel->LayoutValues(out), MenuPetExchange::kValues);
        EXPECT_EQ(std::string(out[0].text), c.petName.substr(0, c.shownBytes));
        EXPECT_EQ(out[0].x, c.nameX);
        EXPECT_EQ(ValueAt(85, 160), c.percentText);
        EXPECT_EQ(ValueAt(85, 146), c.valueText);
        panel->Show(false);
    }
}

TEST_F(PetInfoTest, PanelStatesAndInput) {
    PetRecord& pet = PutPet(0, 0x55, "Rex");
    panel->record = &pet;
    panel->Show(true);
    EXPECT_EQ(panel->OnLButtonDown(0, Point(340, 110)), 0);  // the press goes on behind it
    EXPECT_EQ(g_dragWindow, panel.get());
    g_dragWindow = nullptr;
    EXPECT_EQ(panel->OnKeyDown(27, 0), 1);
    EXPECT_EQ(panel->OnRButtonDown(0, Point(340, 110)), 1);
    EXPECT_FALSE(panel->IsShown());
    EXPECT_EQ(panel->record, nullptr);
    MenuPetExchange::PanelText out[MenuPetExchange::kValues];
    EXPECT_EQ(panel->LayoutValues(out), 0);
    panel->SetPos(10, 10);
    panel->Open(0);
    EXPECT_EQ(panel->x, 330);
    EXPECT_EQ(panel->y, 100);
}

// The experience figures (exp / exp_next at 73, 263) carry the pet page's
// label for them; line 147 is the trade window's accept caption.
TEST_F(PetInfoTest, TheExperienceFiguresAreLabelledAsOnThePetPage) {
    const MenuPetExchange::Label& exp = MenuPetExchange::kLabelPlaces[MenuPetExchange::kLabels - 1];
    EXPECT_EQ(exp.y, 263);
    EXPECT_EQ(exp.line, 146);
}

// A pet offered in a stall, shop or trade window: the quality window and the
// panel stand side by side right of that window, covering neither it nor each
// other; near the screen's right edge the row moves left to stay on it.
TEST_F(PetInfoTest, PetDetailsStandBesideTheWindowThatOffersThePet) {
    panel->w = 210;
    panel->h = 285;
    struct Case {
        const char* name;
        int x, y, w, h;  // the offering window
        int quality_x;   // where the quality window stands
    } cases[] = {
        {"a stall at the left", 30, 115, 230, 320, 262},
        {"the trade window", 50, 142, 225, 265, 277},
        {"a window far right", 500, 100, 230, 320, 800 - 210 - 2 - 220},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MenuPetExchange opener(nullptr, 0, 0, 0, 0);
        opener.SetPos(c.x, c.y);
        opener.w = c.w;
        opener.h = c.h;
        PlacePetDetails(opener, *quality, *panel);
        EXPECT_EQ(quality->x, c.quality_x);
        EXPECT_EQ(quality->y, MenuPetQuality::kHomeY);
        EXPECT_EQ(panel->y, MenuPetQuality::kHomeY);
        EXPECT_TRUE(window_test::Apart(*quality, *panel));
        EXPECT_LE(panel->x + panel->w, 800);
        if (c.x + c.w + 2 + quality->w + 2 + panel->w <= 800) {
            EXPECT_TRUE(window_test::Apart(opener, *quality));
            EXPECT_TRUE(window_test::Apart(opener, *panel));
        }
    }
}

TEST_F(PetInfoTest, QualityValuesInTheWindowOrder) {
    PetRecord& pet = PutPet(0, 0x55, "Rex");
    for (int i = 0; i < 8; ++i) pet.quality[size_t(i)] = 100 + i;
    quality->TakeRecord(&pet);
    const int expected[8] = {100, 101, 102, 103, 106, 104, 105, 107};
    for (int k = 0; k < 8; ++k) EXPECT_EQ(quality->values[k], expected[k]) << k;
    PutSkill(pet, 0, 74001, 2);
    pet.skill_icons[0] = std::make_unique<TcbImage>();
    pet.skill_icons[1] = std::make_unique<TcbImage>();  // an icon left beside an empty skill is not shown
    EXPECT_EQ(quality->Icon(0), pet.skill_icons[0].get());
    EXPECT_EQ(quality->Icon(1), nullptr);
    EXPECT_EQ(quality->Icon(10), nullptr);
}

TEST_F(PetInfoTest, QualityHoverAsksForDescriptions) {
    PetRecord& pet = PutPet(0, 0x55, "Rex");
    PutSkill(pet, 0, 74001, 2);
    PutSkill(pet, 1, 74002, 2);
    PutSkill(pet, 6, 74007, 2);
    struct Case {
        const char* name;
        int64_t now;
        int dx, dy;
        int result;
        Lines lines;
        int popupSlot;
    };
    const Case cases[] = {
        {"first icon", 1000, 40, 201, 1, {"desc pf 74001\r\n"}, 1},
        {"the gap between two icons", 1000, 64, 205, 1, {}, 0},
        {"second icon's cell starts at 68", 1000, 68, 205, 1, {"desc pf 74002\r\n"}, 2},
        {"second row, second column", 1000, 70, 230, 1, {"desc pf 74007\r\n"}, 7},
        {"an empty skill", 1000, 100, 205, 1, {}, 0},
        {"outside the grid", 1000, 30, 205, 1, {}, 0},
        {"first icon pending, 10 s", 1010, 40, 201, 1, {}, 1},
        {"first icon pending, 11 s", 1011, 40, 201, 1, {"desc pf 74001\r\n"}, 1},
    };
    quality->TakeRecord(&pet);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        g_petTestSeconds = c.now;
        g_game->desc_popup->slot = 0;
        EXPECT_EQ(quality->OnMouseMove(0, At(c.dx, c.dy)), c.result);
        EXPECT_EQ(Sent(), c.lines);
        EXPECT_EQ(g_game->desc_popup->slot, c.popupSlot);
    }
    EXPECT_EQ(quality->HoverDescription(1), nullptr);  // still pending
    pet.skills[0].desc = "Bites.";
    EXPECT_STREQ(quality->HoverDescription(1), "Bites.");
    // Without a record an icon is nothing of the window's.
    quality->TakeRecord(nullptr);
    EXPECT_EQ(quality->OnMouseMove(0, At(40, 201)), 0);
    EXPECT_TRUE(Sent().empty());
}

TEST_F(PetInfoTest, QualityButtonsAndRightClick) {
    quality->Show(true);
    // The close button's inside: a right click there does nothing.
    const MenuButton& close = *quality->close_button;
    (void)close;
    quality->close_button->geom.w = quality->close_button->geom.h = 16;
    const LPARAM onClose = At(192 + 5, 7 + 5);
    EXPECT_EQ(quality->OnRButtonDown(0, onClose), 1);
    EXPECT_TRUE(quality->IsShown());
    EXPECT_EQ(quality->OnRButtonDown(0, At(100, 150)), 1);
    EXPECT_FALSE(quality->IsShown());
    quality->Show(true);
    EXPECT_EQ(quality->OnLButtonDown(0, onClose), 1);
    EXPECT_FALSE(quality->IsShown());
    EXPECT_EQ(quality->OnLButtonDown(0, At(100, 150)), 1);
    EXPECT_EQ(g_dragWindow, quality.get());
    g_dragWindow = nullptr;
}

}  // namespace
