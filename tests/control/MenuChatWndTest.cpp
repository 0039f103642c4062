// The private chat window's keys that the game screen hands it: Ctrl+Enter on
// the game screen sends, Enter in the input sends and Shift+Enter breaks the
// line.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/EditFocus.h"
#include "core/InputState.h"
#include "scene/WinGame.h"
#include "support/ControlFixture.h"
#include "ui/MemoEdit.h"
#include "windows/social/ChatWndFixture.h"

namespace {

using wintest::Sent;
using Lines = std::vector<std::string>;

class MenuChatWndTest : public chatwnd_test::ChatWndFixtureOn<ControlFixture> {};

TEST_F(MenuChatWndTest, CtrlEnterOnTheGameScreenSends) {
    AddFriend(5, "Ann");
    chat->SetPartner(5, "Ann");
    chat->Show(true);
    Type("hi");
    KeyModifiers mods;
    mods.ctrl = 1;
    KeyModifiers* const saved = g_keyMods;
    g_keyMods = &mods;
    EXPECT_EQ(g_game->OnKeyDown(13, 0), 1);
    g_keyMods = saved;
    EXPECT_EQ(Sent(), Lines{"mail 5 hi\r\n"});
}

// A plain Enter in the input sends as well; Shift+Enter breaks the line; an
// Enter while the keyboard is elsewhere leaves the private chat alone.
TEST_F(MenuChatWndTest, EnterInTheInputSendsAndShiftEnterBreaksTheLine) {
    AddFriend(5, "Ann");
    chat->SetPartner(5, "Ann");
    chat->Show(true);
    ASSERT_EQ(g_focusEdit, chat->input.get());
    KeyModifiers mods;
    KeyModifiers* const saved = g_keyMods;
    g_keyMods = &mods;
    mods.shift = 1;
    Type("one");
    g_game->OnKeyDown(13, 0);
    chat->input->OnChar('\r', 0);
    EXPECT_TRUE(Sent().empty());
    EXPECT_EQ(std::string(chat->input->text, size_t(chat->input->Length())), "one\n");
    mods.shift = 0;
    Type("hi");
    EXPECT_EQ(g_game->OnKeyDown(13, 0), 1);
    EXPECT_EQ(Sent(), Lines{"mail 5 hi\r\n"});
    EXPECT_EQ(chat->input->Length(), 0);
    Type("kept");
    ClearEditFocus();
    g_game->OnKeyDown(13, 0);
    g_keyMods = saved;
    EXPECT_TRUE(Sent().empty());
}

}  // namespace
