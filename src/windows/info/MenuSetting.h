// MenuSetting: the settings window.
#pragma once
#include <cstdint>

#include "engine/WTypes.h"
#include "scene/GameWindow.h"

class MenuSetting : public GameWindow {
public:
    MenuSetting(HINSTANCE instance, int x, int y, int w, int h);
    ~MenuSetting() override;

    // 0 windowed, 1 full screen: the display mode the window shows.
    void SetFullScreen(int mode) { full_screen = mode; }

    int full_screen = 0;
    int sound_option = 1;
    int music_option = 1;
    uint8_t mail_from_strangers = 1;  // 0 = refuse private messages of strangers
    uint8_t mail_from_friends = 1;    // 0 = refuse private messages of friends
};
