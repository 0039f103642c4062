// MenuChatWnd: the private chat window.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "engine/WTypes.h"
#include "scene/GameWindow.h"

class MenuChatWnd : public GameWindow {
public:
    static constexpr size_t kTitleSize = 40;
    static constexpr size_t kMaxLines = 200;

    MenuChatWnd(HINSTANCE instance, int x, int y, int w, int h);
    ~MenuChatWnd() override;

    // Shows a received message when the window is open on a chat with `id`;
    // false (nothing kept) otherwise.
    bool AddIfPartner(int32_t id, const char* name, const char* text);

    int32_t partner_id = 0;
    char title[kTitleSize] = {};
    // The conversation shown, oldest first (at most kMaxLines).
    // TODO(windows): the window draws them.
    std::vector<std::string> lines;
};
