// MenuTips: a short hint from the server near the bottom of the game screen. It
// fades in, stays, fades out and hides itself, counted in drawn frames. It is
// not on the window stack: the game screen draws it while it is shown, and it
// never takes the pointer. A tip longer than its box pages by itself: each page
// (the rows the box shows, the last a full one) stays as long as a short tip
// does, and the fade-out follows the last page.
#pragma once
#include <cstdint>
#include <memory>
#include <string_view>

#include "engine/WTypes.h"
#include "scene/GameWindow.h"
#include "ui/TcbImage.h"

class TextBox;

class MenuTips : public GameWindow {
public:
    static constexpr int kTextSize = 4096;
    static constexpr int kFadeFrames = 32;
    static constexpr int kFadeOutStart = 256;  // the last fully visible frame
    static constexpr int kLastFrame = 288;
    static constexpr int kTextAlphaMin = 80;  // while fading out, text only above this
    // Each page of a longer tip stays as long as a short tip does.
    static constexpr int kPageFrames = kFadeOutStart - kFadeFrames;

    // The tip of a text: up to the first ESC directly after a LF, at most 4,096
    // bytes (never cutting a character).
    static std::string_view TipOf(std::string_view text);

    MenuTips(HINSTANCE instance, int x, int y, int w, int h);
    ~MenuTips() override;

    // An empty text changes nothing; otherwise the tip replaces the box's text.
    void SetText(const char* text);

    void Show(bool flag) override;
    void Draw(WCanvas* canvas) override;
    int OnLButtonDown(WPARAM wParam, LPARAM lParam) override;
    int OnLButtonUp(WPARAM wParam, LPARAM lParam) override;
    int OnMouseMove(WPARAM wParam, LPARAM lParam) override;
    int OnRButtonDown(WPARAM wParam, LPARAM lParam) override;
    int Open(int arg) override;
    // Moves the box on by the rows it shows (to a full last page); false when
    // the last page is already shown.
    bool NextPage();

    char text[kTextSize + 1] = {};
    int alpha = 0;
    int frame = 0;
    std::unique_ptr<TextBox> text_box;
    TcbImage back;
};
