// MenuOrgState: one organisation's state (name, a second text, count against
// limit, eight figures and a people count) and the upgrade request to the
// manager NPC.
#pragma once
#include <array>
#include <cstdint>
#include <memory>

#include "engine/WTypes.h"
#include "net/RecordView.h"
#include "scene/GameWindow.h"
#include "ui/TcbImage.h"
#include "windows/social/MenuOrgShared.h"

class MenuButton;

class MenuOrgState : public GameWindow {
public:
    MenuOrgState(HINSTANCE instance, int x, int y, int w, int h);
    ~MenuOrgState() override;

    void Draw(WCanvas* canvas) override;
    int OnLButtonDown(WPARAM wParam, LPARAM lParam) override;
    int OnLButtonUp(WPARAM wParam, LPARAM lParam) override;
    int OnMouseMove(WPARAM wParam, LPARAM lParam) override;
    int OnRButtonDown(WPARAM wParam, LPARAM lParam) override;
    int Open(int arg) override;

    // Record 149 from its subtype byte: 14 people, 70 header (shows), 71 figures.
    void ApplyRecord(RecordView record);
    void OnUpgrade();

    uint32_t manager_id = 0;
    int32_t count = 0, limit = 0;
    char name[40] = {};                // 12 bytes received
    char second[40] = {};              // at most 39 bytes
    std::array<int32_t, 8> figures{};  // figures 1..8
    int16_t people = 0, people_b = 0;

    std::unique_ptr<MenuButton> help, close, button1, button2, button3, upgrade;
    TcbImage back;

private:
    orgwin::ButtonList buttons_;
};
