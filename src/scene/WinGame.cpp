#include "scene/WinGame.h"

#include <cstdio>

#include <openssl/crypto.h>

#include "core/Config.h"
#include "frontend/MenuQuit.h"
#include "platform/Profile.h"
#include "scene/GameChecks.h"
#include "scene/GameCursor.h"
#include "scene/GameWindows.h"
#include "scene/ItemBag.h"
#include "ui/ChatBox.h"
#include "ui/DescPopup.h"
#include "ui/NoticeBanner.h"
#include "ui/TextBox.h"
#include "windows/info/MenuSetting.h"
#include "windows/info/MenuTalk.h"
#include "windows/social/MenuOthers.h"
#include "windows/trade/MenuItemWnd.h"

WinGame* g_game = nullptr;

WinGame::WinGame(HINSTANCE instance, int x, int y, int w, int h) : HideableWindow(x, y, w, h) {
    char buf[16] = {};
    GetPrivateProfileStringA("LOGIN", "maxchar", "23", buf, sizeof buf, g_iniFileName.c_str());
    buf[sizeof buf - 1] = '\0';
    int mc = 23;
    if (std::sscanf(buf, "%d", &mc) != 1) mc = 23;
    maxchar = mc < 10 ? 10 : (mc > 200 ? 200 : mc);

    chat_box = std::make_unique<ChatBox>(this, 24, 156, maxchar * 14, 360);
    chat_box->SetCapacity(300, 300);
    chat_box->SetShownLines(7);
    chat_shown_rows = 7;
    text_box = std::make_unique<TextBox>(this, 24, 64, maxchar * 14, 80, nullptr);
    text_box->SetCapacity(4, 300);
    text_box->expiry = 1;
    cursor = std::make_unique<GameCursor>();
    notice_banner = std::make_unique<NoticeBanner>();
    desc_popup = std::make_unique<DescPopup>(this, 0, 0, 0, 0);
    menu_others = std::make_unique<MenuOthers>(instance, 0, 0, 0, 0);
    item_bag = std::make_unique<ItemBag>();
    windows = std::make_unique<GameWindows>();
    g_tooltipHook = &ShowDescText;
}

WinGame::~WinGame() {
    map_stop = 1;
    window_count = 0;
    OPENSSL_cleanse(login_key, sizeof login_key);
    if (g_tooltipHook == &ShowDescText) g_tooltipHook = nullptr;
}

int WinGame::Open(int arg) { return MenuWindow::Open(arg); }

void WinGame::Draw(WCanvas* canvas) {
    if (chat_box) {
        chat_box->Draw(canvas, 0, 0);
        chat_box->changed = 0;
    }
    if (text_box) text_box->Draw(canvas, 0, 0);
    // Front to back: the topmost window is drawn first and stays on top.
    for (int i = 0; i < window_count && i < kWindowStackSize; ++i) {
        MenuWindow* w = window_stack[i];
        if (w && w->IsShown()) w->Draw(canvas);
    }
}

void WinGame::Reset() {
    if (menu_quit) menu_quit->Open(0);
    if (menu_others) menu_others->Open(0);
    if (menu_item_wnd) menu_item_wnd->Open(0);
    if (menu_setting) menu_setting->Open(0);
    if (menu_talk) menu_talk->Open(0);
    if (cursor) cursor->SetMode(0);
    if (chat_box) chat_box->Clear();
    if (text_box) text_box->Clear();
    for (auto& w : window_stack) w = nullptr;
    window_count = 0;
    if (desc_popup) desc_popup->subject = nullptr;
    OPENSSL_cleanse(login_key, sizeof login_key);
}

void WinGame::AddAnnouncement(const char* text) {
    if (chat_box && text) chat_box->AddMessage(text, 0);
}
