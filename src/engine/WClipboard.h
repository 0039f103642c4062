// The clipboard: UTF-8 text out and in. Through the desktop's clipboard (the SDL
// back end sets it) while it is available and the engine is not headless;
// otherwise a clipboard of this process (the headless back end, tests).
#pragma once
#include <functional>
#include <string>

// Puts the text on the clipboard. false when the clipboard refused it; null
// counts as an empty text.
bool WClipboard_SetText(const char* utf8);
// The clipboard's text ("" when it holds none).
std::string WClipboard_GetText();
bool WClipboard_HasText();

// The desktop's clipboard; every function must be set.
struct WClipboardDevice {
    std::function<bool()> available;
    std::function<bool(const char* utf8)> set_text;
    std::function<std::string()> get_text;
    std::function<bool()> has_text;
};
void WClipboard_SetDevice(WClipboardDevice device);
