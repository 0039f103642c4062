// Golden pictures of the login screen and the quit dialog on the demo art (the
// packs the build makes in demo/). Skipped when the demo data was not built.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "FrontEndFixtures.h"
#include "app/ClientObjects.h"
#include "core/TextTable.h"
#include "engine/WCanvas.h"
#include "engine/WFile.h"
#include "frontend/MenuLogin.h"
#include "frontend/MenuQuit.h"
#include "scene/GameWindows.h"
#include "support/GoldenPicture.h"
#include "ui/EditBox.h"

using namespace frontend_test;

namespace {

const std::string kDemoDir = std::string(VD_BINARY_DIR) + "/demo-pristine";

class DemoArtGoldenTest : public FrontEndTest {
protected:
    void SetUp() override {
        FrontEndTest::SetUp();
        if (!std::filesystem::exists(kDemoDir + "/menu/login.dat")) GTEST_SKIP() << "demo data not built";
        if (!button_test::FontsInstalled()) GTEST_SKIP() << "font packages not installed";
        WFile::SetBaseDir(kDemoDir);
        LoadTextTable((kDemoDir + "/menu/vl.dat").c_str());
        WFile::OpenDataFile("menu/share.dat");
    }
};

TEST_F(DemoArtGoldenTest, LoginScreen) {
    WriteFile("vd.ini", "[USER]\nname=player\n");
    Objects().menu_login.Make(nullptr, 0, 0, 0, 0);
    g_menuLogin->Show(true);
    g_menuLogin->password_box->SetText("secret");
    WCanvas canvas(800, 600);
    canvas.Clear(0);
    g_menuLogin->Draw(&canvas);
    golden::Check(golden::FromCanvas(canvas), "login_screen_demo", "tests/frontend/golden");
}

TEST_F(DemoArtGoldenTest, QuitDialogOverTheScreen) {
    g_game->windows->quit = std::make_unique<MenuQuit>(nullptr, 0, 0, 0, 0);
    MenuQuit& quit = *g_game->windows->quit;
    quit.Show(true);
    WCanvas canvas(800, 600);
    canvas.Clear(0);
    quit.Draw(&canvas);
    golden::Check(golden::FromCanvas(canvas), "quit_dialog_demo", "tests/frontend/golden");
}

}  // namespace
