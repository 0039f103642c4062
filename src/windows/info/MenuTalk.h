// MenuTalk: the NPC dialogue window. The server sends a spoken text and up to
// 16 numbered options; each option carries an answer line sent back as it
// stands when the option is picked, or "NONE" (nothing happens) or "CLOSE"
// (the dialogue closes without a line). A portrait of the speaker, cached for
// the last ten characters, stands above the window.
#pragma once
#include <cstdint>
#include <memory>
#include <string_view>

#include "engine/WTypes.h"
#include "scene/GameWindow.h"
#include "ui/TcbImage.h"

class MenuButton;
class ScrollBar;
class TextBox;
class TextButton;

class MenuTalk : public GameWindow {
public:
    static constexpr int kTextSize = 4096;
    static constexpr int kOptions = 16;
    static constexpr int kColumnRows = 8;  // options per column
    static constexpr int kLabelMax = 125;
    static constexpr int kAnswerMax = 200;
    static constexpr int kPortraits = 10;
    static constexpr int kButtons = 2;

    // A dialogue text taken apart: the spoken text and the options.
    struct Parsed {
        std::string_view spoken;
        int count = 0;
        std::string_view labels[kOptions];
        std::string_view answers[kOptions];
    };
    // The spoken text ends at the first ESC directly after a LF (or after 4,096
    // bytes); each option is ESC (after a LF), label, LF, answer, LF. Fields are
    // cut to their sizes without splitting a character.
    static Parsed ParseDialog(std::string_view text);

    MenuTalk(HINSTANCE instance, int x, int y, int w, int h);
    ~MenuTalk() override;

    // Replaces the dialogue; the window is left hidden (callers show it).
    void SetDialog(const char* text);
    // Selects portrait n ("menu/talk/npcpic/%04d.tcb"); 0 removes it.
    void SetPortrait(int n);
    // The mouse wheel while the dialogue is in front: 1 when it scrolled.
    int ScrollText(int wheelDelta);

    void OnOptionClick();
    void PickSingleOption();
    void OnHelpClick();
    void OnCloseClick();
    void OnTextScroll(int line);
    // The help topic the dialogue's first line names: that line (at most 20
    // bytes) without its last two bytes; empty when there is none.
    std::string_view HelpTopicName() const;

    void Show(bool flag) override;
    void Draw(WCanvas* canvas) override;
    int OnLButtonDown(WPARAM wParam, LPARAM lParam) override;
    int OnLButtonUp(WPARAM wParam, LPARAM lParam) override;
    int OnMouseMove(WPARAM wParam, LPARAM lParam) override;
    int OnRButtonDown(WPARAM wParam, LPARAM lParam) override;
    // The digit keys 1..9 (top row or keypad, without Ctrl or Alt) pick the
    // option of that number, as a click on it, while no text field or chat line
    // takes the keys. Returns 0 when a key picked an option, else 1.
    int OnKeyDown(int key, LPARAM lParam) override;
    int Open(int arg) override;

    // The portrait number shown (0 = none).
    int PortraitNumber() const { return current_portrait >= 0 ? portraits[current_portrait].number : 0; }

    char dialog[kTextSize + 1] = {};
    char answers[kOptions][kAnswerMax + 1] = {};
    int option_count = 0;
    int selected_option = 0;
    int keep_open = 0;  // 1: an answer sent leaves the window shown
    uint8_t scrollable = 0;

    std::unique_ptr<TextBox> text_box;
    std::unique_ptr<TextButton> options[kOptions];
    std::unique_ptr<MenuButton> help_button, close_button;
    MenuButton* buttons[kButtons] = {};
    std::unique_ptr<ScrollBar> scroll_bar;
    TcbImage back, top, med, bottom;

    struct Portrait {
        int number = 0;  // 0 = free
        std::unique_ptr<TcbImage> image;
    };
    Portrait portraits[kPortraits];
    int current_portrait = -1;

private:
    int Rows() const { return option_count < kColumnRows ? option_count : kColumnRows; }
    void LayOutOption(int k);
    void ClearPortraits();
    TextButton* OptionAt(int rx, int ry, int* index) const;
};
