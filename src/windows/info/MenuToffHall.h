// MenuToffHall: the ranking hall. The server opens it empty (record 169
// sub-code 0) and sends rows of five tables (sub-codes 1 to 5); the view shows
// the table of the last row received. No buttons: dragged with the left
// button, closed with the right one.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "engine/WTypes.h"
#include "net/RecordView.h"
#include "scene/GameWindow.h"
#include "ui/TcbImage.h"

class MenuToffHall : public GameWindow {
public:
    static constexpr int kTables = 5;
    static constexpr int kShownRows = 10;
    // Rows kept per table: the server sends at most ten; a few more are kept
    // (and not drawn) so that a flood cannot grow the tables without bound.
    static constexpr size_t kMaxRows = 100;

    struct HallRow {
        int32_t first = 0, second = 0, third = 0, fourth = 0;
        std::string name;      // at most 12 bytes
        std::string category;  // at most 99 bytes
    };

    MenuToffHall(HINSTANCE instance, int x, int y, int w, int h);
    ~MenuToffHall() override;

    // One record 169 from its sub-code byte.
    void SetTables(RecordView record);
    // The category text of a category code.
    static std::string CategoryText(int code);

    void Show(bool flag) override;
    void Draw(WCanvas* canvas) override;
    int OnLButtonDown(WPARAM wParam, LPARAM lParam) override;
    int OnLButtonUp(WPARAM wParam, LPARAM lParam) override;
    int OnMouseMove(WPARAM wParam, LPARAM lParam) override;
    int OnRButtonDown(WPARAM wParam, LPARAM lParam) override;
    int OnKeyDown(int vkey, LPARAM lParam) override;
    int Open(int arg) override;

    TcbImage backs[kTables];
    int current = 0;  // 0..4: table 1..5
    int row_offsets[kShownRows] = {};
    std::vector<HallRow> tables[kTables];
};
