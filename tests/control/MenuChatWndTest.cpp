// The private chat window's keys that the game screen hands it: Ctrl+Enter on
// the game screen sends, Enter in the input sends and Shift+Enter breaks the
// line.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "control/MainBar.h"
#include "core/EditFocus.h"
#include "core/InputState.h"
#include "scene/WinGame.h"
#include "support/ControlFixture.h"
#include "support/PictureFixtures.h"
#include "ui/MemoEdit.h"
#include "ui/TextBox.h"
#include "windows/social/ChatWndFixture.h"

namespace {

using wintest::Sent;
using Lines = std::vector<std::string>;

class MenuChatWndTest : public chatwnd_test::ChatWndFixtureOn<ControlFixture> {
protected:
    // A box's stored lines, oldest first, joined.
    static std::string Text(const TextBox& box) {
        std::string all;
        for (int k = 0; k < box.GetLineCount(); ++k)
            all += std::string(box.ring.Line((box.ring.oldest + k) % box.ring.line_count)) + "\n";
        return all;
    }
};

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

// The mail button opens the chat with the know-it-all; the player's question
// goes, and its answer comes back as the know-it-all's mail. The mail button
// then reopens the chat on the question with its answer, and the history keeps
// both (the know-it-all had no row on the friend list when it was asked).
TEST_F(MenuChatWndTest, TheMailButtonReopensTheKnowItAllOnTheQuestionAndItsAnswer) {
    picture_test::MemoryPack pack("menu/ChatWnd.dat",
                                  {{"menu/ChatWnd/answer.dat", chatwnd_test::TextBytes("#smith\nBy the forge.\n")}});
    OnMailButton();
    ASSERT_TRUE(chat->IsShown());
    ASSERT_EQ(chat->partner_id, 0);
    Sent();  // what the mail button asks the server
    Type("where is the smith?");
    EXPECT_EQ(g_game->OnKeyDown(13, 0), 1);  // Enter in the input sends
    ASSERT_FALSE(chat->IsShown()) << "the answer did not come as mail";
    EXPECT_TRUE(Sent().empty()) << "the question went to the server";
    OnMailButton();
    ASSERT_TRUE(chat->IsShown());
    ASSERT_EQ(chat->partner_id, 0);
    const std::string shown = Text(*chat->current_box);
    const size_t question = shown.find("where is the smith?"), answer = shown.find("By the forge.");
    EXPECT_NE(question, std::string::npos) << "the window forgot the question:\n" << shown;
    EXPECT_NE(answer, std::string::npos) << shown;
    if (question != std::string::npos && answer != std::string::npos) {
        EXPECT_LT(question, answer);
    }
    chat->ShowHistory(true);
    const std::string kept = Text(*chat->history_box);
    EXPECT_NE(kept.find("where is the smith?"), std::string::npos) << "the history forgot the question:\n" << kept;
    EXPECT_NE(kept.find("By the forge."), std::string::npos) << kept;
}

}  // namespace
