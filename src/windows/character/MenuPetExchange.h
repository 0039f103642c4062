// MenuPetExchange: the pet information panel. It shows one pet record (name,
// level, pools, ranges, talents, experience) and the pet's figure; the trade
// window and the NPC shop point it at the pet the player picks there.
#pragma once
#include <cstdint>

#include "engine/WTypes.h"
#include "scene/GameWindow.h"
#include "ui/TcbImage.h"

class Person;
class WCanvas;
struct PetRecord;

class MenuPetExchange : public GameWindow {
public:
    static constexpr int kHomeX = 330, kHomeY = 100;
    static constexpr int kLabels = 18;
    static constexpr int kValues = 18;
    static constexpr int kTextSize = 64;
    // A label: a text line drawn with a colon at a window point.
    struct Label {
        int line, x, y;
    };
    static const Label kLabelPlaces[kLabels];

    MenuPetExchange(HINSTANCE instance, int x, int y, int w, int h);
    ~MenuPetExchange() override;

    // Hiding forgets the record.
    void Show(bool flag) override;
    void Draw(WCanvas* canvas) override;
    // Grabs the panel for dragging and lets the press through (0).
    int OnLButtonDown(WPARAM wParam, LPARAM lParam) override;
    int OnLButtonUp(WPARAM wParam, LPARAM lParam) override;
    int OnMouseMove(WPARAM wParam, LPARAM lParam) override;
    int OnRButtonDown(WPARAM wParam, LPARAM lParam) override;  // hides the panel
    int OnKeyDown(int vkey, LPARAM lParam) override;
    // Hidden, nothing to show, at its home place. Returns 1.
    int Open(int arg) override;

    // One text of the panel at a window-relative place.
    struct PanelText {
        int x = 0, y = 0;
        uint32_t colour = 0;
        char text[kTextSize] = {};
    };
    // The values of the record in white, as drawn; 0 without a record.
    int LayoutValues(PanelText (&out)[kValues]) const;

    Person* figure = nullptr;     // lent by the character sheet; not owned
    PetRecord* record = nullptr;  // a slot of the sheet's pet table; not owned
    TcbImage back;
    PanelText work[kValues];  // the drawing's buffer
};
