// The back end without display: nothing is shown, no events arrive (messages
// come only through SendMessage/PostMessage), the cursor is wherever it was set.
#include <algorithm>

#include "engine/WBackend.h"

namespace {
class HeadlessBackend final : public WBackend {
public:
    bool IsHeadless() const override { return true; }
    bool OpenWindow(const char*, int w, int h) override { return w > 0 && h > 0; }
    void CloseWindow() override { full_screen_ = false; }
    void SetTitle(const char*) override {}
    void Minimize() override {}
    bool SetFullScreen(bool on) override {
        full_screen_ = on;
        return true;
    }
    bool IsFullScreen() const override { return full_screen_; }
    void Present(const uint16_t*, int, int, int) override {}
    void PollMessages(std::vector<WMsg>&) override {}
    void GetCursorPos(int& x, int& y) const override {
        x = x_;
        y = y_;
    }
    void SetCursorPos(int x, int y) override {
        x_ = x;
        y_ = y;
    }

private:
    bool full_screen_ = false;
    int x_ = 0, y_ = 0;
};
}  // namespace

std::unique_ptr<WBackend> WCreateHeadlessBackend() { return std::make_unique<HeadlessBackend>(); }
