// MenuSelPerson: the character selection screen. Six slots in a 3 x 2 grid, each
// with an animated figure filled from a character record of the server; the
// player selects a slot (click or turn button), opens the creation screen for an
// empty one, goes back, or enters the game with the selected character. Entering
// opens a new connection whose greeting sends the login line with the slot
// number (SendSlotLogin).
#pragma once
#include <cstdint>
#include <memory>

#include "engine/WTypes.h"
#include "net/RecordView.h"
#include "ui/HideableWindow.h"
#include "ui/TcaAnimation.h"
#include "ui/TcbImage.h"

class MenuButton;
class Person;
class WFont;

class MenuSelPerson : public HideableWindow {
public:
    static constexpr int kWidth = 800, kHeight = 600;
    static constexpr int kSlots = 6;
    static constexpr int kButtonListSize = 2 * kSlots + 3;
    static constexpr int kTextSize = 100;
    static constexpr int kTipCount = 30, kFirstTipLine = 2261;
    // The records' lengths: the full form reads up to byte 64, the short one to 30.
    static constexpr int kFullRecordSize = 65, kShortRecordSize = 31;
    static constexpr int kDefaultWeapon = 60;

    MenuSelPerson(HINSTANCE instance, int x, int y, int w, int h);
    ~MenuSelPerson() override;

    void Show(bool flag) override;
    void Draw(WCanvas* canvas) override;
    // Mouse slots return 1.
    int OnLButtonDown(WPARAM wParam, LPARAM lParam) override;
    int OnLButtonUp(WPARAM wParam, LPARAM lParam) override;
    int OnMouseMove(WPARAM wParam, LPARAM lParam) override;
    int OnKeyDown(int key, LPARAM lParam) override;
    // Enter enters the game with the selected character. 1 when the character
    // was taken by the screen, 0 when the selected slot is empty.
    int OnChar(int ch, LPARAM lParam);

    // Sends the login line with the selected slot number.
    void SendSlotLogin();
    // Fill one slot from a character record (full form, session code 11, or the
    // short form, code 9); short records, ids of 0 or below and slot numbers
    // outside 1..6 change nothing.
    void SetSlot(RecordView record);
    void SetSlotShort(RecordView record);
    // Empties every slot and drops the selection (a new login).
    void ResetSlots();
    // Ends an enter-game attempt (its connection failed or ended, or a new
    // character list came): input is taken again.
    void EndEnterGame();

    void Select(int index);
    // The slot number (1..6) a new character is for: the selected slot when it is
    // empty, else the first empty one; -1 when all are filled.
    int TargetSlot() const;
    bool IsFilled(int index) const;
    int FilledCount() const;

    // Button actions.
    void OnEnterGame();
    void OnSelectionCreate();
    void OnSelectionBack();
    void OnDeleteButton() {}
    void TurnLeft(int slot);
    void TurnRight(int slot);

    // The slot of a cell containing the point (shared edges go to the lower
    // index), or -1.
    static int CellAt(int px, int py);
    static int FigureX(int slot) { return 190 * (slot % 3) + 182; }
    static int FigureY(int slot) { return 203 * (slot / 3) + 166; }

    std::unique_ptr<Person> figures[kSlots];
    char slot_texts[kSlots][kTextSize] = {};
    int32_t info_values[kSlots] = {};
    std::unique_ptr<MenuButton> turn_left_buttons[kSlots];
    std::unique_ptr<MenuButton> turn_right_buttons[kSlots];
    std::unique_ptr<MenuButton> login_button, create_button, delete_button, back_button;
    MenuButton* button_list[kButtonListSize] = {};
    int button_count = 0;
    int selected = -1;
    int tip = 0;
    uint8_t busy = 0;
    int32_t entered_id = -1;  // the character an enter-game attempt is for
    // The list that answers a creation: it fills the new character's slot,
    // which is then the one selected (-1: none made since this list began).
    uint8_t after_creation = 0;
    // The next showing chooses the first character (set when a list begins).
    uint8_t choose_first = 1;
    int created_slot = -1;

    TcbImage back;
    TcaAnimation sel_frame;
    TcaAnimation sel_marker;
    WFont* font = nullptr;

private:
    void FillSlot(int index, RecordView record, bool full);
    void RebuildButtonList();
    MenuButton* ButtonAt(int px, int py) const;
    void DrawSelected(WCanvas* canvas);
};

extern MenuSelPerson* g_menuSelPerson;
// The selection screen's two animation counters (frames drawn while a slot is
// selected; one animation frame lasts three of them).
extern int g_selFrameCounter;
extern int g_selMarkerCounter;
