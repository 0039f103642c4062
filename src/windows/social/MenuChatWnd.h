// MenuChatWnd: the private chat window: one conversation with one partner (a
// friend, a stranger or the built-in know-it-all of id 0). It shows the new
// messages, optionally the whole history, and sends the player's text with
// "mail %d %s". Questions to the know-it-all are answered inside the client
// from the keyword file "menu/ChatWnd/answer.dat"; a long answer arrives in
// pieces, each as a private-message record handed to the record dispatcher
// when the window is closed.
#pragma once
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/WTypes.h"
#include "net/RecordView.h"
#include "scene/GameWindow.h"
#include "ui/TcbImage.h"

class MemoEdit;
class MenuButton;
class ScrollBar;
class TextBox;

// What the chat window needs from above: the record dispatcher, which takes the
// answer pieces as private-message records (a writable record, its capacity).
struct ChatWndHooks {
    std::function<void(uint8_t* record, size_t capacity)> handle_record;
};
extern ChatWndHooks g_chatWndHooks;

// One keyword of the answer file with its answers in file order.
struct AnswerKeyword {
    std::string keyword;
    std::vector<std::string> answers;
};

class MenuChatWnd : public GameWindow {
public:
    static constexpr size_t kTitleSize = 40;
    static constexpr int kBoxLines = 300, kBoxLineLength = 300;
    // The input holds what one line sends: this width as the server counts it
    // (a Chinese character 2); a full input says so with the notice line.
    static constexpr size_t kSendMax = 256;
    static constexpr int kInputFullLine = 2392;
    static constexpr const char* kInputFullDefault = "私聊内容最多256个字符（一个汉字算两个）";
    static constexpr size_t kAnswerMax = 2048;  // bytes of one collected answer
    static constexpr size_t kKeywordMax = 99, kAnswerLineMax = 1023, kMaxKeywords = 65536;
    // Answer lines of the whole file: each costs a string however short it is,
    // so a file of line ends alone would otherwise grow many times its size.
    static constexpr size_t kMaxAnswerLines = 65536;
    static constexpr int kMaxPieces = 30;
    static constexpr size_t kPieceSize = 1024;
    static constexpr size_t kPieceMin = 200;  // a sentence end splits a piece from this length on
    static constexpr int kButtonCount = 7;
    static constexpr int kTitleLine = 1482;    // "chatting with" before the partner's name
    static constexpr int kBotNameLine = 1399;  // the know-it-all's name

    MenuChatWnd(HINSTANCE instance, int x, int y, int w, int h);
    ~MenuChatWnd() override;

    void Show(bool flag) override;
    void Draw(WCanvas* canvas) override;
    int OnLButtonDown(WPARAM wParam, LPARAM lParam) override;
    int OnLButtonUp(WPARAM wParam, LPARAM lParam) override;
    int OnMouseMove(WPARAM wParam, LPARAM lParam) override;
    int OnRButtonDown(WPARAM wParam, LPARAM lParam) override;
    int Open(int arg) override;

    // A received message of `id`: shown in both boxes when the window is shown
    // on a chat with `id` (true); otherwise nothing happens (false).
    bool AddIfPartner(int32_t id, const char* name, const char* text);
    void AddToCurrent(int32_t id, const char* name, const char* text);
    void AddToHistory(int32_t id, const char* name, const char* text);
    void ClearBoxes();
    void ShowHistory(bool on);
    // Starts a chat: the boxes emptied, the partner and the title set.
    void SetPartner(int32_t id, const char* name);

    // The send button.
    // Also the game screen's Ctrl+Enter.
    void OnSend();
    // The close and next buttons and a right click: hides the window and
    // delivers the next piece of a long answer.
    void OnClose();
    void AnswerBot(const char* question);

    // The answer file: keywords in file order; reading ends at kMaxKeywords
    // keywords or kMaxAnswerLines answer lines.
    static std::vector<AnswerKeyword> ParseAnswerFile(std::string_view data);
    static bool ContainsKeyword(std::string_view text, std::string_view keyword);
    // Cuts a record line into pieces at sentence ends (see kPieceMin), at most
    // kMaxPieces pieces of kPieceSize - 1 bytes; leading CR and LF of each
    // piece removed, an empty last piece dropped.
    static std::vector<std::string> CutPieces(std::string_view line);

    int32_t partner_id = 0;  // 0 = the know-it-all; negative = nobody to send to
    int32_t history_for = 0;
    int32_t own_id = 0;  // the entered character's id, set at login
    char title[kTitleSize] = {};
    uint8_t history_shown = 0;
    uint8_t bot_sent = 0;
    int32_t bot_engaged = 0;
    uint8_t replay_armed = 0;
    int last_piece = 0;
    uint8_t bot_busy = 0;
    uint8_t partner_is_friend = 0;
    // The answer pieces still to deliver and the next one's index (0 = none).
    std::vector<std::string> answer_pieces;
    int answer_pos = 0;
    // The question whose answer went out as the know-it-all's mail (its
    // heading and text as the window showed them); empty when none waits.
    std::string asked_heading, asked_text;

    TcbImage back, history_back;
    std::unique_ptr<MenuButton> auto_button, history_button, next_button, send_button, help_button, close_button,
        add_button;
    MenuButton* buttons[kButtonCount] = {};
    std::unique_ptr<TextBox> current_box, history_box;
    std::unique_ptr<MemoEdit> input;
    std::unique_ptr<ScrollBar> current_bar, input_bar, history_bar;

private:
    static void ToEnd(TextBox& box, ScrollBar& bar);
    void AddBoth(const char* heading, const char* text);
    void DeliverPiece(const std::string& piece);
};
