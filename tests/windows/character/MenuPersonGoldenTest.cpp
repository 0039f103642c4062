// Golden picture of the character sheet on the demo data (the packs the build
// makes in demo/): the attribute page with points being spent. Skipped when the
// demo data was not built.
#include <gtest/gtest.h>

#include <cctype>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>

#include "core/TextTable.h"
#include "engine/WCanvas.h"
#include "engine/WFile.h"
#include "scene/Person.h"
#include "scene/RoleAttr.h"
#include "scene/WinGame.h"
#include "support/DemoSet.h"
#include "support/GoldenPicture.h"
#include "support/TestFonts.h"
#include "support/WindowsFixture.h"
#include "ui/MenuButton.h"
#include "windows/GameWindows.h"
#include "windows/character/MenuPerson.h"

namespace {

class MenuPersonGoldenTest : public WindowsFixture {
protected:
    void SetUp() override {
        WindowsFixture::SetUp();
        if (!std::filesystem::exists(kDemoDir + "/menu/person.dat")) GTEST_SKIP() << "demo data not built";
        if (!test_fonts::FontsInstalled()) GTEST_SKIP() << "font packages not installed";
        MakeGameObjects();
        WFile::SetBaseDir(kDemoDir);
        LoadTextTable((kDemoDir + "/menu/vl.dat").c_str());
        RoleAttr& r = *g_roleAttr;
        // Ayla, the demo's level 12 ranger, with four points to spend.
        std::strcpy(r.name, "Ayla");
        r.level = 12;
        r.constitution_talent = 12;
        r.spirit_talent = 9;
        r.strength_talent = 14;
        r.endurance_talent = 11;
        r.agility_talent = 13;
        r.attribute_points = 4;
        r.hp = 420, r.max_hp = 500, r.mp = 180, r.max_mp = 240;
        r.attack_min = 55, r.attack_max = 60, r.defence_min = 38, r.defence_max = 40;
        r.magic_attack_min = 25, r.magic_attack_max = 30, r.magic_defence_min = 22, r.magic_defence_max = 24;
        r.dodge = 15;
        r.cash = 1250;
        r.exp = 5200, r.next_level_exp = 9000;
        // The player's figure stands in the middle of the page.
        g_hero->cloth = 11001;
        g_hero->weapon = 0;
        g_game->windows->person = std::make_unique<MenuPerson>(nullptr, 0, 0, 0, 0);
    }
    void TearDown() override {
        if (g_game) g_game->windows->person.reset();
        WindowsFixture::TearDown();
    }
};

TEST_F(MenuPersonGoldenTest, AttributePageWithPointsBeingSpent) {
    MenuPerson& p = *g_game->windows->person;
    ASSERT_EQ(p.w, 320);
    p.SetPos(0, 0);
    p.Show(true);
    p.OnGiftPlus(2);
    p.OnGiftPlus(2);
    WCanvas canvas(p.w, p.h);
    canvas.Clear(0);
    p.Draw(&canvas);
    golden::Check(golden::FromCanvas(canvas), "person_sheet_demo", "tests/windows/character/golden");
}

// The sheet's G button opens the spirit gourd: its tip names the gourd, as the
// gourd window's title does (it read "Guild", the name of the sheet's third tab).
TEST_F(MenuPersonGoldenTest, TheGourdButtonsTipNamesTheGourd) {
    auto lower = [](std::string t) {
        for (char& c : t) c = char(std::tolower(static_cast<unsigned char>(c)));
        return t;
    };
    const MenuPerson& p = *g_game->windows->person;
    ASSERT_TRUE(p.gourd);
    const std::string title = lower(GetTextLine(167));  // the gourd window's title
    ASSERT_FALSE(title.empty());
    EXPECT_NE(lower(p.gourd->tip).find(title), std::string::npos) << p.gourd->tip;
}

}  // namespace
