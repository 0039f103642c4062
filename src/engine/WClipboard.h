// The clipboard: UTF-8 text out and in. Through SDL's clipboard when the SDL
// video subsystem runs and the engine is not headless; otherwise a clipboard of
// this process (the headless back end, tests).
#pragma once
#include <string>

// Puts the text on the clipboard. false when the clipboard refused it; null
// counts as an empty text.
bool WClipboard_SetText(const char* utf8);
// The clipboard's text ("" when it holds none).
std::string WClipboard_GetText();
bool WClipboard_HasText();
