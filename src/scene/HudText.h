// The application's 14-pixel text font for the texts the game screen draws
// itself (the marquee, the debug lines): the HUD's label font. Without it those
// texts are not drawn (the marquee still scrolls).
#pragma once
#include "scene/HudCommon.h"

inline WFont* HudTextFont() { return g_hudText.label; }
