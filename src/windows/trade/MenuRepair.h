// MenuRepair: the smith's window. In repair mode it shows the player's eight
// worn equipment slots around a figure dressed like the player, the bag pages
// with only the equipment (kind 1) in them and the money; a click on an
// equipment item asks the smith to repair it, a button asks to repair all. In
// appraisal mode the window is shorter (its rows move up), shows only the bag
// pages, and a click asks for an appraisal.
#pragma once
#include <cstdint>
#include <memory>

#include "engine/WTypes.h"
#include "net/RecordView.h"
#include "scene/GameWindow.h"
#include "ui/TcaAnimation.h"
#include "ui/TcbImage.h"

class MenuButton;
class Person;

class MenuRepair : public GameWindow {
public:
    static constexpr int kPages = 4;
    static constexpr int kCells = 24;
    static constexpr int kWornCount = 8;
    static constexpr int kButtonCount = 3;
    static constexpr int kRequestGapMs = 500;

    struct WornCell {
        int x, y, slot, tip_line;
    };
    static constexpr WornCell kWorn[kWornCount] = {{18, 37, 96, 1495},    {18, 73, 99, 1496},   {18, 109, 98, 1497},
                                                   {18, 145, 102, 1498},  {201, 37, 97, 1499},  {201, 73, 100, 1500},
                                                   {201, 109, 101, 1501}, {201, 145, 103, 1502}};

    MenuRepair(HINSTANCE instance, int x, int y, int w, int h);
    ~MenuRepair() override;

    void Show(bool flag) override;
    void Draw(WCanvas* canvas) override;
    int OnLButtonDown(WPARAM wParam, LPARAM lParam) override;
    int OnLButtonUp(WPARAM wParam, LPARAM lParam) override;
    int OnMouseMove(WPARAM wParam, LPARAM lParam) override;
    int OnRButtonDown(WPARAM wParam, LPARAM lParam) override;
    int Open(int arg) override;
    bool DescribeSlot(int slot, DescPopup::Description& out) override;

    // Payload from record byte 2: the mode byte, then the smith's id.
    void Setup(RecordView payload);
    // Role attribute 72: page i holds a bag of kind value / 100^i mod 100.
    void SetBagKinds(int32_t value);
    // Repair mode at full size, or appraisal mode at the shorter size.
    void SetAppraisal(bool on);
    // The repair line for the item of the last request (after the cost box).
    void SendRepair();
    void RepairAll();

    // A click at a window point; true when it took it.
    bool HandleClick(int rx, int ry);

    uint8_t appraisal = 0;
    int full_w = 0, full_h = 0, judge_w = 0, judge_h = 0;
    int32_t bag_kinds[kPages] = {};
    int page = 0;
    int selected = -1;  // cell 0..23, 24..31 worn position, -1 none
    uint8_t mode_byte = 0;
    int32_t smith_id = 0;
    int32_t item_id = 0;
    int32_t cost = 0, cost_extra = 0;
    uint32_t last_repair = 0, last_appraisal = 0;
    bool repair_asked = false, appraisal_asked = false;

    std::unique_ptr<Person> preview;
    std::unique_ptr<MenuButton> repair_all_button, help_button, close_button;
    MenuButton* buttons[kButtonCount] = {};
    TcbImage back, judge_back, select_frame;
    TcaAnimation tab_picture;

private:
    int TabTop() const { return appraisal ? 205 - (full_h - judge_h) : 205; }
    int CellTop() const { return appraisal ? 228 - (full_h - judge_h) : 228; }
    int SelectedSlot() const;
    MenuButton* ButtonUnder(int rx, int ry) const;
    void Request(bool appraise);
};
