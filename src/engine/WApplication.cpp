#include "engine/WApplication.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <csignal>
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

// Last presented frame (main thread).
std::vector<uint16_t> g_lastFrame;
bool g_haveLastFrame = false;
// Which canvas frame it was, and where on the canvas.
const WCanvas* g_lastCanvas = nullptr;
uint64_t g_lastCanvasFrame = 0;
int g_lastOriginX = 0, g_lastOriginY = 0, g_lastCanvasW = 0, g_lastCanvasH = 0;

// What changed since the last present, found a band of rows at a time: at
// most one rectangle a band, neighbours merged while that adds little.
constexpr int kBandRows = 16;
constexpr int kMaxParts = (kGameAreaH + kBandRows - 1) / kBandRows;
std::array<WArea, kMaxParts> g_parts;

// Puts n pixels of src (black where null) over dst, widening [lo, hi) to the
// columns that differed (counted from `at`, dst's column). True when any did.
bool Refresh(uint16_t* dst, const uint16_t* src, int at, int n, int& lo, int& hi) {
    static const std::array<uint16_t, kGameAreaW> black{};
    if (n <= 0) return false;
    if (!src) src = black.data();
    const size_t bytes = size_t(n) * sizeof(uint16_t);
    if (std::memcmp(dst, src, bytes) == 0) return false;
    // the first and last pixels that differ, sixteen at a time up to them
    constexpr int kStep = 16;
    const auto same = [&](int at) { return std::memcmp(dst + at, src + at, kStep * sizeof(uint16_t)) == 0; };
    int first = 0, last = n;
    while (first + kStep <= n && same(first)) first += kStep;
    while (dst[first] == src[first]) ++first;  // some pixel differs
    while (last - kStep >= first && same(last - kStep)) last -= kStep;
    while (dst[last - 1] == src[last - 1]) --last;
    std::memcpy(dst + first, src + first, size_t(last - first) * sizeof(uint16_t));
    lo = std::min(lo, at + first);
    hi = std::max(hi, at + last);
    return true;
}
std::atomic<bool> g_plantedOmission{false};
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
    g_lastCanvas = nullptr;
}

void WPresentRegion(const WCanvas& canvas, int x, int y) {
    int x0 = std::max(x, 0), y0 = std::max(y, 0);
    int x1 = int(std::min<int64_t>(int64_t(x) + kGameAreaW, canvas.GetW()));
    int y1 = int(std::min<int64_t>(int64_t(y) + kGameAreaH, canvas.GetH()));
    // The game area's columns the canvas reaches: [c0, c1); black elsewhere.
    const int c0 = std::clamp(x0 - x, 0, kGameAreaW), c1 = std::max(c0, std::min(x1 - x, kGameAreaW));
    WBackend& backend = WGetBackend();
    const bool repaint = backend.TakeRepaint();
    const bool whole = !g_haveLastFrame || repaint;
    if (!g_haveLastFrame) g_lastFrame.assign(size_t(kGameAreaW) * kGameAreaH, 0);
    // A canvas that composed only what changed says where: when the frame it
    // composed before this one was the last presented, from the same place,
    // only the rows and columns of the tiles it redrew are compared.
    const WCanvas::ChangedTiles changed = canvas.LastChanged();
    const bool known = g_haveLastFrame && changed.known && g_lastCanvas == &canvas &&
                       g_lastCanvasFrame + 1 == changed.frame && g_lastOriginX == x && g_lastOriginY == y &&
                       g_lastCanvasW == canvas.GetW() && g_lastCanvasH == canvas.GetH();
    g_lastCanvas = &canvas;
    g_lastCanvasW = canvas.GetW();
    g_lastCanvasH = canvas.GetH();
    g_lastCanvasFrame = changed.frame;
    g_lastOriginX = x;
    g_lastOriginY = y;
    // The frame is written over the last one where it differs, and what
    // differed is kept: showing a frame costs more than making it (a texture
    // upload and a draw), and a standing player's frame changes in places (the
    // townsfolk walking) or not at all, when it is not handed over again. A
    // window that lost its picture (uncovered, resized) is shown it whole.
    // The canvas's rows of tiles with a redrawn tile among the presented
    // columns (past the first 64 rows of tiles every row is compared).
    constexpr int kTileRowsKnown = 64;
    std::array<bool, kTileRowsKnown> redrawn{};
    if (known)
        for (int ty = 0; ty < std::min(changed.tiles_y, kTileRowsKnown); ++ty) {
            const uint8_t* D = changed.dirty + size_t(ty) * size_t(changed.tiles_x);
            for (int t = (x + c0) / WCanvas::kTile; t * WCanvas::kTile < x + c1 && t < changed.tiles_x; ++t)
                redrawn[size_t(ty)] = redrawn[size_t(ty)] || D[t];
        }
    const auto row_redrawn = [&](int cy) {
        const int ty = cy / WCanvas::kTile;
        return ty >= kTileRowsKnown || redrawn[size_t(ty)];
    };
    int parts = 0;
    for (int band = 0; band < kGameAreaH; band += kBandRows) {
        int lo = kGameAreaW, hi = 0, top = -1, bottom = 0;
        for (int row = band; row < std::min(band + kBandRows, kGameAreaH); ++row) {
            uint16_t* dst = g_lastFrame.data() + size_t(row) * kGameAreaW;
            const int cy = y + row;
            const bool on = cy >= y0 && cy < y1 && c0 < c1;
            const uint16_t* src = on ? canvas.Pixels() + size_t(cy) * size_t(canvas.GetW()) + size_t(x + c0) : nullptr;
            bool differs = false;
            if (known) {
                // the black outside the canvas stays; inside, the redrawn tiles' columns
                if (!on || !row_redrawn(cy)) continue;
                const uint8_t* D = changed.dirty + size_t(cy / WCanvas::kTile) * size_t(changed.tiles_x);
                for (int t = (x + c0) / WCanvas::kTile; t * WCanvas::kTile < x + c1; ++t) {
                    if (!D[t]) continue;
                    int t1 = t;
                    while ((t1 + 1) * WCanvas::kTile < x + c1 && D[t1 + 1]) ++t1;
                    const int a = std::max(t * WCanvas::kTile - x, c0), b = std::min((t1 + 1) * WCanvas::kTile - x, c1);
                    differs |= Refresh(dst + a, src + (a - c0), a, b - a, lo, hi);
                    t = t1;
                }
            } else {
                differs = Refresh(dst, nullptr, 0, on ? c0 : kGameAreaW, lo, hi);
                if (on) {
                    differs |= Refresh(dst + c0, src, c0, c1 - c0, lo, hi);
                    differs |= Refresh(dst + c1, nullptr, c1, kGameAreaW - c1, lo, hi);
                }
            }
            if (!differs) continue;
            if (top < 0) top = row;
            bottom = row + 1;
        }
        if (top < 0) continue;
        const WArea part{lo, top, hi - lo, bottom - top};
        if (parts > 0) {
            // the band below another part: one rectangle when it covers little more
            WArea& above = g_parts[size_t(parts - 1)];
            const int l = std::min(above.x, part.x), r = std::max(above.x + above.w, part.x + part.w);
            const int64_t merged = int64_t(r - l) * (part.y + part.h - above.y);
            if (above.y + above.h == part.y &&
                4 * merged <= 5 * (int64_t(above.w) * above.h + int64_t(part.w) * part.h)) {
                above = WArea{l, above.y, r - l, part.y + part.h - above.y};
                continue;
            }
        }
        g_parts[size_t(parts++)] = part;
    }
    g_haveLastFrame = true;
    if (whole)
        backend.Present(g_lastFrame.data(), kGameAreaW, kGameAreaW, kGameAreaH);
    else if (parts > 0)
        backend.PresentParts(g_lastFrame.data(), kGameAreaW, kGameAreaW, kGameAreaH, g_parts.data(),
                             parts - (g_plantedOmission.load(std::memory_order_relaxed) ? 1 : 0));
}

const WCanvas* WLastPresentedCanvas() { return g_haveLastFrame ? g_lastCanvas : nullptr; }

void WPlantPresentOmission(bool on) { g_plantedOmission.store(on); }

bool WReadShownFrame(std::vector<uint16_t>& pixels) {
    // (Every pixel is written when the read succeeds.)
    pixels.resize(size_t(kGameAreaW) * kGameAreaH);
    return WGetBackend().ReadShown(pixels.data(), kGameAreaW, kGameAreaW, kGameAreaH);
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

void WGetCursorPos(int& x, int& y) {
    if (g_app) {
        x = g_app->CursorX();
        y = g_app->CursorY();
        return;
    }
    WGetBackend().GetCursorPos(x, y);
}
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

// ---------------------------------------------------------------- stop signals

namespace {

// SIGTERM and SIGINT while the loop runs: the handler only notes the signal,
// the loop reads it at the top of each frame and ends the way a quit does.
volatile std::sig_atomic_t g_stopSignal = 0;
constexpr int kStopSignals[] = {SIGTERM, SIGINT};

extern "C" void NoteStopSignal(int sig) { g_stopSignal = sig; }

// The loop's handlers, and the ones it found, put back when it ends (a second
// signal during teardown then acts as it did before the loop).
class StopSignalScope {
public:
    StopSignalScope() {
        g_stopSignal = 0;
        struct sigaction on {};
        on.sa_handler = NoteStopSignal;
        sigemptyset(&on.sa_mask);
        for (size_t i = 0; i < std::size(kStopSignals); ++i) sigaction(kStopSignals[i], &on, &before_[i]);
    }
    ~StopSignalScope() {
        for (size_t i = 0; i < std::size(kStopSignals); ++i) sigaction(kStopSignals[i], &before_[i], nullptr);
    }
    StopSignalScope(const StopSignalScope&) = delete;
    StopSignalScope& operator=(const StopSignalScope&) = delete;

private:
    struct sigaction before_[std::size(kStopSignals)]{};
};

}  // namespace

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
    // The place of the last mouse message dispatched (main thread only).
    bool pointer_known = false;
    int pointer_x = 0, pointer_y = 0;
};

void WSetCursorPos(int x, int y) {
    WGetBackend().SetCursorPos(x, y);
    if (g_app) g_app->impl_->pointer_known = false;
}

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
    ++messages_sent_;
    if (msg >= WM_MOUSEMOVE && msg <= WM_MOUSEWHEEL) {
        impl_->pointer_known = true;
        impl_->pointer_x = LParamX(lParam);
        impl_->pointer_y = LParamY(lParam);
    }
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
    if (impl_->pointer_known) return impl_->pointer_x;
    int x = 0, y = 0;
    WGetBackend().GetCursorPos(x, y);
    return x;
}

int WApplication::CursorY() const {
    if (impl_->pointer_known) return impl_->pointer_y;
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

    const StopSignalScope stopSignals;
    WFramePacer pacer;
    pacer.Start(timeGetTime());
    while (!impl_->quit.load()) {
        if (const int sig = g_stopSignal) {
            std::fprintf(stderr, "engine: signal %d, ending\n", sig);
            Quit(0);
            break;
        }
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
