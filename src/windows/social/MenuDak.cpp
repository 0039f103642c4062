#include "windows/social/MenuDak.h"

#include <cstring>

#include "core/TextTable.h"
#include "engine/WCanvas.h"
#include "scene/RoleAttr.h"
#include "scene/WinGame.h"
#include "ui/MenuButton.h"
#include "ui/PictureButton.h"
#include "ui/ViewOrigin.h"
#include "windows/GameWindows.h"
#include "windows/character/WindowParts.h"
#include "windows/info/WorldMap.h"

using namespace winparts;

// Place 7's list once carried a third rectangle whose left edge lay right of
// its right edge (it held no point); it is left out.
const MenuDak::Place MenuDak::kPlaceTable[kPlaces] = {
    {"menu/dak/menpai_tang", 91, 348, 429, {{382, 441, 432, 477}, {370, 477, 432, 548}, {432, 483, 467, 548}}},
    {"menu/dak/menpai_yun", 93, 154, 460, {{176, 504, 208, 581}, {208, 484, 277, 581}}},
    {"menu/dak/menpai_mao", 89, 414, 384, {{428, 392, 480, 436}, {443, 436, 480, 464}, {480, 405, 545, 492}}},
    {"menu/dak/country_chu", 78, 218, 370, {{279, 400, 352, 412}, {230, 413, 363, 459}, {264, 459, 349, 479}}},
    {"menu/dak/country_xin", 83, 86, 376, {{64, 441, 96, 480}, {96, 399, 158, 507}, {158, 381, 193, 486}}},
    {"menu/dak/country_han", 79, 353, 270, {{367, 325, 408, 421}, {408, 312, 468, 376}, {468, 308, 515, 388}}},
    {"menu/dak/menpai_jin", 87, 196, 286, {{283, 296, 349, 333}, {261, 333, 345, 379}, {210, 343, 260, 394}}},
    {"menu/dak/menpai_tao", 92, 13, 249, {{22, 288, 39, 363}, {39, 266, 141, 381}}},
    {"menu/dak/country_qi",
     80,
     501,
     203,
     {{580, 199, 640, 239}, {567, 239, 614, 263}, {537, 263, 606, 291}, {518, 291, 598, 327}}},
    {"menu/dak/menpai_shu",
     90,
     423,
     162,
     {{461, 182, 566, 214}, {449, 214, 556, 240}, {439, 240, 524, 265}, {437, 265, 501, 293}}},
    {"menu/dak/country_wei", 82, 296, 127, {{348, 176, 424, 214}, {326, 214, 411, 262}, {337, 262, 412, 291}}},
    {"menu/dak/country_zhou", 86, 138, 187, {{202, 196, 286, 237}, {160, 237, 286, 277}, {164, 277, 261, 319}}},
    {"menu/dak/country_qin", 81, 31, 108, {{94, 120, 144, 141}, {63, 141, 188, 217}, {63, 217, 138, 244}}},
    {"menu/dak/country_yan", 84, 440, 35, {{488, 68, 562, 100}, {469, 100, 583, 124}, {457, 124, 589, 163}}},
    {"menu/dak/country_zhao",
     85,
     290,
     6,
     {{384, 21, 433, 59}, {367, 59, 433, 88}, {304, 88, 434, 119}, {326, 119, 434, 152}}},
    {"menu/dak/menpai_kun", 88, 20, 1, {{37, 14, 157, 97}, {37, 97, 78, 130}}},
};

namespace {

bool WorldMapShown() {
    const GameWindows* w = g_game ? g_game->windows : nullptr;
    return w && w->world_map && w->world_map->IsShown();
}

}  // namespace

MenuDak::MenuDak(HINSTANCE, int, int, int, int) : MenuWindow(0, 0, 0, 0) {
    PackScope own("menu/dak.dat");
    back.Load("menu/dak/back.tcb");
    marker.Load("menu/dak/curpos.tcb");
    SizeFromFrame(back, 790, 570);
    for (int i = 0; i < kPlaces; ++i) {
        const Place& p = kPlaceTable[i];
        place_buttons[i] = std::make_unique<PictureButton>(this, p.x, p.y, 0, 0, 2);
        place_buttons[i]->LoadPictures(p.folder);
        place_buttons[i]->translucent = 1;
        place_buttons[i]->on_click = [this] { OnPlaceClick(); };
    }
    close_button = MakeButton(this, 763, 20, "menu/dak/close.tca", 0, 0, [this] { Show(false); });
    close_list[0] = close_button.get();
    Reset();
}

MenuDak::~MenuDak() {
    for (auto& b : place_buttons)
        if (g_hoverButton == static_cast<HoverButton*>(b.get())) g_hoverButton = nullptr;
    ForgetWindow(this, close_list, 1);
}

void MenuDak::Reset() {
    selected_place = -1;
    shown = 0;
    redraw = 0;
    current_place = 0;
    companion = 0;
    std::memset(prefix, 0, sizeof prefix);
}

void MenuDak::Open(RecordView rec) {
    std::memset(prefix, 0, sizeof prefix);
    rec.CopyText(0, kPrefixBytes, prefix);
    Show(true);
}

void MenuDak::Show(bool flag) {
    shown = flag ? 1 : 0;
    redraw = 1;
    companion = 0;
    if (!flag) {
        current_place = 0;
        selected_place = -1;
        std::memset(prefix, 0, sizeof prefix);
        return;
    }
    if (!g_roleAttr) return;
    const char* map = g_roleAttr->map_name;
    const size_t n = strnlen(map, sizeof g_roleAttr->map_name);
    for (int i = 0; i < kPlaces; ++i)
        if (std::strncmp(GetTextLine(kPlaceTable[i].name_line), map, n) == 0) {
            current_place = i;
            return;
        }
}

void MenuDak::OnPlaceClick() {
    // Without the server's prefix the line would be a bare place name.
    if (selected_place < 0 || selected_place >= kPlaces || prefix[0] == 0) return;
    // The prefix comes from the server: it must not end the line early.
    char safe[sizeof prefix];
    size_t n = 0;
    while (prefix[n] && uint8_t(prefix[n]) >= 0x20 && n + 1 < sizeof safe) safe[n] = prefix[n], ++n;
    safe[n] = 0;
    SendFormatted("%s%s%c%c", safe, GetTextLine(kPlaceTable[selected_place].name_line), 13, 10);
}

int MenuDak::PlaceAt(int px, int py) {
    for (int i = 0; i < kPlaces; ++i)
        for (const Rect& r : kPlaceTable[i].areas) {
            if (r.x1 == 0 && r.y1 == 0) break;
            if (px >= r.x1 && px <= r.x2 && py >= r.y1 && py <= r.y2) return i;
        }
    return -1;
}

// ---- input (game-area points) ----

int MenuDak::OnLButtonDown(WPARAM wParam, LPARAM lParam) {
    if (WorldMapShown()) return 1;
    const int px = PointX(lParam), py = PointY(lParam);
    if (const int i = PlaceAt(px, py); i >= 0) {
        selected_place = i;
        PictureButton& b = *place_buttons[i];
        // The sound first: the click may hide the window.
        b.Press(wParam, lParam);
        return 1;
    }
    if (MenuButton* b = ButtonAt(close_list, 1, px - x, py - y)) b->Press(wParam, lParam);
    return 1;
}

int MenuDak::OnLButtonUp(WPARAM, LPARAM) { return 1; }

int MenuDak::OnMouseMove(WPARAM wParam, LPARAM lParam) {
    LeaveCursorUnlessBusy();
    const int px = PointX(lParam), py = PointY(lParam);
    const int hovered = PlaceAt(px, py);
    for (int i = 0; i < kPlaces; ++i) {
        PictureButton& b = *place_buttons[i];
        b.state = PictureButton::kNormal;
        b.geom.dirty = 1;
        if (i == hovered) {
            b.Hover(wParam, lParam, Popup());
            return 1;
        }
    }
    HoverButtons(close_list, 1, px - x, py - y, wParam, lParam);
    return 1;
}

int MenuDak::OnRButtonDown(WPARAM, LPARAM) {
    Show(false);
    return 1;
}

int MenuDak::OnKeyDown(int, LPARAM) { return 0; }
int MenuDak::OnKeyUp(int, LPARAM) { return 1; }
int MenuDak::OnChar(int, LPARAM) { return 1; }

// ---- drawing (front to back) ----

void MenuDak::DrawWithCompanions(WCanvas* canvas, MenuWindow* talk, MenuWindow* progress, bool redrawAll) {
    if (!shown) return;
    const ViewOrigin o = CurrentViewOrigin();
    if (talk && talk->IsShown()) {
        if (redrawAll) talk->redraw = 1;
        talk->DrawOffset(canvas, o.x, o.y);
    }
    if (progress) {
        if (progress->IsShown()) {
            companion = 1;
            progress->DrawOffset(canvas, o.x, o.y);
        } else if (companion) {
            Show(false);
            return;
        }
    }
    Draw(canvas);
}

void MenuDak::Draw(WCanvas* canvas) {
    if (!canvas || !shown) return;
    const ViewOrigin o = CurrentViewOrigin();
    if (redraw || (g_game && g_game->force_redraw)) canvas->Change();
    if (current_place >= 0 && current_place < kPlaces) {
        const Rect& r = kPlaceTable[current_place].areas[0];
        DrawPicture(canvas, marker, o.x + r.x1 + 10, o.y + r.y1);
    }
    for (auto& b : place_buttons) b->Draw(canvas, o.x, o.y, MenuButton::kAbsoluteAlpha);
    close_button->Draw(canvas, o.x, o.y, MenuButton::kAbsoluteAlpha);
    DrawPicture(canvas, back, o.x, o.y);
    redraw = 0;
}
