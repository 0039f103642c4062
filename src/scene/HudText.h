// The application's 14-pixel text font for the texts the game screen draws
// itself (the marquee, the debug lines). The application sets the hook; without
// it those texts are not drawn (the marquee still scrolls).
#pragma once
#include <functional>

class WFont;

extern std::function<WFont*()> g_hudTextFont;
inline WFont* HudTextFont() { return g_hudTextFont ? g_hudTextFont() : nullptr; }
