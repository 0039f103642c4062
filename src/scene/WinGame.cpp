#include "scene/WinGame.h"

#include <cstdio>

#include <openssl/crypto.h>

#include "core/Config.h"
#include "net/SendLine.h"
#include "platform/Clock.h"
#include "scene/GameChecks.h"
#include "frontend/MenuQuit.h"
#include "platform/Profile.h"
#include "scene/GameChecks.h"
#include "scene/GameCursor.h"
#include "scene/GameWindows.h"
#include "scene/ItemBag.h"
#include "ui/ChatBox.h"
#include "ui/DescPopup.h"
#include "scene/GameCursor.h"
#include "scene/GameMap.h"
#include "scene/GroundTiles.h"
#include "scene/MapRenderThread.h"
#include "scene/MapScene.h"
#include "scene/Person.h"
#include "scene/SceneryCache.h"
#include "ui/ViewOrigin.h"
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

    GetPrivateProfileStringA("LOGIN", "NoDraw", "0", buf, sizeof buf, g_iniFileName.c_str());
    buf[sizeof buf - 1] = '\0';
    if (std::sscanf(buf, "%d", &no_draw) != 1) no_draw = 0;
    ground_tiles = std::make_unique<GroundTiles>();
    ground_tiles->ScanAnimations();
    scenery = std::make_unique<SceneryCache>();
    map = std::make_unique<GameMap>();
    map->message = [this](const char* text) { AddAnnouncement(text); };
    ground = std::make_unique<MapRenderThread>(*map, *ground_tiles, *scenery);
    ground->no_draw.store(no_draw != 0);
    map->ground = ground.get();
    idle_send_time = timeGetTime();
}

WinGame::~WinGame() {
    map_stop = 1;
    if (ground) ground->Stop();
    if (map) map->ground = nullptr;
    window_count = 0;
    OPENSSL_cleanse(login_key, sizeof login_key);
    if (g_tooltipHook == &ShowDescText) g_tooltipHook = nullptr;
}

int WinGame::Open(int arg) { return MenuWindow::Open(arg); }

void WinGame::Draw(WCanvas* canvas) {
    // TODO(#31): the walking and command senders update idle_send_time.
    const uint32_t now = timeGetTime();
    if (KeepAliveDue(now, idle_send_time)) {
        char line[] = "\r\n";
        SendLine(line, 2);
        idle_send_time = now;
    }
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
    DrawMap(canvas);
    // The ground goes last, under everything.
    if (map && ground) {
        if (no_draw)
            MapScene::DrawGroundDirect(*canvas, *map, *ground_tiles, redraw == 1);
        else
            ground->DrawGround(*canvas, map->view_tx, map->view_ty, map->origin_px, map->origin_py);
    }
}

void WinGame::DrawMap(WCanvas* canvas) {
    if (!map || !scenery || !canvas) return;
    if (ground) {
        ground->stamp.store(int(frame_counter));
        ground->dirty.store(redraw == 1);
        ground->TakePosted([this](const char* text) { AddAnnouncement(text); });
    }
    const ViewOrigin view = CurrentViewOrigin();
    MapScene scene{*map, *scenery};
    scene.ground = ground.get();
    scene.stamp = int(frame_counter);
    scene.scene_mode = scene_mode;
    scene.dirty = redraw == 1;
    scene.hero = g_hero;
    scene.view_base_x = view.map_x;
    scene.view_base_y = view.map_y;
    // TODO(#27): the Persons' own drawing (scene.draw_actor) and the marker pictures.
    scene.Draw(*canvas);
}

void WinGame::RebuildGroundNow() {
    if (!map || !ground) return;
    ground->RebuildNow(map->view_tx, map->view_ty);
    ground->TakePosted([this](const char* text) { AddAnnouncement(text); });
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
