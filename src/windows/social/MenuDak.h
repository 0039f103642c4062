// MenuDak: the full-screen map of the land with its sixteen places (nine
// countries, seven sects). The server opens it with a command prefix; a click
// on a place sends the prefix and the place's name. The place the player
// stands on is marked. It is not on the window stack: while it is shown the
// game draws it and hands it the keys and the mouse. A place's journey shows
// the progress bar over it; when that bar goes, the map closes.
#pragma once
#include <cstdint>
#include <memory>

#include "engine/WTypes.h"
#include "net/RecordView.h"
#include "ui/MenuWindow.h"
#include "ui/TcbImage.h"

class MenuButton;
class PictureButton;

class MenuDak : public MenuWindow {
public:
    static constexpr int kPlaces = 16;
    static constexpr int kPrefixBytes = 19;

    struct Rect {
        int x1, y1, x2, y2;  // edges included; x1 = y1 = 0 ends a place's list
    };
    struct Place {
        const char* folder;
        int name_line;
        int x, y;
        Rect areas[4];
    };
    static const Place kPlaceTable[kPlaces];

    MenuDak(HINSTANCE instance, int x, int y, int w, int h);
    ~MenuDak() override;

    bool IsShown() override { return shown != 0; }
    void Show(bool flag) override;
    void Draw(WCanvas* canvas) override;
    int OnLButtonDown(WPARAM wParam, LPARAM lParam) override;
    int OnLButtonUp(WPARAM wParam, LPARAM lParam) override;
    int OnMouseMove(WPARAM wParam, LPARAM lParam) override;
    int OnRButtonDown(WPARAM wParam, LPARAM lParam) override;
    int OnKeyDown(int vkey, LPARAM lParam) override;
    int OnKeyUp(int vkey, LPARAM lParam);
    int OnChar(int ch, LPARAM lParam);

    // Back to the start: hidden, nothing selected or marked, no prefix.
    void Reset();
    // The record's payload: the 19-byte command prefix; then shows the window.
    using MenuWindow::Open;
    void Open(RecordView record);
    // One frame of the game's drawing while the map is shown: the NPC dialogue
    // and the progress bar over it (each when there and shown; `redrawAll`
    // redraws the dialogue), then the map. On the first frame after a progress
    // bar seen over it has gone, the map closes instead.
    void DrawWithCompanions(WCanvas* canvas, MenuWindow* talk, MenuWindow* progress, bool redrawAll);
    // The click of every place: the prefix and the selected place's name.
    void OnPlaceClick();
    // The first place whose hot areas hold the game-area point, or -1.
    static int PlaceAt(int px, int py);

    uint8_t shown = 0;
    uint8_t companion = 0;  // the progress bar was shown over the window
    TcbImage back, marker;
    std::unique_ptr<PictureButton> place_buttons[kPlaces];
    std::unique_ptr<MenuButton> close_button;
    MenuButton* close_list[1] = {};
    char prefix[kPrefixBytes + 1] = {};
    int current_place = 0;
    int selected_place = -1;
};
