// MenuSteal: the window of the steal skill. The server describes another
// character (record 178): its name, up to 24 bag items, up to 8 worn items and
// its look; a left click on a filled bag cell sends the steal skill (3632) for
// that target and entry. The window never changes the player's own items.
//
// Entries 1..24 are the bag cells (6 x 4), entries 25..32 the worn cells in
// two columns of four around a figure the player turns with two buttons.
#pragma once
#include <cstdint>
#include <memory>

#include "engine/WTypes.h"
#include "net/RecordView.h"
#include "ui/TcbImage.h"
#include "windows/character/LookWindow.h"

class MenuSteal : public LookWindow {
public:
    static constexpr int kEntries = 32;
    static constexpr int kBagEntries = 24;
    static constexpr int kNameSize = 32;
    static constexpr int kWireNameSize = 12;
    static constexpr int kDescSize = 1100;
    static constexpr int kStealSkill = 3632;
    static constexpr int kFigureX = 122, kFigureY = 158;

    struct Entry {
        int32_t number = 0;  // its own number while filled; 0 = empty
        int32_t icon = 0;
        int32_t count = 0;
        char name[kNameSize] = {};
        char desc[kDescSize] = {};
    };
    static constexpr WornCell kWorn[8] = {{18, 37, 25},  {18, 73, 28},  {18, 109, 27},  {18, 145, 31},
                                          {201, 37, 26}, {201, 73, 29}, {201, 109, 30}, {201, 145, 32}};

    MenuSteal(HINSTANCE instance, int x, int y, int w, int h);

    void Draw(WCanvas* canvas) override;
    int OnLButtonDown(WPARAM wParam, LPARAM lParam) override;
    int OnMouseMove(WPARAM wParam, LPARAM lParam) override;
    int OnRButtonDown(WPARAM wParam, LPARAM lParam) override;
    int Open(int arg) override;
    bool DescribeSlot(int slot, DescPopup::Description& out) override;

    // One steal record from its subtype byte (byte 0 of the view).
    void OnStealMessage(RecordView payload);

    // Entry (1..24) of the bag cell at a window point, 0 outside them.
    static int BagEntryAt(int rx, int ry);
    // Worn cell row (0..7) at a window point (edges included), -1 outside.
    static int WornAt(int rx, int ry);

    Entry entries[kEntries + 1];  // 1..32 used
    int32_t target_id = 0;
    char target_name[200] = {};
    char caption[40] = {};
    int selected_entry = 0;
    TcbImage select_frame;

private:
    void ReadTarget(RecordView payload);
    void ReadEntry(int n, RecordView payload);
    void ReadLook(RecordView payload, bool full);
};
