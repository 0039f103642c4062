// The gourd windows: the quest answers (the state record and its buttons, the
// partner menu, the channel list: tests/records/windows/MenuGourdTest.cpp).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ui/ChatInput.h"
#include "ui/MenuButton.h"
#include "ui/PopupMenu.h"
#include "ui/ScrollBar.h"
#include "windows/social/MenuGourd.h"
#include "windows/social/MenuGourdChannel.h"
#include "windows/social/MenuGourdQuest.h"
#include "windows/social/TeamWindowsSupport.h"

namespace {

using teamtest::At;
using teamtest::Sent;
using Lines = std::vector<std::string>;

// The test packs hold no button pictures: the buttons get a size to be hit.
void SizeButtons(MenuButton* const* list, int count) {
    for (int i = 0; i < count; ++i) list[i]->geom.w = 60, list[i]->geom.h = 20;
}

class MenuGourdTest : public teamtest::TeamWindowFixture {};

TEST_F(MenuGourdTest, QuestAnswersHideTheWindow) {
    MenuGourdQuest q(nullptr, 0, 0, 0, 0);
    SizeButtons(q.buttons, 2);
    struct Case {
        MenuButton* button;
        const char* sent;
    };
    const Case cases[] = {{q.first_button.get(), "hulu 2\r\n"}, {q.second_button.get(), "hulu 1\r\n"}};
    for (const Case& c : cases) {
        q.Show(true);
        q.OnLButtonDown(0, At(q.x + c.button->geom.x + 2, q.y + c.button->geom.y + 2));
        EXPECT_EQ(Sent(), Lines{c.sent});
        EXPECT_FALSE(q.IsShown());
    }
}

}  // namespace
