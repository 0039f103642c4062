#include "windows/character/MenuHairChange.h"

#include <cstdio>

#include "core/Charset.h"
#include "core/InputState.h"
#include "core/TextTable.h"
#include "engine/WCanvas.h"
#include "scene/Person.h"
#include "scene/RoleAttr.h"
#include "scene/WinGame.h"
#include "ui/GameScreen.h"
#include "ui/MenuButton.h"
#include "ui/NoticeBanner.h"
#include "ui/ViewOrigin.h"
#include "windows/character/WindowParts.h"

using namespace winparts;

namespace {

constexpr int kCancelCaption = 380, kConfirmCaption = 1;
constexpr int kTitleLine = 195, kFaceLine = 196, kHairLine = 197, kFigureLine = 198;
constexpr int kNewLooksCloth = 10000;  // figures below it cannot take the new faces and hair
constexpr int kFigureX = 248, kFigureY = 200, kPortraitX = 46, kPortraitY = 55;

void Notice(int line) {
    if (g_game && g_game->notice_banner) g_game->notice_banner->Show(GbkToDisplay(GetTextLine(line)));
}

// The index of a face or hair number: its place within its set of 1000.
int IndexOf(int number) { return number % 1000 - 1; }

}  // namespace

MenuHairChange::MenuHairChange(HINSTANCE, int x, int y, int w, int h) : GameWindow(x, y, w, h) {
    PackScope own("menu/HairChange.dat");
    PackScope share("menu/share.dat");
    PackScope portraits("menu/newlogin.dat");
    back.Load("menu/HairChange/back.tcb");
    SizeFromFrame(back, 350, 300);
    struct Spec {
        std::unique_ptr<MenuButton>* slot;
        const char* image;
        int caption, x, y;
        void (MenuHairChange::*action)();
    };
    const Spec specs[kButtonCount] = {
        {&cancel_button, "menu/share/sharebutton.tca", kCancelCaption, 245, 265, &MenuHairChange::OnHairCancel},
        {&confirm_button, "menu/share/sharebutton.tca", kConfirmCaption, 85, 265, &MenuHairChange::OnHairConfirm},
        {&face_left, "menu/HairChange/left.tca", 0, 5, 143, &MenuHairChange::OnFacePrev},
        {&face_right, "menu/HairChange/Right.tca", 0, 129, 143, &MenuHairChange::OnFaceNext},
        {&hair_left, "menu/HairChange/left.tca", 0, 5, 176, &MenuHairChange::OnHairPrev},
        {&hair_right, "menu/HairChange/Right.tca", 0, 129, 176, &MenuHairChange::OnHairNext},
        {&turn_left, "menu/HairChange/left.tca", 0, 226, 230, &MenuHairChange::OnHairTurnLeft},
        {&turn_right, "menu/HairChange/Right.tca", 0, 250, 230, &MenuHairChange::OnHairTurnRight},
        {&close_button, "menu/HairChange/close.tca", 0, 324, 10, &MenuHairChange::OnHairClose},
    };
    for (int i = 0; i < kButtonCount; ++i) {
        const Spec& s = specs[i];
        *s.slot = MakeButton(this, s.x, s.y, s.image, s.caption, 0, [this, a = s.action] { (this->*a)(); });
        buttons[i] = s.slot->get();
    }
    figure = std::make_unique<Person>(false);
    Person& p = *figure;
    p.is_trans = -1;
    p.iFlag = 2;
    p.weapon = 60;
    p.figure_mode = 1;
    p.cloth = 10001;
    p.action = 1;
    p.LoadImages();
    for (int k = 0; k < kFaces; ++k) {
        char path[48];
        std::snprintf(path, sizeof path, "menu/newlogin/GG/GG%d.tcb", k + 1);
        faces_first[k].Load(path);
        std::snprintf(path, sizeof path, "menu/newlogin/MM/MM%d.tcb", k + 1);
        faces_second[k].Load(path);
    }
    Open(0);
}

MenuHairChange::~MenuHairChange() { ForgetWindow(this, buttons, kButtonCount); }

int MenuHairChange::Open(int) {
    SetShownFlag(false);
    SetPos((kScreenW - w) / 2, (kScreenH - h) / 2);
    face = hair = 1;
    hair_count = kHairs;
    face_count = kFaces;
    return 0;
}

void MenuHairChange::Show(bool flag) {
    GameWindow::Show(flag);
    if (!flag) return;
    Person& p = *figure;
    if (g_hero) {
        p.weapon = g_hero->weapon;
        p.weaponlevel = g_hero->weaponlevel;
        p.cloth = g_hero->cloth;
        p.hair = g_hero->hair;
    }
    p.figure_mode = 1;
    p.action = 1;
    p.LoadImages();
    face_count = kFaces;
    hair_count = kHairs;
    gender = g_roleAttr ? g_roleAttr->sex : 0;
    hair = IndexOf(p.hair);
    face = IndexOf(g_hero ? g_hero->face : 0);
    start_hair = hair;
    start_face = face;
}

// ---- choices ----

void MenuHairChange::ApplyHair() {
    figure->hair = NumberOf(hair);
    figure->LoadImages();
}

void MenuHairChange::OnHairPrev() {
    if (hair_count <= 0) return;
    hair = ((hair + hair_count - 1) % hair_count + hair_count) % hair_count;
    ApplyHair();
}

void MenuHairChange::OnHairNext() {
    if (hair_count <= 0) return;
    hair = ((hair + 1) % hair_count + hair_count) % hair_count;
    ApplyHair();
}

void MenuHairChange::OnFacePrev() {
    if (face_count <= 0) return;
    face = ((face + face_count - 1) % face_count + face_count) % face_count;
}

void MenuHairChange::OnFaceNext() {
    if (face_count <= 0) return;
    face = ((face + 1) % face_count + face_count) % face_count;
}

void MenuHairChange::OnHairTurnLeft() {
    if (++figure->cur_dir > 7) figure->cur_dir = 0;
}

void MenuHairChange::OnHairTurnRight() {
    if (--figure->cur_dir < 0) figure->cur_dir = 7;
}

void MenuHairChange::OnHairCancel() { Show(false); }

void MenuHairChange::OnHairClose() { Show(false); }

void MenuHairChange::OnHairConfirm() {
    if (figure->cloth < kNewLooksCloth) {
        Notice(kOldFigureLine);
        return;
    }
    if (face == start_face && hair == start_hair) {
        Notice(kUnchangedLine);
        return;
    }
    SendFormatted("sculpt 1 %d %d%c%c", NumberOf(face), NumberOf(hair), 13, 10);
    Show(false);
}

// ---- input ----

int MenuHairChange::OnLButtonDown(WPARAM wParam, LPARAM lParam) {
    if (MenuButton* b = ButtonAt(buttons, kButtonCount, PointX(lParam) - x, PointY(lParam) - y))
        b->Press(wParam, lParam);
    else
        g_dragWindow = this;
    return 1;
}

int MenuHairChange::OnLButtonUp(WPARAM wParam, LPARAM lParam) {
    if (MenuButton* b = ButtonAt(buttons, kButtonCount, PointX(lParam) - x, PointY(lParam) - y))
        b->OnLButtonUp(wParam, lParam);
    return 1;
}

int MenuHairChange::OnMouseMove(WPARAM wParam, LPARAM lParam) {
    LeaveCursorUnlessBusy();
    HoverButtons(buttons, kButtonCount, PointX(lParam) - x, PointY(lParam) - y, wParam, lParam);
    return 1;
}

int MenuHairChange::OnRButtonDown(WPARAM, LPARAM) {
    Show(false);
    return 1;
}

int MenuHairChange::OnKeyDown(int, LPARAM) { return 1; }

// ---- drawing (front to back) ----

void MenuHairChange::Draw(WCanvas* canvas) {
    if (!canvas) return;
    const int ox = x, oy = y;  // the game screen draws the window at its place (DrawOffset)
    DrawButtons(canvas, buttons, kButtonCount, ox, oy);
    DrawLabel(canvas, ox + 124, oy + 10, GetTextLine(kTitleLine), 0xFFFFFF);
    DrawLabel(canvas, ox + 20, oy + 144, GetTextLine(kFaceLine), 0x000000);
    DrawLabel(canvas, ox + 20, oy + 175, GetTextLine(kHairLine), 0x000000);
    DrawLabel(canvas, ox + 225, oy + 52, GetTextLine(kFigureLine), 0x000000);
    // A face number outside the set shows no portrait until a face button
    // brings the index back.
    if (face >= 0 && face < kFaces)
        DrawPicture(canvas, gender == kSecondSet ? faces_second[face] : faces_first[face], ox + kPortraitX,
                    oy + kPortraitY);
    figure->DrawAt(canvas, ox + kFigureX, oy + kFigureY);
    DrawPicture(canvas, back, ox, oy);
    redraw = 0;
}
