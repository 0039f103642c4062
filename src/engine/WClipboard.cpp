#include "engine/WClipboard.h"

#include <SDL.h>

#include <mutex>

#include "engine/WEngine.h"

namespace {

std::mutex g_clipboardMutex;
std::string g_clipboardText;

bool UseSdl() { return !WEngine_IsHeadless() && SDL_WasInit(SDL_INIT_VIDEO) != 0; }

}  // namespace

bool WClipboard_SetText(const char* utf8) {
    if (!utf8) utf8 = "";
    if (UseSdl()) return SDL_SetClipboardText(utf8) == 0;
    std::lock_guard<std::mutex> lock(g_clipboardMutex);
    g_clipboardText = utf8;
    return true;
}

std::string WClipboard_GetText() {
    if (UseSdl()) {
        std::string out;
        char* t = SDL_GetClipboardText();  // "" (never null) when there is none
        if (t) {
            out = t;
            SDL_free(t);
        }
        return out;
    }
    std::lock_guard<std::mutex> lock(g_clipboardMutex);
    return g_clipboardText;
}

bool WClipboard_HasText() {
    if (UseSdl()) return SDL_HasClipboardText() == SDL_TRUE;
    std::lock_guard<std::mutex> lock(g_clipboardMutex);
    return !g_clipboardText.empty();
}
