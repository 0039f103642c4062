// Golden pictures of the creation screen on the demo art (skipped when the demo
// data was not built); the road from login to the enter-game line against the
// demo server and the selection screen filled by character records:
// tests/records/frontend/SelectionDemoTest.cpp.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "DrawnRows.h"
#include "SelectionDemoFixture.h"
#include "SelectionFixtures.h"
#include "core/Config.h"
#include "core/TextTable.h"
#include "engine/WCanvas.h"
#include "engine/WFile.h"
#include "frontend/LoginLines.h"
#include "frontend/MenuLogin.h"
#include "frontend/MenuNewLogin.h"
#include "frontend/MenuSelPerson.h"
#include "net/NetLink.h"
#include "scene/CharOrderTable.h"
#include "scene/Person.h"
#include "support/DemoServerFixture.h"
#include "support/DemoSet.h"
#include "support/GoldenPicture.h"
#include "ui/EditBox.h"
#include "ui/MenuButton.h"

using namespace frontend_test;

namespace {

// ---- golden pictures on the demo art ----

class SelectionDemoArtTest : public SelectionDemoArtFixtureOn<FrontEndFixture> {};

TEST_F(SelectionDemoArtTest, CreationScreen) {
    golden::Check(DrawnCreation("Quill"), "creation_screen_demo", "tests/frontend/golden");
}

// The typed name sits in the middle of its field, as high as it is deep (it
// touched the field's top edge).
TEST_F(SelectionDemoArtTest, TheTypedNameSitsInTheMiddleOfItsField) {
    for (const char* name : {"Quill", "Wyn_9"}) {
        SCOPED_TRACE(name);
        const RgbaImage img = DrawnCreation(name);
        const TextInField typed = MeasureTextInField(img, *g_menuNewLogin->name_box);
        ASSERT_TRUE(typed.found) << "no name in the field";
        EXPECT_GE(typed.above, 3) << "the name touches the field's top";
        EXPECT_LE(std::abs(typed.above - typed.below), 2)
            << "rows above the name " << typed.above << ", below it " << typed.below;
    }
}

// The typed letters keep their shapes: the dot of an "i" stands apart from its
// stem (an edge drawn beside and below each glyph joined them, and "Quill"
// read "Qulll").
TEST_F(SelectionDemoArtTest, TheTypedNameKeepsTheDotOfAnIApart) {
    const RgbaImage img = DrawnCreation("Qi");
    const ControlGeom& g = g_menuNewLogin->name_box->geometry;
    const uint8_t* fill = img.At(g.x + g.w - 12, g.y + g.h / 2);
    // Ink: far from the field's fill, light letters on a dark field or their
    // dark edges on a light one.
    auto ink = [&](const uint8_t* p) { return std::abs(p[0] - fill[0]) > 60 && std::abs(p[1] - fill[1]) > 60; };
    // The columns right of the "Q": the rows inside the field (drawn 3 px
    // above the box, within its rim) where the "i" shows.
    std::vector<bool> rows;
    for (int y = g.y - 2; y < g.y + g.h - 4; ++y)
        rows.push_back(RowsWith(img, g.x + 8, g.x + 14, y, y + 1, ink).first >= 0);
    const auto first = std::find(rows.begin(), rows.end(), true);
    const auto last = std::find(rows.rbegin(), rows.rend(), true).base();
    ASSERT_NE(first, rows.end()) << "no letter drawn";
    EXPECT_NE(std::find(first, last, false), last) << "the dot runs into the stem";
}

// The face portrait wears the hair of the figure beside it, for every face
// and hair chosen: the portraits had hair of their own (black, brown, red,
// grey) that the figure never showed.
TEST_F(SelectionDemoArtTest, TheFacePortraitWearsTheHairOfTheFigureBesideIt) {
    FrontEndScreens().menu_new_login.Make(nullptr, 0, 0, 0, 0);
    MenuNewLogin& create = *g_menuNewLogin;
    create.Show(true);
    auto near = [](const uint8_t* a, const uint8_t* b) {
        return std::abs(a[0] - b[0]) <= 12 && std::abs(a[1] - b[1]) <= 12 && std::abs(a[2] - b[2]) <= 12;
    };
    for (int sex : {1, 2}) {
        create.ChooseSex(sex);
        for (int face = 0; face < MenuNewLogin::kFaces; ++face) {
            for (int hair : {0, 3}) {
                SCOPED_TRACE("figure " + std::to_string(sex) + " face " + std::to_string(face) + " hair " +
                             std::to_string(hair));
                create.face = face;
                while (create.hair != hair) create.OnHairNext();
                WCanvas canvas(800, 600);
                canvas.Clear(0);
                create.Draw(&canvas);
                const RgbaImage img = golden::FromCanvas(canvas);
                // The top of the head in the portrait at (270, 317): its hair.
                const TcbImage& portrait = sex == 2 ? create.faces_second[face] : create.faces_first[face];
                ASSERT_TRUE(portrait.HasPicture());
                const uint8_t* hairColour =
                    img.At(270 + portrait.sprite.GetW() / 2, 317 + portrait.sprite.GetH() * 23 / 100);
                // The figure in the preview box shows that colour on its head.
                int shown = 0;
                for (int y = 195; y < 355; ++y)
                    for (int x = 445; x < 585; ++x) shown += near(img.At(x, y), hairColour) ? 1 : 0;
                EXPECT_GE(shown, 8) << "the figure shows no hair of the portrait's colour " << int(hairColour[0]) << ","
                                    << int(hairColour[1]) << "," << int(hairColour[2]);
            }
        }
    }
}

// Every face chosen here is the face the game shows: the role panel's big
// portrait and the target's small one (face N of the first figure model
// 10000 + N, of the second 11000 + N) exist for each face, with the hair of
// the creation portrait (the small ones of faces 2 to 5 were missing, and the
// target portrait showed another head with other hair).
TEST_F(SelectionDemoArtTest, EachFacesPortraitsInTheGameWearTheCreationPortraitsHair) {
    FrontEndScreens().menu_new_login.Make(nullptr, 0, 0, 0, 0);
    const MenuNewLogin& create = *g_menuNewLogin;
    ASSERT_TRUE(WFile::OpenDataFile("menu/pic.dat"));
    auto near = [](const uint8_t* a, const uint8_t* b) {
        return std::abs(a[0] - b[0]) <= 12 && std::abs(a[1] - b[1]) <= 12 && std::abs(a[2] - b[2]) <= 12;
    };
    for (int sex : {1, 2})
        for (int face = 0; face < MenuNewLogin::kFaces; ++face) {
            const TcbImage& chosen = sex == 2 ? create.faces_second[face] : create.faces_first[face];
            ASSERT_TRUE(chosen.HasPicture());
            WCanvas chosenCanvas(100, 100);
            chosenCanvas.SetPos(0, 0);
            chosenCanvas.Draw(chosen.sprite, 0);
            chosenCanvas.Clear(0);
            const RgbaImage chosenImg = golden::FromCanvas(chosenCanvas);
            const uint8_t* hair = chosenImg.At(chosen.sprite.GetW() / 2, chosen.sprite.GetH() * 23 / 100);
            for (const char* size : {"big", "Small"}) {
                const std::string path = std::string("menu/pic/portrait/") + size + "/" +
                                         std::to_string((sex == 2 ? 11000 : 10000) + face + 1) + ".tcb";
                SCOPED_TRACE(path);
                TcbImage portrait;
                ASSERT_EQ(portrait.Load(path.c_str()), 0) << "no portrait for the face";
                WCanvas canvas(200, 200);
                canvas.SetPos(60, 60);
                canvas.Draw(portrait.sprite, 0);
                canvas.Clear(0);
                const RgbaImage img = golden::FromCanvas(canvas);
                int shown = 0;
                for (int y = 0; y < 200; ++y)
                    for (int x = 0; x < 200; ++x) shown += near(img.At(x, y), hair) ? 1 : 0;
                EXPECT_GE(shown, 20) << "the portrait's hair is not the creation portrait's";
            }
        }
    WFile::CloseDataFile("menu/pic.dat");
}

}  // namespace
