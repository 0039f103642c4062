#include "ui/ListCtrl.h"

#include <algorithm>
#include <cstring>

#include "core/Config.h"
#include "core/Utf8.h"
#include "engine/WCanvas.h"
#include "engine/WFont.h"
#include "engine/WPixel.h"
#include "ui/ChosenRow.h"
#include "ui/ColorCode.h"
#include "ui/DrawingWindow.h"
#include "ui/FontCache.h"
#include "ui/TextDraw.h"

namespace {

std::unique_ptr<char[]> CopyText(const char* text) {
    if (!text) text = "";
    const size_t n = std::strlen(text);
    auto out = std::make_unique<char[]>(n + 1);
    std::memcpy(out.get(), text, n + 1);
    return out;
}

// The colour whose RGB565 channels are the complement of `rgb`'s.
uint32_t Complement565(uint32_t rgb) {
    const uint16_t p = RgbToPixel(rgb);
    const uint16_t r = uint16_t(31 - ((p >> 11) & 31)), g = uint16_t(63 - ((p >> 5) & 63)), b = uint16_t(31 - (p & 31));
    return PixelToRgb(uint16_t((r << 11) | (g << 5) | b));
}

constexpr int kFullEscape = 9;  // ESC [2;37;0m: back to the row's own colour

}  // namespace

ListCtrl::ListCtrl(MenuWindow* owner, int x, int y, int w, int h, UiElement* parentElement, uint32_t styleBits)
    : UiControl(owner, x, y, w, h, styleBits, parentElement) {
    rows.reserve(size_t(row_capacity));
    visible_rows = HeightToRows(geom.h - 2 * top_margin);
    column_widths[0] = geom.w;
    SharedFont();
    FillBar(select_bars[0], geom.w, row_height, select_color);
    FillBar(hover_bars[0], geom.w, row_height, hover_color);
}

ListCtrl::~ListCtrl() { Clear(); }

WFont* ListCtrl::SharedFont() { return MenuTextFont(kFontHeight); }

void ListCtrl::FillBar(WBitmap& bar, int w, int h, uint32_t colour) {
    if (!bar.Create(std::max(w, 1), std::max(h, 1))) return;
    bar.Clear(RgbToPixel(colour));
}

void ListCtrl::LoadBackground(const char* path) {
    background.reset();
    auto pic = std::make_unique<TcbImage>();
    if (!path || pic->Load(path, 0, 0) != 0 || !pic->HasPicture()) return;
    const int w = pic->w, h = pic->h;
    background = std::move(pic);
    SetWidth(w);
    SetHeight(h);
    visible_rows = HeightToRows(geom.h);
}

void ListCtrl::SetWidth(int width) {
    width = std::max(width, 0);
    const int last = column_count - 1;
    if (geom.w - width >= column_widths[last]) return;
    geom.w = width;
    geom.dirty = 1;
    int others = 0;
    for (int c = 0; c < last; ++c) others += column_widths[c];
    column_widths[last] = width - others;
    FillBar(select_bars[last], column_widths[last], kFontHeight + 2, select_color);
    FillBar(hover_bars[last], column_widths[last], kFontHeight + 2, hover_color);
}

void ListCtrl::SetHeight(int height) {
    geom.h = std::max(height, 0);
    geom.dirty = 1;
    visible_rows = HeightToRows(geom.h);
}

void ListCtrl::SetVisibleRows(int n) {
    if (n >= 0) SetHeight(n * row_height);
}

void ListCtrl::SetRowHeight(int height) {
    if (height < kFontHeight)
        height = kFontHeight;
    else if (height > geom.h)
        height = geom.h;
    row_height = height;
    visible_rows = HeightToRows(geom.h);
}

void ListCtrl::SetTopMargin(int m) {
    top_margin = std::clamp(m, 0, std::max(geom.h - 1, 0));
    visible_rows = HeightToRows(geom.h - 2 * top_margin);
}

void ListCtrl::SetLeftMargin(int m) {
    m = std::clamp(m, 0, std::max(geom.w - 1, 0));
    left_margin = std::min(m, column_widths[0] - 1);
    FillBar(select_bars[0], column_widths[0] - left_margin, kFontHeight + 2, select_color);
    FillBar(hover_bars[0], column_widths[0] - left_margin, kFontHeight + 2, hover_color);
}

void ListCtrl::SetColumnCount(int n) { column_count = std::clamp(n, 1, kMaxColumns); }

void ListCtrl::SetColumnWidth(int column, int width) {
    if (column < 0 || column >= column_count) return;
    column_widths[column] = std::clamp(width, 1, std::max(geom.w, 1));
}

int ListCtrl::SetColumnAlign(int alignment, int column) {
    if (column >= 0 && column < column_count) column_aligns[column] = alignment;
    return column;
}

void ListCtrl::SetSelectionColor(uint32_t colour, int column) {
    if (column < 0 || column >= column_count) return;
    select_color = colour;
    if (select_bars[column].IsValid()) select_bars[column].Clear(RgbToPixel(colour));
}

void ListCtrl::SetHoverBarColor(uint32_t colour, int column) {
    if (column < 0 || column >= column_count) return;
    hover_color = colour;
    if (hover_bars[column].IsValid()) hover_bars[column].Clear(RgbToPixel(colour));
}

void ListCtrl::ResizeSelectionBar(int width, int column) {
    if (column < 0 || column >= column_count) return;
    width = std::clamp(width, 1, std::max(column_widths[column], 1));
    FillBar(select_bars[column], width, row_height, select_color);
    ResizeHoverBar(width, column);
}

void ListCtrl::ResizeHoverBar(int width, int column) {
    if (column < 0 || column >= column_count) return;
    width = std::clamp(width, 1, std::max(column_widths[column], 1));
    FillBar(hover_bars[column], width, row_height, hover_color);
}

std::unique_ptr<ListRow> ListCtrl::NewRow() { return std::make_unique<ListRow>(text_color); }

int ListCtrl::AddRow(const char* text) {
    if (row_count >= row_capacity) {
        row_capacity += kRowGrowStep;
        rows.reserve(size_t(row_capacity));
    }
    std::unique_ptr<ListRow> row = NewRow();
    if (!row) return row_count;
    row->cells[0] = CopyText(text);
    rows.push_back(std::move(row));
    row_count = int(rows.size());
    return row_count;
}

int ListCtrl::InsertRow(const char* text, int index) {
    if (!ValidRow(index)) return AddRow(text);
    if (row_count >= row_capacity) {
        row_capacity += kRowGrowStep;
        rows.reserve(size_t(row_capacity));
    }
    std::unique_ptr<ListRow> row = NewRow();
    if (!row) return row_count;
    row->cells[0] = CopyText(text);
    rows.insert(rows.begin() + index, std::move(row));
    row_count = int(rows.size());
    selected_row = ChosenAfterInsert(selected_row, index, row_count);
    return row_count;
}

int ListCtrl::SetCell(const char* text, int row, int column) {
    if (!ValidRow(row) || column < 0 || column >= column_count) return 0;
    auto& cell = rows[size_t(row)]->cells[column];
    cell = CopyText(text);
    return int(std::strlen(cell.get())) + 1;
}

const char* ListCtrl::GetCell(int row, int column) const {
    if (!ValidRow(row) || column < 0 || column >= ListRow::kCells) return nullptr;
    return rows[size_t(row)]->cells[column].get();
}

bool ListCtrl::DeleteRow(int index) {
    if (!ValidRow(index)) return false;
    rows.erase(rows.begin() + index);
    row_count = int(rows.size());
    selected_row = ChosenAfterRemove(selected_row, index);
    if (selected_row >= row_count) selected_row = row_count - 1;
    return true;
}

void ListCtrl::Clear() {
    rows.clear();
    row_count = 0;
    first_row = 0;
    selected_row = -1;
}

void ListCtrl::SetRowColor(int row, uint32_t colour) {
    if (ValidRow(row)) rows[size_t(row)]->color = colour;
}

uint32_t ListCtrl::GetRowColor(int row) const { return ValidRow(row) ? rows[size_t(row)]->color : text_color; }

int ListCtrl::GetRowY(int row) const { return ValidRow(row) ? (row - first_row) * row_height : -1; }

int ListCtrl::RowAtScreenY(int py) const {
    // A point in the top margin above the first shown row, or below the last
    // shown one, is on no row: only a drawn row can be chosen.
    const int offset = py - GetScreenY() - top_margin;
    if (offset < 0 || row_height <= 0 || offset / row_height >= visible_rows) return -1;
    const int row = offset / row_height + first_row;
    return row < row_count ? row : -1;
}

int ListCtrl::GetWidestRow() const {
    if (row_count == 0) return -1;
    int widest = 0;
    for (const auto& row : rows) {
        const char* cell = row->cells[0].get();
        const int w = cell ? int(std::strlen(cell)) * (kFontHeight / 2) : 0;
        widest = std::max(widest, w);
    }
    return widest;
}

void ListCtrl::ScrollTo(int n) {
    if (n < 0)
        first_row = 0;
    else if (n + visible_rows > row_count)
        first_row = std::max(0, row_count - visible_rows);
    else
        first_row = n;
}

int ListCtrl::PointAt(LPARAM lParam, int event) {
    if (!shown) return 0;
    const int sx = GetScreenX(), sy = GetScreenY();
    const int px = PointX(lParam), py = PointY(lParam);
    if (px < sx || px > sx + geom.w || py < sy || py > sy + geom.h) return 0;
    const int row = RowAtScreenY(py);
    const bool onRow = row >= 0;
    if (event == kEventHover)
        hover_row = onRow ? row : -1;
    else if (onRow)
        selected_row = row;
    const int value = event == kEventHover ? hover_row : selected_row;
    if (parent) notify.Call(event, value);
    if (GetOwner()) on_event.Call(event, value);
    return 1;
}

int ListCtrl::ClickAt(WPARAM, LPARAM lParam) { return PointAt(lParam, kEventClick); }
int ListCtrl::RightClickAt(WPARAM, LPARAM lParam) { return PointAt(lParam, kEventRightClick); }
int ListCtrl::HoverAt(WPARAM, LPARAM lParam) { return PointAt(lParam, kEventHover); }

int ListCtrl::OnMouseMove(WPARAM wParam, LPARAM lParam) { return HoverAt(wParam, lParam); }
int ListCtrl::OnLButtonDown(WPARAM wParam, LPARAM lParam) { return ClickAt(wParam, lParam); }
int ListCtrl::OnLButtonUp(WPARAM, LPARAM) { return 0; }
int ListCtrl::OnChar(WPARAM, LPARAM) { return 0; }
int ListCtrl::OnKeyDown(WPARAM, LPARAM) { return 0; }

int ListCtrl::Draw(WCanvas* canvas) { return Render(canvas, 0, 255); }

int ListCtrl::ColumnStart(int c) const {
    int x = 0;
    for (int k = 0; k < c && k < kMaxColumns; ++k) x += column_widths[k];
    return x;
}

int ListCtrl::CellWidth(WFont& font, const char* cell, int len, WChar& glyph) {
    int width = 0;
    uint32_t colour = 0;
    for (int pos = 0; pos < len;) {
        if (uint8_t(cell[pos]) == kEscByte) {
            pos += ConsumeColorEscape(cell + pos, size_t(len - pos), 0, ColorTable::Standard, colour);
            continue;
        }
        const uint32_t code = DecodeUtf8Char(cell, &pos);
        if (!code) break;
        if (glyph.Create(font, code, 0)) width += glyph.GetWidth();
    }
    return width;
}

void ListCtrl::DrawCells(WCanvas& canvas, WFont& font, int sx, int sy) {
    AdvanceGlyphStamp(font);
    const uint32_t selectedBase = Complement565(select_color);
    WChar glyph;
    for (int i = 0; i < visible_rows && first_row + i < row_count; ++i) {
        const ListRow& row = *rows[size_t(first_row + i)];
        const bool selected = first_row + i == selected_row;
        const uint32_t base = selected ? selectedBase : row.color;
        const int y = sy + top_margin + i * row_height;
        for (int c = 0; c < column_count; ++c) {
            const char* cell = row.cells[c].get();
            if (!cell) continue;
            const int len = int(std::strlen(cell));
            // Aligned by the width the glyphs take (a byte count guesses wrong for
            // wide digits and for characters of several bytes); a text wider than
            // its column starts at the column's left.
            const int start = sx + left_margin + ColumnStart(c);
            // A text longer than its column is cut at the column's end: it never
            // runs on over the next column or past the list into its neighbours.
            const int end = std::min(start + column_widths[c], sx + geom.w);
            int offset = 0;
            if (column_aligns[c] == kAlignRight)
                offset = std::max(0, end - start - CellWidth(font, cell, len, glyph));
            else if (column_aligns[c] == kAlignCentre)
                offset = std::max(0, (end - start - CellWidth(font, cell, len, glyph)) / 2);
            int x = start + offset;
            uint32_t current = base;
            int pos = 0;
            while (pos < len) {
                if (uint8_t(cell[pos]) == kEscByte) {
                    const int n =
                        ConsumeColorEscape(cell + pos, size_t(len - pos), base, ColorTable::Standard, current);
                    if (n == kFullEscape) current = row.color;
                    pos += n;
                    continue;
                }
                const uint32_t code = DecodeUtf8Char(cell, &pos);
                if (!code) break;
                if (!glyph.Create(font, code, RgbToPixel(current))) continue;
                if (x + glyph.GetWidth() > end) break;
                canvas.SetPos(x, y);
                canvas.Draw(glyph, 1);
                x += glyph.GetWidth();
            }
        }
    }
    font.cache_stamp = 0;
}

void ListCtrl::DrawBars(WCanvas& canvas, const WBitmap* bars, int row, int sx, int sy) {
    const int shownAt = row - first_row;
    // The hover row outlives a deleted row: a bar over no row is not drawn.
    if (row < 0 || row >= row_count || shownAt < 0 || shownAt >= visible_rows) return;
    const int y = sy + top_margin + shownAt * row_height;
    for (int c = 0; c < column_count; ++c) {
        if (!bars[c].IsValid()) continue;
        canvas.SetPos(sx + left_margin + ColumnStart(c), y);
        canvas.Draw(bars[c], 0);
    }
}

int ListCtrl::Render(WCanvas* canvas, int, int) {
    if (!shown) return 0;
    if (!canvas) return 1;
    const int sx = GetScreenX(), sy = GetScreenY();
    const TextHolderScope holder(sx, sy, geom.w, geom.h, "list");
    if (WFont* font = SharedFont()) DrawCells(*canvas, *font, sx, sy);
    DrawBars(*canvas, select_bars, selected_row, sx, sy);
    DrawBars(*canvas, hover_bars, hover_row, sx, sy);
    if (background && background->HasPicture()) {
        canvas->SetPos(sx, sy);
        canvas->Draw(background->sprite, 0);
    }
    return 1;
}
