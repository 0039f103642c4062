// The back end without display: no events arrive (messages come only through
// SendMessage/PostMessage), the cursor is wherever it was set. Its window is a
// picture in memory that keeps what it was shown, as a real window's surface
// does: a frame handed over in parts changes those parts alone.
#include <algorithm>
#include <cstring>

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
    void Present(const uint16_t* pixels, int pitch, int w, int h) override {
        shown_w_ = std::max(w, 0);
        shown_h_ = std::max(h, 0);
        shown_.assign(size_t(shown_w_) * size_t(shown_h_), 0);
        Copy(pixels, pitch, WArea{0, 0, shown_w_, shown_h_});
    }
    void PresentParts(const uint16_t* pixels, int pitch, int w, int h, const WArea* parts, int count) override {
        if (w != shown_w_ || h != shown_h_) return Present(pixels, pitch, w, h);
        for (int i = 0; i < count; ++i) Copy(pixels, pitch, parts[i]);
    }
    bool ReadShown(uint16_t* pixels, int pitch, int w, int h) const override {
        if (w != shown_w_ || h != shown_h_ || shown_.empty()) return false;
        for (int y = 0; y < h; ++y)
            std::memcpy(pixels + size_t(y) * size_t(pitch), shown_.data() + size_t(y) * size_t(w),
                        size_t(w) * sizeof(uint16_t));
        return true;
    }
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
    // The part `a` of the frame (clipped to the window) into the window.
    void Copy(const uint16_t* pixels, int pitch, WArea a) {
        const int x0 = std::max(a.x, 0), y0 = std::max(a.y, 0);
        const int x1 = std::min(a.x + a.w, shown_w_), y1 = std::min(a.y + a.h, shown_h_);
        for (int y = y0; y < y1 && x0 < x1; ++y)
            std::memcpy(shown_.data() + size_t(y) * size_t(shown_w_) + size_t(x0),
                        pixels + size_t(y) * size_t(pitch) + size_t(x0), size_t(x1 - x0) * sizeof(uint16_t));
    }

    std::vector<uint16_t> shown_;  // what the window shows
    int shown_w_ = 0, shown_h_ = 0;
    bool full_screen_ = false;
    int x_ = 0, y_ = 0;
};
}  // namespace

std::unique_ptr<WBackend> WCreateHeadlessBackend() { return std::make_unique<HeadlessBackend>(); }
