#include "app/MainApp.h"

#include <algorithm>
#include "app/ClientObjects.h"

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "app/Startup.h"
#include "control/Walking.h"
#include "core/Audio.h"
#include "core/Charset.h"
#include "core/Config.h"
#include "core/DisplayText.h"
#include "core/InputState.h"
#include "core/PooledCanvas.h"
#include "engine/FontFaces.h"
#include "engine/WFile.h"
#include "engine/WFont.h"
#include "frontend/FrontEndScreens.h"
#include "frontend/MenuAgreement.h"
#include "frontend/MenuLogin.h"
#include "frontend/MenuNewLogin.h"
#include "frontend/MenuQuit.h"
#include "frontend/MenuSelPerson.h"
#include "frontend/MenuServer.h"
#include "frontend/MenuStaff.h"
#include "net/BanFilter.h"
#include "net/NetLink.h"
#include "net/TrafficRecorder.h"
#include "net/TrafficReplay.h"
#include "platform/Clock.h"
#include "platform/FileSystem.h"
#include "platform/MessageBox.h"
#include "platform/ProgramDir.h"
#include "records/DispatchServerMsg.h"
#include "scene/GameCursor.h"
#include "scene/GameMap.h"
#include "scene/Person.h"
#include "scene/PictureCaches.h"
#include "scene/RoleAttr.h"
#include "scene/ScreenShell.h"
#include "scene/WinGame.h"
#include "ui/ChatBox.h"
#include "ui/EmoteIconSet.h"
#include "ui/NoticeBanner.h"
#include "ui/PopupMenu.h"
#include "ui/TextFont.h"
#include "windows/GameWindows.h"
#include "windows/info/MenuSetting.h"
#include "windows/trade/MenuItemWnd.h"

MainApp* g_app = nullptr;

namespace {

using H = WMsgHandler;

const WMessageEntry kEntries[] = {
    {WM_PAINT, static_cast<H>(&MainApp::OnPaint)},
    {WM_SYSKEYUP, static_cast<H>(&MainApp::OnSysKeyUp)},
    {WM_SYSKEYDOWN, static_cast<H>(&MainApp::OnSysKeyDown)},
    {WM_SYSCHAR, static_cast<H>(&MainApp::OnSysChar)},
    {WM_KEYUP, static_cast<H>(&MainApp::OnKeyUp)},
    {WM_KEYDOWN, static_cast<H>(static_cast<int (MainApp::*)(WPARAM, LPARAM)>(&MainApp::OnKeyDown))},
    {WM_CHAR, static_cast<H>(&MainApp::OnChar)},
    {WM_MOUSEMOVE, static_cast<H>(&MainApp::OnMouseMove)},
    {WM_LBUTTONUP, static_cast<H>(&MainApp::OnLButtonUp)},
    {WM_RBUTTONUP, static_cast<H>(&MainApp::OnRButtonUp)},
    {WM_LBUTTONDOWN, static_cast<H>(&MainApp::OnLButtonDown)},
    {WM_RBUTTONDOWN, static_cast<H>(&MainApp::OnRButtonDown)},
    {WM_MOUSEWHEEL, static_cast<H>(&MainApp::OnMouseWheel)},
    {WM_MBUTTONUP, static_cast<H>(&MainApp::OnMButtonUp)},
    {WM_WINDOWPOSCHANGED, static_cast<H>(&MainApp::OnWindowPosChanged)},
    {WM_SETFOCUS, static_cast<H>(&MainApp::OnSetFocus)},
    {WM_KILLFOCUS, static_cast<H>(&MainApp::OnKillFocus)},
    {WM_USER + 1001, static_cast<H>(&MainApp::OnUser1001)},
    {WM_CLOSE, static_cast<H>(&MainApp::OnClose)},
    {0, nullptr},
};

const WMessageMap kMessageMap = {&WApplication::messageEntries, kEntries};

const char* const kPacks[] = {"menu/share.dat", "surface/tile.dat", "perform/1.dat", "perform/9.dat", "menu/pic.dat"};

// The replay in place of the network (LOGIN/PlayMode >= 1), made on first need.
std::unique_ptr<TrafficReplay> g_replay;

void EnsureReplay() {
    if (g_replay) return;
    TrafficReplay::Hooks hooks;
    hooks.dispatch = [](uint8_t* record, size_t capacity) { DispatchServerMsg(record, capacity); };
    hooks.walk = [](std::string_view steps) { g_walker.ReplayWalk(steps.data(), int(steps.size())); };
    hooks.start = [] {
        if (g_hero) g_hero->id = -1;
    };
    hooks.message = [](const char* text) { LogMessage("%s", text); };
    g_replay = std::make_unique<TrafficReplay>(std::move(hooks));
}

// The banned-word filter of the sent lines, from "menu/share/newmap.txt" of
// "menu/share.dat". false when the list cannot be read.
bool CreateBanFilter() {
    Objects().ban_filter.Make(500);
    const bool packOpen = WFile::OpenDataFile("menu/share.dat");
    bool ok = g_banFilter->Load("menu/share/newmap.txt");
    if (packOpen) WFile::CloseDataFile("menu/share.dat");
    // The player's message names the word list; this line names what is wrong.
    if (!ok && !packOpen && !WFile::Exists("menu/share/newmap.txt"))
        std::fprintf(stderr, "vdclient: menu/share.dat is missing or not a readable pack\n");
    else if (!ok)
        std::fprintf(stderr, "vdclient: menu/share/newmap.txt is missing or too short\n");
    return ok;
}

// The packs opened so far that are there on disk but could not be mounted (cut
// short, damaged, not an archive): this object's own and every other the
// start-up opened, each once. share.dat is judged by the word list read from it.
std::vector<std::string> BrokenStartPacks() {
    std::vector<std::string> broken;
    for (const char* pack : kPacks) {
        if (std::strcmp(pack, "menu/share.dat") == 0 || WFile::IsDataFileOpen(pack)) continue;
        if (FileExists(ProgramFile(pack).c_str())) broken.emplace_back(pack);
    }
    for (std::string& pack : WFile::UnreadablePacks())
        if (pack != "menu/share.dat" && std::find(broken.begin(), broken.end(), pack) == broken.end())
            broken.push_back(std::move(pack));
    return broken;
}

}  // namespace

MainApp::MainApp(HINSTANCE, int x, int y, int canvasW, int canvasH)
    : WApplication(), MenuWindow(x, y, canvasW, canvasH) {
    g_app = this;
    CreateFonts();

    // Both back canvases come from the program's canvas pool.
    canvases[0] = std::make_unique<PooledCanvas>(canvasW, canvasH);
    canvases[1] = std::make_unique<PooledCanvas>(canvasW, canvasH);
    // A frame recomposes only the tiles whose draws changed since the last one.
    for (auto& c : canvases) c->SetDeferred(true);
    cur_canvas = 0;
    windowed = 1;
    hwnd = nullptr;

    if (!g_keyMods) Objects().key_mods.Make();
    charset_table = std::make_unique<CharsetTable>();
    g_charsetTable = charset_table.get();
    // The emote icons are made before the first connection (the server list's
    // connect, the agreement's text), not for the first frame.

    std::memset(g_pendingPath, 0, sizeof g_pendingPath);
    ClearPictureCaches();

    for (const char* pack : kPacks) WFile::OpenDataFile(pack);

    g_musicSwitch = 1;
    g_mouseDown = 0;

    has_focus = 1;
    left_down = 0;
}

MainApp::~MainApp() {
    if (g_net) g_net->stop.store(1);
    if (g_game) g_game->map_stop = 1;
    if (!windowed) surface.Release();
    DestroyFonts();
    if (g_charsetTable == charset_table.get()) g_charsetTable = nullptr;
    charset_table.reset();
    canvases[0].reset();
    canvases[1].reset();
    FreeDisplayBuffers();
    g_replay.reset();
    for (const char* pack : kPacks) WFile::CloseDataFile(pack);
    if (g_app == this) g_app = nullptr;
}

void MainApp::RestartReplay() {
    if (g_replay) g_replay->Reset();
}

void MainApp::CreateFonts() {
    const bool big5 = g_systemCodePage == 1;
    const char* face = big5 ? "細明體" : "Tahoma";
    const char* face16 = big5 ? "新細明體" : "隶书";
    const char* face30 = big5 ? "細明體" : "隶书";
    const int h13 = big5 ? 12 : 13;
    struct Spec {
        int height, width, weight;
        const char* face;
    };
    const Spec specs[kGdiFontCount] = {
        {14, 7, 400, face},   {9, 6, 400, face},  {h13, big5 ? 6 : 0, 400, face},
        {18, 0, 400, face},   {14, 0, 700, face}, {9, 0, 700, face},
        {h13, 0, 700, face},  {18, 0, 700, face}, {16, 0, 400, face16},
        {50, 0, 400, face},   {50, 0, 400, face}, {30, 0, 400, face30},
        {30, 0, 400, face30},
    };
    for (int i = 0; i < kGdiFontCount; ++i) {
        gdi_fonts[i] = CreateGdiFont(FontDesc::Of(specs[i].height, specs[i].width, specs[i].weight, specs[i].face));
        if (!gdi_fonts[i])
            gdi_fonts[i] = CreateGdiFont(FontDesc::Of(specs[i].height, specs[i].width, specs[i].weight, "Tahoma"));
    }
    WFont** fonts[kFontCount] = {&font_14,     &font_9,       &font_13,      &font_18,   &font_14_bold,
                                 &font_9_bold, &font_13_bold, &font_18_bold, &font_16,   &font_50,
                                 &font_50_b,   &font_30,      &font_30_b,    &font_13_c, &font_13_d};
    for (int i = 0; i < kFontCount; ++i) {
        font_store[i] = std::make_unique<WFont>();
        *fonts[i] = font_store[i].get();
        // The two outline fonts reuse the 13-pixel description.
        const int gdi = i < kGdiFontCount ? i : 2;
        font_store[i]->Create(gdi_fonts[gdi], 0, i < 9 || i >= kGdiFontCount ? 1024 : 100);
    }
    // The game screen's HUD draws its texts in the application's fonts.
    g_hudText.label = font_14;
    g_hudText.wrapped = font_13;
    g_hudText.plain = font_16;
    g_hudText.label_bold = font_14_bold;
    g_hudText.banner = font_50;
    g_hudText.banner_work = font_50_b;
    g_hudText.banner_sub = font_30;
    g_hudText.banner_sub_work = font_30_b;
    // The menus draw in the label font (frame set 1) and the wrapped one (2).
    PopupMenu::SetItemFonts(font_14, font_13);
}

void MainApp::DestroyFonts() {
    g_hudText.label = g_hudText.wrapped = g_hudText.plain = nullptr;
    g_hudText.label_bold = nullptr;
    PopupMenu::SetItemFonts(nullptr, nullptr);
    g_hudText.banner = g_hudText.banner_work = g_hudText.banner_sub = g_hudText.banner_sub_work = nullptr;
    WFont** fonts[kFontCount] = {&font_14,     &font_9,       &font_13,      &font_18,   &font_14_bold,
                                 &font_9_bold, &font_13_bold, &font_18_bold, &font_16,   &font_50,
                                 &font_50_b,   &font_30,      &font_30_b,    &font_13_c, &font_13_d};
    for (int i = 0; i < kFontCount; ++i) {
        if (font_store[i]) font_store[i]->Destroy();
        font_store[i].reset();
        *fonts[i] = nullptr;
    }
    for (GdiFont*& g : gdi_fonts) {
        DeleteObject(g);
        g = nullptr;
    }
}

const WMessageMap* MainApp::GetMessageEntries() const { return &kMessageMap; }

bool MainApp::CreateMainWindow() {
    if (window_.IsCreated()) return true;  // made by the start-up already
    bool ok = window_.Create(GbkToDisplay(DisplayText("窗口")), 800, 600);
    hwnd = ok ? window_.GetHandle() : nullptr;
    if (ok) SetTitle();
    return ok;
}

void MainApp::SetTitle() {
    std::string version = ReadDatVersion();
    int number = g_roleAttr ? g_roleAttr->role_number : 0;
    std::string title = BuildWindowTitle(number, version);
    if (g_systemCodePage != 0 && number == 0 && charset_table) {
        // Only the fixed part is converted; the version text stays as read.
        std::string fixed = DisplayText(kFixedWindowTitle);
        charset_table->GbkToBig5(fixed.data());
        title = std::string(fixed.c_str()) + "." + version;
    }
    window_.SetTitle(title.c_str());
}

bool MainApp::StartPacksReadable() {
    const std::vector<std::string> broken = BrokenStartPacks();
    if (broken.empty()) return true;
    for (const std::string& pack : broken)
        std::fprintf(stderr, "vdclient: %s is damaged or cut short: not a readable pack\n", pack.c_str());
    char text[512];
    std::snprintf(text, sizeof text, DisplayText("数据文件%s损坏,程序无法初始化,请重新更新!"), broken[0].c_str());
    MessageBoxA(hwnd, GbkToDisplay(text), "", MB_OK);
    start_failed = true;
    PostQuitMessage(0);
    return false;
}

bool MainApp::AfterCreate() {
    if (g_systemCodePage == 0) {
        if (!CreateBanFilter()) {
            MessageBoxA(hwnd, GbkToDisplay(DisplayText("关键文件newmap.txt损坏,程序无法初始化,请重新更新!")), "",
                        MB_OK);
            start_failed = true;
            PostQuitMessage(0);
            return false;
        }
    }
    if (!StartPacksReadable()) return false;
    packs_checked_at_create = true;
    canvases[0]->Reset(32);
    canvases[1]->Reset(32);
    if (!windowed) {
        surface.Create(hwnd, CurrentCanvas());
        surface.SetDisplay(800, 600);
    }
    Objects().hero.Make(true);
    g_hero->iFlag = 1;
    g_hero->is_player = 2;
    g_hero->x = g_hero->end_x = g_hero->cur_x = 9;
    g_hero->y = g_hero->end_y = g_hero->cur_y = 8;
    g_hero->target_id = 0;
    Objects().persons.ResetAll();
    ReadIniSettings();
    if (g_playMode == 0) DeleteRecordLog();
    if (g_checkMap) EnterMapTestMode();
    ClearPictureCaches();
    return true;
}

void MainApp::EnterMapTestMode() {
    if (!EnsureGameObject()) return;
    if (g_game->map) g_game->map->Load("map/080");
    g_hero->id = 1;
    g_hero->real_id = 1;
    int hx = 203, hy = 99;
    // A smaller map than the test cell: the player starts in its middle.
    if (g_game->map && !g_game->map->Cell(hx, hy)) {
        hx = g_game->map->walk_w / 2;
        hy = g_game->map->walk_h / 2;
    }
    g_hero->x = g_hero->cur_x = g_hero->end_x = hx;
    g_hero->y = g_hero->cur_y = g_hero->end_y = hy;
    std::snprintf(g_hero->charname, sizeof g_hero->charname, "%s", DisplayText("地图测试"));
    if (g_roleAttr) {
        g_roleAttr->map_id = 80;
        std::snprintf(g_roleAttr->map_name, sizeof g_roleAttr->map_name, "%s", "080");
    }
    g_game->Show(true);
    if (g_game->map) {
        g_game->map->SetViewCenter(hx, hy);
        g_game->RebuildGroundNow();
        g_game->map->AddToCell(hx, hy, g_hero, 1);
        g_game->map->AddToDrawCell(hx, hy, g_hero, 1);
    }
    DeleteFrontEndScreens();
    if (!g_game->windows->item_wnd) g_game->windows->item_wnd = std::make_unique<MenuItemWnd>(nullptr, 0, 0, 0, 0);
    if (!g_game->windows->setting) g_game->windows->setting = std::make_unique<MenuSetting>(nullptr, 0, 0, 0, 0);
    game_x = game_x_copy = 96;
    game_y = game_y_copy = 64;
    CurrentCanvas()->MoveTo(game_x, game_y);
}

void MainApp::TakeRecords() {
    if (g_playMode >= 1) return;
    NetLink* const link = g_net;
    if (!link) return;
    if (g_playMode < 0) {
        // A replay has ended: the one record taken per frame is dropped.
        unsigned char* rec = nullptr;
        link->Take(rec);
        return;
    }
    // Records are dispatched where they lie in the batch the link took from its
    // queue, without a copy; they stay valid until the next Take. A frame takes a
    // bounded share of the incoming work, so that a server that floods records
    // cannot stall drawing and input; the rest waits in the link.
    DispatchQueuedRecords(*link, kRecordsPerFrame, kRecordBytesPerFrame, g_record != 0);
}

void MainApp::Idle() {
    if (g_writeLog) WriteLog("in Idle");
    uint32_t now = timeGetTime();
    ++frame_count;
    if (frame_start != 0) {
        frame_interval = uint32_t(TimeDiff(now, frame_start));
        frame_interval_sum += frame_interval;
    }
    frame_start = now;
    WCanvas* canvas = CurrentCanvas();
    canvas->Change();
    // The game object of a play that ended goes here, outside its own code.
    FreeGameObjectIfLeft();

    if (g_playMode >= 1) {
        // A replay plays the world's records from its start.
        EnsureGameObject();
        EnsureReplay();
        if (g_replay->Step(g_playMode) == TrafficReplay::Result::Ended) return;
    } else {
        TakeRecords();
    }

    // The pointer where the last mouse message of the frame put it, in
    // game-area coordinates (the engine reports client coordinates).
    const int cx = CursorX(), cy = CursorY();

    if (g_game) {
        ++g_game->frame_counter;
        if (g_hero && g_hero->id > 0) {
            uint32_t t = timeGetTime();
            if (g_game->frame_last_time != 0) {
                uint32_t d = uint32_t(TimeDiff(t, g_game->frame_last_time));
                if (d > g_game->frame_longest) g_game->frame_longest = d;
                g_game->frame_sum += d;
                ++g_game->frame_count_zero;  // the map drawing averages and trims the samples
            }
            g_hero->if_blit = g_game->frame_counter;
            g_hero->Process(0, 0);
            // The click walk's pending rest and the held button's walk; the map
            // drawing's walk driver does following, attacks, pick-ups and routes.
            g_walker.Drive(g_game->mouse_x, g_game->mouse_y);
            g_game->frame_last_time = timeGetTime();
        }
    }

    if (g_game) g_game->TakeFinishedPictures();
    // The frame's drawing starts here, no lock held (a compared frame's copy is made here).
    canvas->FrameStarts();
    GameCursor* cursor = ShellCursor();
    if (windowed) {
        if (!cursor_shown && cursor) cursor->Draw(canvas, cx, cy);
    } else {
        if (cursor_shown) {
            WShowCursor(false);
            cursor_shown = 0;
        }
        if (cursor) cursor->Draw(canvas, cx, cy);
    }
    if (NoticeBanner* banner = ShellBanner(); banner && banner->IsShown()) banner->Draw(canvas);

    DrawScreens(canvas);
    Present(canvas);
    compose_choice.AfterFrame(*canvas);
    if (g_game) g_game->force_redraw = 0;
    if (frame_count == 1 && packs_checked_at_create && !start_failed) StartPacksReadable();
}

void MainApp::DrawScreens(WCanvas* canvas) {
    // Drawn first, so on top of the screen it answers.
    if (MenuWindow* box = BoxOverScreens()) box->DrawNamed(canvas);
    if (g_menuNewLogin && g_menuNewLogin->IsShown()) g_menuNewLogin->DrawNamed(canvas);
    if (g_menuLogin && g_menuLogin->IsShown()) {
        WriteLog("menulogin draw");
        g_menuLogin->DrawNamed(canvas);
    }
    if (g_menuServer && g_menuServer->IsShown()) {
        WriteLog("menuserver draw");
        g_menuServer->DrawNamed(canvas);
    }
    if (g_menuStaff && g_menuStaff->IsShown()) g_menuStaff->DrawNamed(canvas);
    if (g_menuSelPerson && g_menuSelPerson->IsShown()) {
        WriteLog("menuserperson draw");
        g_menuSelPerson->DrawNamed(canvas);
    }
    if (g_menuAgreement && g_menuAgreement->IsShown()) g_menuAgreement->DrawNamed(canvas);
    if (g_game && g_game->IsShown()) {
        g_game->DrawNamed(canvas);
        WriteLog("game draw");
    }
}

void MainApp::Present(WCanvas* canvas) {
    present_start = timeGetTime();
    if (!canvas->all_change) canvas->UnChange();
    canvas->all_change = 0;
    canvas->Clear(0);
    if (windowed) {
        const int cx = CursorX(), cy = CursorY();
        if (cx > 0 && cx < 800 && cy > 0 && cy < 600) {
            if (cursor_shown) {
                WShowCursor(false);
                cursor_shown = 0;
            }
        } else {
            if (!cursor_shown) {
                WShowCursor(true);
                cursor_shown = 1;
            }
            if (g_game && g_mouseDown) {
                g_mouseDown = 0;
                g_dragWindow = nullptr;
            }
        }
        canvas->SetPos(0, 0);
        canvas->Blit2DC(window_.GetDC());
    } else {
        surface.Blit2Screen(0, 0);
    }
    present_last = uint32_t(TimeDiff(timeGetTime(), present_start));
    if (present_last > present_longest) present_longest = present_last;
}

// ---------------------------------------------------------------- window handlers

int MainApp::OnPaint(WPARAM, LPARAM) {
    if (g_menuNewLogin && g_menuNewLogin->IsShown()) g_menuNewLogin->redraw = 1;
    if (g_menuLogin && g_menuLogin->IsShown()) g_menuLogin->redraw = 1;
    if (g_menuServer && g_menuServer->IsShown()) g_menuServer->redraw = 1;
    if (g_menuStaff && g_menuStaff->IsShown()) g_menuStaff->redraw = 1;
    if (g_game && g_game->IsShown()) g_game->redraw = 1;
    return 0;
}

int MainApp::OnWindowPosChanged(WPARAM, LPARAM) {
    if (g_game && g_game->IsShown()) g_game->Show(true);
    return 0;
}

int MainApp::OnSetFocus(WPARAM, LPARAM) {
    for (auto& c : canvases)
        if (c) c->AllChange();
    OnPaint(0, 0);
    has_focus = 1;
    return 0;
}

int MainApp::OnKillFocus(WPARAM, LPARAM) {
    has_focus = 0;
    if (focus_min) window_.Minimize();
    return 0;
}

int MainApp::OnUser1001(WPARAM, LPARAM) { return 1; }

int MainApp::OnClose(WPARAM, LPARAM) {
    if (g_game && g_game->IsShown()) {
        if (HideableWindow* quit = g_game->windows->QuitDialog()) quit->Show(true);
        return -1;
    }
    return 0;
}
