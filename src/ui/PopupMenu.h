// PopupMenu: the context menu of the game: a column of up to 19 text items on a
// nine-piece frame, the item under the pointer highlighted, each item with a
// value and a callback into the window that owns the menu. A window builds its
// menu once, refills it before each ShowAt and passes pointer moves, clicks
// and keys to it.
//
// Every menu registers itself in g_popupMenus while it lives (at most 49); the
// game screen offers mouse events to the registered menus, newest first.
//
// Positions are game-area coordinates (those of the mouse messages); Draw takes
// the game area's origin on the canvas and the font of the frame set (frame
// set 1: the 14-pixel label font, frame set 2: the 13-pixel paragraph font).
#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "engine/WObject.h"
#include "engine/WTypes.h"
#include "ui/TcbImage.h"

class UiCursor;
class MenuWindow;
class PopupMenu;
class WCanvas;
class WFont;

// The registry of live menus, oldest first.
extern std::vector<PopupMenu*>& g_popupMenus;

class PopupMenu {
public:
    static constexpr int kMaxItems = 20;  // a menu holding 20 cannot be opened: 19 usable
    static constexpr int kTextSize = 200;
    static constexpr int kMaxRegistered = 49;
    static constexpr int kCharWidth = 7;  // width estimate per byte, without the fonts below
    static constexpr int kTextInset = 5;
    static constexpr int kArrowInset = 7;  // the arrow mark's right end from the frame's
    static constexpr int kBarHeight = 14;
    static constexpr int kScreenW = 800;  // the game area
    static constexpr int kScreenH = 600;
    // Keys of OnKeyDown.
    static constexpr int kKeyEnter = 13;
    static constexpr int kKeyEscape = 27;
    static constexpr int kKeyUp = 38;
    static constexpr int kKeyDown = 40;

    using ItemCallback = std::function<void(int value)>;
    using HoverCallback = std::function<void(WPARAM, LPARAM)>;

    // Loads the frame pieces "menu/share/hole/<set>/<row><column>.tcb" (set 1
    // or 2) and the arrow mark, and registers the menu.
    PopupMenu(MenuWindow* owner, int frameSet);
    virtual ~PopupMenu();
    PopupMenu(const PopupMenu&) = delete;
    PopupMenu& operator=(const PopupMenu&) = delete;

    // Appends an item (nothing when 20 are held); the frame grows to the
    // longest text. Set callbacks[count] and values[count] before the call.
    void AddItem(const char* text, bool arrow = false);
    // Appends an item with its value and callback.
    void AddItem(const char* text, int value, ItemCallback fn, bool arrow = false);
    // Removes every item and callback and closes the menu.
    void Clear();
    // Opens the menu with its top-left corner at (x, y), moved left and up as
    // far as needed to lie inside the screen. -1 when it holds 20 items.
    int ShowAt(int x, int y);
    void SetOwnerRect(int x, int y, int w, int h);
    // The screen the menu keeps inside (default the 800 x 600 game area).
    void SetScreenSize(int w, int h);
    // The pointer mode that a move over any menu ends (null: none).
    void SetCursor(UiCursor* c) { cursor = c; }

    // Tracks the pointer: the hovered item + 1 (0 = none); -3 when closed.
    int OnMouseMove(WPARAM wParam, LPARAM lParam);
    // Closes the menu; calls the item under the last tracked pointer position
    // and returns 1 when there is one with a callback, else 0. A click on an
    // item with the arrow mark and no callback opens `submenu` beside it (when
    // set), keeps the menu open and returns 1.
    int OnClick(WPARAM wParam, LPARAM lParam);
    // Up and Down move the highlight, Enter chooses the highlighted item,
    // Escape closes. 1 when the open menu took the key.
    int OnKeyDown(int vkey);
    void Draw(WCanvas* canvas, WFont* font, int originX, int originY);

    // Closes the menu and the submenu it opened, choosing nothing.
    void Close() {
        open = 0;
        if (submenu) submenu->open = 0;
    }
    bool IsOpen() const { return open != 0; }
    int GetCount() const { return count; }
    const char* GetText(int i) const { return i >= 0 && i < kMaxItems ? texts[i] : nullptr; }
    // The fonts the frame sets draw their items in (set by the program once
    // its fonts are made): the frame grows to the items' drawn width.
    static void SetItemFonts(WFont* set1, WFont* set2);
    // The frame's pixel size as drawn.
    int FrameWidth() const;
    int FrameHeight() const;

    TcbImage pieces[3][3];  // [row][column]: row 0 top, 2 bottom; column 0 left, 2 right
    TcbImage arrow;
    char texts[kMaxItems][kTextSize] = {};
    int x = 0;
    int y = 0;
    int tiles_down = 0;
    int tiles_across = 0;
    int width = 0;
    int height = 0;
    uint32_t text_color = 0xF8F0C7;
    uint32_t hover_text_color = 0xFFFFFF;
    uint32_t bar_color = 0x0000FF;
    int count = 0;
    int longest = 0;
    int widest = 0;  // the width the items need
    int pointer_x = 0;
    int pointer_y = 0;
    int hovered = 0;
    int row_height = 18;
    int frame_set = 1;
    uint8_t chosen = 0;
    int values[kMaxItems] = {};
    uint8_t hover_valid = 0;
    uint8_t open = 0;
    uint8_t arrows[kMaxItems] = {};
    WBitmap bar;
    HoverCallback on_hover;
    PopupMenu* submenu = nullptr;  // opened by the arrow-marked items (not owned)
    ItemCallback callbacks[kMaxItems];
    int owner_x = 0, owner_y = 0, owner_w = 0, owner_h = 0;
    MenuWindow* owner = nullptr;
    int registry_index = -1;
    WPARAM last_wparam = 0;
    LPARAM last_lparam = 0;
    UiCursor* cursor = nullptr;
    int screen_w = kScreenW;
    int screen_h = kScreenH;

    // Registry operations (the constructor and destructor use them).
    static int Register(PopupMenu* menu);
    static void Unregister(int index);

private:
    void ResetItems();
    bool PointerOverItems() const;
    // Calls item i's callback; true when it ran.
    bool Choose(int i);
    int ItemTextWidth(const char* text) const;
    int PieceW(int row, int col) const;
    int PieceH(int row, int col) const;
};
