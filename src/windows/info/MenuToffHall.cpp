#include "windows/info/MenuToffHall.h"

#include <cstdio>

#include "core/Charset.h"
#include "core/InputState.h"
#include "core/TextTable.h"
#include "core/Utf8.h"
#include "engine/WCanvas.h"
#include "engine/WFont.h"
#include "scene/HudCommon.h"
#include "ui/GameScreen.h"
#include "ui/TextDraw.h"
#include "ui/ViewOrigin.h"
#include "windows/character/WindowParts.h"
#include "windows/info/HelpData.h"

using namespace winparts;

namespace {

constexpr int kNameBytes = 12;
constexpr int kTitleLine = 483;
constexpr int kTableTitles[MenuToffHall::kTables] = {484, 485, 487, 488, 486};

// A name field of the record: 12 bytes, up to the first NUL.
std::string NameAt(RecordView r, size_t off) {
    char name[kNameBytes + 1] = {};
    r.CopyText(off, kNameBytes, name);
    CutHalfGbkChar(name);
    GbkToDisplayInPlace(name);
    return name;
}

void Label(WCanvas* canvas, int x, int y, const char* text) {
    if (text && *text) DrawText(canvas, g_hudText.label, x, y, text, 0x000000, 0);
}

void Wrapped(WCanvas* canvas, int x, int y, const char* text) {
    if (text && *text) DrawWrappedText(canvas, g_hudText.wrapped, g_hudText.wrapped, x, y, text, 0x000000, 0, 0);
}

}  // namespace

MenuToffHall::MenuToffHall(HINSTANCE, int x, int y, int w, int h) : GameWindow(x, y, w, h) {
    {
        PackScope own("menu/toffhall.dat");
        for (int i = 0; i < kTables; ++i) {
            char path[40];
            std::snprintf(path, sizeof path, "menu/toffhall/back%d.tcb", i / 3);
            backs[i].Load(path);
        }
    }
    if (backs[0].HasPicture()) {
        this->w = backs[0].w;
        this->h = backs[0].h;
    }
    SetPos((kScreenW - this->w) / 2, (kScreenH - this->h) / 2);
    const int step = (g_hudText.label ? g_hudText.label->GetHeight() : 14) + 2;
    for (int i = 0; i < kShownRows; ++i) row_offsets[i] = i * step;
    Open(0);
}

MenuToffHall::~MenuToffHall() { ForgetWindow(this, nullptr, 0); }

int MenuToffHall::Open(int) {
    current = 0;
    SetShownFlag(false);
    return 0;
}

void MenuToffHall::Show(bool flag) {
    if (flag)
        for (auto& t : tables) t.clear();
    GameWindow::Show(flag);
    redraw = 1;
}

std::string MenuToffHall::CategoryText(int code) {
    int line = 0;
    if ((code >= 1 && code <= 5) || code == 7)
        line = 1691 + code;
    else if (code == 6)
        line = 88;
    return line ? help::CutText(GetTextLine(line), 100) : std::string();
}

void MenuToffHall::SetTables(RecordView r) {
    const uint8_t sub = r.U8(0);
    if (sub == 0) {
        Show(true);
        return;
    }
    if (sub > kTables) return;
    HallRow row;
    switch (sub) {
        case 4:
            if (!r.Has(1, 8)) return;
            row.first = r.U8(1);
            row.category = CategoryText(r.U8(2));
            row.fourth = r.I32(3);
            row.name = NameAt(r, 7);
            break;
        case 5:
            if (!r.Has(1, 6)) return;
            row.category = CategoryText(r.U8(1));
            row.second = r.U8(2);
            row.third = r.I32(3);
            row.name = NameAt(r, 7);
            break;
        default:
            if (!r.Has(1, 2)) return;
            row.first = r.U8(1);
            row.category = CategoryText(r.U8(2));
            row.name = NameAt(r, 3);
            break;
    }
    current = sub - 1;
    if (tables[current].size() < kMaxRows) tables[current].push_back(std::move(row));
    redraw = 1;
}

// ---- input ----

int MenuToffHall::OnLButtonDown(WPARAM, LPARAM) {
    g_dragWindow = this;
    return 1;
}

int MenuToffHall::OnLButtonUp(WPARAM, LPARAM) { return 1; }

int MenuToffHall::OnMouseMove(WPARAM, LPARAM) {
    LeaveCursorUnlessBusy();
    return 1;
}

int MenuToffHall::OnRButtonDown(WPARAM, LPARAM) {
    Show(false);
    return 1;
}

int MenuToffHall::OnKeyDown(int, LPARAM) { return 1; }

// ---- drawing (front to back) ----

void MenuToffHall::Draw(WCanvas* canvas) {
    if (!canvas) return;
    const int ox = x, oy = y;  // the game screen draws the window at its place (DrawOffset)
    DrawPlainText(canvas, g_hudText.plain, ox + 100, oy + 7, GbkToDisplay(GetTextLine(kTitleLine)), 0x000000);
    Label(canvas, ox + 135, oy + 30, GetTextLine(kTableTitles[current]));
    struct Heading {
        int line, x;
    };
    const Heading headings[3][4] = {{{489, 30}, {490, 150}, {21, 240}, {0, 0}},
                                    {{489, 23}, {490, 115}, {21, 185}, {493, 267}},
                                    {{21, 23}, {490, 115}, {55, 185}, {492, 267}}};
    const int layout = current < 3 ? 0 : current - 2;
    for (const Heading& hd : headings[layout])
        if (hd.line) Label(canvas, ox + hd.x, oy + 55, GetTextLine(hd.line));
    const auto& rows = tables[current];
    char number[16];
    for (size_t i = 0; i < rows.size() && i < size_t(kShownRows); ++i) {
        const HallRow& r = rows[i];
        const int ry = oy + 73 + row_offsets[i];
        const char* name = GbkToDisplay(r.name.c_str());
        if (layout == 0) {
            std::snprintf(number, sizeof number, "%d", r.first);
            Label(canvas, ox + 60, ry, number);
            Label(canvas, ox + 126, ry, name);
            Label(canvas, ox + 232, ry, GbkToDisplay(r.category.c_str()));
        } else if (layout == 1) {
            std::snprintf(number, sizeof number, "%d", r.first);
            Label(canvas, ox + 58, ry, number);
            Label(canvas, ox + 100, ry, name);
            Wrapped(canvas, ox + 182, ry, GbkToDisplay(r.category.c_str()));
            std::snprintf(number, sizeof number, "%d", r.fourth);
            Label(canvas, ox + 304, ry, number);
        } else {
            Wrapped(canvas, ox + 16, ry, GbkToDisplay(r.category.c_str()));
            Label(canvas, ox + 100, ry, name);
            std::snprintf(number, sizeof number, "%d", r.second);
            Label(canvas, ox + 222, ry, number);
            std::snprintf(number, sizeof number, "%d", r.third);
            Label(canvas, ox + 304, ry, number);
        }
    }
    DrawPicture(canvas, backs[current], ox, oy);
    redraw = 1;
}
