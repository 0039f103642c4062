// MenuTalk: the NPC dialogue window.
#pragma once
#include <cstdint>
#include <string>

#include "engine/WTypes.h"
#include "scene/GameWindow.h"

class MenuTalk : public GameWindow {
public:
    MenuTalk(HINSTANCE instance, int x, int y, int w, int h);
    ~MenuTalk() override;

    void SetDialog(const char* text);
    void SetPortrait(int portrait);
    int ScrollText(int wheelDelta);

    int talk_mode = 0;
    int portrait = 0;
    std::string dialog;  // TODO(#17): laid out and drawn by the window
};
