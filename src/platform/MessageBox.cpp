#include "platform/MessageBox.h"

#include <SDL.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace {
std::atomic<int> g_forced{-1};  // -1: decided by the environment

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

int MessageBoxA(void* /*owner*/, const char* text, const char* caption, uint32_t flags) {
    const char* t = text ? text : "";
    const char* c = caption ? caption : "Error";
    std::vector<Button> buttons = ButtonsFor(flags);

    if (!Headless()) {
        std::vector<SDL_MessageBoxButtonData> data;
        size_t def = DefaultIndex(flags, buttons.size());
        for (size_t i = 0; i < buttons.size(); ++i) {
            SDL_MessageBoxButtonData b{};
            b.buttonid = buttons[i].id;
            b.text = buttons[i].label;
            if (i == def) b.flags |= SDL_MESSAGEBOX_BUTTON_RETURNKEY_DEFAULT;
            if (buttons[i].id == IDCANCEL || buttons[i].id == IDNO) b.flags |= SDL_MESSAGEBOX_BUTTON_ESCAPEKEY_DEFAULT;
            data.push_back(b);
        }
        SDL_MessageBoxData box{};
        uint32_t icon = flags & 0xF0;
        box.flags = icon == MB_ICONERROR     ? SDL_MESSAGEBOX_ERROR
                    : icon == MB_ICONWARNING ? SDL_MESSAGEBOX_WARNING
                                             : SDL_MESSAGEBOX_INFORMATION;
        box.title = c;
        box.message = t;
        box.numbuttons = int(data.size());
        box.buttons = data.data();
        int chosen = -1;
        if (SDL_ShowMessageBox(&box, &chosen) == 0) return chosen >= 0 ? chosen : Closed(flags, buttons);
        // No usable display after all: fall through to standard error.
    }
    std::fprintf(stderr, "[%s] %s\n", c, t);
    std::fflush(stderr);
    return Unattended(flags, buttons);
}
