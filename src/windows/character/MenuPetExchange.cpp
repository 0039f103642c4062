#include "windows/character/MenuPetExchange.h"

#include <cstdio>
#include <cstring>

#include "core/Charset.h"
#include "core/InputState.h"
#include "core/TextTable.h"
#include "engine/WCanvas.h"
#include "engine/WFile.h"
#include "scene/GameCursor.h"
#include "scene/HudCommon.h"
#include "scene/Person.h"
#include "scene/WinGame.h"
#include "ui/ControlHolders.h"
#include "ui/TextDraw.h"
#include "ui/UiCursor.h"
#include "windows/character/PetRecords.h"

namespace {

constexpr char kPack[] = "menu/exchange.dat";
constexpr int kNameLeft = 94, kNameWidth = 106, kNameY = 23;
constexpr int kFigureX = 169, kFigureY = 155;

void Wrapped(WCanvas* canvas, int x, int y, const char* text, uint32_t colour) {
    if (g_hudText.wrapped) DrawWrappedText(canvas, g_hudText.wrapped, g_hudText.wrapped, x, y, text, colour, 0, 0);
}

}  // namespace

// The experience figures take the pet page's label for them (line 146): line
// 147 is the trade window's accept caption, which stood over them before.
const MenuPetExchange::Label MenuPetExchange::kLabelPlaces[MenuPetExchange::kLabels] = {
    {129, 28, 23},   {130, 15, 62},  {131, 15, 76},   {132, 15, 90},  {133, 15, 104},  {134, 15, 118},
    {135, 15, 132},  {136, 15, 146}, {137, 15, 160},  {138, 30, 187}, {139, 130, 187}, {140, 30, 206},
    {141, 130, 206}, {142, 30, 225}, {143, 130, 225}, {144, 26, 244}, {145, 126, 244}, {146, 23, 263},
};

MenuPetExchange::MenuPetExchange(HINSTANCE, int px, int py, int pw, int ph) : GameWindow(px, py, pw, ph) {
    const bool opened = WFile::OpenDataFile(kPack);
    if (back.Load("menu/exchange/petexchangeback.tcb") == 0) {
        w = back.w;
        h = back.h;
    }
    if (opened) WFile::CloseDataFile(kPack);
    Open(0);
}

MenuPetExchange::~MenuPetExchange() {
    if (g_dragWindow == this) g_dragWindow = nullptr;
}

int MenuPetExchange::Open(int) {
    SetShownFlag(false);
    figure = nullptr;
    record = nullptr;
    SetPos(kHomeX, kHomeY);
    return 1;
}

void MenuPetExchange::Show(bool flag) {
    if (!flag) record = nullptr;
    GameWindow::Show(flag);
}

int MenuPetExchange::LayoutValues(PanelText (&out)[kValues]) const {
    if (!record) return 0;
    const PetRecord& r = *record;
    int n = 0;
    const auto put = [&out, &n](int x, int y, const char* fmt, auto... args) {
        PanelText& t = out[n++];
        t.x = x;
        t.y = y;
        t.colour = 0xFFFFFF;
        std::snprintf(t.text, sizeof t.text, fmt, args...);
    };
    // The name centred over its 106 pixels (one pixel a byte).
    PanelText& title = out[n++];
    title.y = kNameY;
    title.colour = 0xFFFFFF;
    title.text[0] = '\0';
    CopyStringN(title.text, GbkToDisplay(r.name.c_str()), kTextSize, kTextSize - 1);  // never half a character
    out[0].x = kNameLeft + (kNameWidth - int(std::strlen(out[0].text))) / 2;
    put(85, 62, "%d / %d", r.pool1_cur, r.pool1_max);
    put(85, 76, "%d / %d", r.pool2_cur, r.pool2_max);
    put(85, 90, "%d - %d", r.range1_min, r.range1_max);
    put(85, 104, "%d - %d", r.range2_min, r.range2_max);
    put(85, 118, "%d - %d", r.range3_min, r.range3_max);
    put(85, 132, "%d - %d", r.range4_min, r.range4_max);
    put(85, 146, "%d", r.value_a);
    put(85, 160, "%2.2f %%", double(r.percent) * 0.01);
    put(85, 187, "%d", r.level);
    put(184, 187, "%d", r.talent1);
    put(85, 206, "%d", r.talent2);
    put(184, 206, "%d", r.talent3);
    put(85, 225, "%d", r.talent4);
    put(184, 225, "%d", r.talent5);
    put(86, 244, "%d", r.free_points);
    put(159, 244, "%d", r.value_b);
    put(73, 263, "%d / %d", r.exp, r.exp_next);
    return n;
}

void MenuPetExchange::Draw(WCanvas* canvas) {
    if (!canvas) return;
    if (record) {
        for (const Label& l : kLabelPlaces) {
            char text[kTextSize];
            std::snprintf(text, sizeof text, "%s:", GbkToDisplay(GetTextLine(l.line)));
            Wrapped(canvas, x + l.x, y + l.y, text, 0x000000);
        }
        const int n = LayoutValues(work);
        for (int i = 0; i < n; ++i) Wrapped(canvas, x + work[i].x, y + work[i].y, work[i].text, work[i].colour);
        if (figure) figure->DrawAt(canvas, x + kFigureX, y + kFigureY);
    }
    DrawHudPicture(canvas, back, x, y);
    redraw = 0;
}

int MenuPetExchange::OnLButtonDown(WPARAM, LPARAM) {
    g_dragWindow = this;
    return 0;
}

int MenuPetExchange::OnLButtonUp(WPARAM, LPARAM) { return 1; }

int MenuPetExchange::OnKeyDown(int, LPARAM) { return 1; }

int MenuPetExchange::OnMouseMove(WPARAM, LPARAM) {
    GameCursor* cursor = g_game ? g_game->cursor.get() : nullptr;
    if (cursor && !IsBusyCursorMode(cursor->CursorMode())) cursor->LeaveMode();
    return 1;
}

int MenuPetExchange::OnRButtonDown(WPARAM, LPARAM) {
    Show(false);
    return 1;
}
