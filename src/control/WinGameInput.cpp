// Input of the game screen: mouse, keys and characters on the game's windows.
// Presses, moves and releases are offered to the open windows from the front
// (the first that takes one ends the offering); keys likewise, a window taking a
// key by returning 0 from its OnKeyDown. A window grabbed by a press on its free
// area (g_dragWindow) follows the mouse while the left button is held.
#include <cstdio>
#include <memory>

#include "control/Walking.h"
#include "control/WorldMap.h"
#include "core/EditFocus.h"
#include "core/InputState.h"
#include "frontend/MenuQuit.h"
#include "net/SendLine.h"
#include "platform/Clock.h"
#include "scene/GameCursor.h"
#include "scene/GameWindows.h"
#include "scene/RoleAttr.h"
#include "scene/WinGame.h"
#include "scene/WindowStack.h"
#include "ui/ChatBox.h"
#include "ui/ChatInput.h"
#include "ui/DescPopup.h"
#include "ui/EditBox.h"
#include "ui/EmoteIconSet.h"
#include "ui/MemoEdit.h"
#include "ui/MenuButton.h"
#include "windows/social/MenuOthers.h"

namespace {

constexpr int kVkEscape = 27;
constexpr int kVkF1 = 112;
constexpr int kVkF10 = 121;
constexpr int kVkF12 = 123;
constexpr int kVkOem3 = 192;  // the key left of 1
constexpr int kVkCtrl = 17;
constexpr int kCharCtrlS = 19;
// Cursor modes that Ctrl keeps; releasing Ctrl leaves them through mode 52.
constexpr int kCursorShopDrag = 32;  // an NPC-shop item dragged toward the bag
constexpr int kCtrlModeA = 29, kCtrlModeB = 51, kCtrlModeLeave = 52;

// Mouse positions: x in the low and y in the high 16 bits.
int MouseX(LPARAM lParam) { return int(uint32_t(lParam) & 0xFFFF); }
int MouseY(LPARAM lParam) { return int((uint32_t(lParam) >> 16) & 0xFFFF); }

bool Shown(MenuWindow* w) { return w && w->IsShown(); }

// The number of windows in the stack, kept within the array.
int StackCount(const WinGame& game) {
    const int n = game.window_count;
    return n < 0 ? 0 : (n > WinGame::kWindowStackSize ? WinGame::kWindowStackSize : n);
}

// The first shown window of the stack, from the front, that contains the point.
MenuWindow* WindowAt(const WinGame& game, int x, int y) {
    const int count = StackCount(game);
    for (int i = 0; i < count; ++i) {
        MenuWindow* w = game.window_stack[i];
        if (Shown(w) && w->HitTest(x, y)) return w;
    }
    return nullptr;
}

// Button releases go to the first window under the pointer; always taken.
int RouteButtonUp(const WinGame& game, WPARAM wParam, LPARAM lParam) {
    // The main bar's small buttons and, while the chat box shows its scroll-back
    // pane, the pane's button take the release first.
    const int x = MouseX(lParam), y = MouseY(lParam);
    for (int i = 0; i < game.bar_small_count && i < WinGame::kBarSmallButtons; ++i) {
        MenuButton* b = game.bar_small_buttons[i];
        if (b && b->HitTest(x, y)) {
            b->OnLButtonUp(wParam, lParam);
            return 1;
        }
    }
    if (game.chat_box && game.chat_box->scrolled_back && game.chat_toggle_button &&
        game.chat_toggle_button->HitTest(x, y)) {
        game.chat_toggle_button->OnLButtonUp(wParam, lParam);
        return 1;
    }
    if (MenuWindow* w = WindowAt(game, MouseX(lParam), MouseY(lParam))) w->OnLButtonUp(wParam, lParam);
    return 1;
}

// The chat line's emote cursor, shown while a code picked from the tool bar waits.
constexpr int kCursorChatPick = 63;

// A text picked from the chat tool bar's panel goes where the player types: the
// focused edit control while the chat line is not typing, else the chat line,
// which then types.
void InsertPicked(WinGame& game, const char* text) {
    const bool typing = game.chat_typing != 0;
    if (!typing && g_focusEdit) {
        if (g_focusEditKind == kEditKindBox)
            static_cast<EditBox*>(g_focusEdit)->InsertText(text);
        else if (g_focusEditKind == kEditKindMemo)
            static_cast<MemoEdit*>(g_focusEdit)->InsertText(text);
        return;
    }
    if (!game.chat_input) return;
    game.chat_input->InsertText(text);
    if (!typing) {
        game.chat_typing = 1;
        if (game.cursor) game.cursor->SetMode(kCursorChatPick);
    }
}

// A press on the chat tool bar's open panel: an emote code (panel 1), a VIP
// colour or a colour text (panel 2). The panel closes on a pick; true when the
// press was taken.
bool PressChatToolbarPanel(WinGame& game, int x, int y) {
    MenuOthers* bar = game.windows ? game.windows->others.get() : nullptr;
    if (!Shown(bar)) return false;
    if (bar->panel_mode == 1) {
        if (x < 30 || x > 629 || y < 50 || y > 449) return false;
        const int n = (x - 30) / 60 + ((y - 50) / 40) * 10;
        if (n >= 89 || !g_emoteIcons || !g_emoteIcons->Icon(n)) return false;
        char code[8];
        std::snprintf(code, sizeof code, "#%02d", n);
        InsertPicked(game, code);
        bar->panel_mode = 0;
        return true;
    }
    if (bar->panel_mode == 2) {
        if (g_roleAttr && g_roleAttr->vip_flag && y >= 390 && y <= 403) {
            static constexpr char kLetters[] = "RGYBMCW";
            for (int i = 0; i < 7; ++i) {
                if (x >= 489 + 23 * i && x <= 502 + 23 * i) {
                    game.vip_letter = kLetters[i];
                    bar->panel_mode = 0;
                    return true;
                }
            }
        }
        if (x < 30 || x > 729 || y < 50 || y > 449) return false;
        const int col = (x - 30) / 70, row = (y - 50) / 20;
        if (col >= MenuOthers::kTextColumns || row >= MenuOthers::kTextRows) return false;
        const MenuOthers::PanelText& entry = bar->panel_texts[row][col];
        if (entry.text[0] == '\0') return false;
        char text[MenuOthers::kTextSize + 2];
        std::snprintf(text, sizeof text, "*%.*s", MenuOthers::kTextSize, entry.text);
        ClearEditFocus();
        if (game.chat_input) game.chat_input->InsertText(text);
        game.chat_typing = 1;
        if (game.cursor) game.cursor->SetMode(kCursorChatPick);
        bar->panel_mode = 0;
        return true;
    }
    return false;
}

// The world map while it is open: it takes every input event first.
WorldMap* ShownWorldMap(WinGame& game) {
    WorldMap* m = game.windows ? game.windows->world_map.get() : nullptr;
    return m && m->IsShown() ? m : nullptr;
}

}  // namespace

int WinGame::OnLButtonDown(WPARAM wParam, LPARAM lParam) {
    const int x = MouseX(lParam), y = MouseY(lParam);
    // The quit dialog is not in the window stack; while shown it takes every press.
    if (Shown(windows->quit.get())) return windows->quit->OnLButtonDown(wParam, lParam);
    if (WorldMap* m = ShownWorldMap(*this)) return m->OnClick(x, y);
    // TODO(#31): the sect map takes the press first.
    // TODO(#18): the open popup menus are offered the press next.
    if (PressChatToolbarPanel(*this, x, y)) return 1;

    g_mouseDown = 1;
    g_dragWindow = nullptr;
    mouse_x = x;
    mouse_y = y;

    if (MenuWindow* w = WindowAt(*this, x, y)) {
        // The chat tool bar keeps its place; any other window comes to the front.
        if (w != windows->others.get() && window_stack[0] != w) {
            UpdateWindowStack(w);
            w->redraw = 1;
        }
        w->OnLButtonDown(wParam, lParam);
        return 1;
    }
    // TODO(player control): cursor modes, the chat line, chat-box links and the head-up
    // display take the press before the ground; actors and items on the ground
    // come with the rest of the press handling.
    g_pressX = x;
    g_pressY = y;
    if (g_walker.mouse_swap == 0 && g_walker.PressToWalk(0, x, y)) return 1;
    return 0;
}

int WinGame::OnMouseMove(WPARAM wParam, LPARAM lParam) {
    const int x = MouseX(lParam), y = MouseY(lParam);
    if (Shown(windows->quit.get())) return windows->quit->OnMouseMove(wParam, lParam);
    if (WorldMap* m = ShownWorldMap(*this)) return m->OnMouseMove(x, y);
    // TODO(#31): the sect map takes the move first.
    // TODO(#18): the open popup menus are offered the move next.

    if (g_mouseDown == 1 && Shown(g_dragWindow)) {
        MenuWindow* w = g_dragWindow;
        if (w->movable == 1) {
            // SetPos keeps the first position as the window's home.
            w->SetPos(w->x + (x - mouse_x), w->y + (y - mouse_y));
            w->redraw = 1;
            if (window_count <= 0 || window_stack[0] != w) w->Show(true);
        } else {
            w->OnMouseMove(wParam, lParam);
        }
        mouse_x = x;
        mouse_y = y;
        return 1;
    }
    mouse_x = x;
    mouse_y = y;

    if (desc_popup) desc_popup->Clear(wParam, lParam);
    if (MenuWindow* w = WindowAt(*this, x, y)) {
        w->OnMouseMove(wParam, lParam);
        // The window that took the move owns what the description popup shows.
        if (desc_popup) desc_popup->subject = w;
        return 1;
    }
    // The head-up display's numbers (experience, gauges, insignia) take it.
    if (UpdateHudTooltip(x, y)) return 1;
    // TODO(#31): chat-box links, actors and cursor modes take the move here.
    return 0;
}

int WinGame::OnRButtonDown(WPARAM, LPARAM lParam) {
    if (Shown(windows->quit.get())) return 0;
    const int x = MouseX(lParam), y = MouseY(lParam);
    if (WorldMap* m = ShownWorldMap(*this)) return m->OnRButtonDown(x, y);
    if (WindowAt(*this, x, y)) return 0;
    // TODO(player control): the right button's actions on actors and the skill cursor.
    if (g_walker.mouse_swap == 1 && g_walker.PressToWalk(1, x, y)) {
        g_rightDown = 1;
        return 1;
    }
    return 0;
}

int WinGame::OnKeyDown(int key, LPARAM lParam) {
    if (WorldMap* m = ShownWorldMap(*this)) return m->OnKeyDown(key);
    // TODO(#31): the sect map takes the key first.
    if (key == kVkEscape && Shown(windows->quit.get())) {
        windows->quit->Show(false);
        return 1;
    }
    // TODO(#31): Esc goes to the shop's sell and the trade windows here.

    // A window may show or hide others while it handles the key: offer it to the
    // windows as the stack stood when the key came.
    MenuWindow* open[kWindowStackSize];
    const int count = StackCount(*this);
    for (int i = 0; i < count; ++i) open[i] = window_stack[i];
    for (int i = 0; i < count; ++i)
        if (Shown(open[i]) && open[i]->OnKeyDown(key, lParam) == 0) return 1;

    if (key == kVkF12) {
        // Every open window back to where it first stood; a window that was
        // never moved has no home yet and stays.
        for (int i = 0, n = StackCount(*this); i < n; ++i) {
            MenuWindow* w = window_stack[i];
            if (!w) continue;
            if (w->home_x != MenuWindow::kHomeUnset) w->x = w->home_x;
            if (w->home_y != MenuWindow::kHomeUnset) w->y = w->home_y;
            w->redraw = 1;
        }
    }
    // TODO(#31): the game's own keys, the chat line and the shortcut bar's keys
    // follow.
    return 0;
}

int WinGame::HandleLButtonUp(WPARAM wParam, LPARAM lParam) {
    if (WorldMap* m = ShownWorldMap(*this)) return m->OnLButtonUp(MouseX(lParam), MouseY(lParam));
    // TODO(#31): the sect map takes the release first.
    g_mouseDown = 0;
    g_dragWindow = nullptr;
    g_pressX = g_pressY = -1;
    g_leftHeld = 0;
    g_leftHeldTime = 0;
    if (g_walker.mouse_swap == 0) g_walker.hold_walk = 0;
    // TODO(#16): a shop item dropped on the item window asks for an amount (the
    // amount dialog); the tutorial's pointer capture comes next.
    if (cursor && cursor->mode == kCursorShopDrag) {
        cursor->SetMode(0);
        cursor->drag_id = 0;
    }
    return RouteButtonUp(*this, wParam, lParam);
}

int WinGame::HandleRButtonUp(WPARAM wParam, LPARAM lParam) {
    g_mouseDown = 0;
    g_dragWindow = nullptr;
    g_pressX = g_pressY = -1;
    g_rightDown = 0;
    g_rightHeld = 0;
    g_rightHeldTime = 0;
    if (g_walker.mouse_swap == 1) g_walker.hold_walk = 0;
    // TODO(windows): the pet command bar takes the release when it is in front.
    return RouteButtonUp(*this, wParam, lParam);
}

int WinGame::HandleSysKeyDown(int key, LPARAM lParam) {
    if (ShownWorldMap(*this)) return 1;
    // TODO(#31): while the sect map is open the key is swallowed, 1.
    if (key >= kVkF1 && key <= kVkF10) {
        // Alt+F1..F10 act as F1..F10.
        OnKeyDown(key, lParam);
        return -1;
    }
    if (key == kVkOem3) {
        // The key left of 1 opens the chat tool bar on its emote panel, or
        // closes the open panel and leaves the bar shown.
        if (!windows->others) windows->others = std::make_unique<MenuOthers>(nullptr, 0, 0, 0, 0);
        if (windows->others->IsShown() && windows->others->panel_mode > 0) {
            windows->others->panel_mode = 0;
        } else {
            windows->others->Show(true);
            windows->others->panel_mode = 1;
        }
        return -1;
    }
    return 0;
}

int WinGame::HandleSysChar(int, LPARAM) { return 0; }

int WinGame::HandleKeyUp(int key, LPARAM) {
    if (WorldMap* m = ShownWorldMap(*this)) return m->OnKeyUp(key);
    // TODO(#31): the sect map takes the release first.
    if (key == kVkCtrl && cursor && (cursor->mode == kCtrlModeA || cursor->mode == kCtrlModeB))
        cursor->SetMode(kCtrlModeLeave);
    return 0;
}

int WinGame::HandleChar(int ch, LPARAM) {
    if (WorldMap* m = ShownWorldMap(*this)) return m->OnChar(ch);
    // TODO(#31): the sect map takes the character first.
    // TODO(#16): the amount dialog, and the shop, trade and book windows, take it
    // when in front.
    // TODO(#31): Ctrl+C copies the id under the pointer (actors and the chat box's
    // lines); other characters go to the chat line while it types.
    if (ch == kCharCtrlS) {
        char line[] = "pf 4131.@\r\n";
        SendLine(line, int(sizeof line) - 1);
        return 0;
    }
    return 0;
}

void WinGame::OnShownChanged() {
    if (!chat_first) chat_typing = 0;
    if (!IsShown()) {
        chat_typing = 0;
        g_walker.ReleaseButtons();
        g_pendingPathIndex = 0;
        StopBarSlides();
    }
}

void WinGame::AddElapsedPlayTime() {
    if (play_time < 0) play_time = 0;
    const uint32_t now = timeGetTime();
    const uint32_t tenths = (now - play_time_tick) / 100;
    play_time += int(tenths);
    // The stamp moves by the tenths counted, so the part of a tenth already
    // passed is not lost when this runs more often than ten times a second.
    play_time_tick += tenths * 100;
}

int WinGame::ScrollChat(int) { return 0; }
void WinGame::StepTowardScreenPoint(int x, int y) { g_walker.StepTowardScreenPoint(x, y); }
void WinGame::ReceiveMail(RecordView) {}
