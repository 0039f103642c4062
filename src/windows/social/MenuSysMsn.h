// MenuSysMsn: the system message log window.
#pragma once
#include <cstdint>
#include <deque>
#include <string>
#include <utility>

#include "engine/WTypes.h"
#include "scene/GameWindow.h"

class MenuSysMsn : public GameWindow {
public:
    MenuSysMsn(HINSTANCE instance, int x, int y, int w, int h);
    ~MenuSysMsn() override;

    void AddSystemLine(const char* text);
    void AddChannelLine(int channel, const char* text);

    // The lines received, oldest first, at most kMaxLines of each kind.
    // TODO(#17): the tabs draw them
    static constexpr size_t kMaxLines = 200;
    std::deque<std::string> system_lines;
    std::deque<std::pair<int, std::string>> channel_lines;
};
