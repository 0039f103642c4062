// MenuAnswer: the small dialog in which the server asks for a number or a text
// (a prompt, one edit box, OK and cancel). OK fills the server's reply format
// with the typed text and sends it. The skill hot-keys that need a number use
// it too, with a drop-down list of the numbers typed before.
#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "engine/WTypes.h"
#include "net/RecordView.h"
#include "scene/GameWindow.h"
#include "ui/TcbImage.h"

class EditBox;
class ListCtrl;
class MenuButton;
class ScrollBar;

class MenuAnswer : public GameWindow {
public:
    static constexpr int kTextSize = 256;
    static constexpr int kRing = 20;
    static constexpr int kReplyMax = 246;  // a reply line is cut here before CR LF
    static constexpr int kButtons = 5;     // OK, cancel, close, help, history
    static constexpr int kListRows = 5;
    static constexpr int kVkUp = 38, kVkDown = 40;
    enum Mode : uint8_t {
        kNumber = 1,
        kPricedNumber = 2,
        kRememberedNumber = 3,
        kText = 16,
        kSignedText = 32,
        kSecretText = 64
    };

    // The reply line of a format and the typed text: the first "%s" takes the
    // text, "%%" is a percent sign, every other character (also any other
    // directive) stays as it is; cut to 246 bytes without splitting a character.
    // The format comes from the server and is never handed to printf.
    static std::string ReplyLine(std::string_view format, std::string_view typed);
    // A text from the server used as a format with one value: the first "%"
    // `conversion` takes `value`, "%%" is a percent sign, the rest stays as it
    // is; at most `maxBytes` bytes, never cutting a character.
    static std::string FillFormat(std::string_view format, char conversion, std::string_view value, size_t maxBytes);

    MenuAnswer(HINSTANCE instance, int x, int y, int w, int h);
    ~MenuAnswer() override;

    // A question record's payload: mode, numbers, prompt, ESC, reply format.
    void SetQuestion(RecordView payload);
    // A question asked by the client itself: the edit box back to plain text,
    // the prompt and the reply format (both display texts, at most 255 bytes).
    void Ask(const char* promptText, const char* format);
    void EnableHistory(bool flag);
    void AddHistoryItem(const char* text);
    void ClearHistory();

    void OnOkClick();
    void OnEnter();
    void OnCancelClick();
    void OnCloseClick();
    void OnHelpClick();
    void OnHistoryClick();
    void OnListScroll(int line);
    bool ListOpen() const;

    void Show(bool flag) override;
    void Draw(WCanvas* canvas) override;
    int OnLButtonDown(WPARAM wParam, LPARAM lParam) override;
    int OnLButtonUp(WPARAM wParam, LPARAM lParam) override;
    int OnMouseMove(WPARAM wParam, LPARAM lParam) override;
    int OnRButtonDown(WPARAM wParam, LPARAM lParam) override;
    int OnKeyDown(int vkey, LPARAM lParam) override;
    int Open(int arg) override;
    bool HitTest(int px, int py) override;

    uint8_t list_mode = 0;
    char prompt[kTextSize] = {};
    char reply_format[kTextSize] = {};
    int unit_price = 0;
    int32_t recent[kRing] = {};
    int write_index = 0;
    int cursor = 0;
    int walk_recent = 0;  // 1: the arrow keys walk the recent values
    // Called with the typed text after the reply went out; cleared on hiding.
    std::function<void(const char*)> after_send;

    std::unique_ptr<EditBox> edit;
    std::unique_ptr<MenuButton> ok_button, cancel_button, close_button, help_button, history_button;
    MenuButton* active[kButtons] = {};
    int active_count = 4;
    std::unique_ptr<ListCtrl> list;
    std::unique_ptr<ScrollBar> list_scroll;
    TcbImage back;

private:
    void ResetQuestion();
    void Remember(int32_t value);
    void CloseList();
    // The prompt as drawn: with a unit price, the total of the typed number.
    std::string PromptText() const;
};
