// MenuGourd: the gourd window: the player's gourd state as the server reports
// it (two counters, a mode and, once named, a partner player with a
// right-click menu of actions on that player) and five "hulu" buttons. The
// gourd's channel list and quest answer are windows of their own.
#pragma once
#include <cstdint>
#include <memory>

#include "engine/WTypes.h"
#include "net/RecordView.h"
#include "scene/GameWindow.h"
#include "ui/TcbImage.h"

class MenuButton;
class PopupMenu;

class MenuGourd : public GameWindow {
public:
    static constexpr int kButtons = 5;
    static constexpr int kNameBytes = 12;

    MenuGourd(HINSTANCE instance, int x, int y, int w, int h);
    ~MenuGourd() override;

    void Draw(WCanvas* canvas) override;
    int OnLButtonDown(WPARAM wParam, LPARAM lParam) override;
    int OnLButtonUp(WPARAM wParam, LPARAM lParam) override;
    int OnMouseMove(WPARAM wParam, LPARAM lParam) override;
    int OnRButtonDown(WPARAM wParam, LPARAM lParam) override;
    int OnKeyDown(int vkey, LPARAM lParam) override;
    // Clears the gourd state (the shown flag stays).
    int Open(int arg) override;

    // The gourd state record from its payload (byte 3 of the record on).
    void SetInfo(RecordView record);
    // Buttons 2 and 3 work in mode 0, button 4 in any other mode.
    void UpdateButtons();
    void FillPopup();
    // The partner menu's commands 1..6: whisper, team, friend, describe,
    // blacklist, nothing.
    void OnPopupCommand(int command);
    // Button 2: the quest answer window; button 5: the channel list.
    void OpenQuest();
    void ToggleChannels();

    TcbImage back;
    std::unique_ptr<MenuButton> button_list[kButtons];
    MenuButton* buttons[kButtons] = {};
    int32_t counter_a = 0, counter_b = 0, mode = 0;
    int32_t partner_flag = 0, partner_id = 0;
    char partner_name[kNameBytes + 1] = {};
    std::unique_ptr<PopupMenu> popup;
};
