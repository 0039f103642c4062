// MenuCompete: an election board kept by a non-player character: up to 20
// candidates with two numbers each, ranked by the second, the selected
// candidate's statement, a vote button, and for the player's own entry an
// edit and an OK button to rewrite the statement. Filled by record 160.
#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/WTypes.h"
#include "net/RecordView.h"
#include "scene/GameWindow.h"
#include "ui/TcbImage.h"

class ListCtrl;
class MemoEdit;
class MenuButton;
class ScrollBar;

class MenuCompete : public GameWindow {
public:
    static constexpr int kMaxEntries = 20;
    static constexpr size_t kNameSize = 100;
    // The player's own statement: what its line can carry, as the server
    // counts (a Chinese character 2); a full input says so with the notice line.
    static constexpr int kStatementMax = 200;
    static constexpr int kStatementFullLine = 2394;
    static constexpr const char* kStatementFullDefault = "宣言最多200个字符（一个汉字算两个）";

    struct Entry {
        int32_t id = 0;
        int32_t first = 0;   // 0..65,535
        int32_t second = 0;  // 0..65,535, the ranking value
        std::string name;    // at most 99 bytes
    };

    MenuCompete(HINSTANCE instance, int x, int y, int w, int h);
    ~MenuCompete() override;

    // One record 160 (offsets from the record's start; byte 2 the sub-code).
    void UpdateEntry(RecordView record);
    void ClearEntries();

    void OnHelpClick() {}
    void OnCloseClick() { Show(false); }
    void OnEditClick();
    void OnOkClick();
    void OnVoteClick();

    void Show(bool flag) override;
    void Draw(WCanvas* canvas) override;
    int OnLButtonDown(WPARAM wParam, LPARAM lParam) override;
    int OnLButtonUp(WPARAM wParam, LPARAM lParam) override;
    int OnMouseMove(WPARAM wParam, LPARAM lParam) override;
    int OnRButtonDown(WPARAM wParam, LPARAM lParam) override;
    int OnKeyDown(int vkey, LPARAM lParam) override;
    int Open(int arg) override;

    // The candidate of the selected row, or null.
    const Entry* Selected() const;

    int32_t owner_id = 0;  // the board's non-player character
    std::vector<Entry> entries;
    TcbImage back;
    std::unique_ptr<MenuButton> help_button, close_button, vote_button, edit_button, ok_button;
    MenuButton* active[5] = {};
    int active_count = 3;
    std::unique_ptr<ListCtrl> list;
    std::unique_ptr<ScrollBar> list_bar;
    std::unique_ptr<MemoEdit> statement;
    // Beside the statement: a candidate's statement runs longer than its box.
    std::unique_ptr<ScrollBar> statement_bar;

private:
    void RebuildList();
    void SetOwnEntryButtons(bool own);
};
