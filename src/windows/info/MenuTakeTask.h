// MenuTakeTask: a task a non-player character offers or takes back: the task
// text and one action button (take or complete) that sends the reply line the
// server gave with the text, as it stands, and closes the window.
#pragma once
#include <cstdint>
#include <memory>
#include <string_view>

#include "engine/WTypes.h"
#include "net/RecordView.h"
#include "scene/GameWindow.h"
#include "ui/TcbImage.h"

class MenuButton;
class ScrollBar;
class TextBox;

class MenuTakeTask : public GameWindow {
public:
    static constexpr int kTextSize = 4096;
    static constexpr int kReplySize = 200;
    static constexpr int kMaxActive = 3;
    static constexpr int8_t kKindHide = 0, kKindOffer = 1, kKindHandIn = 3;

    // The task text runs to the first ESC after the text's first LF (or 4,096
    // bytes); the reply line is what follows that ESC up to the next LF. A reply
    // longer than 200 bytes is not taken (a cut command would be a different
    // one): the reply is then empty and the result false.
    static bool SplitTask(std::string_view text, std::string_view* task, std::string_view* reply);

    MenuTakeTask(HINSTANCE instance, int x, int y, int w, int h);
    ~MenuTakeTask() override;

    // One task record's payload: kind, a byte, the task number, the text.
    void SetTask(RecordView payload);

    void OnActionClick();
    void OnHelpClick();
    void OnCloseClick();
    void OnTextScroll(int line);

    void Draw(WCanvas* canvas) override;
    int OnLButtonDown(WPARAM wParam, LPARAM lParam) override;
    int OnLButtonUp(WPARAM wParam, LPARAM lParam) override;
    int OnMouseMove(WPARAM wParam, LPARAM lParam) override;
    int OnRButtonDown(WPARAM wParam, LPARAM lParam) override;
    int Open(int arg) override;

    char task_text[kTextSize + 1] = {};
    char reply_line[kReplySize + 1] = {};
    bool reply_too_long = false;  // the action button refuses with a notice
    int task_number = 0;
    // The resume button is built like the others, but no record kind offers it.
    std::unique_ptr<MenuButton> take_button, complete_button, resume_button, help_button, close_button;
    MenuButton* active[kMaxActive] = {};
    int active_count = 2;
    std::unique_ptr<TextBox> text_box;
    std::unique_ptr<ScrollBar> scroll_bar;
    TcbImage back;
};
