// The login screen's form as the link's status answers reach it through the
// dispatcher: a failed connection leaves the boxes, a refused login or a
// failed receive empties them, the wait ends and the keyboard goes to the box
// to type in next.
#include <gtest/gtest.h>

#include <cstdint>

#include "app/ClientObjects.h"
#include "core/EditFocus.h"
#include "frontend/MenuLoginFixture.h"
#include "frontend/MenuServer.h"
#include "net/NetLink.h"
#include "records/HandleServerMsg.h"
#include "scene/GameCursor.h"
#include "scene/WinGame.h"
#include "support/GlobalsFixture.h"
#include "ui/EditBox.h"
#include "ui/MenuButton.h"

namespace {

class MenuLoginTest : public MenuLoginFixtureOn<GlobalsFixture> {};

// What the connection's status records do to the shown screen after a login.
TEST_F(MenuLoginTest, StatusAnswersResetTheForm) {
    enum class Keys { kPassword, kAccount };
    struct Case {
        uint8_t code;
        bool boxes_emptied;
        int button_state;
        Keys keys;  // the box typing goes to afterwards
    };
    const Case cases[] = {
        {1, false, 1, Keys::kPassword},  // no socket
        {2, false, 1, Keys::kPassword},  // connect failed
        {3, false, 1, Keys::kPassword},  // option failed
        {17, true, 3, Keys::kAccount},   // refused login: boxes emptied
        {8, true, 1, Keys::kAccount},    // receive failed: boxes emptied, Login usable again
    };
    Objects().menu_server.Make(nullptr, 0, 0, 0, 0);
    MenuLogin& l = Make();
    for (const Case& c : cases) {
        SCOPED_TRACE(int(c.code));
        Objects().net.Make();
        l.Show(true);
        l.account_box->SetText("player");
        l.password_box->SetText("pw");
        ClearEditFocus();  // as Enter leaves it
        l.OnLoginButton();
        ASSERT_EQ(l.login_button->state, 3);
        uint8_t rec[64] = {3, 0xFF, c.code, 0};
        HandleServerMsg(rec, sizeof rec);
        EXPECT_EQ(l.login_button->state, c.button_state);
        EXPECT_EQ(l.Account()[0] == '\0', c.boxes_emptied);
        EXPECT_EQ(l.Password()[0] == '\0', c.boxes_emptied);
        EXPECT_EQ(g_focusEdit, c.keys == Keys::kPassword ? l.password_box.get() : l.account_box.get());
        EXPECT_NE(g_game->cursor->CursorMode(), 49);  // the wait ends
        Objects().net.Reset();
        g_game->cursor->SetMode(0);
    }
}

}  // namespace
