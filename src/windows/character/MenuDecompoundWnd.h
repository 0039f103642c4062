// MenuDecompoundWnd: the decompose window. The server opens it with a compound
// record of subtype 10, which names the target; the player drops one bag item
// on it and presses decompose, which sends "pf4 <target># 6502 <item>#".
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
class WCanvas;

class MenuDecompoundWnd : public GameWindow {
public:
    static constexpr int kButtons = 4;
    static constexpr int kDecomposeCode = 6502;
    static constexpr int kIconX = 113, kIconY = 64;

    MenuDecompoundWnd(HINSTANCE instance, int x, int y, int w, int h);
    ~MenuDecompoundWnd() override;

    // Subtype 10 of the compound record: the i32 at byte 3 is the target.
    void SetTargetId(RecordView record);

    void Decompose();
    void Cancel();

    void Draw(WCanvas* canvas) override;
    int OnLButtonDown(WPARAM wParam, LPARAM lParam) override;
    int OnLButtonUp(WPARAM wParam, LPARAM lParam) override;
    int OnMouseMove(WPARAM wParam, LPARAM lParam) override;
    int OnRButtonDown(WPARAM wParam, LPARAM lParam) override;
    int OnKeyDown(int vkey, LPARAM lParam) override;
    int Open(int arg) override;

    int32_t target_id = 0;
    int32_t item_id = 0;
    uint8_t item_placed = 0;
    int32_t bag_slot = -1;

    std::unique_ptr<MenuButton> help_button, close_button, decompose_button, cancel_button;
    MenuButton* buttons[kButtons] = {};  // help, close, decompose, cancel
    TcbImage back;

    // Where lines go (unset: SendLine).
    craft::SendHook send_line;

private:
    MenuButton* ButtonAt(LPARAM lParam) const;
    void SetActionsEnabled(bool on);
};
