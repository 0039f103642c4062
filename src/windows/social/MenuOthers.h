// MenuOthers: the chat tool bar window.
#pragma once
#include <cstdint>

#include "engine/WTypes.h"
#include "scene/GameWindow.h"

class MenuOthers : public GameWindow {
public:
    MenuOthers(HINSTANCE instance, int x, int y, int w, int h);
    ~MenuOthers() override;

    // The panel the tool bar has open over the game screen: 0 none, 1 the
    // emotes, 2 the colour texts. The game screen draws it.
    int panel_mode = 0;
    // The colour texts of panel 2, 20 rows of 10; `shown` = 1 lists the entry.
    static constexpr int kTextRows = 20;
    static constexpr int kTextColumns = 10;
    static constexpr int kTextSize = 16;
    struct PanelText {
        char text[kTextSize] = {};
        uint8_t shown = 0;
    };
    PanelText panel_texts[kTextRows][kTextColumns];
};
