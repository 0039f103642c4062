// MenuFind: looks a player up on the server by name or id ("friend ? ...") and
// offers one action on the result, by its mode: add as friend, add to the
// blacklist, or invite to the team.
#pragma once
#include <cstdint>
#include <memory>

#include "engine/WTypes.h"
#include "net/RecordView.h"
#include "scene/GameWindow.h"
#include "ui/TcbImage.h"

class EditBox;
class MenuButton;

class MenuFind : public GameWindow {
public:
    enum Mode : int { kFriendMode = 0, kBlacklistMode = 1, kTeamMode = 2 };
    static constexpr int kButtonCount = 4;
    static constexpr size_t kNameSize = 20;
    static constexpr size_t kResultNameBytes = 12;

    MenuFind(HINSTANCE instance, int x, int y, int w, int h);
    ~MenuFind() override;

    void Show(bool flag) override;
    void Draw(WCanvas* canvas) override;
    int OnLButtonDown(WPARAM wParam, LPARAM lParam) override;
    int OnLButtonUp(WPARAM wParam, LPARAM lParam) override;
    int OnMouseMove(WPARAM wParam, LPARAM lParam) override;
    int OnRButtonDown(WPARAM wParam, LPARAM lParam) override;
    int Open(int arg) override;

    // The server's answer (friend record subtype 2): the name in the first 12
    // payload bytes, cut at the first blank.
    void ShowResult(int id, RecordView payload);
    void OnSearch();
    void OnAction();
    // The boxes still show the server's result as it came: an edit of either
    // makes it a new question, so the action waits for its answer.
    bool ResultStillShown() const;
    void DropResult();
    // What the openers do: show it empty in `mode`, or hide it when shown.
    void Toggle(int mode);

    int mode = kFriendMode;
    int32_t result_id = 0;
    char result_name[kNameSize] = {};
    // What the two boxes showed when the result came.
    char result_shown_name[kNameSize] = {};
    char result_shown_id[16] = {};

    TcbImage back;
    std::unique_ptr<MenuButton> search_button, action_button, help_button, close_button;
    MenuButton* buttons[kButtonCount] = {};
    std::unique_ptr<EditBox> name_box, id_box;
};
