#include "platform/MessageBox.h"

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace {
std::atomic<int> g_forced{-1};  // -1: decided by the environment
MessageBoxDisplay g_display;

bool EnvSet(const char* name) {
    const char* v = std::getenv(name);
    return v && *v;
}

bool Headless() {
    int f = g_forced.load();
    if (f >= 0) return f == 1;
    const char* h = std::getenv("VD_HEADLESS");
    if (h && *h && std::strcmp(h, "0") != 0) return true;
    const char* driver = std::getenv("SDL_VIDEODRIVER");
    if (driver && (std::strcmp(driver, "dummy") == 0 || std::strcmp(driver, "offscreen") == 0)) return true;
    return !EnvSet("DISPLAY") && !EnvSet("WAYLAND_DISPLAY");
}

struct Button {
    int id;
    const char* label;
};

std::vector<Button> ButtonsFor(uint32_t flags) {
    switch (flags & 0xF) {
        case MB_OKCANCEL: return {{IDOK, "OK"}, {IDCANCEL, "Cancel"}};
        case MB_ABORTRETRYIGNORE: return {{IDABORT, "Abort"}, {IDRETRY, "Retry"}, {IDIGNORE, "Ignore"}};
        case MB_YESNOCANCEL: return {{IDYES, "Yes"}, {IDNO, "No"}, {IDCANCEL, "Cancel"}};
        case MB_YESNO: return {{IDYES, "Yes"}, {IDNO, "No"}};
        case MB_RETRYCANCEL: return {{IDRETRY, "Retry"}, {IDCANCEL, "Cancel"}};
        default: return {{IDOK, "OK"}};
    }
}

size_t DefaultIndex(uint32_t flags, size_t count) {
    size_t i = (flags & MB_DEFBUTTON3) ? 2 : (flags & MB_DEFBUTTON2) ? 1 : 0;
    return i < count ? i : 0;
}

// The answer when the user cannot be asked: the default button, as Enter would.
int Unattended(uint32_t flags, const std::vector<Button>& buttons) {
    return buttons[DefaultIndex(flags, buttons.size())].id;
}

// The answer when the box was closed without a button: Cancel where there is one.
int Closed(uint32_t flags, const std::vector<Button>& buttons) {
    for (const Button& b : buttons)
        if (b.id == IDCANCEL) return IDCANCEL;
    return Unattended(flags, buttons);
}
}  // namespace

void SetMessageBoxHeadless(bool headless) { g_forced.store(headless ? 1 : 0); }

void SetMessageBoxDisplay(MessageBoxDisplay display) { g_display = std::move(display); }

int MessageBoxA(void* /*owner*/, const char* text, const char* caption, uint32_t flags) {
    const char* t = text ? text : "";
    const char* c = caption ? caption : "Error";
    std::vector<Button> buttons = ButtonsFor(flags);

    if (!Headless() && g_display) {
        const size_t def = DefaultIndex(flags, buttons.size());
        std::vector<MessageBoxButton> shown;
        for (const Button& b : buttons) shown.push_back({b.id, b.label});
        // -2: no usable display after all; fall through to standard error.
        const int chosen = g_display(t, c, flags, shown, def);
        if (chosen >= 0) return chosen;
        if (chosen == -1) return Closed(flags, buttons);
    }
    std::fprintf(stderr, "[%s] %s\n", c, t);
    std::fflush(stderr);
    return Unattended(flags, buttons);
}
