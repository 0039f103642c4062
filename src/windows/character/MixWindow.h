// MixWindow: what the three mixing windows share. The player drops bag items
// (carried by the cursor in mode 16) into the window's slots, sees a success
// rate and presses the mix button, which sends one line with the item ids:
//   proficiency (2 slots)  rate from the server, asked with "mix3 ? ..."; "mix3"
//   two-slot (2 slots)     rate 100 with both slots filled;            "mix2"
//   five-slot (5 slots)    rate 20/30/50/90 for 2..5 items;            "mix5"
// The windows do not check the items; the server refuses wrong mixes.
#pragma once
#include <cstdint>
#include <memory>

#include "engine/WTypes.h"
#include "scene/GameWindow.h"
#include "ui/TcbImage.h"

class MenuButton;

class MixWindow : public GameWindow {
public:
    enum class Kind { Proficiency, TwoSlot, FiveSlot };
    static constexpr int kMaxSlots = 5;
    static constexpr int kCarryMode = 16;  // the cursor carries a bag item
    static constexpr int kBagSlots = 96;   // positions from 96 on are worn items

    struct Slot {
        int32_t item_id = 0;  // 0 = empty
        int32_t bag_slot = 0;
    };
    struct SlotBox {
        int x, y;
    };
    // What tells the three windows apart.
    struct Layout {
        Kind kind;
        const char* pack;
        const char* background;
        int slot_count;
        SlotBox boxes[kMaxSlots];
        int box_w, box_h;
        int close_x, close_y;
        const char* close_image;
        int close_tip;  // 0 = none
        int mix_x, mix_y;
        int mix_caption;
        int fallback_w, fallback_h;  // the size without the background: its parts' extent
    };

    MixWindow(const Layout& layout, int x, int y, int w, int h);
    ~MixWindow() override;

    void Show(bool flag) override;
    void Draw(WCanvas* canvas) override;
    int OnLButtonDown(WPARAM wParam, LPARAM lParam) override;
    int OnLButtonUp(WPARAM wParam, LPARAM lParam) override;
    int OnMouseMove(WPARAM wParam, LPARAM lParam) override;
    int OnRButtonDown(WPARAM wParam, LPARAM lParam) override;
    int OnKeyDown(int vkey, LPARAM lParam) override;
    int Open(int arg) override;

    // The mix button: sends the line and empties the slots.
    void OnMix();
    // Slots holding an item.
    int FilledCount() const;
    void ClearSlots();

    const Layout& layout;
    Slot slots[kMaxSlots];
    int32_t rate = 0;  // success rate in percent
    TcbImage back;
    std::unique_ptr<MenuButton> close_button, mix_button;
    MenuButton* buttons[2] = {};  // in hit-test order

protected:
    // The texts of the window (drawn over the background).
    virtual void DrawTexts(WCanvas* canvas, int ox, int oy) = 0;

private:
    void DropIntoPair(int rx, int ry);
    // False when the five-slot window refused the carried item.
    bool DropIntoFive(int rx, int ry);
    void UpdateRate();
    void EnableMix(bool on);
};
