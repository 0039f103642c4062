#include "scene/WindowStack.h"

#include <algorithm>
#include <vector>

#include "scene/WinGame.h"
#include "ui/MenuWindow.h"

namespace {

// The windows that entered the stack by themselves, behind the others. Never
// destroyed: windows owned by objects that outlive this file's statics (the
// client's objects, when a program ends without freeing them) still forget
// themselves here from their destructors.
std::vector<const MenuWindow*>& SelfShown() {
    static auto* windows = new std::vector<const MenuWindow*>;
    return *windows;
}

void ForgetSelfShown(const MenuWindow* window) {
    auto& list = SelfShown();
    list.erase(std::remove(list.begin(), list.end(), window), list.end());
}

}  // namespace

void UpdateWindowStack(MenuWindow* window) {
    if (!g_game || !window) return;
    MenuWindow** stack = g_game->window_stack;
    constexpr int kMax = WinGame::kWindowStackSize;
    int& count = g_game->window_count;
    if (count < 0) count = 0;
    if (count > kMax) count = kMax;
    const bool shown = window->IsShown();
    ForgetSelfShown(window);

    int found = -1;
    for (int i = 0; i < count; ++i) {
        if (stack[i] == window) {
            found = i;
            break;
        }
    }

    if (found >= 0) {
        if (shown) {
            for (int i = found; i > 0; --i) stack[i] = stack[i - 1];
            stack[0] = window;
        } else {
            for (int i = found; i + 1 < count; ++i) stack[i] = stack[i + 1];
            stack[count - 1] = nullptr;
            --count;
        }
        return;
    }
    if (!shown) return;
    // A full stack makes room: the window at the back closes, so that every
    // shown window is drawn and takes input. Closing may open another window,
    // hence the loop (bounded: each round takes one window off).
    for (int rounds = 0; count >= kMax && rounds < kMax; ++rounds) {
        MenuWindow* back = stack[count - 1];
        stack[count - 1] = nullptr;
        --count;
        if (back) back->Show(false);
    }
    if (count >= kMax) return;
    for (int i = count; i > 0; --i) stack[i] = stack[i - 1];
    stack[0] = window;
    ++count;
}

void SendWindowToBack(MenuWindow* window) {
    if (!g_game || !window) return;
    MenuWindow** stack = g_game->window_stack;
    const int count = std::clamp(g_game->window_count, 0, int(WinGame::kWindowStackSize));
    const auto end = stack + count;
    const auto at = std::find(stack, end, window);
    if (at == end) return;
    std::rotate(at, at + 1, end);
    ForgetSelfShown(window);
    SelfShown().push_back(window);
}

bool ShownByItself(const MenuWindow* window) {
    const auto& list = SelfShown();
    return std::find(list.begin(), list.end(), window) != list.end();
}

void RemoveFromWindowStack(MenuWindow* window) {
    ForgetSelfShown(window);
    if (!g_game || !window) return;
    MenuWindow** stack = g_game->window_stack;
    int& count = g_game->window_count;
    count = count < 0 ? 0 : (count > WinGame::kWindowStackSize ? WinGame::kWindowStackSize : count);
    int out = 0;
    for (int i = 0; i < count; ++i)
        if (stack[i] != window) stack[out++] = stack[i];
    for (int i = out; i < count; ++i) stack[i] = nullptr;
    count = out;
}
