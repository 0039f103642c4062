// The server's message box (record 89) that answers a login step before the
// world: drawn by the real frame over the login, selection or creation screen
// on the demo's art, it takes the pointer and the keys until the player closes
// it (its button, Enter, Escape or a right press on its text), and the screen
// behind takes input again. There is no game object before the world: the
// box is the screens' own, as the program makes them at start-up.
#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "app/ClientObjects.h"
#include "app/MainApp.h"
#include "engine/WBackend.h"
#include "engine/WCanvas.h"
#include "engine/WEngine.h"
#include "frontend/FrontEndScreens.h"
#include "frontend/MenuLogin.h"
#include "frontend/MenuNewLogin.h"
#include "frontend/MenuSelPerson.h"
#include "net/NetLink.h"
#include "platform/MessageBox.h"
#include "records/HandleServerMsg.h"
#include "scene/GameCursor.h"
#include "scene/ScreenShell.h"
#include "scene/WinGame.h"
#include "support/DemoWindowData.h"
#include "support/FakeClock.h"
#include "support/GlobalsFixture.h"
#include "support/MousePoint.h"
#include "support/RecordBuilder.h"
#include "ui/EditBox.h"
#include "ui/MenuButton.h"
#include "ui/MenuMessageWnd.h"

namespace {

using input_test::Point;

class MessageBoxBeforeTheWorldTest : public GlobalsFixture {
public:
    void SetUp() override {
        GlobalsFixture::SetUp();
        if (std::string why = DemoWindowData::SkipReason("menu/messagewnd.dat"); !why.empty()) GTEST_SKIP() << why;
        WEngine_SetHeadless(true);
        SetMessageBoxHeadless(true);
        WResetBackend();
        demo.Open();
        app = Objects().app.Make(nullptr, 0, 0, MainApp::kCanvasW, MainApp::kCanvasH);
        ASSERT_TRUE(app->CreateMainWindow());
        Objects().shell.Make();
        Objects().net.Make();
        InstallFakeClock(50000);
        clock_installed = true;
    }
    void TearDown() override {
        if (app) app->MainWindow().Destroy();
        if (clock_installed) RemoveFakeClock();
        GlobalsFixture::TearDown();
        demo.Close();
        WResetBackend();
    }
    // One frame of the main loop; the pixels of the box's rectangle as shown.
    std::vector<uint16_t> Frame(const MenuWindow& box) {
        g_fakeNow += 33;
        app->Idle();
        const WCanvas& canvas = *app->CurrentCanvas();
        std::vector<uint16_t> inside;
        for (int y = box.y; y < box.y + box.h; ++y)
            for (int x = box.x; x < box.x + box.w; ++x)
                inside.push_back(canvas.Pixels()[size_t(y + canvas.OriginY()) * size_t(MainApp::kCanvasW) +
                                                 size_t(x + canvas.OriginX())]);
        return inside;
    }
    void Click(int x, int y) {
        g_fakeNow += 1000;
        app->SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, Point(x, y));
        app->SendMessage(WM_LBUTTONUP, 0, Point(x, y));
    }
    void Key(int vkey, int ch) {
        app->SendMessage(WM_KEYDOWN, WPARAM(vkey), 0);
        if (ch) app->SendMessage(WM_CHAR, WPARAM(ch), 0);
        app->SendMessage(WM_KEYUP, WPARAM(vkey), 0);
    }
    // The server's box as the answer to the login step the screen waits for.
    void BoxArrives() {
        g_net->AwaitAnswer();
        std::vector<uint8_t> rec = RecordBuilder::Short(89).U8(0).Raw("That name is taken.").Buffer(64);
        HandleServerMsg(rec.data(), rec.size());
    }

    DemoWindowData demo;
    MainApp* app = nullptr;
    bool clock_installed = false;
};

TEST_F(MessageBoxBeforeTheWorldTest, TheBoxIsDrawnOverTheScreenAndClosesAsInTheWorld) {
    struct Case {
        const char* what;
        std::function<MenuWindow*()> screen;
    };
    const Case screens[] = {
        {"the login screen",
         [] {
             EnsureLoginScreen();
             g_menuLogin->Show(true);
             return static_cast<MenuWindow*>(g_menuLogin);
         }},
        {"the selection screen",
         [] {
             EnsureSelPersonScreen();
             g_menuSelPerson->Show(true);
             return static_cast<MenuWindow*>(g_menuSelPerson);
         }},
        {"the creation screen",
         [] {
             EnsureNewLoginScreen();
             g_menuNewLogin->Show(true);
             return static_cast<MenuWindow*>(g_menuNewLogin);
         }},
    };
    struct Close {
        const char* what;
        std::function<void(MessageBoxBeforeTheWorldTest&, MenuMessageWnd&)> act;
    };
    const Close closes[] = {
        {"its first button",
         [](MessageBoxBeforeTheWorldTest& t, MenuMessageWnd& b) {
             t.Click(b.x + b.ok_button->geom.x + 5, b.y + b.ok_button->geom.y + 5);
         }},
        {"Enter", [](MessageBoxBeforeTheWorldTest& t, MenuMessageWnd&) { t.Key(VK_RETURN, 13); }},
        {"Escape", [](MessageBoxBeforeTheWorldTest& t, MenuMessageWnd&) { t.Key(VK_ESCAPE, 27); }},
        {"a right press on its text",
         [](MessageBoxBeforeTheWorldTest& t, MenuMessageWnd& b) {
             t.app->SendMessage(WM_RBUTTONDOWN, MK_RBUTTON,
                                Point(b.x + MenuMessageWnd::kTextX + 10, b.y + MenuMessageWnd::kTextY + 10));
             t.app->SendMessage(WM_RBUTTONUP, 0,
                                Point(b.x + MenuMessageWnd::kTextX + 10, b.y + MenuMessageWnd::kTextY + 10));
         }},
    };
    const char* pictures = std::getenv("VD_WRITE_PICTURES");
    for (const Case& c : screens) {
        for (const Close& close : closes) {
            SCOPED_TRACE(std::string(c.what) + ", closed by " + close.what);
            MenuWindow* screen = c.screen();
            ASSERT_EQ(FrontScreen(), screen);
            ASSERT_EQ(g_game, nullptr);
            MenuMessageWnd* box = g_screenShell->message_box.get();
            const int drawsBefore = box ? box->draw_count : 0;
            if (box) box->Show(false);
            Frame(*screen);
            BoxArrives();
            box = g_screenShell->message_box.get();
            ASSERT_NE(box, nullptr);
            ASSERT_TRUE(box->IsShown());
            ASSERT_GT(box->w, 0);
            const std::vector<uint16_t> shown = Frame(*box);
            EXPECT_GT(box->draw_count, drawsBefore) << "the frame does not draw the box";
            if (pictures && &close == &closes[0]) {
                const std::string name = std::string(pictures) + "/box_over_" + screen->ClassName() + ".bmp";
                app->SaveScreenshot(name.c_str());
            }
            // The box holds the input: a press behind it and typed letters do nothing.
            if (g_menuLogin && screen == g_menuLogin) {
                g_menuLogin->account_box->SetText("");
                app->SendMessage(WM_CHAR, 'q', 0);
                EXPECT_STREQ(g_menuLogin->account_box->text, "");
            }
            close.act(*this, *box);
            EXPECT_FALSE(box->IsShown()) << "the box did not close";
            const std::vector<uint16_t> after = Frame(*box);
            EXPECT_NE(shown, after) << "the box's picture stayed";
            EXPECT_EQ(FrontScreen(), screen);
            screen->Show(false);
        }
    }
}

}  // namespace
