// MenuSelPerson: the character selection screen.
#pragma once
#include <cstdint>

#include "engine/WTypes.h"
#include "net/RecordView.h"
#include "ui/MenuWindow.h"

class MenuSelPerson : public MenuWindow {
public:
    MenuSelPerson(HINSTANCE instance, int x, int y, int w, int h);
    ~MenuSelPerson() override;

    bool IsShown() override;
    void Show(bool flag) override;
    int Open(int arg) override;
    // -1 when the character was consumed.
    int OnChar(int ch, LPARAM lParam);
    // Sends the login line with the selected slot number.
    void SendSlotLogin();
    // Fill one character slot from a character-list record.
    // The character-list record, read through its bounded view.
    void SetSlot(RecordView record);
    void SetSlotShort(RecordView record);


private:
    bool shown_ = false;
};

extern MenuSelPerson* g_menuSelPerson;
