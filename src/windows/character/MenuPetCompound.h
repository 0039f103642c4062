// MenuPetCompound: the pet fusion window. Page 0 fuses one own pet with an item
// dropped from the bag, page 1 two different own pets picked in two lists; the
// fuse button sends "pet <id># fuse <id>#" and the server decides the outcome.
// The lists show three pets at a time and scroll through copies of the names.
#pragma once
#include <cstdint>
#include <memory>
#include <string>

#include "engine/WObject.h"
#include "engine/WTypes.h"
#include "scene/GameWindow.h"
#include "ui/TcbImage.h"

class ListCtrl;
class MenuButton;
class ScrollBar;
class WCanvas;

class MenuPetCompound : public GameWindow {
public:
    static constexpr int kButtons = 6;
    static constexpr int kShownRows = 3;
    static constexpr int kNameCopies = 10;
    static constexpr int kNameSize = 100;
    // The grey of a pet picked in the other list is dark enough to read on the
    // light lists (a light grey read at about 1.2:1 there).
    static constexpr uint32_t kBlue = 0x0000FF, kBlack = 0x000000, kGrey = 0x6A6A6A;
    // The two lists' width: a pet's name of eleven letters fits (60 did not).
    static constexpr int kListW = 66;
    // Pet row changes the pet message reports.
    static constexpr int kRowChanged = 1, kRowRenamed = 9, kRowRemoved = 10;

    MenuPetCompound(HINSTANCE instance, int x, int y, int w, int h);
    ~MenuPetCompound() override;

    // Showing starts on page 0 with no choices and refilled lists; hiding
    // empties the lists.
    void Show(bool flag) override;
    void Draw(WCanvas* canvas) override;
    int OnLButtonDown(WPARAM wParam, LPARAM lParam) override;  // always taken
    int OnLButtonUp(WPARAM wParam, LPARAM lParam) override;
    int OnMouseMove(WPARAM wParam, LPARAM lParam) override;
    // Hides the window (and forgets the item) unless the point is on a button.
    int OnRButtonDown(WPARAM wParam, LPARAM lParam) override;
    int OnKeyDown(int vkey, LPARAM lParam) override;  // keys pass on
    // Hidden, page 0, nothing chosen, fuse disabled. Returns 1.
    int Open(int arg) override;

    // The pet message changed own pet n (operation 1 added or updated, 9
    // renamed, 10 removed).
    void UpdatePetRow(int operation, int n);
    void FillLists();
    void ResetForPage();
    void OnPetCompoundFuse();
    void OnPetCompoundCancel();
    void OnPetCompoundScrollUp1() { ScrollUp(0); }
    void OnPetCompoundScrollDown1() { ScrollDown(0); }
    void OnPetCompoundScrollUp2() { ScrollUp(1); }
    void OnPetCompoundScrollDown2() { ScrollDown(1); }
    // The lists' click callbacks (event, row).
    void OnPetCompoundPickFirst(int event, int row);
    void OnPetCompoundPickSecond(int event, int row);

    bool FuseEnabled() const;

    TcbImage compound_back, proficiency_back;
    WBitmap tab_mark[2];            // the open tab's ground: the item tab's, the pets tab's
    TcbImage* item_icon = nullptr;  // from the item icon cache; not owned
    int page = 0;
    std::unique_ptr<MenuButton> fuse, cancel, up1, down1, up2, down2;
    std::unique_ptr<ListCtrl> lists[2];
    // Each list's bar over the track between its arrows (drawn by the
    // window's picture): the wheel, the page keys and the track move the list.
    std::unique_ptr<ScrollBar> bars[2];
    MenuButton* buttons[kButtons] = {};  // cancel, fuse, first up, first down, second up, second down
    uint32_t choice[2] = {};             // the picked pets' ids; 0 none
    int choice_row[2] = {-1, -1};        // their indexes among the own pets; -1 none
    int32_t item_id = 0;
    uint8_t item_placed = 0;
    struct NameCopy {
        uint32_t id = 0;
        std::string name;
    };
    NameCopy names[kNameCopies];
    int list_pos[2] = {};  // the first own pet each list shows

private:
    // Rows 0..2 of a list name the pets from `first` on (their name copies),
    // which becomes the list's position.
    void ShowRowsFrom(int list, int first);
    void ScrollUp(int list);
    void ScrollDown(int list);
    // The bars' lines: one for each pet a full list can start at.
    void FitBars();
    void Pick(int list, int event, int row);
    // Rows 0..2 of `list` coloured by the flags of the pets they show, the row
    // of the pet chosen in the other list (by its id) grey; the list's own
    // pick selected where its pet is shown.
    void Recolour(int list);
    // After a pet record: the picks find their pets' rows again (a pet gone is
    // no longer picked) and both lists are coloured anew.
    void FollowChoices();
    bool TwoPetsPicked() const;
    void SetFuseEnabled(bool on);
    void UpdateFuse();
    void ClearLists();
    MenuButton* ButtonAt(int px, int py) const;
    // The list row (0.. among the shown rows) under a point, or -1.
    int RowAt(const ListCtrl& list, int px, int py) const;
};
