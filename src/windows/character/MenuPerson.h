// MenuPerson: the character sheet with its pet page.
// TODO(#17): its controls and drawing come with the window; the records fill
// the fields below.
#pragma once
#include <cstdint>

#include "engine/WTypes.h"
#include "net/RecordView.h"
#include "ui/MenuWindow.h"
#include "ui/RecordInbox.h"

class MenuPerson : public MenuWindow {
public:
    MenuPerson(HINSTANCE instance, int x, int y, int w, int h);
    ~MenuPerson() override;

    bool IsShown() override;
    void Show(bool flag) override;
    int Open(int arg) override;

    void OnPetMessage(RecordView record);

    // What the server handed over, kept until the window reads it itself.
    RecordInbox inbox;  // TODO(#17): the window reads and draws it

private:
    bool shown_ = false;
};
