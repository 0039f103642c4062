// The main window's input messages: keys, characters, mouse buttons and wheel,
// routed to the front-end screens, the game screen and the focused edit control.
#include <algorithm>
#include <utility>

#include "app/MainApp.h"
#include "app/WheelHandler.h"
#include "core/EditFocus.h"
#include "core/InputState.h"
#include "frontend/FrontEndScreens.h"
#include "frontend/MenuAgreement.h"
#include "frontend/MenuLogin.h"
#include "frontend/MenuNewLogin.h"
#include "frontend/MenuSelPerson.h"
#include "frontend/MenuServer.h"
#include "frontend/MenuStaff.h"
#include "platform/Clock.h"
#include "scene/ScreenShell.h"
#include "scene/WinGame.h"
#include "ui/EditBox.h"
#include "ui/MenuMessageWnd.h"
#include "ui/NoticeBanner.h"
#include "ui/WheelScroll.h"
#include "windows/GameWindows.h"
#include "windows/info/MenuTalk.h"

namespace {

constexpr int kGameW = 800;
constexpr int kGameH = 600;

// A press, a wheel turn or a scrolling key before the world goes to the shown
// screen in front (FrontScreen) and to no screen behind it, whatever it does
// with it: a screen left shown under another (the server list under the
// creation screen after a session ended) takes nothing it does not show.
template <class F>
bool OfferToScreens(F&& offer) {
    MenuWindow* const front = FrontScreen();
    return front && offer(front) != 0;
}

// Whether a screen before the world is shown: then the game takes no input.
bool ScreenInFront() { return FrontScreen() != nullptr; }

// Whether the focused edit control takes the keys nobody consumed: with a
// screen before the world in front only an edit box of that screen does (the
// box of a screen left shown behind it, or of a hidden one, takes nothing).
bool FocusTakesKeys() {
    if (!EditFocusTakesKeys()) return false;
    MenuWindow* const front = FrontScreen();
    if (!front) return true;
    const auto* box = dynamic_cast<const EditBox*>(g_focusEdit);
    return box && box->geometry.owner == front;
}

bool GameShown() { return g_game && g_game->IsShown(); }

// Mouse positions: x in the low and y in the high 16 bits, both unsigned, so a
// negative coordinate of a captured mouse arrives as a large value.
int MouseX(LPARAM lParam) { return int(uint32_t(lParam) & 0xFFFF); }
int MouseY(LPARAM lParam) { return int((uint32_t(lParam) >> 16) & 0xFFFF); }

void KeyDownMod(WPARAM vkey) {
    if (g_keyMods) g_keyMods->KeyDown(int(vkey));
}
void KeyUpMod(WPARAM vkey) {
    if (g_keyMods) g_keyMods->KeyUp(int(vkey));
}

}  // namespace

MenuWindow* MainApp::BoxOverScreens() {
    if (!ScreenInFront() || !g_screenShell) return nullptr;
    MenuMessageWnd* box = g_screenShell->message_box.get();
    return box && box->IsShown() ? box : nullptr;
}

void MainApp::NoteBoxClosed(MenuWindow& box) {
    if (box.IsShown()) return;
    box_closed_by_pointer_ = true;
    box_closed_at_ = timeGetTime();
}

bool MainApp::SecondPressOnAClosedBox() {
    const bool quick = box_closed_by_pointer_ && uint32_t(timeGetTime() - box_closed_at_) < kDoubleClickTime;
    box_closed_by_pointer_ = false;
    return quick;
}

// ---------------------------------------------------------------- mouse

namespace {
// A notice that lasts until the player acts ends with his next press or key.
void EndLastingNotice() {
    if (NoticeBanner* banner = ShellBanner()) banner->EndLasting();
}
}  // namespace

int MainApp::OnLButtonDown(WPARAM wParam, LPARAM lParam) {
    EndLastingNotice();
    NoteLeftPress(timeGetTime(), MouseX(lParam), MouseY(lParam));
    left_down = 1;
    if (MenuWindow* box = BoxOverScreens()) {
        // Before the world nothing drags a window: the press only works its buttons.
        if (box->HitTest(MouseX(lParam), MouseY(lParam))) box->OnLButtonDown(wParam, lParam);
        if (g_dragWindow == box) g_dragWindow = nullptr;
        left_press_held_ = true;
        NoteBoxClosed(*box);
        return 1;
    }
    if (SecondPressOnAClosedBox()) {
        left_press_held_ = true;
        return 1;
    }
    if (OfferToScreens([&](MenuWindow* s) { return s->OnLButtonDown(wParam, lParam); })) return 1;
    if (!ScreenInFront() && GameShown() && g_game->OnLButtonDown(wParam, lParam) != 0) return 1;
    return 0;
}

int MainApp::OnLButtonUp(WPARAM wParam, LPARAM lParam) {
    left_down = 0;
    const bool held = std::exchange(left_press_held_, false);
    if (MenuWindow* box = BoxOverScreens()) {
        box->OnLButtonUp(wParam, lParam);
        NoteBoxClosed(*box);
        return 1;
    }
    if (held) return 1;
    if (OfferToScreens([&](MenuWindow* s) { return s->OnLButtonUp(wParam, lParam); })) return 1;
    if (!ScreenInFront() && GameShown() && g_game->HandleLButtonUp(wParam, lParam) != 0) return 1;
    return 0;
}

int MainApp::OnRButtonUp(WPARAM wParam, LPARAM lParam) {
    if (std::exchange(right_press_held_, false) || BoxOverScreens()) return 1;
    // The screens know no right button: a right release reaches them as a left one.
    if (OfferToScreens([&](MenuWindow* s) { return s->OnLButtonUp(wParam, lParam); })) return 1;
    if (!ScreenInFront() && GameShown() && g_game->HandleRButtonUp(wParam, lParam) != 0) return 1;
    return 0;
}

int MainApp::OnRButtonDown(WPARAM wParam, LPARAM lParam) {
    EndLastingNotice();
    left_down = 1;
    if (MenuWindow* box = BoxOverScreens()) {
        // A right press on the box's text closes it, as in the world.
        if (box->HitTest(MouseX(lParam), MouseY(lParam))) box->OnRButtonDown(wParam, lParam);
        right_press_held_ = true;
        NoteBoxClosed(*box);
        return 1;
    }
    if (SecondPressOnAClosedBox()) {
        right_press_held_ = true;
        return 1;
    }
    if (!ScreenInFront() && GameShown() && g_game->OnRButtonDown(wParam, lParam) != 0) return 1;
    return 0;
}

int MainApp::OnMouseMove(WPARAM wParam, LPARAM lParam) {
    const int x = MouseX(lParam);
    const int y = MouseY(lParam);
    if (windowed) {
        // The move's own place, in client coordinates with their sign (a
        // captured pointer left of or above the window is negative): off the
        // game area's left or top edge the system's pointer shows.
        if (LParamX(lParam) <= 0 || LParamY(lParam) <= 0) {
            if (!cursor_shown) {
                WShowCursor(true);
                cursor_shown = 1;
            }
        } else if (cursor_shown) {
            WShowCursor(false);
            cursor_shown = 0;
        }
    }
    if (!(x > 0 && x < kGameW && y > 0 && y < kGameH)) return -1;
    pointer_x = x;
    pointer_y = y;
    EndHoverOutside(x, y, wParam, lParam);
    if (MenuWindow* box = BoxOverScreens()) {
        box->OnMouseMove(wParam, lParam);
        return -1;
    }
    if (OfferToScreens([&](MenuWindow* s) { return s->OnMouseMove(wParam, lParam); })) return -1;
    if (!ScreenInFront() && GameShown()) g_game->OnMouseMove(wParam, lParam);
    return -1;
}

int MainApp::OnMouseWheel(WPARAM wParam, LPARAM lParam) {
    if (BoxOverScreens()) return 0;
    if (RouteWheelToHandler(wParam)) return 0;
    const int16_t delta = int16_t(uint16_t((wParam >> 16) & 0xFFFF));
    const int px = int(int16_t(uint32_t(lParam) & 0xFFFF)), py = int(int16_t((uint32_t(lParam) >> 16) & 0xFFFF));
    if (OfferToScreens([&](MenuWindow* s) { return WheelScrollWindow(s, px, py, delta) ? 1 : 0; })) return 0;
    if (ScreenInFront() || !GameShown()) return 0;
    // What lies over the scene (the quit dialog, the world map, the sect map)
    // is in front of every window: it has the wheel before them and the chat box.
    if (g_game->WheelOverScene(px, py, delta)) return 0;
    MenuTalk* talk = g_game->windows->talk.get();
    if (talk && g_game->window_count > 0 && g_game->window_stack[0] == talk) return talk->ScrollText(delta);
    // The topmost window under the pointer scrolls what lies there.
    const int n = std::min(g_game->window_count, int(WinGame::kWindowStackSize));
    for (int i = 0; i < n; ++i) {
        MenuWindow* w = g_game->window_stack[i];
        if (!w || !w->IsShown() || !w->HitTest(px, py)) continue;
        if (WheelScrollWindow(w, px, py, delta)) return 0;
        break;
    }
    return g_game->ScrollChat(delta > 0 ? 1 : 0);
}

int MainApp::OnMButtonUp(WPARAM, LPARAM) {
    if (GameShown()) return g_game->ScrollChat(2);
    return 0;
}

// ---------------------------------------------------------------- keys

int MainApp::OnSysKeyUp(WPARAM wParam, LPARAM) {
    KeyUpMod(wParam);
    return 0;
}

int MainApp::OnSysKeyDown(WPARAM wParam, LPARAM lParam) {
    KeyDownMod(wParam);
    if (wParam == WPARAM(VK_MENU)) return -1;
    if (GameShown()) return g_game->HandleSysKeyDown(int(wParam), lParam);
    return 0;
}

int MainApp::OnSysChar(WPARAM wParam, LPARAM lParam) {
    if ((lParam & KF_ALTDOWN_LPARAM) == 0) return 0;
    if (wParam == WPARAM(VK_RETURN)) {
        windowed = windowed ? 0 : 1;
        ApplyDisplayMode();
    } else if (GameShown()) {
        g_game->HandleSysChar(int(wParam), lParam);
    }
    return -1;
}

int MainApp::OnKeyUp(WPARAM wParam, LPARAM lParam) {
    KeyUpMod(wParam);
    if (wParam == WPARAM(VK_SNAPSHOT)) {
        TakeScreenshot();
    } else if (GameShown()) {
        g_game->HandleKeyUp(int(wParam), lParam);
    }
    return 0;
}

int MainApp::OnKeyDown(WPARAM wParam, LPARAM lParam) {
    EndLastingNotice();
    suppress_char = 0;
    KeyDownMod(wParam);
    if (MenuWindow* box = BoxOverScreens()) {
        // Enter and Escape answer the box; no key or character reaches the
        // screen behind it while it is shown.
        box->OnKeyDown(int(wParam), lParam);
        suppress_char = 1;
        return 0;
    }
    MenuWindow* const front = FrontScreen();
    if (front && (front == g_menuLogin || front == g_menuServer)) front->OnKeyDown(int(wParam), lParam);
    // Before the world, the scrolling keys move the text or list of the shown
    // screen (the agreement's terms), as the wheel does.
    if (!GameShown())
        OfferToScreens([&](MenuWindow* s) { return KeyScrollWindow(s, pointer_x, pointer_y, int(wParam)); });
    if (!front && GameShown()) g_game->OnKeyDown(int(wParam), lParam);
    if (FocusTakesKeys()) g_focusEdit->OnKeyDown(int(wParam), lParam);
    return 0;
}

int MainApp::OnChar(WPARAM wParam, LPARAM lParam) {
    if (!suppress_char && !BoxOverScreens()) {
        const int ch = int(wParam);
        int r = 0;
        MenuWindow* const front = FrontScreen();
        if (front && front == g_menuLogin)
            r = g_menuLogin->OnChar(ch, lParam);
        else if (front && front == g_menuSelPerson)
            r = g_menuSelPerson->OnChar(ch, lParam);
        else if (!front && GameShown())
            r = g_game->HandleChar(ch, lParam);
        if (r != -1 && FocusTakesKeys()) g_focusEdit->OnChar(ch, lParam);
    }
    suppress_char = 0;
    return 0;
}
