// MenuMake: the make window, for recipes that need auxiliary items. The
// crafting window fills its rows with the recipe's materials and shows it; the
// player drops up to three auxiliary items (kind 15) from the bag into its
// slots, the window asks the server for the success rate of that combination
// ("pf4 ? <recipe> <id># <id># <id>#"), shows it with the materials held and
// the number that can be made, and sends
// "pf4 <recipe> <count> <gender flag> <id># <id># <id>#".
#pragma once
#include <cstdint>
#include <functional>
#include <memory>

#include "engine/WTypes.h"
#include "net/RecordView.h"
#include "scene/GameWindow.h"
#include "ui/TcbImage.h"
#include "windows/character/CraftCommon.h"

class MenuButton;
class ScrollBar;
class WCanvas;

class MenuMake : public GameWindow {
public:
    static constexpr int kRows = 6;
    static constexpr int kSlots = 3;
    static constexpr int kButtons = 6;
    static constexpr int kNameSize = 128;
    static constexpr int kDescSize = 1100;
    static constexpr int kProductNameSize = 24;
    static constexpr int kAuxKind = 15;
    static constexpr int kStartCount = 999999;
    static constexpr int kNoLimit = 9999999;
    static constexpr uint32_t kRowDescMs = 2000, kSlotDescMs = 1000;

    struct Row {
        int32_t id = 0;  // material product id
        char name[kNameSize] = {};
        int32_t need = 0;
        int32_t picture = 0;
        char desc[kDescSize] = {};
    };
    struct Slot {
        int32_t item_id = 0;  // 0 = empty
        char name[kNameSize] = {};
        int32_t icon = 0;
        char desc[kDescSize] = {};
    };

    MenuMake(HINSTANCE instance, int x, int y, int w, int h);
    ~MenuMake() override;

    // Compound records (short form, or a long one moved by 3): 9 the rate,
    // 11 a material's description.
    void OnProductMessage(RecordView record);

    // Filling by the crafting window; row indexes outside 0..5 are ignored.
    void Reset();
    void SetRowName(int row, const char* text);
    void SetRowNeed(int row, int need);
    void SetRowPicture(int row, int picture);
    void SetRowDesc(int row, const char* text);
    void SetProductName(const char* text);  // null: no change

    // "pf4 ? <recipe> <slot ids>": the success rate of the slots' items.
    void SendQuery();
    // The bag lost an item: the first slot holding it is emptied and the rate
    // asked again.
    void OnItemRemoved(int32_t itemId);
    // The make line with `number`.
    void SendMake(int number);
    // The number of times the rows' materials in the bag allow.
    int CountMakeable() const;
    // The slot (0..2) or row (0..5) under a window-relative point, -1 for none.
    static int SlotAt(int px, int py);
    int RowAt(int px, int py) const;

    void Show(bool flag) override;
    void Draw(WCanvas* canvas) override;
    int OnLButtonDown(WPARAM wParam, LPARAM lParam) override;
    int OnLButtonUp(WPARAM wParam, LPARAM lParam) override;
    int OnMouseMove(WPARAM wParam, LPARAM lParam) override;
    int OnRButtonDown(WPARAM wParam, LPARAM lParam) override;
    int Open(int arg) override;

    Row rows[kRows];
    int row_count = 0;
    Slot slots[kSlots];
    char product_name[kProductNameSize] = {};
    int32_t recipe_id = 0, aux_id = 0, gender_flag = 0;
    int rate = 0, rate_b = 0;
    int count = 0, max = 0;
    craft::DescThrottle desc_requests;  // rows and slots share it

    std::unique_ptr<MenuButton> make_button, make_all_button, close_button, help_button, less_button, more_button;
    MenuButton* buttons[kButtons] = {};  // make, close, help, make all, less, more
    std::unique_ptr<ScrollBar> scroll_bar;
    TcbImage back;

    // Where lines go (unset: SendLine).
    craft::SendHook send_line;

private:
    MenuButton* ButtonAt(LPARAM lParam) const;
    void Send(const char* text);
    void ShowDesc(const char* text, int top, int centreX);
    void ClearSlot(int j);
};
