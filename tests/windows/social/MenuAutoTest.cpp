// The auto-reply window: the per-character answer file, saving and the switch
// (the reply the dispatcher sends for an incoming message notice:
// tests/records/windows/MenuAutoTest.cpp).
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "scene/RoleAttr.h"
#include "scene/WinGame.h"
#include "support/FakeClock.h"
#include "support/RecordBuilder.h"
#include "support/WindowsFixture.h"
#include "ui/MemoEdit.h"
#include "ui/MenuButton.h"
#include "windows/GameWindows.h"
#include "windows/character/WindowTestSupport.h"
#include "windows/social/MenuAuto.h"
#include "windows/social/MenuAutoFixture.h"

namespace {

using wintest::Sent;
using Lines = std::vector<std::string>;

class MenuAutoTest : public MenuAutoFixtureOn<WindowsFixture> {};

TEST_F(MenuAutoTest, ThePathHoldsOnlyTheRoleNumber) {
    const std::string path = MenuAuto::AnswerFilePath(-12);
    EXPECT_NE(path.find("txt"), std::string::npos);
    EXPECT_EQ(path.substr(path.size() - 11), "/-12_re.txt");
}

TEST_F(MenuAutoTest, AFileWithOnlyTheFirstAnswerGivesEmptyOthers) {
    WriteFile("txt/4711_re.txt", "[AUTO]\r\nANSWER1=gone fishing\r\n");
    a->Show(true);
    EXPECT_STREQ(a->answers[0], "gone fishing");
    for (int i = 1; i < MenuAuto::kAnswers; ++i) EXPECT_STREQ(a->answers[i], "") << i;
    // Loading puts the stored answer into the editor: saving unedited keeps it.
    EXPECT_STREQ(a->editor->text, "gone fishing");
    a->OnSave();
    const std::string file = ReadFile("txt/4711_re.txt");
    EXPECT_NE(file.find("ANSWER1=gone fishing"), std::string::npos);
    EXPECT_EQ(file.find("Sorry,I am Busy"), std::string::npos);
    EXPECT_NE(file.find("ANSWER10="), std::string::npos);
}

TEST_F(MenuAutoTest, SavingWaitsForAKeyInTheEditor) {
    a->Show(true);
    EXPECT_EQ(a->save_button->state, StateButton::kDisabled);
    a->OnKeyDown('A', 0);
    EXPECT_EQ(a->save_button->state, StateButton::kDisabled);  // the editor has no keyboard
    const ControlGeom& g = a->editor->geom;
    a->OnLButtonDown(0, wintest::At(a->x + g.x + 1, a->y + g.y + 1));
    EXPECT_NE(a->OnKeyDown('A', 0), 0);  // the key goes on to the editor
    EXPECT_NE(a->save_button->state, StateButton::kDisabled);
    a->editor->SetText("back soon");
    a->OnSave();
    EXPECT_STREQ(a->answers[0], "back soon");
    EXPECT_NE(ReadFile("txt/4711_re.txt").find("ANSWER1=back soon"), std::string::npos);
    EXPECT_EQ(a->save_button->state, StateButton::kDisabled);
}

}  // namespace
