// EmotePanel: what the game screen's emote panel shows over the view: which
// panel is open and the text emotes of "emote.txt". The chat tool bar
// (windows/social/MenuOthers.h) fills it and opens it; the game screen draws it.
#pragma once
#include <cstdint>

struct EmotePanel {
    // The icon grid (panel 1): 10 columns of 60 and 9 rows of 40 pixels, the
    // 90th place empty; in its frame (4 pixels round it) it stands below the
    // status panel and above the shortcut bar.
    static constexpr int kGridColumns = 10, kGridRows = 9, kGridPlaces = kGridColumns * kGridRows - 1;
    static constexpr int kGridCellW = 60, kGridCellH = 40;
    static constexpr int kGridX = 30, kGridY = 150;
    static constexpr int kGridW = kGridColumns * kGridCellW, kGridH = kGridRows * kGridCellH;
    static constexpr int kGridMargin = 4;
    // The grid's place under the point (x, y) of the screen, or -1.
    static int GridPlaceAt(int x, int y) {
        if (x < kGridX || x >= kGridX + kGridW || y < kGridY || y >= kGridY + kGridH) return -1;
        const int n = (x - kGridX) / kGridCellW + (y - kGridY) / kGridCellH * kGridColumns;
        return n < kGridPlaces ? n : -1;
    }
    // The text emotes: 200 entries, entry k at panel_texts[k / 10][k % 10].
    static constexpr int kTextRows = 20;
    static constexpr int kTextColumns = 10;
    static constexpr int kTextEntries = kTextRows * kTextColumns;
    static constexpr int kTextSize = 16;
    struct PanelText {
        char text[kTextSize] = {};  // shown in the panel
        char code[kTextSize] = {};  // a pick inserts "*<code>" into the chat line
        uint8_t shown = 0;          // 1 = the entry has a code and is listed
    };

    // The cells of the text emote grid that list an entry, as the smallest
    // block of rows and columns holding them all; cell (0, 0) alone when none
    // is listed.
    struct TextBlock {
        int first_row = 0, last_row = 0, first_column = 0, last_column = 0;
    };
    TextBlock ListedTextBlock() const {
        TextBlock b{kTextRows, -1, kTextColumns, -1};
        for (int r = 0; r < kTextRows; ++r)
            for (int c = 0; c < kTextColumns; ++c) {
                if (!panel_texts[r][c].shown) continue;
                if (r < b.first_row) b.first_row = r;
                if (r > b.last_row) b.last_row = r;
                if (c < b.first_column) b.first_column = c;
                if (c > b.last_column) b.last_column = c;
            }
        return b.last_row < 0 ? TextBlock{} : b;
    }

    // The text panel's backing: squares of kBackingSquare pixels from the view
    // point (x, y), `cols` by `rows`, a corner picture in each of its corners.
    static constexpr int kBackingSquare = 16;
    struct Backing {
        int x = 0, y = 0, cols = 0, rows = 0;
    };
    Backing TextBacking() const;

    // The panel the game screen shows: 0 none, 1 the icon emotes, 2 the text emotes.
    int panel_mode = 0;
    PanelText panel_texts[kTextRows][kTextColumns];
};
