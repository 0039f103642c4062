#include "windows/social/MenuOthers.h"

#include <algorithm>
#include <cstdio>
#include <iterator>
#include <string>

#include "core/Charset.h"
#include "core/MissingData.h"
#include "core/TextTable.h"
#include "engine/WCanvas.h"
#include "platform/FileSystem.h"
#include "platform/ProgramDir.h"
#include "scene/GameCursor.h"
#include "scene/HudCommon.h"
#include "scene/WinGame.h"
#include "ui/ChatBox.h"
#include "ui/DescPopup.h"
#include "ui/KeptDraw.h"
#include "ui/MenuButton.h"
#include "ui/TcaAnimation.h"
#include "ui/ViewOrigin.h"
#include "windows/GameWindows.h"
#include "windows/character/WindowParts.h"
#include "windows/social/MenuChannel.h"
#include "windows/social/MenuSysMsn.h"

using namespace winparts;

namespace {

constexpr size_t kMaxEmoteFile = 64 * 1024;  // far more than 200 lines
constexpr int kButtonStep = 22;
constexpr int kLogIndex = 5;
// Chat box heights: lines shown and the box's top for the smallest and the
// tallest steps.
constexpr int kTallBoxY = 156, kShortBoxY = 234;

struct ButtonSpec {
    std::unique_ptr<MenuButton> MenuOthers::*slot;
    const char* image;
    int tip;
    void (MenuOthers::*click)();
};
// In the order of the button list; button i sits at y = 22 i.
constexpr ButtonSpec kButtonSpecs[MenuOthers::kButtons] = {
    {&MenuOthers::add_button, "add", 149, &MenuOthers::OnAdd},
    {&MenuOthers::emote_button, "emote", 2116, &MenuOthers::OnEmote},
    {&MenuOthers::emote2_button, "emote2", 2117, &MenuOthers::OnEmote2},
    {&MenuOthers::channel_button, "blacklist", 2118, &MenuOthers::OnChannel},
    {&MenuOthers::height_button, "upanddown", 2119, &MenuOthers::OnHeight},
    {&MenuOthers::log_button, "end", 2120, &MenuOthers::OnLog},
};

template <size_t N>
void CopyField(std::string_view text, char (&dst)[N]) {
    CopyText(text.substr(0, N - 1), dst);
}

}  // namespace

MenuOthers::MenuOthers(HINSTANCE, int x, int y, int w, int h) : GameWindow(x, y, w, h) {
    PackScope own("menu/others.dat");
    this->w = kW;
    this->h = kH;
    SetPos(kX, kY);
    std::string data;
    if (ReadRegularFile(ProgramFile("emote.txt").c_str(), kMaxEmoteFile, data) != FileReadStatus::Ok)
        return;  // no text emotes
    if (const char* damage = ParseEmotes(data)) ReportDamagedData("emote.txt", damage);
}

MenuOthers::~MenuOthers() { ForgetWindow(this, buttons, kButtons); }

const char* MenuOthers::ParseEmotes(std::string_view data) {
    for (auto& row : panel_texts)
        for (PanelText& e : row) e = PanelText{};
    const size_t start = data.find('$');
    if (start == std::string_view::npos) return "empty: no emotes";
    data.remove_prefix(start);
    const char* damage = nullptr;
    for (int k = 0; k < kTextEntries && !data.empty(); ++k) {
        const size_t lf = data.find('\n');
        std::string_view line = data.substr(0, lf);
        const bool last = lf == std::string_view::npos;
        data.remove_prefix(last ? data.size() : lf + 1);
        if (!last && !line.empty()) line.remove_suffix(1);  // the CR before the LF
        // A last line without an LF is whole, unless it stops inside its line
        // end (a CR) or before the blank after its code.
        if (last && !line.empty() && line.back() == '\r') {
            line.remove_suffix(1);
            damage = kCutShortText;
        }
        const size_t blank = line.find(' ');
        if (last && blank == std::string_view::npos) {
            damage = kCutShortText;
            break;
        }
        PanelText& e = panel_texts[k / kTextColumns][k % kTextColumns];
        if (blank == std::string_view::npos) {
            CopyField(line, e.text);
            GbkToDisplayInPlace(e.text);
            continue;
        }
        CopyField(line.substr(0, blank), e.code);
        CopyField(line.substr(blank + 1), e.text);
        GbkToDisplayInPlace(e.text);
        e.shown = e.code[0] != 0 ? 1 : 0;
    }
    return damage;
}

void MenuOthers::LoadSkin(int skin) {
    PackScope own("menu/others.dat");
    const char* folder = skin == 1 ? "pink" : "blue";
    for (int i = 0; i < kButtons; ++i) {
        const ButtonSpec& s = kButtonSpecs[i];
        std::unique_ptr<MenuButton>& b = this->*s.slot;
        char path[64];
        std::snprintf(path, sizeof path, "menu/others/%s/%s.tca", folder, s.image);
        if (!b) {
            b = MakeButton(this, 0, kButtonStep * i, path, 0, s.tip, [this, click = s.click] { (this->*click)(); });
            if (b->tip[0]) b->SetTip(GbkToDisplay(b->tip));
        } else {
            b->LoadImage(path);
        }
        buttons[i] = b.get();
    }
    redraw = 1;
}

// ---- buttons ----

void MenuOthers::OnAdd() {
    GameCursor* c = Cursor();
    if (!c) return;
    // Pressed again while its pointer waits for a player, the button takes the
    // pointer back, as the panel buttons beside it close their panels.
    if (c->mode == kAddMode || c->mode == kAddSteadyMode) {
        c->LeaveMode();
        return;
    }
    c->SetMode(kAddMode, "friend +");
}

void MenuOthers::OnEmote() { panel_mode = panel_mode != 1 ? 1 : 0; }

void MenuOthers::OnEmote2() { panel_mode = panel_mode == 2 ? 0 : 2; }

void MenuOthers::OnChannel() {
    GameWindows* w = g_game ? g_game->windows : nullptr;
    if (!w) return;
    if (!w->channel) w->channel = std::make_unique<MenuChannel>(nullptr, 0, 0, 0, 0);
    w->channel->Show(!w->channel->IsShown());
}

void MenuOthers::OnHeight() {
    if (!g_game) return;
    WinGame& g = *g_game;
    int& lines = g.chat_shown_rows;
    int& growing = g.chat_rows_growing;
    if (lines == 7 || lines == 0) growing = !growing;
    if (growing) {
        if (lines == 7) return;
        lines = lines == 4 ? 7 : lines == 1 ? 4 : lines == 0 ? 1 : lines;
        if (lines == 1) g.chat_box_home_y = kTallBoxY;
    } else {
        if (lines == 0) return;
        lines = lines == 7 ? 4 : lines == 4 ? 1 : lines == 1 ? 0 : lines;
        if (lines == 0) g.chat_box_home_y = kShortBoxY;
    }
    if (g.chat_box) {
        g.chat_box->geom.y = g.chat_box_home_y;
        g.chat_box->SetShownLines(lines);
        g.chat_toggle_home_y = g.chat_box_home_y + 16 * g.chat_box->shown_rows;
        if (g.chat_toggle_button) g.chat_toggle_button->geom.y = g.chat_toggle_home_y;
    }
    g.Show(true);
}

void MenuOthers::OnLog() {
    GameWindows* w = g_game ? g_game->windows : nullptr;
    if (!w) return;
    if (!w->sys_msn) w->sys_msn = std::make_unique<MenuSysMsn>(nullptr, 0, 0, 0, 0);
    MenuSysMsn& log = *w->sys_msn;
    if (log.IsShown()) {
        log.Show(false);
        return;
    }
    log.Show(true);
    if (w->screen.sysmsg_flag) {
        log.SelectTab(MenuSysMsn::kGmTab);
        w->screen.sysmsg_flag = 0;
    }
}

// ---- input ----

int MenuOthers::OnLButtonDown(WPARAM wParam, LPARAM lParam) {
    if (MenuButton* b = ButtonAt(buttons, kButtons, PointX(lParam) - x, PointY(lParam) - y)) {
        b->Press(wParam, lParam);
        return 1;
    }
    return 0;
}

int MenuOthers::OnLButtonUp(WPARAM wParam, LPARAM lParam) {
    if (MenuButton* b = ButtonAt(buttons, kButtons, PointX(lParam) - x, PointY(lParam) - y)) {
        b->OnLButtonUp(wParam, lParam);
        return 1;
    }
    return 0;
}

int MenuOthers::OnMouseMove(WPARAM wParam, LPARAM lParam) {
    if (DescPopup* p = Popup()) p->Clear(wParam, lParam);
    const int px = PointX(lParam), py = PointY(lParam);
    if (px < x || px > x + w || py < y || py > y + h) return 0;
    LeaveCursorUnlessBusy();
    return HoverButtons(buttons, kButtons, px - x, py - y, wParam, lParam) ? 1 : 0;
}

int MenuOthers::OnRButtonDown(WPARAM, LPARAM) { return 0; }

// ---- drawing (front to back) ----

void MenuOthers::Draw(WCanvas* canvas) {
    if (!canvas) return;
    const int ox = x, oy = y;  // the game screen draws the window at its place (DrawOffset)
    DrawButtons(canvas, buttons, kLogIndex, ox, oy);
    MenuButton* log = buttons[kLogIndex];
    const bool mail = g_game && g_game->windows && g_game->windows->screen.sysmsg_flag;
    if (log && mail && log->image) {
        // Mail from the system: the log button blinks, frames 1 and 2.
        DrawHudFrame(canvas, *log->image, blink_count < 10 ? 1 : 2, ox + log->geom.x, oy + log->geom.y);
        blink_count = (blink_count + 1) % 20;
        NoteDrawAnimates();
        canvas->Change();
        redraw = 1;
        return;
    }
    if (log) log->Draw(canvas, ox, oy, MenuButton::kAbsoluteAlpha);
    redraw = 0;
}
