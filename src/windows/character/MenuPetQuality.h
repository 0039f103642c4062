// MenuPetQuality: the pet quality window. It shows a pet's eight quality values
// and its skills' icons, and asks for a skill's description when the pointer
// rests on its icon. The character sheet, the trade window and the NPC shop
// point it at a pet record (TakeRecord).
#pragma once
#include <cstdint>
#include <memory>

#include "engine/WTypes.h"
#include "scene/GameWindow.h"
#include "ui/TcbImage.h"

class MenuButton;
class WCanvas;
struct PetRecord;

class MenuPetQuality : public GameWindow {
public:
    static constexpr int kHomeX = 100, kHomeY = 100;
    static constexpr int kValues = 8;
    static constexpr int kIcons = 10;
    static constexpr int kButtons = 2;

    MenuPetQuality(HINSTANCE instance, int x, int y, int w, int h);
    ~MenuPetQuality() override;

    void Draw(WCanvas* canvas) override;
    // A button strictly under the point takes the press (with the click sound);
    // elsewhere the press grabs the window. Always taken.
    int OnLButtonDown(WPARAM wParam, LPARAM lParam) override;
    int OnLButtonUp(WPARAM wParam, LPARAM lParam) override;
    // Button hover, or the description of the skill icon under the point.
    int OnMouseMove(WPARAM wParam, LPARAM lParam) override;
    // Hides the window unless the point is on a button.
    int OnRButtonDown(WPARAM wParam, LPARAM lParam) override;
    int OnHover(int x, int y) override;
    // Hidden at its home place. Returns 1.
    int Open(int arg) override;

    // Points the window at `pet` (null: nothing): its eight values in the
    // window's order. The icons are always those of the record's skills.
    void TakeRecord(PetRecord* pet);
    // The icon of skill i of the record (null for an empty skill or none).
    TcbImage* Icon(int i) const;
    // The description of the hovered skill the tooltip shows; null while there
    // is none or it has not arrived.
    const char* HoverDescription(int slot) const;
    // The game's tooltip asks for skill `slot` (from 1) while this window is its subject.
    bool DescribeSlot(int slot, DescPopup::Description& out) override;

    TcbImage back;
    std::unique_ptr<MenuButton> help_button, close_button;
    MenuButton* buttons[kButtons] = {};  // help, close
    int32_t values[kValues] = {};
    PetRecord* record = nullptr;  // a slot of the sheet's pet table; not owned

private:
    MenuButton* ButtonAt(LPARAM lParam) const;
};

// The quality window and the pet information panel for a pet that `opener` (a
// stall, a shop or the trade window) offers: side by side at the quality
// window's home height, right of the opener, so that none of the three covers
// another's texts. The row moves left where it would leave the 800-pixel screen.
void PlacePetDetails(const MenuWindow& opener, MenuWindow& quality, MenuWindow& info);
