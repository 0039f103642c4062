#include "frontend/MenuLogin.h"

#include <cstdio>
#include <cstring>

#include "core/Audio.h"
#include "core/Config.h"
#include "core/EditFocus.h"
#include "core/InputState.h"
#include "core/TextTable.h"
#include "engine/WCanvas.h"
#include "engine/WFile.h"
#include "frontend/FrontEndScreens.h"
#include "frontend/LoginLines.h"
#include "frontend/MenuAgreement.h"
#include "frontend/MenuSelPerson.h"
#include "frontend/MenuServer.h"
#include "net/NetLink.h"
#include "net/TrafficRecorder.h"
#include "platform/Clock.h"
#include "platform/Profile.h"
#include "platform/ProgramDir.h"
#include "platform/Random.h"
#include "platform/WebLink.h"
#include "scene/GameCursor.h"
#include "scene/ScreenShell.h"
#include "ui/EditBox.h"
#include "ui/MenuButton.h"
#include "ui/NoticeBanner.h"

MenuLogin* g_menuLogin = nullptr;
int g_loginFrameCounter = 0;

namespace {

constexpr char kPack[] = "menu/login.dat";
// The boxes end short of the login button at x 479, which they would run under.
constexpr int kEditX = 333, kAccountY = 150, kPasswordY = 176, kEditW = 144, kEditH = 20;
constexpr int kLightX = 161, kLightY = 131, kLightAlpha = 179;
constexpr int kSparkAlpha = 128;
constexpr int kLightWrapAt = 111, kLightRestart = 63, kLightStep = 7;
constexpr int kFrameCounterWrap = 10000;
constexpr int kEmoteDelays[] = {2500, 500, 500, 200, 200, 800, 500};
constexpr uint32_t kButtonCaptionColour = 0xE38AF0;
constexpr int kClickSound = 1000;
// The wait cursor: its entry (49) leads to the steady wait mode (15); 50 leaves it.
constexpr int kCursorWait = 15, kCursorWaitEnter = 49, kCursorWaitLeave = 50;
constexpr char kDefaultUrl[] = "http://";

int PointX(LPARAM lParam) { return int(int16_t(uint32_t(lParam) & 0xFFFF)); }
int PointY(LPARAM lParam) { return int(int16_t((uint32_t(lParam) >> 16) & 0xFFFF)); }

GameCursor* Cursor() { return ShellCursor(); }

// Strictly inside the box's rectangle, as the buttons are hit-tested.
bool InsideBox(const EditBox& box, int px, int py) {
    const ControlGeom& g = box.geometry;
    return px > g.x && px < g.x + g.w && py > g.y && py < g.y + g.h;
}

void DrawAlpha(WCanvas* canvas, WSprite& sprite, int x, int y, int alpha) {
    sprite.SetUserData(alpha);
    canvas->SetPos(x, y);
    canvas->Draw(sprite, 3);
}

}  // namespace

MenuLogin::MenuLogin(HINSTANCE, int, int, int, int) : HideableWindow(0, 0, kWidth, kHeight) {
    SetPos(0, 0);
    const bool opened = WFile::OpenDataFile(kPack);
    back.Load("menu/login/back.tcb");
    remember_mark.Load("menu/login/save.tcb");
    for (int i = 0; i < kLightCount; ++i) {
        char path[40];
        std::snprintf(path, sizeof path, "menu/login/light/%02d.tcb", i);
        lights[i].Load(path);
    }
    fire.Load("menu/login/fire.tca");
    emote.Load("menu/login/emote.tca");
    fire_frame_count = fire.count;
    emote_started = timeGetTime();
    // One delay per frame of the animation, whatever its length.
    emote_delays.assign(kEmoteDelays, kEmoteDelays + std::size(kEmoteDelays));
    if (int(emote_delays.size()) < emote.count) emote_delays.resize(size_t(emote.count), kDefaultEmoteDelay);

    for (FireSpark& s : sparks) {
        RespawnSpark(s);
        s.frame = 0;
        s.life_left = s.life > 0 ? Rand() % s.life : 0;
    }

    account_box = std::make_unique<EditBox>(this, kEditX, kAccountY, kEditW, kEditH, 0);
    password_box = std::make_unique<EditBox>(this, kEditX, kPasswordY, kEditW, kEditH, 0);
    password_box->password = 1;
    // Enter reaches the box after this screen moved the focus; with a handler set
    // the box wipes the shared copy of its text again at once.
    password_box->on_enter = [](const char*) {};
    edit_list[0] = password_box.get();
    edit_list[1] = account_box.get();

    struct Spec {
        std::unique_ptr<MenuButton>* slot;
        const char* image;
        int x, y;
        void (MenuLogin::*action)();
    };
    const Spec specs[] = {
        {&login_button, "menu/login/login.tca", 479, 132, &MenuLogin::OnLoginButton},
        {&return_button, "menu/login/return.tca", 747, 500, &MenuLogin::OnReturnButton},
        {&apply_button, "menu/login/apply.tca", 284, 494, &MenuLogin::OnApplyButton},
        {&pay_button, "menu/login/pay.tca", 332, 494, &MenuLogin::OnPayButton},
        {&web_button, "menu/login/web.tca", 378, 494, &MenuLogin::OnWebButton},
        {&staff_button, "menu/login/staff.tca", 425, 494, &MenuLogin::OnStaffButton},
        {&exit_button, "menu/login/exit.tca", 471, 494, &MenuLogin::OnExitButton},
    };
    int i = 0;
    for (const Spec& s : specs) {
        *s.slot = std::make_unique<MenuButton>(this, s.x, s.y, 0, 0);
        MenuButton* b = s.slot->get();
        b->LoadImage(s.image);
        if (b != login_button.get()) b->SetStateColor(0, kButtonCaptionColour);
        b->on_click = [this, action = s.action] { (this->*action)(); };
        button_list[i++] = b;
    }
    if (opened) WFile::CloseDataFile(kPack);

    const std::string playIni = ProgramFile("play.ini");
    GetPrivateProfileStringA("URLLINK", "Web", kDefaultUrl, web_url, kUrlSize, playIni.c_str());
    GetPrivateProfileStringA("URLLINK", "Register", kDefaultUrl, register_url, kUrlSize, playIni.c_str());
    GetPrivateProfileStringA("URLLINK", "Pay", kDefaultUrl, pay_url, kUrlSize, playIni.c_str());
    first_login = FirstLoginPending() ? 1 : 0;
}

MenuLogin::~MenuLogin() {
    // Nothing may keep pointing at the boxes and buttons about to go.
    g_hoverButton = nullptr;
    g_hoverTextButton = nullptr;
    if (g_focusEdit == account_box.get() || g_focusEdit == password_box.get()) ClearEditFocus();
    if (g_dragWindow == this) g_dragWindow = nullptr;
}

void MenuLogin::Show(bool flag) {
    HideableWindow::Show(flag);
    ClearEditFocus();
    if (!flag) return;
    remember = 1;
    char name[100] = {};
    GetPrivateProfileStringA("USER", "name", "", name, sizeof name, g_iniFileName.c_str());
    account_box->SetText(name);
    password_box->Clear();
    emote_frame = 0;
    emote_started = timeGetTime();
    FocusBox(name[0] != '\0' ? password_box.get() : account_box.get());
}

int MenuLogin::Open(int) {
    SetPos(0, 0);
    return 1;
}

const char* MenuLogin::Account() const { return account_box->text; }
const char* MenuLogin::Password() const { return password_box->text; }

void MenuLogin::FocusBox(EditBox* box) {
    ClearEditFocus();
    box->focused = 1;
    SetEditFocus(box, kEditKindBox);
}

bool MenuLogin::WaitCursorOn() const {
    const GameCursor* c = Cursor();
    if (!c) return false;
    const int mode = c->CursorMode();
    return mode == kCursorWait || mode == kCursorWaitEnter || mode == kCursorWaitLeave;
}

MenuButton* MenuLogin::ButtonAt(int px, int py) const {
    for (MenuButton* b : button_list)
        if (b && b->HitTest(px, py)) return b;
    return nullptr;
}

// ---- actions ----

void MenuLogin::OnLoginButton() {
    const char* account = account_box->text;
    const size_t len = std::strlen(account);
    const bool blank = std::strchr(account, ' ') != nullptr;
    if (blank || len < size_t(kMinAccountLen) || len > size_t(kMaxAccountLen)) {
        // The refusal stays until the player acts: it is read before the name is mended.
        if (NoticeBanner* banner = ShellBanner())
            banner->ShowLasting(GetTextLine(blank ? kBlankAccountLine : kAccountLengthLine));
        // Enter took the keyboard from the boxes: the name to mend gets it back.
        FocusBox(account_box.get());
        return;
    }
    if (WaitCursorOn()) return;  // a login is under way
    // The agreement of a first login came before this screen (OpenLoginScreen).
    ConnectToChosenServer();
    if (GameCursor* c = Cursor()) c->SetMode(kCursorWaitEnter);
    login_button->geom.dirty = 1;
    login_button->state = 3;
}

void MenuLogin::OnReturnButton() {
    if (WaitCursorOn()) {
        // Back while a login is under way gives it up: the link ends, nothing waits.
        GiveUpLoginStep();
        if (GameCursor* c = Cursor()) c->SetMode(0);
        ResetLoginButton();
    }
    Show(false);
    if (g_menuServer) g_menuServer->Show(true);
}

void MenuLogin::OpenLink(const char* url) {
    // Only http and https links leave the program, whatever play.ini names.
    if (!IsWebLink(url)) return;
    if (g_frontEndHooks.open_web_link) g_frontEndHooks.open_web_link(url);
}

void MenuLogin::OnApplyButton() { OpenLink(register_url); }
void MenuLogin::OnPayButton() { OpenLink(pay_url); }
void MenuLogin::OnWebButton() { OpenLink(web_url); }
void MenuLogin::OnStaffButton() {}

void MenuLogin::OnExitButton() { FrontEndQuit(); }

void MenuLogin::AfterLoginLineSent() {
    login_button->geom.dirty = 1;
    login_button->state = 1;
    account_box->focused = 0;
    password_box->focused = 0;
    if (g_focusEdit == password_box.get() || g_focusEdit == account_box.get()) ClearEditFocus();
    password_box->Clear();  // wipes every byte
}

void MenuLogin::ResetLoginButton() {
    login_button->geom.dirty = 1;
    login_button->state = 1;
    // The login did not go out: the boxes keep their texts and typing goes on
    // in the password box (Enter tries again).
    if (IsShown()) FocusBox(password_box.get());
}

void MenuLogin::ClearBoxes() {
    account_box->Clear();
    password_box->Clear();
    if (IsShown()) FocusBox(account_box.get());
}

// ---- input ----

int MenuLogin::OnLButtonDown(WPARAM wParam, LPARAM lParam) {
    const int px = PointX(lParam), py = PointY(lParam);
    if (WaitCursorOn()) {
        // While a login is under way only Back is taken.
        if (MenuButton* b = ButtonAt(px, py); b && b == return_button.get()) b->Press(wParam, lParam);
        return 1;
    }
    if (MenuButton* b = ButtonAt(px, py)) {
        b->Press(wParam, lParam);
        return 1;
    }
    for (EditBox* box : edit_list)
        if (InsideBox(*box, px, py)) {
            FocusBox(box);
            box->OnLButtonDown(wParam, lParam);
            return 1;
        }
    if (px >= kMarkLeft && px <= kMarkRight && py >= kMarkTop && py <= kMarkBottom) remember = remember ? 0 : 1;
    return 1;
}

int MenuLogin::OnLButtonUp(WPARAM wParam, LPARAM lParam) {
    if (MenuButton* b = ButtonAt(PointX(lParam), PointY(lParam))) b->OnLButtonUp(wParam, lParam);
    return 1;
}

int MenuLogin::OnMouseMove(WPARAM wParam, LPARAM lParam) {
    for (MenuButton* b : button_list) {
        b->geom.dirty = 1;
        b->state = 1;
    }
    if (MenuButton* b = ButtonAt(PointX(lParam), PointY(lParam))) b->Hover(wParam, lParam);
    return 1;
}

int MenuLogin::OnKeyDown(int key, LPARAM) {
    if (key != kKeyTab) return 1;
    g_focusEditKind = kEditKindBox;
    FocusBox(account_box->focused ? password_box.get() : account_box.get());
    return 1;
}

int MenuLogin::OnChar(int ch, LPARAM) {
    if (ch != kCharEnter) return 1;
    // Enter in the account box moves on to an empty password, else logs in.
    if (account_box->focused && password_box->Length() == 0) {
        FocusBox(password_box.get());
        return 1;
    }
    PlaySoundById(kClickSound);
    ClearEditFocus();
    redraw = 1;
    OnLoginButton();
    return 1;
}

// ---- drawing ----

int MenuLogin::EmoteDelay(int frame) const {
    if (frame < 0 || frame >= int(emote_delays.size())) return kDefaultEmoteDelay;
    return emote_delays[size_t(frame)];
}

void MenuLogin::RespawnSpark(FireSpark& s) const {
    s.frame = 0;
    if (Rand() % 5 == 0)
        s.x = 300 + Rand() % 60;
    else if (Rand() % 5 == 1)
        s.x = 440 + Rand() % 30;
    else
        s.x = 360 + Rand() % 80;
    s.y = 380 + Rand() % 120;
    const int r = Rand() % 3 - 1;
    s.vx = r;
    s.swing = r == 1 ? -1 : r == -1 ? 1 : 0;
    s.vy = Rand() % 2 - 2;
    s.amplitude = 3;
    s.life = s.life_left = Rand() % 64 + 64;
}

void MenuLogin::StepSpark(FireSpark& s, int g) const {
    s.life_left -= 1;
    if (g % 5 == 0) {
        s.vx += s.swing;
        if (s.vx == s.amplitude || s.vx == -s.amplitude) {
            s.swing = -s.swing;
            s.amplitude -= 1;
            if (s.amplitude <= 0) {
                s.amplitude = 0;
                s.swing = 0;
            }
            s.vx = s.swing > 0 ? -s.amplitude : s.amplitude;
        }
    }
    s.life_left -= 1;
    s.x += s.vx;
    s.y += s.vy;
    if (g % 3 == 0) s.x += s.vx;
    s.y += s.vy;
    if (s.life_left <= 0) RespawnSpark(s);
    if (s.life_left < s.life / 4)
        s.frame = fire_frame_count - 1;
    else if (s.life_left < 2 * s.life / 4)
        s.frame = fire_frame_count - 2;
    else if (s.life_left < 3 * s.life / 4)
        s.frame = fire_frame_count - 3;
    if (s.frame < 0) s.frame = 0;
}

void MenuLogin::Draw(WCanvas* canvas) {
    if (!canvas) return;
    account_box->DrawAbsolute(*canvas);
    password_box->DrawAbsolute(*canvas);
    for (MenuButton* b : button_list) b->Draw(canvas, x, y, MenuButton::kAbsoluteAlpha);

    if (++light_counter > kLightWrapAt) light_counter = kLightRestart;
    const int frame = light_counter / kLightStep;
    if (frame != light_frame) {
        canvas->Change();
        light_frame = frame;
    }
    if (frame < kLightCount && lights[frame].HasPicture())
        DrawAlpha(canvas, lights[frame].sprite, kLightX, kLightY, kLightAlpha);

    if (++g_loginFrameCounter >= kFrameCounterWrap) g_loginFrameCounter = 0;
    for (FireSpark& s : sparks) {
        StepSpark(s, g_loginFrameCounter);
        canvas->Change();
        if (fire.frames && s.frame < fire.count) DrawAlpha(canvas, fire.frames[size_t(s.frame)], s.x, s.y, kSparkAlpha);
    }

    const uint32_t now = timeGetTime();
    if (TimeDiff(now, emote_started) > EmoteDelay(emote_frame)) {
        canvas->Change();
        if (++emote_frame >= emote.count) emote_frame = 0;
        emote_started = now;
    }
    if (const FrameSprite* f = emote.Frame(emote_frame)) {
        canvas->SetPos(0, 0);
        canvas->Draw(*f, 0);
    }
    if (remember && remember_mark.HasPicture()) {
        canvas->Change();
        canvas->SetPos(kMarkLeft, kMarkTop);
        canvas->Draw(remember_mark.sprite, 0);
    }
    if (!canvas->all_change) canvas->UnChange();
    if (redraw) canvas->Change();
    if (back.HasPicture()) {
        canvas->SetPos(0, 0);
        canvas->Draw(back.sprite, 0);
    }
    if (!canvas->all_change) canvas->UnChange();
    redraw = 0;
}

// ---- the connection ----

void ConnectToChosenServer() {
    // A new login: the slots are filled again by the character records.
    if (g_menuSelPerson) g_menuSelPerson->ResetSlots();
    if (g_frontEndHooks.connect) {
        g_frontEndHooks.connect();
        return;
    }
    char target[64];
    std::snprintf(target, sizeof target, "%s:%d", g_serverHost, g_serverPort);
    if (g_net) g_net->Connect(target);
    RecordGo(target);
}

void SendLoginLine() {
    if (!g_menuLogin) return;
    SendAccountLogin(g_menuLogin->account_box->text, g_menuLogin->password_box->text);
    g_menuLogin->AfterLoginLineSent();
}
