// ListCtrl: the multi-column text list of the control hierarchy (friend and
// search lists, shop and trade lists, the quest log, the combo box's drop-down).
// Up to five columns; rows of up to five owned text cells and a colour each; a
// selected and a hovered row shown with bars; an optional background picture.
// It scrolls by rows (the owner connects a scroll bar to ScrollTo) and reports
// clicks and hovers to its parent control (notify) and its owner (on_event).
//
// Events: 0 left click, 1 right click (with selected_row), 4 hover (with
// hover_row). Cell texts may carry the colour escapes of the text drawers; on
// the selected row the text takes the RGB565 complement of the selection
// colour so that it stays readable on the bar. All lists share one 13-pixel
// Tahoma font from the font cache.
//
// Drawing is front to back: the text first, then the bars under it, then the
// background.
#pragma once
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/WObject.h"
#include "ui/ControlHolders.h"
#include "ui/TcbImage.h"
#include "ui/UiControl.h"

class WChar;
class WFont;

// One row: its text colour and its cells by column (null = not set).
class ListRow {
public:
    static constexpr int kCells = 5;
    explicit ListRow(uint32_t c) : color(c) {}
    virtual ~ListRow() = default;
    ListRow(const ListRow&) = delete;
    ListRow& operator=(const ListRow&) = delete;

    uint32_t color = 0xFFFFFF;
    std::unique_ptr<char[]> cells[kCells];
};

class ListCtrl : public UiControl {
public:
    static constexpr int kMaxColumns = 5;
    static constexpr int kFontHeight = 13;
    static constexpr int kRowGrowStep = 32;
    static constexpr int kEventClick = 0;
    static constexpr int kEventRightClick = 1;
    static constexpr int kEventHover = 4;
    enum Align { kAlignLeft = 0, kAlignRight = 1, kAlignCentre = 2 };

    ListCtrl(MenuWindow* owner, int x, int y, int w, int h, UiElement* parent = nullptr, uint32_t style = 0);
    ~ListCtrl() override;

    // The font all lists draw with ("Tahoma" 13, the Big5 face in Big5 mode);
    // made on first use, shared through the font cache. Null when it cannot be
    // made (the lists then draw no text).
    static WFont* SharedFont();

    // Layout.
    // Loads the background (a failed load leaves none) and takes its size.
    void LoadBackground(const char* path);
    // Resizes the last column with the list; a width that would leave it no
    // pixel changes nothing.
    void SetWidth(int width);
    void SetHeight(int height);
    void SetVisibleRows(int n);
    // At least the font height, at most the list's height.
    void SetRowHeight(int height);
    void SetTopMargin(int m);
    void SetLeftMargin(int m);
    void SetColumnCount(int n);  // 1..5
    void SetColumnWidth(int column, int width);
    int SetColumnAlign(int alignment, int column);
    int AlignColumn(int alignment, int column) { return SetColumnAlign(alignment, column); }
    void SetSelectionColor(uint32_t colour, int column);
    void SetHoverBarColor(uint32_t colour, int column);
    void ResizeSelectionBar(int width, int column);
    void ResizeHoverBar(int width, int column);

    // Rows and cells. The row operations return the new row count.
    int AddRow(const char* text);
    int InsertRow(const char* text, int index);
    // The cell's new length + 1, or 0 outside the table.
    int SetCell(const char* text, int row, int column);
    const char* GetCell(int row, int column) const;
    bool DeleteRow(int index);
    void Clear();
    void SetRowColor(int row, uint32_t colour);
    uint32_t GetRowColor(int row) const;
    int GetRowY(int row) const;
    // The row (counted from the list's first, scrolling included) at the
    // screen y `py`, whatever the x; -1 above the first shown row or past the last row.
    int RowAtScreenY(int py) const;
    // The widest first cell, estimated at half the font height per byte; -1
    // without rows.
    int GetWidestRow() const;
    int GetRowCount() const { return row_count; }

    // Puts row n at the top, kept inside the rows.
    void ScrollTo(int n);

    // 1 when the point is on the shown list (edges included), else 0.
    int ClickAt(WPARAM wParam, LPARAM lParam);
    int RightClickAt(WPARAM wParam, LPARAM lParam);
    int HoverAt(WPARAM wParam, LPARAM lParam);

    int OnMouseMove(WPARAM wParam, LPARAM lParam) override;
    int OnLButtonUp(WPARAM wParam, LPARAM lParam) override;
    int OnLButtonDown(WPARAM wParam, LPARAM lParam) override;
    int OnChar(WPARAM wParam, LPARAM lParam) override;
    int OnKeyDown(WPARAM wParam, LPARAM lParam) override;
    int Draw(WCanvas* canvas) override;
    // `mode` and `alpha` are not read. 0 when not shown, else 1.
    int Render(WCanvas* canvas, int mode, int alpha) override;
    // A new empty row in text_color.
    virtual std::unique_ptr<ListRow> NewRow();

    bool IsShown() const { return shown != 0; }
    void SetShown(bool on) { shown = on ? 1 : 0; }

    CallbackSlot on_event;
    NotifySlot notify;
    std::vector<std::unique_ptr<ListRow>> rows;  // row_count entries
    int row_capacity = kRowGrowStep;
    int row_count = 0;
    int first_row = 0;
    int visible_rows = 0;
    int selected_row = -1;
    int hover_row = -1;
    int row_height = kFontHeight + 2;
    uint32_t text_color = 0xFFFFFF;
    uint32_t select_color = 0x000080;
    WBitmap select_bars[kMaxColumns];
    uint32_t hover_color = 0xD0D000;
    WBitmap hover_bars[kMaxColumns];
    int column_count = 1;
    int column_widths[kMaxColumns] = {};
    int column_aligns[kMaxColumns] = {};
    uint8_t shown = 1;
    std::unique_ptr<TcbImage> background;
    int left_margin = 0;
    int top_margin = 0;

protected:
    // The row under a point and the event reports shared by the three inputs.
    int PointAt(LPARAM lParam, int event);
    // Draws the rows' cells from the list's screen origin.
    void DrawCells(WCanvas& canvas, WFont& font, int sx, int sy);
    // The width of the first `len` bytes of a cell as drawn (colour escapes take
    // none), measured with `glyph`.
    static int CellWidth(WFont& font, const char* cell, int len, WChar& glyph);
    // Draws one row's bars (selection or hover) when the row is shown.
    void DrawBars(WCanvas& canvas, const WBitmap* bars, int row, int sx, int sy);
    // The x of column c's start, relative to the text origin.
    int ColumnStart(int c) const;
    bool ValidRow(int row) const { return row >= 0 && row < row_count; }
    static void FillBar(WBitmap& bar, int w, int h, uint32_t colour);
    int HeightToRows(int h) const { return row_height > 0 ? h / row_height : 0; }
};
