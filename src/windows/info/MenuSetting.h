// MenuSetting: the system settings window. It shows the player's options kept
// by the server (sent as role attributes, changed with "set ..." lines) and the
// client's own options (section [syssetting] of vd.ini), lets the player tick
// and toggle them, and on Apply sends a line per changed server option and
// writes the changed local ones. It also holds the quit button.
//
// An option's value is the negation of what the server or the ini says: its
// cell is ticked while the option is 0.
#pragma once
#include <cstdint>
#include <memory>

#include "engine/WTypes.h"
#include "scene/GameWindow.h"
#include "ui/TcbImage.h"

class MenuButton;

// The game's mouse setting (role attribute 143), 0 or 1.
extern uint8_t g_mouseSetting;

class MenuSetting : public GameWindow {
public:
    static constexpr int kOptions = 11;
    static constexpr int kButtonCount = 10;
    // Options the private-message notices read: 0 refuses strangers' or friends' messages.
    static constexpr int kStrangerOption = 5, kFriendOption = 6;
    // The local options: the shortcut bar's column and row, the chat line first.
    static constexpr int kRightBarOption = 8, kBottomBarOption = 9;

    MenuSetting(HINSTANCE instance, int x, int y, int w, int h);
    ~MenuSetting() override;

    void Show(bool flag) override;
    void Draw(WCanvas* canvas) override;
    int OnLButtonDown(WPARAM wParam, LPARAM lParam) override;
    int OnLButtonUp(WPARAM wParam, LPARAM lParam) override;
    int OnMouseMove(WPARAM wParam, LPARAM lParam) override;
    int OnRButtonDown(WPARAM wParam, LPARAM lParam) override;
    int Open(int arg) override;

    // The application's full-screen toggle: 1 when it went to full screen, 0
    // when it went back to a window.
    void SetFullScreen(int mode) {
        full_screen = mode;
        app_full_screen = mode;
    }
    // A server option from a role attribute value: option := (v == 0 ? 1 : 0),
    // current and remembered (index clamped to 0..10).
    void SetOption(int index, int value);
    void ClearSavedAttackMode() { saved_attack = 0; }
    // The remembered value of an option (what the server or the ini last said).
    int SavedOption(int index) const;

    void ApplySettings();
    void RestoreDefaults();
    // Current values from the remembered ones and from the game's state.
    void LoadCurrent();

    // Current values (what the window shows).
    int attack = 0;
    int option[kOptions] = {};
    int music = 1, sound = 1, mic = 1;
    int full_screen = 0;  // the screen-mode toggle: 1 = full screen
    int mouse = 0;
    int skin = 0;
    uint8_t changed = 0;

    // Remembered values. The audio gates read sound_option and music_option;
    // the private-message notices read mail_from_strangers and
    // mail_from_friends (options 5 and 6).
    int saved_attack = 0;
    int sound_option = 1;
    int music_option = 1;
    int mic_option = 1;
    uint8_t mail_from_strangers = 1;
    uint8_t mail_from_friends = 1;
    int app_full_screen = 0;  // the application's mode as last reported

    TcbImage back, tick;
    std::unique_ptr<MenuButton> quit_button, apply_button, cancel_button, default_button, mode_label_button,
        mouse_button, mode_button, skin_button, close_button, help_button;
    MenuButton* buttons[kButtonCount] = {};

private:
    void SetSaved(int index, int value);
    // The cell under a window point: 0..10 an option, -1 none, or one of
    // kAttackCell, kMusicCell, kSoundCell.
    int CellAt(int rx, int ry) const;
    int saved_[kOptions] = {};  // options other than 5 and 6
};
