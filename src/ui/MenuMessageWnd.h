// MenuMessageWnd: the game's two-button message box. A short text and two
// buttons, each of which may send a line to the server. The server opens it
// with its message-box record (SetFromServer), which carries the text and the
// two reply lines; windows open it to confirm an action by filling the text,
// the first reply and `owner_callback`, then Show (true).
//
// The first button (and Enter) sends `reply1`, runs the owner callback, hides
// the box and asks the character sheet to rebuild its page; the second button
// (and Escape) sends `reply2` and hides the box. An empty reply sends nothing.
// Hiding forgets the first reply and the owner callback; Open forgets both
// replies. A second box that arrives while one is shown replaces it.
//
// What lies above the toolkit comes in through hooks the game sets: the send
// path, the window stack, the character sheet's refresh and the tooltip.
#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <string_view>

#include "engine/WFont.h"
#include "engine/WTypes.h"
#include "ui/GrownPicture.h"
#include "ui/MenuWindow.h"
#include "ui/TcbImage.h"

class DescPopup;
class MenuButton;
class RecordView;
class WCanvas;

class MenuMessageWnd : public MenuWindow {
public:
    static constexpr int kReplySize = 248;       // a reply line and its terminator
    static constexpr int kReplyCopyMax = 249;    // bytes of a reply kept (the field has two spare bytes)
    static constexpr int kCrLfLimit = 246;       // replies up to this long get CR LF
    static constexpr int kServerReplyMax = 199;  // bytes of a server reply block taken
    static constexpr int kTextSize = 500;        // the message and its terminator
    static constexpr int kServerTextMax = 199;   // bytes of a server message taken
    static constexpr int kTextX = 15, kTextY = 22, kTextW = 140, kTextH = 76;
    static constexpr int kMaxTextLines = 40;  // 499 bytes of the narrowest letters fit
    // A text of more lines than the area shows grows the box: the background's
    // rows from kBandTop are repeated kBandH at a time between its top and the
    // rest, which moves down with the buttons.
    static constexpr int kBandTop = 60, kBandH = 10;
    static constexpr int kOkX = 20, kCancelX = 93, kButtonY = 106;
    static constexpr int kScreenW = 800, kScreenH = 600;
    static constexpr int kKeyEnter = 13, kKeyEscape = 27;
    static constexpr int kButtonSound = 1000;
    static constexpr int kOkCaptionLine = 1;
    static constexpr int kCancelCaptionLine = 380;

    using SendHook = std::function<void(const char* line)>;
    using WindowHook = std::function<void(MenuWindow* window)>;

    // Loads the background ("menu/messagewnd/back.tcb", which gives the size) and
    // the buttons from the packs "menu/messagewnd.dat" and "menu/share.dat".
    // The box starts hidden.
    MenuMessageWnd(MenuWindow* owner, int x, int y, int w, int h);
    ~MenuMessageWnd() override;

    bool IsShown() override;
    void Show(bool flag) override;
    void Draw(WCanvas* canvas) override;
    int OnLButtonDown(WPARAM wParam, LPARAM lParam) override;
    int OnLButtonUp(WPARAM wParam, LPARAM lParam) override;
    int OnMouseMove(WPARAM wParam, LPARAM lParam) override;
    int OnRButtonDown(WPARAM wParam, LPARAM lParam) override;
    // Enter: the first button's action; Escape: the second's. Returns 0 for
    // every key, so that no window behind the box gets it.
    int OnKeyDown(int key, LPARAM lParam) override;
    // Centres the box (remembered position rule) and forgets text, replies and
    // the owner callback. Returns 1.
    int Open(int arg) override;

    // The message (at most 499 bytes, whole characters), wrapped into the text area.
    void SetText(const char* text);
    // Reply lines: at most 249 bytes, with CR LF added when the line does not
    // end with a line feed and is 246 bytes or shorter. Null or "" clears.
    void SetReplyLine(const char* line);
    void SetReplyLine2(const char* line);
    // Fills and shows the box from a message-box record (short form: byte 1 the
    // type, the text from byte 3). An empty text hides the box instead.
    void SetFromServer(const RecordView& record);

    // The button actions (also Enter and Escape).
    void ConfirmFirst();
    void ConfirmSecond();

    // The message as shown (display form).
    const char* Text() const { return text_; }
    int LineCount() const { return line_count_; }
    // Rows the box has grown by to show its whole text (0 when it fits).
    int Grown() const { return grown_; }
    // Line i of the wrapped message (escapes included); empty past the last.
    std::string_view Line(int i) const {
        if (i < 0 || i >= line_count_) return {};
        return std::string_view(text_ + line_start_[i], size_t(line_end_[i] - line_start_[i]));
    }

    uint8_t shown = 0;
    TcbImage background;
    std::unique_ptr<MenuButton> ok_button;
    std::unique_ptr<MenuButton> cancel_button;
    MenuButton* buttons[2] = {};
    int button_count = 2;
    std::function<void()> owner_callback;  // run after the first reply; cleared on hiding
    char reply1[kReplySize + 2] = {};
    char reply2[kReplySize + 2] = {};
    WFont* font = nullptr;  // the text's font (shared)

    // Set by the game.
    SendHook send_line;                // the checked send path of the client's lines
    WindowHook on_show;                // keeps the window stack in step (shown or hidden)
    std::function<void()> on_confirm;  // the character sheet rebuilds its page
    DescPopup* popup = nullptr;        // the tooltip of the buttons

private:
    // The button strictly containing the window-relative point, or null.
    MenuButton* ButtonAt(int px, int py) const;
    void Wrap();
    // Grows the box (and moves its buttons) to the lines of the text, keeping
    // it on the screen.
    void Grow();
    void DrawBackground(WCanvas& canvas);
    // The text's line step: its font's height and 2.
    int LineStep() const { return (font ? font->GetHeight() : 12) + 2; }
    // How far the box may grow within the screen, in whole lines' pixels.
    int RoomToGrow() const;

    char text_[kTextSize] = {};
    int line_start_[kMaxTextLines] = {};
    int line_end_[kMaxTextLines] = {};
    uint32_t line_colour_[kMaxTextLines] = {};
    int line_count_ = 0;
    int grown_ = 0;
    GrownPicture grown_background_;
};
