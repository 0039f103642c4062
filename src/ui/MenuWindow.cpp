#include "ui/MenuWindow.h"

#include <cxxabi.h>

#include <cstdlib>
#include <map>
#include <mutex>
#include <string>
#include <typeindex>

#include "core/MissingData.h"
#include "engine/WCanvas.h"
#include "engine/WPixel.h"
#include "net/TakeEpoch.h"
#include "ui/DrawingWindow.h"
#include "ui/TcbImage.h"

MenuWindow::MenuWindow(int px, int py, int pw, int ph) : x(px), y(py), w(pw), h(ph) {
    ++made_;
    RaiseTakeEpoch();
}

MenuWindow::~MenuWindow() = default;

bool MenuWindow::IsShown() { return true; }
void MenuWindow::Show(bool) {}
void MenuWindow::Draw(WCanvas*) {}
int MenuWindow::OnLButtonDown(WPARAM, LPARAM) { return 1; }
int MenuWindow::OnLButtonUp(WPARAM, LPARAM) { return 1; }
int MenuWindow::OnMouseMove(WPARAM, LPARAM) { return 1; }
int MenuWindow::OnRButtonDown(WPARAM, LPARAM) { return 1; }
int MenuWindow::OnKeyDown(int, LPARAM) { return 1; }
int MenuWindow::OnHover(int, int) { return 1; }
int MenuWindow::Open(int) { return 1; }
int MenuWindow::Reserved(int) { return 1; }

bool MenuWindow::HitTest(int px, int py) {
    // 64-bit sums: a window placed near the int limits must not wrap.
    return px >= x && int64_t(px) <= int64_t(x) + w && py >= y && int64_t(py) <= int64_t(y) + h;
}

int MenuWindow::DrawOffset(WCanvas* canvas, int dx, int dy) {
    const int oldX = x, oldY = y;
    SetPos(x + dx, y + dy);
    DrawNamed(canvas);
    SetPos(oldX, oldY);
    return 1;
}

int MenuWindow::DrawKept(WCanvas* canvas, int dx, int dy) {
    uint64_t key = KeptDraw::Mix(uint64_t(uint32_t(x)) | uint64_t(uint32_t(y)) << 32, shown_version);
    key = KeptDraw::Mix(key, uint64_t(uint32_t(dx)) | uint64_t(uint32_t(dy)) << 32);
    key = KeptDraw::Mix(key, uint64_t(uint32_t(w)) | uint64_t(uint32_t(h)) << 32);
    key = KeptDraw::Mix(key, uint64_t(uint32_t(redraw)) | uint64_t(plain_frame) << 32);
    const KeptDraw kept(canvas, this, key, kept_memo, KeepsDraws());
    if (kept.Skip()) return 1;
    return DrawOffset(canvas, dx, dy);
}

namespace {
constinit thread_local const MenuWindow* g_drawingWindow = nullptr;
constinit thread_local bool g_drawingInactive = false;
constinit thread_local const TextHolder* g_drawingHolder = nullptr;
}  // namespace

const TextHolder* DrawingHolder() { return g_drawingHolder; }
TextHolderScope::TextHolderScope(int x, int y, int w, int h, const char* what, ImageButton* button)
    : holder_{x, y, w, h, what, button}, outer_(g_drawingHolder) {
    g_drawingHolder = &holder_;
}
TextHolderScope::~TextHolderScope() { g_drawingHolder = outer_; }

const MenuWindow* DrawingWindow() { return g_drawingWindow; }
WindowDrawnObserver g_windowDrawnObserver = nullptr;
bool DrawingInactiveText() { return g_drawingInactive; }
InactiveTextScope::InactiveTextScope(bool inactive) : outer_(g_drawingInactive) {
    g_drawingInactive = outer_ || inactive;
}
InactiveTextScope::~InactiveTextScope() { g_drawingInactive = outer_; }

void MenuWindow::DrawNamed(WCanvas* canvas) {
    MissingDataAsker asker(ClassName());
    const MenuWindow* outer = g_drawingWindow;
    g_drawingWindow = this;
    ++draw_count;
    Draw(canvas);
    // Front to back: drawn after the window's own parts, the frame lies behind them.
    if (plain_frame) DrawPlainFrame(canvas);
    g_drawingWindow = outer;
    if (g_windowDrawnObserver) g_windowDrawnObserver(*this);
}

void MenuWindow::SizeFromFrame(const TcbImage& frame, int fallbackW, int fallbackH) {
    plain_frame = frame.HasPicture() ? 0 : 1;
    w = plain_frame ? fallbackW : frame.w;
    h = plain_frame ? fallbackH : frame.h;
}

void MenuWindow::DrawPlainFrame(WCanvas* canvas) const {
    if (!canvas || w <= 0 || h <= 0) return;
    const uint16_t rim = RgbToPixel(0x5A4630), panel = RgbToPixel(0xD8C8A0);
    for (int row = 0; row < h; ++row) {
        const bool edge = row == 0 || row == h - 1;
        canvas->FillSpan(x, y + row, w, edge ? rim : panel);
        if (!edge) {
            canvas->FillSpan(x, y + row, 1, rim);
            canvas->FillSpan(x + w - 1, y + row, 1, rim);
        }
    }
}

const char* MenuWindow::ClassName() const {
    static std::mutex mutex;
    static std::map<std::type_index, std::string> names;
    const std::type_info& type = typeid(*this);
    std::lock_guard<std::mutex> lock(mutex);
    auto it = names.find(type);
    if (it == names.end()) {
        int status = 0;
        char* plain = abi::__cxa_demangle(type.name(), nullptr, nullptr, &status);
        it = names.emplace(type, status == 0 && plain ? plain : type.name()).first;
        std::free(plain);
    }
    return it->second.c_str();
}
