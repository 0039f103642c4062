#include "frontend/MenuNewLogin.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "core/Config.h"
#include "core/EditFocus.h"
#include "core/InputState.h"
#include "core/TextTable.h"
#include "core/Utf8.h"
#include "engine/WCanvas.h"
#include "engine/WFile.h"
#include "frontend/FrontEndScreens.h"
#include "frontend/LoginLines.h"
#include "frontend/MenuSelPerson.h"
#include "net/BanFilter.h"
#include "net/NetLink.h"
#include "scene/Person.h"
#include "scene/PersonFigure.h"
#include "scene/ScreenShell.h"
#include "ui/EditBox.h"
#include "ui/MenuButton.h"
#include "ui/NoticeBanner.h"

MenuNewLogin* g_menuNewLogin = nullptr;

namespace {

constexpr char kPack[] = "menu/newlogin.dat";
constexpr char kMainPack[] = "menu/main.dat";
constexpr char kBanList[] = "menu/newlogin/newlogin_banstr.dat";
constexpr uint32_t kButtonCaptionColour = 0xE38AF0;
constexpr int kNameX = 286, kNameY = 473, kNameW = 182, kNameH = 20;
constexpr int kFaceX = 270, kFaceY = 317;
constexpr int kBoyX = 270, kGirlX = 338, kChoiceY = 204;
constexpr int kBanCopySize = 1024;

int PointX(LPARAM lParam) { return int(int16_t(uint32_t(lParam) & 0xFFFF)); }
int PointY(LPARAM lParam) { return int(int16_t((uint32_t(lParam) >> 16) & 0xFFFF)); }

void SetButtonState(MenuButton* b, int state) {
    if (!b) return;
    b->geom.dirty = 1;
    b->state = state;
}

void DrawPicture(WCanvas* canvas, TcbImage& img, int x, int y) {
    if (!img.HasPicture()) return;
    canvas->SetPos(x, y);
    canvas->Draw(img.sprite, 0);
}

// On a choice picture: its rectangle with both ends included.
bool OnPicture(const TcbImage& img, int left, int top, int px, int py) {
    if (!img.HasPicture()) return false;
    return px >= left && px <= left + img.sprite.GetW() && py >= top && py <= top + img.sprite.GetH();
}

int CountStars(const char* text) { return int(std::count(text, text + std::strlen(text), '*')); }

// The notices of the name rules, with our own words where the table lacks a line.
const char* RuleNotice(int rule) {
    if (rule == MenuNewLogin::kSymbolRule) return MenuNewLogin::kSymbolNameNotice;
    const char* fallback = rule == MenuNewLogin::kEmptyNameLine   ? "请输入角色名"
                           : rule == MenuNewLogin::kLongNameLine  ? "角色名过长"
                           : rule == MenuNewLogin::kBlankNameLine ? "角色名不能包含空格"
                                                                  : "角色名包含不允许使用的文字";
    const char* line = GetTextLine(rule);
    return (line && *line) ? line : fallback;
}

Person& NewPreview(int cloth, int weapon, std::unique_ptr<Person>& slot) {
    slot = std::make_unique<Person>(false);
    Person& p = *slot;
    p.cloth = cloth;
    p.action = 1;
    p.is_trans = -1;
    p.iFlag = 2;
    p.weapon = weapon;
    p.figure_mode = 1;
    return p;
}

}  // namespace

MenuNewLogin::MenuNewLogin(HINSTANCE, int, int, int, int) : HideableWindow(0, 0, kWidth, kHeight) {
    SetPos(0, 0);
    const bool opened = WFile::OpenDataFile(kPack);
    const bool openedMain = WFile::OpenDataFile(kMainPack);
    back.Load("menu/newlogin/back.tcb");
    // The previews are figures drawn in the layer order (read on first need).
    EnsureShellCharOrder();
    name_box = std::make_unique<EditBox>(this, kNameX, kNameY, kNameW, kNameH, 0);
    name_box->Clear();
    // The box takes no more than a name may hold and says so when it is full.
    name_box->server_width_limit = kMaxNameWidth;
    name_box->on_full = [] {
        if (NoticeBanner* banner = ShellBanner()) banner->Show(RuleNotice(kLongNameLine));
    };
    edit_list[0] = name_box.get();

    struct Spec {
        std::unique_ptr<MenuButton>* slot;
        const char* image;
        int x, y;
        void (MenuNewLogin::*action)();
    };
    const Spec specs[] = {
        {&back_button, "menu/newlogin/prestep.tca", 720, 488, &MenuNewLogin::OnCreationBack},
        {&create_button, "menu/newlogin/create.tca", 720, 439, &MenuNewLogin::OnCreateButton},
        {&hair_previous, "menu/newlogin/left.tca", 277, 273, &MenuNewLogin::OnHairPrevious},
        {&hair_next, "menu/newlogin/right.tca", 308, 273, &MenuNewLogin::OnHairNext},
        {&face_previous, "menu/newlogin/left.tca", 277, 401, &MenuNewLogin::OnFacePrevious},
        {&face_next, "menu/newlogin/right.tca", 308, 401, &MenuNewLogin::OnFaceNext},
        {&turn_left, "menu/newlogin/turnl.tca", 484, 332, &MenuNewLogin::OnTurnLeft},
        {&turn_right, "menu/newlogin/turnr.tca", 506, 332, &MenuNewLogin::OnTurnRight},
    };
    int i = 0;
    for (const Spec& s : specs) {
        *s.slot = std::make_unique<MenuButton>(this, s.x, s.y, 0, 0);
        MenuButton* b = s.slot->get();
        b->LoadImage(s.image);
        if (i < 2) b->SetStateColor(0, kButtonCaptionColour);
        b->on_click = [this, action = s.action] { (this->*action)(); };
        button_list[i++] = b;
    }

    boy_off.Load("menu/newlogin/boy1.tcb");
    boy_on.Load("menu/newlogin/boy2.tcb");
    girl_off.Load("menu/newlogin/girl1.tcb");
    girl_on.Load("menu/newlogin/girl2.tcb");
    for (int k = 0; k < kFaces; ++k) {
        char path[48];
        std::snprintf(path, sizeof path, "menu/newlogin/GG/GG%d.tcb", k + 1);
        faces_first[k].Load(path);
        std::snprintf(path, sizeof path, "menu/newlogin/MM/MM%d.tcb", k + 1);
        faces_second[k].Load(path);
    }
    NewPreview(10001, 60, boy);
    NewPreview(11001, 70, girl);
    if (g_systemCodePage == 0) ban_filter = std::make_unique<BanStrFilter>(kBanList);
    if (openedMain) WFile::CloseDataFile(kMainPack);
    if (opened) WFile::CloseDataFile(kPack);
}

MenuNewLogin::~MenuNewLogin() {
    // Nothing may keep pointing at the box and buttons about to go.
    g_hoverButton = nullptr;
    g_hoverTextButton = nullptr;
    if (g_focusEdit == name_box.get()) ClearEditFocus();
    if (g_dragWindow == this) g_dragWindow = nullptr;
}

const char* MenuNewLogin::Name() const { return name_box->text; }

void MenuNewLogin::Show(bool flag) {
    HideableWindow::Show(flag);
    redraw = 1;
    ClearEditFocus();
    if (!flag) return;
    SetEditFocus(name_box.get(), kEditKindBox);
    name_box->focused = 1;
    SetButtonState(create_button.get(), 1);
    face = hair = 0;
    boy->hair = 1;
    girl->hair = 1001;
    boy->LoadImages();
    girl->LoadImages();
    hair_count = kHairs;
    face_count = kFaces;
}

void MenuNewLogin::ResetForm() {
    name_box->Clear();
    busy = 0;
    SetButtonState(create_button.get(), 1);
}

// ---- the name and the create action ----

int MenuNewLogin::CheckName(const char* name) const {
    if (!name || !*name) return kEmptyNameLine;
    const size_t len = std::strlen(name);
    if (len >= size_t(kBanCopySize) || ServerTextWidth(name) > size_t(kMaxNameWidth)) return kLongNameLine;
    if (std::strchr(name, ' ')) return kBlankNameLine;
    char copy[kBanCopySize] = {};
    std::memcpy(copy, name, len);
    if (HasGbkSymbol(copy, false)) return kSymbolRule;
    if (g_systemCodePage == 0 && ban_filter) {
        const int before = CountStars(copy);
        ban_filter->Mask(copy);
        if (CountStars(copy) > before) return kBannedNameLine;
    }
    return 0;
}

void MenuNewLogin::OnCreateButton() {
    if (busy) return;
    if (const int rule = CheckName(Name())) {
        // Read before the name is mended: it stays until the player acts.
        if (NoticeBanner* banner = ShellBanner()) banner->ShowLasting(RuleNotice(rule));
        return;
    }
    char target[80];
    std::snprintf(target, sizeof target, "%s:%d", g_serverHost, g_serverPort);
    if (g_net) g_net->Connect(target);
    if (g_screenShell) g_screenShell->login_flag = 1;
    busy = 1;
}

void MenuNewLogin::SendCreateLine() { SendCreateLoginLines(Name(), sex, face, hair, target_slot); }

void MenuNewLogin::OnCreationBack() {
    // Back while the creation waits for its answer gives it up.
    if (busy) {
        GiveUpLoginStep();
        busy = 0;
    }
    SetButtonState(back_button.get(), 1);
    Show(false);
    EnsureSelPersonScreen();
    if (g_menuSelPerson) g_menuSelPerson->Show(true);
}

// ---- choices ----

void MenuNewLogin::ApplyHair() {
    Person& p = Current();
    p.hair = hair + 1;
    p.LoadImages();
}

void MenuNewLogin::OnHairPrevious() {
    if (hair_count <= 0) return;
    hair = (hair_count + hair - 1) % hair_count;
    ApplyHair();
}

void MenuNewLogin::OnHairNext() {
    if (hair_count <= 0) return;
    hair = (hair + 1) % hair_count;
    ApplyHair();
}

void MenuNewLogin::OnFacePrevious() {
    if (face_count <= 0) return;
    face = (face_count + face - 1) % face_count;
}

void MenuNewLogin::OnFaceNext() {
    if (face_count <= 0) return;
    face = (face + 1) % face_count;
}

void MenuNewLogin::OnTurnLeft() {
    Person& p = Current();
    if (++p.cur_dir >= 8) p.cur_dir = 0;
}

void MenuNewLogin::OnTurnRight() {
    Person& p = Current();
    if (--p.cur_dir < 0) p.cur_dir = 7;
}

void MenuNewLogin::ChooseSex(int which) {
    sex = which == 2 ? 2 : 1;
    face = hair = 0;
    Person& p = Current();
    p.hair = sex == 2 ? 1001 : 1;
    p.LoadImages();
}

// ---- input ----

MenuButton* MenuNewLogin::ButtonAt(int px, int py) const {
    for (int i = 0; i < button_count; ++i)
        if (button_list[i] && button_list[i]->HitTest(px, py)) return button_list[i];
    return nullptr;
}

int MenuNewLogin::OnLButtonDown(WPARAM wParam, LPARAM lParam) {
    const int px = PointX(lParam), py = PointY(lParam);
    if (MenuButton* b = ButtonAt(px, py)) {
        b->Press(wParam, lParam);
        return 1;
    }
    const ControlGeom& g = name_box->geometry;
    if (px > g.x && px < g.x + g.w && py > g.y && py < g.y + g.h) {
        ClearEditFocus();
        SetEditFocus(name_box.get(), kEditKindBox);
        name_box->OnLButtonDown(wParam, lParam);
        return 1;
    }
    if (OnPicture(boy_off, kBoyX, kChoiceY, px, py))
        ChooseSex(1);
    else if (OnPicture(girl_off, kGirlX, kChoiceY, px, py))
        ChooseSex(2);
    return 0;
}

int MenuNewLogin::OnLButtonUp(WPARAM wParam, LPARAM lParam) {
    MenuButton* b = ButtonAt(PointX(lParam), PointY(lParam));
    if (!b) return 0;
    b->OnLButtonUp(wParam, lParam);
    return 1;
}

int MenuNewLogin::OnMouseMove(WPARAM wParam, LPARAM lParam) {
    MenuButton* b = ButtonAt(PointX(lParam), PointY(lParam));
    if (!b) return 0;
    b->Hover(wParam, lParam);
    return 1;
}

// ---- drawing ----

void MenuNewLogin::Draw(WCanvas* canvas) {
    if (!canvas) return;
    canvas->Change();
    if (busy && create_button->state != 3 && create_button->state != 0) SetButtonState(create_button.get(), 0);
    if (!busy && create_button->state == 0) SetButtonState(create_button.get(), 1);
    const int f = std::clamp(face, 0, kFaces - 1);
    if (sex == 2) {
        girl->DrawAt(canvas, kPreviewX, kPreviewY);
        DrawPicture(canvas, faces_second[f], kFaceX, kFaceY);
        DrawPicture(canvas, boy_off, kBoyX, kChoiceY);
        DrawPicture(canvas, girl_on, kGirlX, kChoiceY);
    } else {
        boy->DrawAt(canvas, kPreviewX, kPreviewY);
        DrawPicture(canvas, faces_first[f], kFaceX, kFaceY);
        DrawPicture(canvas, boy_on, kBoyX, kChoiceY);
        DrawPicture(canvas, girl_off, kGirlX, kChoiceY);
    }
    name_box->DrawAbsolute(*canvas);
    for (int i = 0; i < button_count; ++i)
        if (button_list[i]) button_list[i]->DrawAbsolute(canvas);
    DrawPicture(canvas, back, 0, 0);
    redraw = 0;
}
