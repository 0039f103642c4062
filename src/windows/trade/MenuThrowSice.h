// MenuThrowSice: the team dice window. A dropped item is offered to the team
// for a dice roll: its icon, a short text, a countdown bar for the time the
// server allows and a join button. The window closes itself when time is up.
// The team records (subtype 25) show it and pass the item; the item
// description record fills its description while it is shown.
#pragma once
#include <cstddef>
#include <cstdint>
#include <memory>

#include "engine/WTypes.h"
#include "net/RecordView.h"
#include "scene/GameWindow.h"
#include "ui/TcbImage.h"

class MenuButton;

// What the dice and loot windows share: the hover over the item's icon, which
// makes the window the popup's subject (slot 1) and asks the server for the
// item's description when it has none yet. True when the point is on the icon.
bool HoverOfferedItem(MenuWindow* window, int rx, int ry, int32_t itemId, char* desc, size_t cap);

class MenuThrowSice : public GameWindow {
public:
    static constexpr int kTextSize = 500;
    static constexpr int kDescSize = 500;
    static constexpr int kBarMax = 78;
    static constexpr int kLineBytes = 14;
    static constexpr int kMaxLines = 2;

    MenuThrowSice(HINSTANCE instance, int x, int y, int w, int h);
    ~MenuThrowSice() override;

    // The offered item: the team record from its byte 3 (item id, icon number,
    // duration in seconds, text).
    void ShowItem(RecordView p);
    // The join button: bets on the item and closes the window.
    void Join();
    // The bar's length at the clock value `now` (0..78); a duration of 0 or
    // less never fills it.
    int BarLength(uint32_t now) const;
    // Lays out `text` in lines of 14 bytes, at most two, the second ending in
    // "..." when the text goes on; a character is never split.
    static void WrapText(const char* text, char* dst, size_t cap);

    void Show(bool flag) override;
    int Open(int arg) override;
    void Draw(WCanvas* canvas) override;
    int OnLButtonDown(WPARAM wParam, LPARAM lParam) override;
    int OnLButtonUp(WPARAM wParam, LPARAM lParam) override;
    int OnMouseMove(WPARAM wParam, LPARAM lParam) override;
    int OnRButtonDown(WPARAM wParam, LPARAM lParam) override;
    int OnKeyDown(int vkey, LPARAM lParam) override;
    bool DescribeSlot(int slot, DescPopup::Description& out) override;

    int32_t subject_id = 0;  // the offered item's id
    int32_t icon_number = 0;
    int32_t duration = 0;  // seconds
    char text[kTextSize] = {};
    char desc[kDescSize] = {};
    uint32_t start_tick = 0;
    int bar_length = 0;
    TcbImage back, elapsed, icon;
    std::unique_ptr<MenuButton> close_button, join_button;
    MenuButton* buttons[2] = {};
};
