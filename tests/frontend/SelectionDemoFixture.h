// The selection and creation screens' demo art fixture on a rank fixture `Base`
// (FrontEndTestOn): the demo packs and texts the build made (skipped when the
// demo data or the fonts are missing), and either screen drawn whole.
#pragma once
#include <filesystem>

#include "core/TextTable.h"
#include "engine/WCanvas.h"
#include "engine/WFile.h"
#include "frontend/FrontEndFixtures.h"
#include "frontend/MenuNewLogin.h"
#include "frontend/MenuSelPerson.h"
#include "scene/CharOrderTable.h"
#include "scene/SpriteSetCache.h"
#include "scene/WinGame.h"
#include "support/DemoSet.h"
#include "support/GoldenPicture.h"
#include "ui/EditBox.h"
#include "ui/ImageButtonFixtures.h"

template <class Base>
class SelectionDemoArtFixtureOn : public frontend_test::FrontEndTestOn<Base> {
protected:
    void SetUp() override {
        frontend_test::FrontEndTestOn<Base>::SetUp();
        if (!std::filesystem::exists(kDemoDir + "/char/c10001.dat")) GTEST_SKIP() << "demo data not built";
        if (!button_test::FontsInstalled()) GTEST_SKIP() << "font packages not installed";
        WFile::SetBaseDir(kDemoDir);
        LoadTextTable((kDemoDir + "/menu/vl.dat").c_str());
        WFile::OpenDataFile("menu/share.dat");
        g_game->frame_counter = 100;
        g_spriteSetCache.Clear();
        g_newModels = 0;
    }
    void TearDown() override {
        g_spriteSetCache.Clear();
        frontend_test::FrontEndTestOn<Base>::TearDown();
    }
    // The creation screen made, shown with `name` typed and drawn whole.
    static RgbaImage DrawnCreation(const char* name) {
        Base::ScreenObjects().menu_new_login.Make(nullptr, 0, 0, 0, 0);
        g_menuNewLogin->Show(true);
        g_menuNewLogin->name_box->SetText(name);
        WCanvas canvas(800, 600);
        canvas.Clear(0);
        g_menuNewLogin->Draw(&canvas);
        return golden::FromCanvas(canvas);
    }
    static RgbaImage DrawnSelection() {
        WCanvas canvas(800, 600);
        canvas.Clear(0);
        g_menuSelPerson->Draw(&canvas);
        return golden::FromCanvas(canvas);
    }
};
