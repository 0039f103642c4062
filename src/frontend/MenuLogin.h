// MenuLogin: the login screen of launch mode 0: account and password boxes, a
// mark that remembers the account name, seven buttons (login, return, register,
// pay, web, staff, exit) over an animated background (a light, rising sparks and
// a looping animation). Its login action checks the account and opens the
// connection to the chosen server; the server's greeting then sends the login
// line (SendLoginLine).
//
// What lies above the game layer (the connection, the desktop's web opener, the
// program's end) is reached through g_frontEndHooks, which the program sets at
// start-up and tests replace.
#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/WTypes.h"
#include "frontend/FrontEndHooks.h"
#include "ui/HideableWindow.h"
#include "ui/TcaAnimation.h"
#include "ui/TcbImage.h"

class EditBox;
class MenuButton;

// One rising spark of the background.
struct FireSpark {
    int frame = 0;  // index into the spark animation
    int x = 0, y = 0;
    int swing = 0;  // -1, 0 or 1: the way vx moves
    int vx = 0, vy = 0;
    int amplitude = 0;  // swing limit
    int life_left = 0;
    int life = 0;
};

class MenuLogin : public HideableWindow {
public:
    static constexpr int kWidth = 800, kHeight = 600;
    static constexpr int kSparkCount = 25;
    static constexpr int kLightCount = 16;
    static constexpr int kMinAccountLen = 3, kMaxAccountLen = 20;
    static constexpr int kBlankAccountLine = 1937;
    static constexpr int kAccountLengthLine = 1934;
    static constexpr int kMarkLeft = 332, kMarkTop = 221, kMarkRight = 344, kMarkBottom = 233;
    static constexpr int kKeyTab = 9, kCharEnter = 13;
    static constexpr int kUrlSize = 256;
    static constexpr int kDefaultEmoteDelay = 500;  // frames past the delay table

    MenuLogin(HINSTANCE instance, int x, int y, int w, int h);
    ~MenuLogin() override;

    void Show(bool flag) override;
    void Draw(WCanvas* canvas) override;
    int OnLButtonDown(WPARAM wParam, LPARAM lParam) override;
    int OnLButtonUp(WPARAM wParam, LPARAM lParam) override;
    int OnMouseMove(WPARAM wParam, LPARAM lParam) override;
    // Tab moves the focus between the boxes. Returns 1.
    int OnKeyDown(int key, LPARAM lParam) override;
    int Open(int arg) override;
    // Enter: from the account box to the password box, otherwise the login
    // action. Returns 1: the character still reaches the focused box.
    int OnChar(int ch, LPARAM lParam);

    // The button actions.
    void OnLoginButton();
    void OnReturnButton();
    void OnApplyButton();
    void OnPayButton();
    void OnWebButton();
    void OnStaffButton();
    void OnExitButton();

    // Called once the login line went out: the login button back to normal, the
    // boxes' focus dropped and the password wiped from its box.
    void AfterLoginLineSent();
    // A failed connection: the login button back to normal (status 1..3).
    void ResetLoginButton();
    // Empties both boxes (statuses 8 and 17).
    void ClearBoxes();

    const char* Account() const;
    const char* Password() const;  // for the login line only; never log or show it

    // The delay of an emote frame; frames past the table take kDefaultEmoteDelay.
    int EmoteDelay(int frame) const;
    // One step of a spark (life, swing, motion, respawn, frame) with the frame
    // counter `frameCounter`.
    void StepSpark(FireSpark& spark, int frameCounter) const;
    void RespawnSpark(FireSpark& spark) const;

    std::unique_ptr<EditBox> account_box;
    std::unique_ptr<EditBox> password_box;
    EditBox* edit_list[2] = {};  // hit-test order: password, account
    std::unique_ptr<MenuButton> apply_button, pay_button, web_button, staff_button, exit_button, login_button,
        return_button;
    MenuButton* button_list[7] = {};  // login, return, apply, pay, web, staff, exit
    static constexpr int kButtonCount = 7;

    TcbImage back;
    TcbImage remember_mark;
    TcbImage lights[kLightCount];
    TcaAnimation fire;
    TcaAnimation emote;
    int fire_frame_count = 0;
    FireSpark sparks[kSparkCount];
    int light_counter = 0;
    int light_frame = 0;
    int emote_frame = 0;
    uint32_t emote_started = 0;
    std::vector<int> emote_delays;
    uint8_t remember = 0;  // remember-account mark
    uint8_t& remember_name = remember;
    uint8_t first_login = 0;  // vd.ini [LOGIN] FirstLogin
    char web_url[kUrlSize] = {};
    char register_url[kUrlSize] = {};
    char pay_url[kUrlSize] = {};

private:
    MenuButton* ButtonAt(int px, int py) const;
    void FocusBox(EditBox* box);
    void OpenLink(const char* url);
    bool WaitCursorOn() const;
};

extern MenuLogin* g_menuLogin;
extern int g_loginFrameCounter;  // 0..9999, the login screen's frames

// Resets the selection screen's choice and connects to the chosen server.
void ConnectToChosenServer();

// Sends the account login line from the login screen's boxes.
void SendLoginLine();
