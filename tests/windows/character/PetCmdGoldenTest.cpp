// The pet command bar as the player sees it, drawn from the demo data: three
// companions, the second (the sheet's own pet) selected in attack mode and
// following, two skill slots, one of them cooling down and set to auto-cast.
// Skipped when the demo data was not built.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include "core/TextTable.h"
#include "engine/WCanvas.h"
#include "engine/WFile.h"
#include "scene/HudCommon.h"
#include "support/DemoSet.h"
#include "support/GoldenPicture.h"
#include "support/TestFonts.h"
#include "windows/character/MenuPetCmd.h"
#include "windows/character/PetFixture.h"

namespace {

class PetCmdGoldenTest : public PetFixture {
protected:
    void SetUp() override {
        PetFixture::SetUp();
        if (!std::filesystem::exists(kDemoDir + "/menu/petcmd.dat")) GTEST_SKIP() << "demo data not built";
        if (!test_fonts::FontsInstalled()) GTEST_SKIP() << "font packages not installed";
        WFile::SetBaseDir(kDemoDir);
        LoadTextTable((kDemoDir + "/menu/vl.dat").c_str());
        WFile::OpenDataFile("menu/pic.dat");
        font = test_fonts::MakeFont(14);
        g_hudText.label = font.get();
    }
    void TearDown() override {
        g_hudText.label = nullptr;
        font.reset();
        PetFixture::TearDown();
    }
    std::unique_ptr<WFont> font;
};

TEST_F(PetCmdGoldenTest, ThreeCompanionsOneWithSkills) {
    PutCompanion(0, 0xa1, 10, 11, 12);
    PutCompanion(1, 0xb2, 20, 21, 22);
    PutCompanion(2, 0xc3, 30, 31, 32);
    g_roleAttr->pets[1][companion::kMode] = 1;
    g_roleAttr->pets[1][companion::kState] = 2;
    g_roleAttr->selected_pet = 1;
    g_roleAttr->sheet_pet = 1;
    PetRecord& pet = PutPet(0, 0xb2, "Rex");
    active = 0;
    PutSkill(pet, 0, 74001, 2);
    PetSkill& cooling = PutSkill(pet, 1, 74130, 1);
    cooling.cooldown_seconds = 5;
    cooling.remaining_ms = 12000;
    auto bar = std::make_unique<MenuPetCmd>(nullptr, 0, 0, 0, 0);
    bar->SyncWithPets();
    bar->auto_cast_slot = 3;
    bar->auto_cast_on = 1;
    bar->SetPos(10, 30);
    ASSERT_EQ(bar->h, 24);
    WCanvas canvas(250, 60);
    canvas.Clear(0);
    bar->Draw(&canvas);
    golden::Check(golden::FromCanvas(canvas), "petcmd_bar_demo", "tests/windows/character/golden");
}

}  // namespace
