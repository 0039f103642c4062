// The server's message box that answers a login step, in the client as it
// starts (no game object before the world): the login screen's Login with a
// wrong password and the creation screen's Create with a name taken are
// answered by a box that the player reads over the screen he pressed on; the
// wait ends, and a double press on the box's button closes it without
// reaching the screen behind.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <string>
#include <thread>

#include "DemoHeroes.h"
#include "ScriptedClientFixture.h"
#include "ScriptedRecords.h"
#include "TestServer.h"
#include "engine/WApplication.h"
#include "engine/WTypes.h"
#include "frontend/FrontEndScreens.h"
#include "frontend/MenuLogin.h"
#include "frontend/MenuNewLogin.h"
#include "frontend/MenuSelPerson.h"
#include "net/NetLink.h"
#include "scene/GameCursor.h"
#include "scene/ScreenShell.h"
#include "scene/WinGame.h"
#include "support/FakeClock.h"
#include "support/MousePoint.h"
#include "ui/EditBox.h"
#include "ui/MenuButton.h"
#include "ui/MenuMessageWnd.h"

namespace {

using scripted::Bytes;

constexpr uint32_t kFrameMs = 1000 / WApplication::kFrameRate;
constexpr int kVkReturn = 0x0D, kVkTab = 0x09;

// The server's box: type 0, then its text.
Bytes MessageBoxRecord(const std::string& text) {
    Bytes payload = {0};
    for (char c : text) payload.push_back(uint8_t(c));
    return TestServer::ShortRecord(89, payload);
}

class LoginMessageBoxTest : public ScriptedClientFixture {
protected:
    void SetUp() override { StartReturningPlayer("Scripted"); }
    template <class F>
    bool FramesUntil(F&& done) {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(kWaitMs);
        while (!done()) {
            if (std::chrono::steady_clock::now() >= deadline) return false;
            if (g_net && !g_net->HasIncoming()) g_net->WaitIncoming(int(kFrameMs));
            Frame();
        }
        return true;
    }
    void Press(uint32_t msg, WPARAM held, int x, int y) {
        g_app->SendMessage(msg, held, input_test::Point(x, y));
        Frame();
    }
    void Click(int x, int y) {
        g_app->SendMessage(WM_MOUSEMOVE, 0, input_test::Point(x, y));
        Press(WM_LBUTTONDOWN, MK_LBUTTON, x, y);
        Press(WM_LBUTTONUP, 0, x, y);
        for (int i = 0; i < 12; ++i) Frame();  // no double click with the next
    }
    template <class Window>
    void ClickButton(const Window& w, const MenuButton& b) {
        Click(w.x + b.geom.x + b.geom.w / 2, w.y + b.geom.y + b.geom.h / 2);
    }
    static MenuMessageWnd* Box() { return g_screenShell ? g_screenShell->message_box.get() : nullptr; }
    static bool BoxShown() { return Box() && Box()->IsShown(); }

    // The server list's one server, then the login screen.
    void OpenLoginScreen() {
        for (int i = 0; i < 3; ++i) Frame();
        Click(173, 190);
        Click(400, 184);
        Click(731, 453);
        ASSERT_TRUE(g_menuLogin && g_menuLogin->IsShown());
    }
    void TypeLogin(const std::string& password) {
        Click(400, 160);  // the account box
        Type("wanderer");
        Key(kVkTab, 0);
        Type(password);
    }

    // The box arrived as the answer to the step: the wait ended, it stands
    // over `screen` and is drawn with the server's words. Then a double press
    // on its button closes it, and `screen` stays in front with nothing of it
    // pressed.
    void ReadAndCloseWithADoublePress(MenuWindow* screen, const char* text) {
        ASSERT_TRUE(FramesUntil([] { return BoxShown(); })) << "the server's box never showed";
        MenuMessageWnd& box = *Box();
        EXPECT_STREQ(box.Text(), text);
        EXPECT_EQ(FrontScreen(), screen);
        const uint64_t draws = box.draw_count;
        ASSERT_TRUE(FramesUntil([&] { return !g_net->AwaitingAnswer() && box.draw_count > draws + 2; }))
            << "the login step's wait did not end, or the box was not drawn";
        for (int wait : {15, 49, 50}) EXPECT_NE(ShellCursor()->CursorMode(), wait) << "the wait pointer stayed";
        const int x = box.x + box.ok_button->geom.x + box.ok_button->geom.w / 2;
        const int y = box.y + box.ok_button->geom.y + box.ok_button->geom.h / 2;
        g_app->SendMessage(WM_MOUSEMOVE, 0, input_test::Point(x, y));
        for (int i = 0; i < 2; ++i) {
            Press(WM_LBUTTONDOWN, MK_LBUTTON, x, y);
            Press(WM_LBUTTONUP, 0, x, y);
        }
        for (int i = 0; i < 20; ++i) Frame();
        EXPECT_FALSE(box.IsShown()) << "the box did not close";
        EXPECT_EQ(FrontScreen(), screen) << "the second press reached the screen behind the box";
    }

    std::atomic<bool> served_{false}, ok_{false};
};

TEST_F(LoginMessageBoxTest, AWrongPasswordIsReadOverTheLoginScreen) {
    ASSERT_NO_FATAL_FAILURE(OpenLoginScreen());
    TypeLogin("wrongpass");
    std::thread serve([&] {
        ok_.store(server_.Accept(kWaitMs) && PlainLogin(server_) &&
                  server_.SendRecords(MessageBoxRecord("Wrong password: 2 tries left.")));
        served_.store(true);
    });
    Key(kVkReturn, '\r');
    ASSERT_TRUE(FramesUntil([&] { return served_.load(); }));
    serve.join();
    ASSERT_TRUE(ok_.load()) << "the login line did not come";
    EXPECT_EQ(g_game, nullptr) << "the game object is made only when the world is entered";
    ASSERT_NO_FATAL_FAILURE(ReadAndCloseWithADoublePress(g_menuLogin, "Wrong password: 2 tries left."));
    EXPECT_FALSE(g_menuNewLogin && g_menuNewLogin->IsShown());
    // The login screen takes the player's keys again.
    g_menuLogin->password_box->SetText("");
    Click(400, 160);
    Key(kVkTab, 0);
    Type("x");
    EXPECT_STREQ(g_menuLogin->password_box->text, "x");
}

TEST_F(LoginMessageBoxTest, ANameTakenIsReadOverTheCreationScreen) {
    ASSERT_NO_FATAL_FAILURE(OpenLoginScreen());
    TypeLogin("secret1");
    std::thread serve([&] {
        TestServer& s = server_;
        bool ok = s.Accept(kWaitMs) && PlainLogin(s) && s.SendRecords(scripted::AcceptedWithOneHero());
        // The player asks for the creation screen and presses Create: the
        // creation comes on a new connection; the login's stays until then.
        const int fd = ok ? s.AcceptConnection(kWaitMs) : -1;
        if (fd >= 0) s.Adopt(fd);
        ok = ok && fd >= 0 && PlainGreeting(s) && s.SendRecords(scripted::SessionGreeting()) &&
             s.WaitLines(2, kWaitMs) && s.SendRecords(MessageBoxRecord("That name is taken."));
        ok_.store(ok);
        served_.store(true);
    });
    Key(kVkReturn, '\r');
    ASSERT_TRUE(FramesUntil([&] {
        return served_.load() || (g_menuSelPerson && g_menuSelPerson->IsShown() && g_menuSelPerson->FilledCount());
    }));
    if (!served_.load()) {
        ClickButton(*g_menuSelPerson, *g_menuSelPerson->create_button);
        if (g_menuNewLogin && g_menuNewLogin->IsShown()) {
            if (g_menuNewLogin->name_box->Length() == 0) Type("Bryn");
            ClickButton(*g_menuNewLogin, *g_menuNewLogin->create_button);
        }
    }
    ASSERT_TRUE(FramesUntil([&] { return served_.load(); }));
    serve.join();
    ASSERT_TRUE(ok_.load()) << "the creation's lines did not come";
    ASSERT_TRUE(g_menuNewLogin && g_menuNewLogin->IsShown());
    ASSERT_NO_FATAL_FAILURE(ReadAndCloseWithADoublePress(g_menuNewLogin, "That name is taken."));
    EXPECT_FALSE(g_menuNewLogin->busy) << "the creation still waits";
}

// The hero in the list's fifth place, under the box's button: the entry
// refused, the double press on the box's button would be a double click on
// the selected hero (an entry again) if its second press reached the list.
TEST_F(LoginMessageBoxTest, AnEntryRefusedIsReadOverTheCharacterList) {
    ASSERT_NO_FATAL_FAILURE(OpenLoginScreen());
    TypeLogin("secret1");
    std::atomic<bool> entered{false};
    std::thread serve([&] {
        TestServer& s = server_;
        Bytes list = TestServer::ShortRecord(73, {2});
        DemoHero hero;
        hero.slot = 5;
        hero.id = scripted::kHeroId;
        hero.name = "Ayla";
        DemoHeroes::ListRecord(hero, 12, &list);
        bool ok = s.Accept(kWaitMs) && PlainLogin(s) && s.SendRecords(list);
        const int fd = ok ? s.AcceptConnection(kWaitMs) : -1;
        if (fd >= 0) s.Adopt(fd);
        ok = ok && fd >= 0 && PlainLogin(s) && s.SendRecords(MessageBoxRecord("Ayla is in the world already."));
        ok_.store(ok);
        served_.store(true);
        // A second entry would come on a connection of its own.
        const int again = s.AcceptConnection(2000);
        entered.store(again >= 0);
        if (again >= 0) s.Adopt(again);
    });
    Key(kVkReturn, '\r');
    ASSERT_TRUE(FramesUntil([&] {
        return served_.load() || (g_menuSelPerson && g_menuSelPerson->IsShown() && g_menuSelPerson->FilledCount());
    }));
    MenuSelPerson& sel = *g_menuSelPerson;
    Click(385, 350);  // the fifth place, the hero's
    ASSERT_EQ(sel.selected, 4);
    Key(kVkReturn, '\r');
    ASSERT_TRUE(FramesUntil([&] { return served_.load(); }));
    ASSERT_TRUE(ok_.load()) << "the slot line did not come";
    ASSERT_NO_FATAL_FAILURE(ReadAndCloseWithADoublePress(g_menuSelPerson, "Ayla is in the world already."));
    EXPECT_EQ(sel.selected, 4);
    for (int i = 0; i < 10; ++i) Frame();
    serve.join();
    EXPECT_FALSE(entered.load()) << "the second press entered the world again";
    EXPECT_FALSE(sel.busy) << "the list still waits for an entry";
}

}  // namespace
