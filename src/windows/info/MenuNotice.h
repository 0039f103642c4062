// MenuNotice: the small pop-up in the lower right corner that shows the start
// of an incoming private message for 720 frames and fades out over the last 30.
#pragma once
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include "engine/WTypes.h"
#include "scene/GameWindow.h"
#include "ui/TcbImage.h"

class MenuButton;

// The corner of the game screen where the notices of the lower right (the
// private message pop-up, the server's tips) end: left of the shortcut bar's
// column of slots (from x 764) and above the pet command bar's selectors
// (from y 474), which lie above the shortcut bar's row, so that a notice never
// covers the bars.
inline constexpr int kNoticeCornerRight = 760, kNoticeCornerBottom = 472;

class MenuNotice : public GameWindow {
public:
    static constexpr int kFrames = 720, kFadeFrames = 30, kAlphaPercent = 70;
    static constexpr size_t kMessageBytes = 100;  // the start of a message that is kept
    static constexpr size_t kTextBytes = 96;      // the fitted text keeps at most this many bytes
    static constexpr int kColumns = 42, kLines = 3;
    static constexpr size_t kSecondSize = 20;

    MenuNotice(HINSTANCE instance, int x, int y, int w, int h);
    ~MenuNotice() override;

    bool IsShown() override { return countdown > 0; }
    void Show(bool flag) override;
    void Draw(WCanvas* canvas) override;
    int OnLButtonDown(WPARAM wParam, LPARAM lParam) override;
    int OnLButtonUp(WPARAM wParam, LPARAM lParam) override;
    int OnMouseMove(WPARAM wParam, LPARAM lParam) override;

    // Shows the start of `text` (fitted, see FitText) for the next 720 frames;
    // `second` and `id` are kept with it.
    void SetNotice(const char* second, int32_t id, const char* text);
    // Shortens `text` in place to three lines of 42 columns and 96 bytes; a cut
    // text ends in "..". Never leaves part of a character.
    static void FitText(char* text);
    // The fitted text as it is drawn, so that it stays on the strip: a line that
    // reaches 42 columns goes on below, between words where the three lines
    // still hold it, else where the fitting counted the line's end.
    static std::string LinesToDraw(const char* text);
    // The background's alpha (0..255) for a countdown.
    static int FadeAlpha(int countdown);

    char notice[kMessageBytes + 1] = {};
    char second[kSecondSize] = {};
    int32_t sender_id = 0;
    int countdown = 0;
    uint8_t shown = 0;

    TcbImage back;
    std::unique_ptr<MenuButton> close_button;
};
