#include "frontend/MenuStaff.h"

#include <cstdio>

#include "core/Config.h"
#include "core/InputState.h"
#include "core/TextTable.h"
#include "engine/WCanvas.h"
#include "engine/WFile.h"
#include "frontend/MenuLogin.h"
#include "frontend/MenuNewLogin.h"
#include "frontend/MenuServer.h"
#include "ui/FontCache.h"
#include "ui/FontDesc.h"
#include "ui/MenuButton.h"
#include "ui/TextDraw.h"

MenuStaff* g_menuStaff = nullptr;

namespace {

constexpr char kPack[] = "menu/staff.dat";
constexpr int kFontHeight = 16;

int PointX(LPARAM lParam) { return int(int16_t(uint32_t(lParam) & 0xFFFF)); }
int PointY(LPARAM lParam) { return int(int16_t((uint32_t(lParam) >> 16) & 0xFFFF)); }

}  // namespace

MenuStaff::MenuStaff(HINSTANCE, int px, int py, int pw, int ph) : HideableWindow(px, py, pw, ph) {
    const bool opened = WFile::OpenDataFile(kPack);
    back.Load("menu/staff/back.tcb");
    return_button = std::make_unique<MenuButton>(this, kReturnX, kReturnY, 0, 0);
    return_button->LoadImage("menu/staff/ret.tca");
    return_button->on_click = [this] { OnReturn(); };
    button_list[0] = return_button.get();
    SetPos(0, 0);
    w = back.w;
    h = back.h;
    font = MenuTextFont(kFontHeight);
    if (opened) WFile::CloseDataFile(kPack);
}

MenuStaff::~MenuStaff() {
    if (g_hoverButton == return_button.get()) g_hoverButton = nullptr;
    if (g_dragWindow == this) g_dragWindow = nullptr;
}

int MenuStaff::Open(int) {
    SetShownFlag(false);
    return 1;
}

void MenuStaff::Draw(WCanvas* canvas) {
    if (!canvas) return;
    char text[kTextSize];
    std::snprintf(text, sizeof text, "%s", GetTextLine(kTextLine));
    if (font) DrawPlainText(canvas, font, x + kTextX, y + kTextY, text, 0xFFFFFF);
    return_button->Draw(canvas, 0, 0, MenuButton::kAbsoluteAlpha);
    if (back.HasPicture()) {
        canvas->SetPos(0, 0);
        canvas->Draw(back.sprite, 0);
    }
    redraw = 0;
}

bool MenuStaff::OnButton(LPARAM lParam) const { return return_button->HitTest(PointX(lParam), PointY(lParam)); }

int MenuStaff::OnLButtonDown(WPARAM wParam, LPARAM lParam) {
    if (OnButton(lParam)) return_button->Press(wParam, lParam);
    return 1;
}

int MenuStaff::OnLButtonUp(WPARAM wParam, LPARAM lParam) {
    if (OnButton(lParam)) return_button->OnLButtonUp(wParam, lParam);
    return 1;
}

int MenuStaff::OnMouseMove(WPARAM wParam, LPARAM lParam) {
    if (OnButton(lParam)) return_button->Hover(wParam, lParam);
    return 1;
}

void MenuStaff::OnReturn() {
    Show(false);
    if (g_menuNewLogin) g_menuNewLogin->Show(false);
    if (g_menuServer) g_menuServer->Show(false);
    if (g_menuLogin) g_menuLogin->Show(true);
}
