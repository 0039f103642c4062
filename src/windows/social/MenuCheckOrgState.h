// MenuCheckOrgState: a sortable table of organisations (name, two texts, two
// numbers, age in weeks) from which the player asks to join one.
#pragma once
#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

#include "engine/WTypes.h"
#include "net/RecordView.h"
#include "scene/GameWindow.h"
#include "ui/TcbImage.h"
#include "windows/social/MenuOrgShared.h"

class MenuButton;
class ScrollBar;

struct OrgStateEntry {
    uint32_t id = 0;  // 0 = empty
    int32_t value_b = 0;
    int32_t weeks = 0;
    uint16_t value_c = 0;
    char country[16] = {};  // texts kept as received, converted when drawn
    char name[25] = {};
    char second[13] = {};
};

class MenuCheckOrgState : public GameWindow {
public:
    static constexpr int kMaxEntries = 1024;
    static constexpr int kShownRows = 12;
    // The table's columns (name, second text, C, country, B, age), from the
    // window's left, and where the last ends: at the scroll bar.
    static constexpr int kColumns = 6;
    static constexpr int kColumnX[kColumns] = {40, 110, 230, 280, 380, 430};
    static constexpr int kTableRight = 482;

    MenuCheckOrgState(HINSTANCE instance, int x, int y, int w, int h);
    ~MenuCheckOrgState() override;

    void Show(bool flag) override;
    void Draw(WCanvas* canvas) override;
    int OnLButtonDown(WPARAM wParam, LPARAM lParam) override;
    int OnLButtonUp(WPARAM wParam, LPARAM lParam) override;
    int OnMouseMove(WPARAM wParam, LPARAM lParam) override;
    int OnRButtonDown(WPARAM wParam, LPARAM lParam) override;
    int OnKeyDown(int vkey, LPARAM lParam) override;
    int Open(int arg) override;

    // Record 149 subtype 97 from its subtype byte.
    void ApplyRecord(RecordView record);
    // Sort keys 1..4 (the four sort buttons); fewer than two entries stay.
    void Sort(int key);
    void OnJoin();
    // 0..6 for the seven countries; 0 for any other text.
    static int CountryIndex(std::string_view text);

    std::vector<OrgStateEntry> entries;  // kMaxEntries, allocated once
    int count = 0;
    int selected = -1;
    int first_row = 0;

    std::unique_ptr<MenuButton> close, help, sort1, sort2, sort3, sort4, join, join2;
    std::unique_ptr<ScrollBar> bar;
    TcbImage back;

private:
    orgwin::ButtonList buttons_;
};
