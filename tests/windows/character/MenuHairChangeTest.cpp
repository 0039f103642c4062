// The hair and face change window: where a show starts, the choices, the
// refusals and the "sculpt" line.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "core/TextTable.h"
#include "scene/Person.h"
#include "scene/RoleAttr.h"
#include "scene/WinGame.h"
#include "support/WindowsFixture.h"  // the game objects (also picks the test program's libraries)
#include "ui/NoticeBanner.h"
#include "windows/character/MenuHairChange.h"
#include "windows/character/WindowTestSupport.h"

namespace {

using wintest::Sent;

class MenuHairChangeTest : public wintest::WindowFixture {
protected:
    void SetUp() override {
        WindowFixture::SetUp();
        std::string table = "xx\r\n";
        for (int i = 1; i <= 1394; ++i) table += "line " + std::to_string(i) + "\r\n";
        LoadTextTableFromBytes(reinterpret_cast<const uint8_t*>(table.data()), table.size());
        hair = std::make_unique<MenuHairChange>(nullptr, 0, 0, 0, 0);
    }
    void TearDown() override {
        hair.reset();
        FreeTextTable();
        WindowFixture::TearDown();
    }
    void ShowFor(int gender, int cloth, int hairNumber, int face) {
        g_roleAttr->sex = gender;
        g_hero->cloth = cloth;
        g_hero->hair = hairNumber;
        g_hero->face = face;
        hair->Show(true);
    }
    std::unique_ptr<MenuHairChange> hair;
};

TEST_F(MenuHairChangeTest, SecondSetHairWalksOnAndIsSentWithTheUnchangedFace) {
    ShowFor(2, 11001, 1003, 1004);
    EXPECT_EQ(hair->hair, 2);
    EXPECT_EQ(hair->face, 3);
    hair->OnHairNext();
    hair->OnHairNext();
    EXPECT_EQ(hair->figure->hair, 1005);
    hair->OnHairConfirm();
    EXPECT_EQ(Sent(), std::vector<std::string>{"sculpt 1 1004 1005\r\n"});
    EXPECT_FALSE(hair->IsShown());
}

TEST_F(MenuHairChangeTest, ChoicesWrapInBothDirections) {
    struct Case {
        int hairNumber;
        void (MenuHairChange::*press)();
        int index, figureHair;
    };
    const Case cases[] = {
        {8, &MenuHairChange::OnHairNext, 0, 1},
        {1, &MenuHairChange::OnHairPrev, 7, 8},
        {4, &MenuHairChange::OnHairNext, 4, 5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.hairNumber);
        ShowFor(1, 10001, c.hairNumber, 1);
        (hair.get()->*c.press)();
        EXPECT_EQ(hair->hair, c.index);
        EXPECT_EQ(hair->figure->hair, c.figureHair);
    }
    ShowFor(1, 10001, 1, 5);
    hair->OnFaceNext();
    EXPECT_EQ(hair->face, 0);
    hair->OnFacePrev();
    EXPECT_EQ(hair->face, 4);
}

TEST_F(MenuHairChangeTest, AFaceOutsideTheSetComesBackIntoRange) {
    ShowFor(1, 10001, 1, 1000);  // remainder 0: index -1
    EXPECT_EQ(hair->face, -1);
    hair->OnFaceNext();
    EXPECT_EQ(hair->face, 0);
    ShowFor(1, 10001, 1, 0);
    hair->OnFacePrev();  // (-1 + 5 - 1) mod 5
    EXPECT_EQ(hair->face, 3);
}

TEST_F(MenuHairChangeTest, RefusalsShowTheirNoticeAndSendNothing) {
    ShowFor(1, 10001, 2, 2);
    hair->OnHairConfirm();
    EXPECT_EQ(g_game->notice_banner->text, "line 1394");
    EXPECT_TRUE(Sent().empty());
    EXPECT_TRUE(hair->IsShown());
    ShowFor(1, 9999, 2, 2);
    hair->OnHairNext();
    hair->OnHairConfirm();
    EXPECT_EQ(g_game->notice_banner->text, "line 1393");
    EXPECT_TRUE(Sent().empty());
    EXPECT_TRUE(hair->IsShown());
}

TEST_F(MenuHairChangeTest, TurnButtonsWrapAndARightClickHides) {
    ShowFor(1, 10001, 1, 1);
    hair->OnHairTurnRight();
    EXPECT_EQ(hair->figure->cur_dir, 7);
    hair->OnHairTurnLeft();
    EXPECT_EQ(hair->figure->cur_dir, 0);
    EXPECT_EQ(hair->OnRButtonDown(0, wintest::At(hair->x + 5, hair->y + 5)), 1);
    EXPECT_FALSE(hair->IsShown());
    EXPECT_EQ(hair->OnKeyDown(27, 0), 1);
}

TEST_F(MenuHairChangeTest, OpenCentresAndStartsFromTheSecondChoices) {
    hair->face = hair->hair = 4;
    hair->Open(0);
    EXPECT_FALSE(hair->IsShown());
    EXPECT_EQ(hair->face, 1);
    EXPECT_EQ(hair->hair, 1);
    EXPECT_EQ(hair->x, (800 - hair->w) / 2);
    EXPECT_EQ(hair->y, (600 - hair->h) / 2);
}

}  // namespace
