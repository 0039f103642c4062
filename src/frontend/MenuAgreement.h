// MenuAgreement: the user agreement shown before a first login: the licence text
// in a scrolling box, an agree button that becomes usable once the text was
// scrolled to its end (at once when it fits the box), and a disagree button
// that ends the program. The text scrolls by the thumb and its track, the
// wheel, and Up, Down, PageUp, PageDown, Home and End (the main window's
// routing of the scrolling keys). Agreeing
// stores FirstLogin = 0 and goes on with the login screen's connect step.
#pragma once
#include <cstdint>
#include <functional>
#include <memory>

#include "engine/WTypes.h"
#include "ui/HideableWindow.h"
#include "ui/TcaAnimation.h"
#include "ui/TcbImage.h"

class MenuButton;
class ScrollThumb;
class TextBox;

class MenuAgreement : public HideableWindow {
public:
    static constexpr int kAgreeX = 567, kAgreeY = 504, kDisagreeX = 567, kDisagreeY = 543;
    static constexpr int kTrackX = 630, kTrackY = 125, kTrackW = 22, kTrackH = 362;
    static constexpr int kTextX = 150, kTextY = 130, kTextW = 474, kTextH = 355;
    static constexpr int kTextLines = 300, kTextLineLength = 300;
    static constexpr int kBlinkPhases = 4;
    static constexpr size_t kMaxTextBytes = 256 * 1024;  // a longer licence is cut

    MenuAgreement(HINSTANCE instance, int x, int y, int w, int h);
    ~MenuAgreement() override;

    void Draw(WCanvas* canvas) override;
    int OnLButtonDown(WPARAM wParam, LPARAM lParam) override;
    int OnLButtonUp(WPARAM wParam, LPARAM lParam) override;
    int OnMouseMove(WPARAM wParam, LPARAM lParam) override;
    int Open(int arg) override;

    // Reads the member of the open packs into the box; a missing member is
    // reported and the box says the text is missing.
    void LoadText(const char* name);
    // The thumb moved: the text follows; reaching the end makes Agree usable.
    void OnAgreementScroll(int value, int maximum);
    void OnAgree();
    void OnDisagree();

    TcbImage back;
    TcaAnimation highlight;
    std::unique_ptr<MenuButton> agree_button, disagree_button;
    MenuButton* button_list[2] = {};
    std::unique_ptr<ScrollThumb> scroll_thumb;
    std::unique_ptr<TextBox> text_box;
    int blink = 0;  // 0..3: the mark shows in phases 0 and 1
    // What Agree goes on with (once); none: the login screen.
    std::function<void()> on_agreed;

private:
    MenuButton* ButtonAt(LPARAM lParam) const;
};

extern MenuAgreement* g_menuAgreement;
