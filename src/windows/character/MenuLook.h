// MenuLook: the inspect window: another character as the server describes it
// with the look records (type 86): the nine items it wears, each with icon,
// count, quality-coloured name (while Alt is held) and a description on hover,
// and a preview figure the player turns with two buttons.
#pragma once
#include <cstdint>
#include <memory>

#include "engine/WTypes.h"
#include "net/RecordView.h"
#include "windows/character/LookWindow.h"

class MenuLook : public LookWindow {
public:
    static constexpr int kEntries = 9;
    static constexpr int kNameSize = 41;
    static constexpr int kWireNameSize = 20;
    static constexpr int kDescSize = 1100;
    // The preview area: a press there neither drags nor acts.
    static constexpr int kPreviewLeft = 167, kPreviewRight = 329, kPreviewTop = 46, kPreviewBottom = 208;
    static constexpr int kFigureX = 125, kFigureY = 154;

    struct Entry {
        int32_t icon = 0;
        int32_t count = 0;
        uint8_t quality = 0;
        char name[kNameSize] = {};
        char desc[kDescSize] = {};
    };
    using Cell = WornCell;
    static constexpr Cell kCells[kEntries] = {{14, 34, 0},  {14, 70, 3},   {14, 106, 2},  {14, 142, 6}, {197, 34, 1},
                                              {197, 70, 4}, {197, 106, 5}, {197, 142, 7}, {60, 142, 8}};

    MenuLook(HINSTANCE instance, int x, int y, int w, int h);

    // One look record's payload: byte 0 the subtype (0 texts and show, 'e'..'m'
    // a worn item, 255 and 254 the figure's appearance).
    void OnLookMessage(RecordView payload);

    void Draw(WCanvas* canvas) override;
    int OnLButtonDown(WPARAM wParam, LPARAM lParam) override;
    int OnMouseMove(WPARAM wParam, LPARAM lParam) override;
    int OnRButtonDown(WPARAM wParam, LPARAM lParam) override;
    int Open(int arg) override;
    bool DescribeSlot(int slot, DescPopup::Description& out) override;

    // The cell (0..8) whose 40 x 40 box, edges included, holds the window
    // point; -1 when none.
    static int CellAt(int rx, int ry);

    Entry entries[kEntries];
    char look_name[200] = {};
    char look_text2[20] = {};
    char look_text3[40] = {};
    char look_text4[40] = {};
    char look_text5[200] = {};

private:
    void ReadTexts(RecordView payload);
    void ReadItem(int index, RecordView payload);
    void ReadFigure(RecordView payload, bool full);
};
