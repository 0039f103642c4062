// MenuHairChange: the hair-change window.
// TODO(#17): its controls and drawing come with the window; the records fill
// the fields below.
#pragma once
#include <cstdint>

#include "engine/WTypes.h"
#include "scene/GameWindow.h"

class MenuHairChange : public GameWindow {
public:
    MenuHairChange(HINSTANCE instance, int x, int y, int w, int h);
    ~MenuHairChange() override;
};
