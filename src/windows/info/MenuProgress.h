// MenuProgress: the progress bar window.
#pragma once
#include <cstdint>

#include "net/RecordView.h"
#include "ui/RecordInbox.h"

#include "engine/WTypes.h"
#include "scene/GameWindow.h"

class MenuProgress : public GameWindow {
public:
    MenuProgress(HINSTANCE instance, int x, int y, int w, int h);
    ~MenuProgress() override;

    void ApplyRecord(RecordView record);

    // What the server handed over, kept until the window reads it itself.
    RecordInbox inbox;  // TODO(#17): the window reads and draws it
};
