// MenuSelPerson: the character selection screen.
#pragma once
#include <cstdint>

#include "engine/WTypes.h"
#include "net/RecordView.h"
#include "ui/HideableWindow.h"

class MenuSelPerson : public HideableWindow {
public:
    MenuSelPerson(HINSTANCE instance, int x, int y, int w, int h);
    ~MenuSelPerson() override;

    // -1 when the character was consumed.
    int OnChar(int ch, LPARAM lParam);
    // Sends the login line with the selected slot number.
    void SendSlotLogin();
    // Fill one character slot from a character-list record.
    // The character-list record, read through its bounded view.
    void SetSlot(RecordView record);
    void SetSlotShort(RecordView record);
};

extern MenuSelPerson* g_menuSelPerson;
