// MenuQuit: the small dialog over the game screen that ends play: back to the
// server list, quit the program, or close the dialog. Both leaving paths tell the
// server "quit", wait a moment for the line to leave, and end the session by
// handing the dispatcher a locally made "connection closed" status; one then ends
// the program, the other brings back the front-end screens.
#pragma once
#include <cstdint>
#include <memory>

#include "engine/WTypes.h"
#include "ui/HideableWindow.h"
#include "ui/TcbImage.h"

class MenuButton;
class WFont;

class MenuQuit : public HideableWindow {
public:
    static constexpr int kCentreW = 800, kCentreH = 550;
    static constexpr int kButtonX = 234, kBackY = 102, kQuitY = 118, kCloseY = 134;
    static constexpr int kBackCaptionLine = 388, kQuitCaptionLine = 387, kCloseCaptionLine = 380;
    static constexpr int kTextX = 180, kTextY = 48;
    static constexpr int kLeaveSound = 1002;
    static constexpr uint32_t kQuitPauseMs = 800, kQuitEndPauseMs = 100;
    static constexpr char kGoodBye[] = "        Good Bye!\nSee You Next Time!";

    MenuQuit(HINSTANCE instance, int x, int y, int w, int h);
    ~MenuQuit() override;

    // Showing hides every window of the game's window stack except the chat
    // tool bar; hiding puts the buttons back to normal.
    void Show(bool flag) override;
    void Draw(WCanvas* canvas) override;
    // Presses, releases and moves on a button are consumed; elsewhere they are not.
    int OnLButtonDown(WPARAM wParam, LPARAM lParam) override;
    int OnLButtonUp(WPARAM wParam, LPARAM lParam) override;
    int OnMouseMove(WPARAM wParam, LPARAM lParam) override;
    // Outside the buttons the dialog hides itself (and the press goes on).
    int OnRButtonDown(WPARAM wParam, LPARAM lParam) override;
    // Hidden and centred (remembered-position rule). Returns 1.
    int Open(int arg) override;

    void OnQuitGame();
    void OnBackToServerList();
    void OnClose();

    std::unique_ptr<MenuButton> quit_button, close_button, back_button;
    MenuButton* button_list[3] = {};  // quit, close, back
    static constexpr int kButtonCount = 3;
    TcbImage back;
    WFont* font = nullptr;

private:
    MenuButton* ButtonAt(LPARAM lParam) const;
    // The steps both leaving paths share: "quit" sent, then the pause.
    void SendQuitAndWait();
    // Pointers into the game that must not outlive play.
    void ClearPlayPointers();
};

// From now on the game object's quit dialog is this window, made on first use
// (GameWindowSet::make_quit); the app runs it at start-up.
void InstallGameQuitDialog();
