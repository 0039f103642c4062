// MenuSparCompound: the two-slot mixing window.
// TODO(#17): its controls and drawing come with the window; the records fill
// the fields below.
#pragma once
#include <cstdint>

#include "engine/WTypes.h"
#include "scene/GameWindow.h"

class MenuSparCompound : public GameWindow {
public:
    MenuSparCompound(HINSTANCE instance, int x, int y, int w, int h);
    ~MenuSparCompound() override;
};
