#include "windows/character/MenuPetQuality.h"

#include <algorithm>
#include <cstdio>

#include "core/InputState.h"
#include "core/TextTable.h"
#include "engine/WCanvas.h"
#include "engine/WFile.h"
#include "scene/GameCursor.h"
#include "scene/HudCommon.h"
#include "scene/WinGame.h"
#include "ui/DescPopup.h"
#include "ui/GameScreen.h"
#include "ui/MenuButton.h"
#include "ui/TextDraw.h"
#include "ui/UiCursor.h"
#include "windows/character/PetBook.h"

namespace {

constexpr char kPack[] = "menu/PetQuality.dat";
// The icon grid: five columns, two rows.
constexpr int kGridLeft = 39, kGridTop = 200, kGridRight = 177, kGridBottom = 251;
constexpr int kCellStep = 29, kIconSize = 22, kDrawStep = 30;
constexpr int kColumns = 5;

int PointX(LPARAM lParam) { return int(int16_t(uint32_t(lParam) & 0xFFFF)); }
int PointY(LPARAM lParam) { return int(int16_t((uint32_t(lParam) >> 16) & 0xFFFF)); }

void Wrapped(WCanvas* canvas, int x, int y, const char* text) {
    if (g_hudText.wrapped) DrawWrappedText(canvas, g_hudText.wrapped, g_hudText.wrapped, x, y, text, 0x000000, 0, 0);
}

struct Place {
    int a, x, y;  // text line or value slot, window-relative position
};
constexpr Place kLabels[] = {{365, 64, 12},  {374, 64, 108}, {375, 64, 185}, {366, 12, 37},
                             {367, 119, 37}, {368, 12, 51},  {369, 119, 51}, {370, 12, 65},
                             {371, 119, 65}, {372, 12, 79},  {373, 119, 79}};
constexpr Place kValuePlaces[] = {{0, 75, 37}, {1, 75, 51},  {2, 175, 65}, {3, 175, 51},
                                  {4, 75, 65}, {5, 175, 37}, {6, 75, 79},  {7, 175, 79}};

}  // namespace

MenuPetQuality::MenuPetQuality(HINSTANCE, int px, int py, int pw, int ph) : GameWindow(px, py, pw, ph) {
    const bool opened = WFile::OpenDataFile(kPack);
    const bool shareOpened = WFile::OpenDataFile(kSharePack);
    if (back.Load("menu/PetQuality/back.tcb") == 0) {
        w = back.w;
        h = back.h;
    }
    help_button = std::make_unique<MenuButton>(this, 18, 7, 0, 0);
    help_button->LoadImage("menu/share/help.tca");
    help_button->on_click = [] {};  // the help has no page yet
    close_button = std::make_unique<MenuButton>(this, 192, 7, 0, 0);
    close_button->LoadImage("menu/share/close.tca");
    close_button->on_click = [this] { Show(false); };
    buttons[0] = help_button.get();
    buttons[1] = close_button.get();
    if (shareOpened) WFile::CloseDataFile(kSharePack);
    if (opened) WFile::CloseDataFile(kPack);
    Open(0);
}

MenuPetQuality::~MenuPetQuality() {
    for (MenuButton* b : buttons)
        if (b && g_hoverButton == b) g_hoverButton = nullptr;
    if (g_dragWindow == this) g_dragWindow = nullptr;
}

int MenuPetQuality::Open(int) {
    SetShownFlag(false);
    SetPos(kHomeX, kHomeY);
    return 1;
}

void MenuPetQuality::TakeRecord(PetRecord* pet) {
    record = pet;
    for (int k = 0; k < kValues; ++k) values[k] = pet ? pet->quality[size_t(kPetQualityShowOrder[size_t(k)])] : 0;
    redraw = 1;
}

TcbImage* MenuPetQuality::Icon(int i) const {
    if (!record || i < 0 || i >= kIcons || record->skills[size_t(i)].Empty()) return nullptr;
    return record->skill_icons[size_t(i)].get();
}

const char* MenuPetQuality::HoverDescription(int slot) const {
    if (!record || slot < 1 || slot > kIcons) return nullptr;
    const PetSkill& skill = record->skills[size_t(slot - 1)];
    return PetSkillDescReady(skill) ? skill.desc.c_str() : nullptr;
}

bool MenuPetQuality::DescribeSlot(int slot, DescPopup::Description& out) {
    out.text = HoverDescription(slot);
    return out.text != nullptr;
}

void MenuPetQuality::Draw(WCanvas* canvas) {
    if (!canvas) return;
    for (const Place& l : kLabels) Wrapped(canvas, x + l.x, y + l.y, GetTextLine(l.a));
    if (record && record->id != 0) {
        for (MenuButton* b : buttons) b->Draw(canvas, x, y, MenuButton::kAbsoluteAlpha);
        for (const Place& v : kValuePlaces) {
            char text[16];
            std::snprintf(text, sizeof text, "%d", values[v.a]);
            Wrapped(canvas, x + v.x, y + v.y, text);
        }
        for (int i = 0; i < kIcons; ++i)
            if (TcbImage* icon = Icon(i))
                DrawHudPicture(canvas, *icon, x + kGridLeft + kDrawStep * (i % kColumns),
                               y + kGridTop + kCellStep * (i / kColumns));
    }
    DrawHudPicture(canvas, back, x, y);
    redraw = 0;
}

MenuButton* MenuPetQuality::ButtonAt(LPARAM lParam) const {
    const int px = PointX(lParam) - x, py = PointY(lParam) - y;
    for (MenuButton* b : buttons)
        if (b->HitTest(px, py)) return b;
    return nullptr;
}

int MenuPetQuality::OnLButtonDown(WPARAM wParam, LPARAM lParam) {
    if (MenuButton* b = ButtonAt(lParam))
        b->Press(wParam, lParam);
    else
        g_dragWindow = this;
    return 1;
}

int MenuPetQuality::OnLButtonUp(WPARAM wParam, LPARAM lParam) {
    if (MenuButton* b = ButtonAt(lParam)) b->OnLButtonUp(wParam, lParam);
    return 1;
}

int MenuPetQuality::OnRButtonDown(WPARAM, LPARAM lParam) {
    if (!ButtonAt(lParam)) Show(false);
    return 1;
}

int MenuPetQuality::OnHover(int, int) { return 1; }

int MenuPetQuality::OnMouseMove(WPARAM wParam, LPARAM lParam) {
    GameCursor* cursor = g_game ? g_game->cursor.get() : nullptr;
    if (cursor && !IsBusyCursorMode(cursor->CursorMode())) cursor->LeaveMode();
    if (MenuButton* b = ButtonAt(lParam)) {
        b->Hover(wParam, lParam);
        return 1;
    }
    const int dx = PointX(lParam) - x, dy = PointY(lParam) - y;
    if (dx < kGridLeft || dx > kGridRight || dy < kGridTop || dy > kGridBottom) return 1;
    const int f = (dx - kGridLeft) / kCellStep, e = (dy - kGridTop) / kCellStep;
    const int g = f + kColumns * e;
    if (!record) return 0;
    const int cellX = kGridLeft + kCellStep * f, cellY = kGridTop + kCellStep * e;
    if (dx > cellX + kIconSize || dy > cellY + kIconSize) return 1;  // the gap between two icons
    if (g < 0 || g >= kIcons) return 1;
    PetSkill& skill = record->skills[size_t(g)];
    if (skill.skill_id <= 0) return 1;
    if (DescPopup* popup = g_game ? g_game->desc_popup.get() : nullptr) {
        popup->slot = g + 1;
        popup->subject = this;
        popup->SetAnchor(232 + 41 * e + y, 191 + 41 * e + y, 18 + 40 * f + x, 1);
    }
    RequestPetSkillDesc(skill);
    return 1;
}

void PlacePetDetails(const MenuWindow& opener, MenuWindow& quality, MenuWindow& info) {
    constexpr int kGap = 2, kScreenW = 800;
    int left = opener.x + opener.w + kGap;
    left = std::max(0, std::min(left, kScreenW - (quality.w + kGap + info.w)));
    quality.SetPos(left, MenuPetQuality::kHomeY);
    info.SetPos(left + quality.w + kGap, MenuPetQuality::kHomeY);
}
