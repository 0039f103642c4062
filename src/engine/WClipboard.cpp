#include "engine/WClipboard.h"

#include <mutex>

#include "engine/WEngine.h"

namespace {

std::mutex g_clipboardMutex;
std::string g_clipboardText;

WClipboardDevice g_device;

bool UseDevice() { return !WEngine_IsHeadless() && g_device.available && g_device.available(); }

}  // namespace

void WClipboard_SetDevice(WClipboardDevice device) { g_device = std::move(device); }

bool WClipboard_SetText(const char* utf8) {
    if (!utf8) utf8 = "";
    if (UseDevice()) return g_device.set_text(utf8);
    std::lock_guard<std::mutex> lock(g_clipboardMutex);
    g_clipboardText = utf8;
    return true;
}

std::string WClipboard_GetText() {
    if (UseDevice()) return g_device.get_text();
    std::lock_guard<std::mutex> lock(g_clipboardMutex);
    return g_clipboardText;
}

bool WClipboard_HasText() {
    if (UseDevice()) return g_device.has_text();
    std::lock_guard<std::mutex> lock(g_clipboardMutex);
    return !g_clipboardText.empty();
}
