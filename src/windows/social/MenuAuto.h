// MenuAuto: the automatic replies to private messages: ten answer texts per
// character (kept in "txt/<role number>_re.txt" of the program folder, section
// AUTO, keys ANSWER1..ANSWER10), the chosen one editable, and the switch that
// makes the record dispatcher answer each incoming message notice.
#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/WTypes.h"
#include "scene/GameWindow.h"
#include "ui/TcbImage.h"

class ListCtrl;
class MemoEdit;
class MenuButton;
class ScrollBar;

class MenuAuto : public GameWindow {
public:
    static constexpr int kAnswers = 10;
    static constexpr size_t kAnswerSize = 256;
    static constexpr int kButtonCount = 4;
    static constexpr char kDefaultAnswer[] = "Sorry,I am Busy";

    MenuAuto(HINSTANCE instance, int x, int y, int w, int h);
    ~MenuAuto() override;

    void Show(bool flag) override;
    void Draw(WCanvas* canvas) override;
    int OnLButtonDown(WPARAM wParam, LPARAM lParam) override;
    int OnLButtonUp(WPARAM wParam, LPARAM lParam) override;
    int OnMouseMove(WPARAM wParam, LPARAM lParam) override;
    int OnRButtonDown(WPARAM wParam, LPARAM lParam) override;
    int OnKeyDown(int vkey, LPARAM lParam) override;
    int Open(int arg) override;

    // The answer file of the playing character: only the role number (an
    // integer) goes into the name, so nothing received can change the path.
    static std::string AnswerFilePath(int32_t roleNumber);
    void LoadAnswers();
    void OnSave();
    void OnReset();
    void OnSwitch() { reply_on = uint8_t(1 - reply_on); }
    // The answer to send, or null when replies are off.
    const char* ReplyText() const;
    // The answer for a message from `partner`, or null when replies are off or
    // that partner was answered less than a minute ago (by the client's clock):
    // two clients answering each other must not trade replies without end.
    const char* TakeReply(int32_t partner);
    static constexpr uint32_t kReplyGapMs = 60000;

    uint8_t load_pending = 1;
    uint8_t reply_on = 0;
    int selected = 0;
    char answers[kAnswers][kAnswerSize] = {};
    // Partners answered within the last minute and when.
    std::vector<std::pair<int32_t, uint32_t>> replied;

    TcbImage back;
    std::unique_ptr<MenuButton> save_button, reset_button, close_button, switch_button;
    MenuButton* buttons[kButtonCount] = {};
    std::unique_ptr<MemoEdit> editor;
    // The drop-down of the ten answers (three rows shown) and its bar: the
    // wheel, the page keys, the arrows and the track move it a line or the
    // rows it shows, and it ends on a full page of the last answers.
    std::unique_ptr<ListCtrl> answer_list;
    std::unique_ptr<ScrollBar> answer_bar;
    TcbImage answer_track;  // the bar's track and arrows, drawn with the list

private:
    void ShowAnswerList(bool on);
};
