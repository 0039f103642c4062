// MenuSysMsn: the system message log window.
#pragma once
#include <cstdint>
#include <deque>
#include <string>
#include <utility>

#include "engine/WTypes.h"
#include "ui/MenuWindow.h"

class MenuSysMsn : public MenuWindow {
public:
    MenuSysMsn(HINSTANCE instance, int x, int y, int w, int h);
    ~MenuSysMsn() override;

    bool IsShown() override;
    void Show(bool flag) override;
    int Open(int arg) override;

    void AddSystemLine(const char* text);
    void AddChannelLine(int channel, const char* text);

    // The lines received, oldest first, at most kMaxLines of each kind.
    // TODO(#17): the tabs draw them
    static constexpr size_t kMaxLines = 200;
    std::deque<std::string> system_lines;
    std::deque<std::pair<int, std::string>> channel_lines;

private:
    bool shown_ = false;
};
