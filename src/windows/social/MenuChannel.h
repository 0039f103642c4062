// MenuChannel: the player's eight chat channel switches. The server sets the
// states (role attributes); a click on a row asks the server to flip that
// channel ("set <keyword> <0|1>") and the row changes only when the server's
// answer comes back. The chat record handler drops lines of channels whose row
// is off.
#pragma once
#include <cstdint>
#include <memory>

#include "engine/WTypes.h"
#include "scene/GameWindow.h"
#include "ui/TcbImage.h"
#include "ui/TextLayout.h"

class MenuButton;

class MenuChannel : public GameWindow {
public:
    static constexpr int kRows = 8;
    static constexpr int kFrameW = 210, kFrameH = 96;

    MenuChannel(HINSTANCE instance, int x, int y, int w, int h);
    ~MenuChannel() override;

    void Draw(WCanvas* canvas) override;
    int OnLButtonDown(WPARAM wParam, LPARAM lParam) override;
    int OnLButtonUp(WPARAM wParam, LPARAM lParam) override;
    int OnMouseMove(WPARAM wParam, LPARAM lParam) override;
    int OnRButtonDown(WPARAM wParam, LPARAM lParam) override;
    int Open(int arg) override;

    // Stores a row's state; a row below 0 counts as row 0, above 7 as row 7.
    void SetChannelState(int row, int state);
    // True when all eight states are 0 (any other value counts as on).
    bool AllChannelsOff() const;
    // Any state but 0 is on: drawn, counted and filtered alike.
    bool RowOn(int row) const;
    // The row that switches chat channel `channel` (1..8), or -1.
    static int RowOfChannel(int channel);

    std::unique_ptr<MenuButton> on_picture, off_picture;  // pictures only
    int channel_states[kRows] = {};                       // 0 = off
    // The server has sent the switches since the last reset; until then the
    // chat filter lets every channel pass (a window the toolbar opened first
    // would otherwise silence all chat).
    bool states_from_server = false;
    static constexpr int kRowX[kRows] = {10, 10, 10, 10, 110, 110, 110, 110};
    static constexpr int kRowY[kRows] = {10, 30, 50, 70, 10, 30, 50, 70};
};
