#include "frontend/MenuQuit.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "core/Audio.h"
#include "core/Config.h"
#include "core/InputState.h"
#include "core/TextTable.h"
#include "engine/WCanvas.h"
#include "engine/WFile.h"
#include "frontend/FrontEndHooks.h"
#include "frontend/FrontEndScreens.h"
#include "frontend/MenuLogin.h"
#include "frontend/MenuNewLogin.h"
#include "frontend/MenuServer.h"
#include "frontend/MenuStaff.h"
#include "net/SendLine.h"
#include "platform/Profile.h"
#include "scene/GameCursor.h"
#include "scene/Person.h"
#include "scene/PersonScene.h"
#include "scene/WinGame.h"
#include "ui/FontCache.h"
#include "ui/FontDesc.h"
#include "ui/MenuButton.h"
#include "ui/TextDraw.h"
#include "windows/GameWindows.h"
#include "windows/character/MenuPetCmd.h"
#include "windows/info/WorldMap.h"
#include "windows/social/MenuOthers.h"
#include "windows/trade/MenuArk.h"
#include "windows/trade/MenuShop.h"

namespace {

constexpr char kPack[] = "menu/quit.dat";
constexpr char kSharePack[] = "menu/share.dat";
constexpr char kBackImage[] = "menu/quit/back.tcb";
constexpr char kButtonImage[] = "menu/share/share_button3.tca";
constexpr int kFontHeight = 14;

// Cursor modes that stay while the pointer is over the dialog (item and
// command modes in progress); every other mode ends.
constexpr int kKeptCursorModes[] = {2, 3, 4, 5, 8, 14, 16, 17, 19, 20, 21, 22, 23, 32, 33, 34, 35, 55, 57, 67, 69};

int PointX(LPARAM lParam) { return int(int16_t(uint32_t(lParam) & 0xFFFF)); }
int PointY(LPARAM lParam) { return int(int16_t((uint32_t(lParam) >> 16) & 0xFFFF)); }

}  // namespace

MenuQuit::MenuQuit(HINSTANCE, int px, int py, int pw, int ph) : HideableWindow(px, py, pw, ph) {
    const bool opened = WFile::OpenDataFile(kPack);
    const bool shareOpened = WFile::OpenDataFile(kSharePack);
    if (back.Load(kBackImage) == 0) {
        w = back.w;
        h = back.h;
    }
    struct Spec {
        std::unique_ptr<MenuButton>* slot;
        int y, caption;
        void (MenuQuit::*action)();
    };
    const Spec specs[] = {
        {&quit_button, kQuitY, kQuitCaptionLine, &MenuQuit::OnQuitGame},
        {&close_button, kCloseY, kCloseCaptionLine, &MenuQuit::OnClose},
        {&back_button, kBackY, kBackCaptionLine, &MenuQuit::OnBackToServerList},
    };
    int i = 0;
    for (const Spec& s : specs) {
        *s.slot = std::make_unique<MenuButton>(this, kButtonX, s.y, 0, 0, GetTextLine(s.caption));
        (*s.slot)->LoadImage(kButtonImage);
        (*s.slot)->on_click = [this, action = s.action] { (this->*action)(); };
        button_list[i++] = s.slot->get();
    }
    font = MenuTextFont(kFontHeight);
    Open(0);
    if (shareOpened) WFile::CloseDataFile(kSharePack);
    if (opened) WFile::CloseDataFile(kPack);
}

MenuQuit::~MenuQuit() {
    for (MenuButton* b : button_list)
        if (b && g_hoverButton == b) g_hoverButton = nullptr;
    if (g_dragWindow == this) g_dragWindow = nullptr;
}

void MenuQuit::Show(bool flag) {
    if (!flag)
        for (MenuButton* b : button_list) {
            b->state = 1;
            b->geom.dirty = 1;
        }
    SetShownFlag(flag);
    if (flag && g_game) {
        // Hiding a window takes it out of the stack: walk a copy.
        MenuWindow* stack[WinGame::kWindowStackSize];
        const int n = std::clamp(g_game->window_count, 0, WinGame::kWindowStackSize);
        std::copy(g_game->window_stack, g_game->window_stack + n, stack);
        const MenuWindow* keep = g_game->windows->others.get();
        const MenuWindow* box = g_game->windows->ark.get();  // a running box game stays in view
        for (int i = 0; i < n; ++i)
            if (stack[i] && stack[i] != keep && stack[i] != box && stack[i] != this) stack[i]->Show(false);
    }
    redraw = 1;
}

int MenuQuit::Open(int) {
    SetShownFlag(false);
    SetPos((kCentreW - w) / 2, (kCentreH - h) / 2);
    return 1;
}

void MenuQuit::Draw(WCanvas* canvas) {
    if (!canvas) return;
    if (font) DrawText(canvas, font, x + kTextX, y + kTextY, kGoodBye, 0x000000, 0);
    for (MenuButton* b : button_list) b->Draw(canvas, x, y, MenuButton::kAbsoluteAlpha);
    if (back.HasPicture()) {
        canvas->SetPos(x, y);
        canvas->Draw(back.sprite, 0);
    }
    redraw = 0;
}

MenuButton* MenuQuit::ButtonAt(LPARAM lParam) const {
    const int px = PointX(lParam) - x, py = PointY(lParam) - y;
    for (MenuButton* b : button_list)
        if (b->HitTest(px, py)) return b;
    return nullptr;
}

int MenuQuit::OnLButtonDown(WPARAM wParam, LPARAM lParam) {
    MenuButton* b = ButtonAt(lParam);
    if (!b) return 0;
    b->Press(wParam, lParam);  // the action may end the session; the dialog stays
    return 1;
}

int MenuQuit::OnLButtonUp(WPARAM wParam, LPARAM lParam) {
    MenuButton* b = ButtonAt(lParam);
    if (!b) return 0;
    b->OnLButtonUp(wParam, lParam);
    return 1;
}

int MenuQuit::OnMouseMove(WPARAM wParam, LPARAM lParam) {
    if (g_game && g_game->cursor) {
        const int mode = g_game->cursor->CursorMode();
        if (std::find(std::begin(kKeptCursorModes), std::end(kKeptCursorModes), mode) == std::end(kKeptCursorModes))
            g_game->cursor->LeaveMode();
    }
    MenuButton* b = ButtonAt(lParam);
    if (!b) return 0;
    b->Hover(wParam, lParam);
    return 1;
}

int MenuQuit::OnRButtonDown(WPARAM, LPARAM lParam) {
    if (ButtonAt(lParam)) return 1;
    Show(false);
    return 0;
}

void MenuQuit::OnClose() { Show(false); }

void MenuQuit::SendQuitAndWait() {
    PlaySoundById(kLeaveSound);
    char line[] = "quit\r\n";
    SendLine(line, int(sizeof line - 1));
}

void MenuQuit::ClearPlayPointers() {
    g_personScene.hover_person = nullptr;
    if (g_hero) g_hero->id = 0;
    g_dragWindow = nullptr;
    g_mouseDown = 0;
}

void MenuQuit::OnQuitGame() {
    SendQuitAndWait();
    if (g_frontEndHooks.chat_channel) {
        char value[16];
        std::snprintf(value, sizeof value, "%d", g_frontEndHooks.chat_channel());
        WritePrivateProfileStringA("channelsetting", "channelsetting", value, g_iniFileName.c_str());
    }
    FrontEndPause(kQuitPauseMs);
    if (g_game) g_game->Show(false);
    ClearPlayPointers();
    if (g_frontEndHooks.end_session) g_frontEndHooks.end_session();
    PlayMapMusic(-1);
    FrontEndPause(kQuitEndPauseMs);
    FrontEndQuit();
}

void MenuQuit::OnBackToServerList() {
    SendQuitAndWait();
    FrontEndPause(kQuitPauseMs);
    Show(false);
    // The pet command bar leaves the collapsed main bar's lower place.
    if (g_game && g_game->bar_lowered && g_game->windows && g_game->windows->pet_cmd) g_game->windows->pet_cmd->y -= 42;
    // The other screens before the world are made again when they are opened.
    EnsureServerScreen();
    g_menuServer->Show(false);
    g_menuServer->LoadRecentServers();
    if (g_menuNewLogin) g_menuNewLogin->Show(false);
    if (g_menuLogin) g_menuLogin->Show(false);
    if (g_menuStaff) g_menuStaff->Show(false);
    // The next character asks for its stored mail and starts with the team list closed.
    if (g_game) {
        g_game->mail_fetch_pending = 1;
        g_game->team_list_shown = 0;
    }
    ClearPlayPointers();
    // The closed-connection status resets the game, stops the link and shows
    // the server list.
    if (g_frontEndHooks.end_session) g_frontEndHooks.end_session();
    PlayMapMusic(-1);
    // The mall's first balance starts again at 0 for the next character.
    if (g_game && g_game->windows && g_game->windows->shop) g_game->windows->shop->ClearFirstBalance();
    if (g_game && g_game->windows && g_game->windows->world_map) g_game->windows->world_map->ClearRoute();
}

void InstallGameQuitDialog() {
    GameWindowSet::make_quit = []() -> std::unique_ptr<HideableWindow> {
        return std::make_unique<MenuQuit>(nullptr, 0, 0, 0, 0);
    };
}
