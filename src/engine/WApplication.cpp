#include "engine/WApplication.h"

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstring>
#include <mutex>
#include <vector>

#include "engine/WBackend.h"
#include "engine/WCanvas.h"
#include "engine/WEngine.h"
#include "engine/WScreenshot.h"
#include "platform/Clock.h"

// ---------------------------------------------------------------- back end

namespace {
std::unique_ptr<WBackend> g_backend;
std::mutex g_backendMutex;
std::function<std::unique_ptr<WBackend>()> g_windowBackendFactory;

// Last presented frame, and the one being made (main thread).
std::vector<uint16_t> g_lastFrame;
std::vector<uint16_t> g_nextFrame;
bool g_haveLastFrame = false;

std::atomic<void (*)(uint32_t)> g_sleepFn{nullptr};
WApplication* g_app = nullptr;
}  // namespace

void WSetWindowBackendFactory(std::function<std::unique_ptr<WBackend>()> factory) {
    std::lock_guard<std::mutex> lock(g_backendMutex);
    g_windowBackendFactory = std::move(factory);
}

WBackend& WGetBackend() {
    std::lock_guard<std::mutex> lock(g_backendMutex);
    if (!g_backend) {
        if (!WEngine_IsHeadless()) {
            if (g_windowBackendFactory) g_backend = g_windowBackendFactory();
            if (!g_backend) std::fprintf(stderr, "engine: no display available, running without a window\n");
        }
        if (!g_backend) g_backend = WCreateHeadlessBackend();
    }
    return *g_backend;
}

void WResetBackend() {
    std::lock_guard<std::mutex> lock(g_backendMutex);
    g_backend.reset();
    g_haveLastFrame = false;
}

void WPresentRegion(const WCanvas& canvas, int x, int y) {
    int x0 = std::max(x, 0), y0 = std::max(y, 0);
    int x1 = int(std::min<int64_t>(int64_t(x) + kGameAreaW, canvas.GetW()));
    int y1 = int(std::min<int64_t>(int64_t(y) + kGameAreaH, canvas.GetH()));
    // Where the canvas does not reach, the frame is black; a frame the canvas
    // fills whole is written over without being cleared first.
    const size_t pixels = size_t(kGameAreaW) * kGameAreaH;
    if (x0 == x && y0 == y && x1 - x == kGameAreaW && y1 - y == kGameAreaH)
        g_nextFrame.resize(pixels);
    else
        g_nextFrame.assign(pixels, 0);
    for (int yy = y0; yy < y1 && x0 < x1; ++yy) {
        const uint16_t* s = canvas.Pixels() + size_t(yy) * size_t(canvas.GetW()) + size_t(x0);
        std::copy(s, s + (x1 - x0), g_nextFrame.data() + size_t(yy - y) * kGameAreaW + size_t(x0 - x));
    }
    // A frame equal to the one on screen is not handed over again: showing it
    // costs more than making it (a texture upload and a draw), and a player
    // standing still sees the same frame most of the time. A window that lost
    // its picture (uncovered, resized) is shown the frame all the same.
    WBackend& backend = WGetBackend();
    const bool repaint = backend.TakeRepaint();
    if (g_haveLastFrame && !repaint && g_nextFrame == g_lastFrame) return;
    g_lastFrame.swap(g_nextFrame);
    g_haveLastFrame = true;
    backend.Present(g_lastFrame.data(), kGameAreaW, kGameAreaW, kGameAreaH);
}

bool WGetLastFrame(std::vector<uint16_t>& pixels, int& w, int& h) {
    if (!g_haveLastFrame) return false;
    pixels = g_lastFrame;
    w = kGameAreaW;
    h = kGameAreaH;
    return true;
}

bool WSaveScreenshot(const char* path) {
    if (!g_haveLastFrame) return false;
    return WSaveBmp(path, g_lastFrame.data(), kGameAreaW, kGameAreaW, kGameAreaH);
}

void WGetCursorPos(int& x, int& y) { WGetBackend().GetCursorPos(x, y); }
void WSetCursorPos(int x, int y) { WGetBackend().SetCursorPos(x, y); }
void WShowCursor(bool show) { WGetBackend().ShowCursor(show); }

// ---------------------------------------------------------------- pacing

uint32_t WFramePacer::NextDue() const { return start_ + uint32_t((frame_ * 1000) / uint64_t(rate_)); }

uint32_t WFramePacer::WaitTime(uint32_t now) const {
    int32_t d = TimeDiff(NextDue(), now);
    return d > 0 ? uint32_t(d) : 0;
}

void WFramePacer::FrameDone(uint32_t now) {
    ++frame_;
    if (TimeDiff(now, NextDue()) > int32_t(kMaxLag)) Start(now);
}

// ---------------------------------------------------------------- window

bool WWindow::Create(const char* title, int w, int h) {
    title_ = title ? title : "";
    if (!WGetBackend().OpenWindow(title_.c_str(), w, h)) return false;
    created_ = true;
    handle_ = this;
    return true;
}

void WWindow::Destroy() {
    if (!created_) return;
    WGetBackend().CloseWindow();
    created_ = false;
    handle_ = nullptr;
}

void WWindow::SetTitle(const char* utf8) {
    title_ = utf8 ? utf8 : "";
    if (created_) WGetBackend().SetTitle(title_.c_str());
}

void WWindow::Minimize() {
    if (created_) WGetBackend().Minimize();
}

// ---------------------------------------------------------------- full screen

bool WSurface::Create(HWND wnd, WCanvas* canvas) {
    wnd_ = wnd;
    canvas_ = canvas;
    active_ = WGetBackend().SetFullScreen(true);
    return active_;
}

bool WSurface::SetDisplay(int w, int h) {
    // The game area is always 800 x 600; the back end scales it to the screen.
    return active_ && w == kGameAreaW && h == kGameAreaH;
}

void WSurface::Blit2Screen(int, int) {
    if (canvas_ && canvas_->IsValid()) WPresentRegion(*canvas_, canvas_->OriginX(), canvas_->OriginY());
}

void WSurface::RestoreDesktop() {
    if (active_) WGetBackend().SetFullScreen(false);
    active_ = false;
}

void WSurface::Release() {
    RestoreDesktop();
    wnd_ = nullptr;
    canvas_ = nullptr;
}

// ---------------------------------------------------------------- application

const WMessageMap WApplication::messageEntries = {nullptr, nullptr};

struct WApplication::Impl {
    std::mutex mutex;
    std::vector<WMsg> posted;  // guarded by mutex
    std::vector<WMsg> batch;   // main thread only
    std::atomic<bool> quit{false};
    std::atomic<int> exit_code{0};
    uint64_t frame_limit = 0;
    uint64_t frames = 0;
    bool unpaced = false;
    WWindowPos window_pos{};
};

WApplication::WApplication() : impl_(std::make_unique<Impl>()) {
    g_app = this;
    impl_->batch.reserve(64);
}

WApplication::~WApplication() {
    if (g_app == this) g_app = nullptr;
}

WApplication* WGetApplication() { return g_app; }

void PostQuitMessage(int code) {
    if (g_app) g_app->Quit(code);
}

bool WApplication::CreateMainWindow() { return window_.Create("vdclient", kGameAreaW, kGameAreaH); }

int WApplication::SendMessage(uint32_t msg, WPARAM wParam, LPARAM lParam) {
    int result = 0;
    bool handled = false;
    for (const WMessageMap* map = GetMessageEntries(); map && !handled; map = map->base) {
        if (!map->entries) continue;
        for (const WMessageEntry* e = map->entries; e->msg != 0; ++e) {
            if (e->msg == msg && e->handler) {
                result = (this->*(e->handler))(wParam, lParam);
                handled = true;
                break;
            }
        }
    }
    if (msg == WM_CLOSE && result == 0) {
        // Default handling: the main window closes and the loop ends.
        impl_->quit.store(true);
    }
    return result;
}

void WApplication::PostMessage(uint32_t msg, WPARAM wParam, LPARAM lParam) {
    std::lock_guard<std::mutex> lock(impl_->mutex);
    impl_->posted.push_back(WMsg{msg, wParam, lParam});
}

void WApplication::Quit(int exitCode) {
    impl_->exit_code = exitCode;
    impl_->quit.store(true);
}

bool WApplication::IsQuitting() const { return impl_->quit.load(); }

void WApplication::SetFrameLimit(uint64_t n) { impl_->frame_limit = n; }

uint64_t WApplication::FrameCount() const { return impl_->frames; }

void WApplication::SetUnpaced(bool unpaced) { impl_->unpaced = unpaced; }

void WApplication::SetSleepFunction(void (*sleep)(uint32_t ms)) { g_sleepFn.store(sleep); }

int WApplication::CursorX() const {
    int x = 0, y = 0;
    WGetBackend().GetCursorPos(x, y);
    return x;
}

int WApplication::CursorY() const {
    int x = 0, y = 0;
    WGetBackend().GetCursorPos(x, y);
    return y;
}

int WApplication::Excute() {
    impl_->quit.store(false);
    impl_->exit_code = 0;
    impl_->frames = 0;
    if (!CreateMainWindow()) return 1;
    WBackend& backend = WGetBackend();
    if (!AfterCreate()) impl_->quit.store(true);

    WFramePacer pacer;
    pacer.Start(timeGetTime());
    while (!impl_->quit.load()) {
        // Messages: the back end's, then those posted by the program.
        impl_->batch.clear();
        backend.PollMessages(impl_->batch);
        {
            std::lock_guard<std::mutex> lock(impl_->mutex);
            impl_->batch.insert(impl_->batch.end(), impl_->posted.begin(), impl_->posted.end());
            impl_->posted.clear();
        }
        for (const WMsg& m : impl_->batch) {
            LPARAM l = m.lParam;
            if (m.msg == WM_WINDOWPOSCHANGED) {
                impl_->window_pos = WWindowPos{window_.GetHandle(), nullptr, 0, 0, kGameAreaW, kGameAreaH, 0};
                l = LPARAM(&impl_->window_pos);
            }
            SendMessage(m.msg, m.wParam, l);
            if (impl_->quit.load()) break;
        }
        if (impl_->quit.load()) break;

        Idle();
        ++impl_->frames;
        if (impl_->frame_limit && impl_->frames >= impl_->frame_limit) break;

        if (impl_->unpaced) continue;
        pacer.FrameDone(timeGetTime());
        for (;;) {
            uint32_t wait = pacer.WaitTime(timeGetTime());
            if (wait == 0) break;
            auto fn = g_sleepFn.load();
            if (fn)
                fn(wait);
            else
                Sleep(wait);
        }
    }
    BeforeExit();
    window_.Destroy();
    return impl_->exit_code.load();
}
