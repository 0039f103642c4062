#include "ui/PopupMenu.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>

#include "core/Charset.h"
#include "core/DisplayText.h"
#include "engine/WCanvas.h"
#include "engine/WPixel.h"
#include "ui/ControlHolders.h"
#include "ui/TextDraw.h"
#include "ui/TextRenderer.h"
#include "ui/UiCursor.h"

// Never destroyed: menus owned by objects that outlive the statics of this file
// (a client kept until the very end of the process) still unregister safely.
std::vector<PopupMenu*>& g_popupMenus = *new std::vector<PopupMenu*>();

namespace {

// Pointer modes that a move over a menu leaves running (dragging, aiming a
// skill or an item, and the like); any other mode ends.
bool KeepsCursorMode(int mode) {
    static constexpr int kKept[] = {2, 3, 4, 5, 8, 14, 16, 17, 19, 20, 21, 22, 23, 32, 33, 34, 35, 55, 57, 67, 69};
    return std::find(std::begin(kKept), std::end(kKept), mode) != std::end(kKept);
}

}  // namespace

int PopupMenu::Register(PopupMenu* menu) {
    if (!menu || int(g_popupMenus.size()) >= kMaxRegistered) return -1;
    g_popupMenus.push_back(menu);
    return int(g_popupMenus.size()) - 1;
}

void PopupMenu::Unregister(int index) {
    if (index < 0 || index >= int(g_popupMenus.size())) return;
    g_popupMenus.erase(g_popupMenus.begin() + index);
    for (size_t i = size_t(index); i < g_popupMenus.size(); ++i) g_popupMenus[i]->registry_index = int(i);
    if (g_popupMenus.empty()) g_popupMenus = std::vector<PopupMenu*>();
}

PopupMenu::PopupMenu(MenuWindow* ownerWindow, int frameSet) : frame_set(frameSet), owner(ownerWindow) {
    const int set = frameSet == 2 ? 2 : 1;
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 3; ++c) {
            char path[64];
            std::snprintf(path, sizeof path, "menu/share/hole/%d/%d%d.tcb", set, r, c);
            pieces[r][c].Load(path, 0, 0);
        }
    arrow.Load("menu/share/arrowhead/arrhead.tcb", 0, 0);
    ResetItems();
    registry_index = Register(this);
}

PopupMenu::~PopupMenu() {
    if (registry_index >= 0 && registry_index < int(g_popupMenus.size()) &&
        g_popupMenus[size_t(registry_index)] == this)
        Unregister(registry_index);
}

void PopupMenu::ResetItems() {
    for (int i = 0; i < kMaxItems; ++i) {
        std::memset(texts[i], 0, sizeof texts[i]);
        values[i] = 1;
        callbacks[i] = nullptr;
        arrows[i] = 0;
    }
}

namespace {
WFont* g_itemFonts[2] = {nullptr, nullptr};
}  // namespace

void PopupMenu::SetItemFonts(WFont* set1, WFont* set2) {
    g_itemFonts[0] = set1;
    g_itemFonts[1] = set2;
}

// The widest line of an item as its frame set draws it, from the frame's left
// edge; the estimate per byte while no font is known.
int PopupMenu::ItemTextWidth(const char* text) const {
    WFont* font = g_itemFonts[frame_set == 2 ? 1 : 0];
    if (!font) return kCharWidth * int(std::strlen(text));
    int widest = 0;
    for (const char* line = text; *line;) {
        const char* end = std::strchr(line, '\n');
        const std::string one(line, end ? size_t(end - line) : std::strlen(line));
        widest = std::max(widest, TextRenderer::MeasureText(font, one.c_str()));
        if (!end) break;
        line = end + 1;
    }
    return kTextInset + widest;
}

int PopupMenu::PieceW(int row, int col) const { return pieces[row][col].HasPicture() ? pieces[row][col].w : 0; }

int PopupMenu::PieceH(int row, int col) const { return pieces[row][col].HasPicture() ? pieces[row][col].h : 0; }

void PopupMenu::AddItem(const char* text, bool arrowMark) {
    if (count >= kMaxItems) return;
    if (!text) text = "";
    const int len = int(strnlen(text, kTextSize));
    longest = std::max(longest, len);
    CopyStringN(texts[count], text, kTextSize, kTextSize - 1);
    GbkToDisplayInPlace(texts[count]);
    // The text's width from its inset; an item with the arrow mark also leaves
    // room for the arrow, which stands at the frame's right end over the text.
    int need = ItemTextWidth(texts[count]);
    if (arrowMark && arrow.HasPicture()) need += kTextInset + arrow.w + kArrowInset;
    if (need > widest) {
        widest = need;
        width = 0;
        tiles_across = 0;
        // Whole pieces up to the estimated width (a piece without width
        // cannot grow the frame).
        while (width < widest) {
            const int w = tiles_across == 0 ? PieceW(0, 0) : PieceW(0, 1);
            if (w <= 0) break;
            width += w;
            ++tiles_across;
        }
        width += PieceW(0, 2);
        ++tiles_across;
    }
    height = 0;
    tiles_down = 0;
    do {
        const int h = tiles_down == 0 ? PieceH(0, 0) : PieceH(1, 0);
        if (h <= 0) break;
        height += h;
        ++tiles_down;
    } while (height <= row_height * count);
    height += PieceH(2, 1) + PieceH(2, 0);
    tiles_down += 2;

    arrows[count] = arrowMark ? 1 : 0;
    ++count;
    if (longest > 0 && bar.Create(std::max(width - 6, 1), kBarHeight)) bar.Clear(RgbToPixel(bar_color));
}

void PopupMenu::AddItem(const char* text, int value, ItemCallback fn, bool arrowMark) {
    if (count >= kMaxItems) return;
    values[count] = value;
    callbacks[count] = std::move(fn);
    AddItem(text, arrowMark);
}

void PopupMenu::Clear() {
    ResetItems();
    count = 0;
    longest = 0;
    widest = 0;
    x = y = 0;
    width = height = 0;
    tiles_across = tiles_down = 0;
    hover_valid = 0;
    hovered = -1;
    open = 0;
}

int PopupMenu::FrameWidth() const {
    const int n = std::max(tiles_across, 2);
    return PieceW(0, 0) + (n - 2) * PieceW(0, 1) + PieceW(0, 2);
}

int PopupMenu::FrameHeight() const {
    const int n = std::max(tiles_down, 2);
    return PieceH(0, 0) + (n - 2) * PieceH(1, 0) + PieceH(2, 0);
}

void PopupMenu::SetScreenSize(int w, int h) {
    screen_w = w;
    screen_h = h;
}

int PopupMenu::ShowAt(int px, int py) {
    if (count >= kMaxItems) return -1;
    // A menu opened near the right or bottom edge opens left of or above the
    // point instead of running off the screen.
    x = std::max(std::min(px, screen_w - std::max(FrameWidth(), width)), 0);
    y = std::max(std::min(py, screen_h - std::max(FrameHeight(), height)), 0);
    hover_valid = 0;
    hovered = -1;
    open = 1;
    chosen = 0;
    return 1;
}

void PopupMenu::SetOwnerRect(int ox, int oy, int ow, int oh) {
    owner_x = ox;
    owner_y = oy;
    owner_w = ow;
    owner_h = oh;
}

bool PopupMenu::PointerOverItems() const {
    return x < pointer_x && pointer_x < x + width && y < pointer_y && pointer_y < y + count * row_height;
}

int PopupMenu::OnMouseMove(WPARAM wParam, LPARAM lParam) {
    pointer_x = int(uint32_t(lParam) & 0xFFFF);
    pointer_y = int((uint32_t(lParam) >> 16) & 0xFFFF);
    if (cursor && !KeepsCursorMode(cursor->CursorMode())) cursor->LeaveCursorMode();
    if (count >= kMaxItems || !open) return -3;
    const bool over = PointerOverItems() && row_height > 0;
    hover_valid = over ? 1 : 0;
    hovered = over ? (pointer_y - y) / row_height : -1;
    const bool moved = wParam != last_wparam || lParam != last_lparam;
    // Kept before the callback: an owner that passes the same move back to the
    // menu (to open a submenu beside it) does not call itself again.
    last_wparam = wParam;
    last_lparam = lParam;
    if (over && owner_w && owner_h && on_hover && moved) on_hover(wParam, lParam);
    return hovered + 1;
}

bool PopupMenu::Choose(int i) {
    if (i < 0 || i >= count || !callbacks[i]) return false;
    chosen = 1;
    // Copied first: the callback may refill the menu.
    const ItemCallback fn = callbacks[i];
    fn(values[i]);
    return true;
}

int PopupMenu::OnClick(WPARAM, LPARAM) {
    chosen = 0;
    if (count >= kMaxItems || !open) return 0;
    open = 0;
    if (!PointerOverItems() || hovered < 0 || hovered >= count) return 0;
    if (submenu && arrows[hovered] && !callbacks[hovered]) {
        open = 1;
        if (!submenu->IsOpen()) submenu->ShowAt(x + width, y + row_height * hovered);
        return 1;
    }
    return Choose(hovered) ? 1 : 0;
}

int PopupMenu::OnKeyDown(int vkey) {
    if (count >= kMaxItems || !open || count == 0) return 0;
    switch (vkey) {
        case kKeyDown:
            hovered = hover_valid && hovered >= 0 ? (hovered + 1) % count : 0;
            hover_valid = 1;
            return 1;
        case kKeyUp:
            hovered = hover_valid && hovered > 0 ? hovered - 1 : count - 1;
            hover_valid = 1;
            return 1;
        case kKeyEnter:
            chosen = 0;
            open = 0;
            if (hover_valid) Choose(hovered);
            return 1;
        case kKeyEscape:
            chosen = 0;
            open = 0;
            return 1;
        default: return 0;
    }
}

void PopupMenu::Draw(WCanvas* canvas, WFont* font, int originX, int originY) {
    if (!canvas || !open || count >= kMaxItems) return;
    tiles_down = std::max(tiles_down, 2);
    tiles_across = std::max(tiles_across, 2);
    const int left = x + originX, top = y + originY;

    if (arrow.HasPicture())
        for (int i = 0; i < count; ++i) {
            if (!arrows[i]) continue;
            canvas->SetPos(left + width - arrow.w - kArrowInset, top + i * row_height + 5);
            canvas->Draw(arrow.sprite, 0);
        }

    // Front to back: the hovered item's own colour first, so it stays on top.
    auto drawItem = [&](int i, uint32_t colour) {
        const int tx = left + kTextInset, ty = top + kTextInset + i * row_height;
        if (frame_set == 2)
            DrawWrappedText(canvas, font, font, tx, ty, texts[i], colour, 0, 0);
        else
            DrawText(canvas, font, tx, ty, texts[i], colour, 0);
    };
    const bool hoverShown = hover_valid && hovered >= 0 && hovered < count;
    if (hoverShown) drawItem(hovered, hover_text_color);
    for (int i = 0; i < count; ++i) {
        uint32_t colour = text_color;
        if (frame_set != 2) {
            if (std::strcmp(texts[i], GbkToDisplay(DisplayText("蓝色"))) == 0)
                colour = 0x0000FF;
            else if (std::strcmp(texts[i], GbkToDisplay(DisplayText("金色"))) == 0)
                colour = 0xFFFF00;
        }
        drawItem(i, colour);
    }
    if (hoverShown && bar.IsValid()) {
        canvas->SetPos(left + 3, top + row_height * hovered + 5);
        canvas->Draw(bar, 0);
    }

    int py = top;
    for (int r = 0; r < tiles_down; ++r) {
        const int pr = r == 0 ? 0 : r == tiles_down - 1 ? 2 : 1;
        int px = left;
        for (int c = 0; c < tiles_across; ++c) {
            const int pc = c == 0 ? 0 : c == tiles_across - 1 ? 2 : 1;
            const TcbImage& piece = pieces[pr][pc];
            if (piece.HasPicture()) {
                canvas->SetPos(px, py);
                canvas->Draw(piece.sprite, 0);
            }
            px += PieceW(pr, pc);
        }
        py += PieceH(pr, 0);
    }
}
