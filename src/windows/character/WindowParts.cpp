#include "windows/character/WindowParts.h"

#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <cstring>

#include "core/InputState.h"
#include "core/TextTable.h"
#include "engine/WCanvas.h"
#include "engine/WFile.h"
#include "net/SendLine.h"
#include "scene/GameCursor.h"
#include "scene/Hover.h"
#include "scene/HudCommon.h"
#include "scene/WinGame.h"
#include "ui/DescPopup.h"
#include "ui/FontCache.h"
#include "ui/MenuButton.h"
#include "ui/TcbImage.h"
#include "ui/TextDraw.h"
#include "ui/TextRenderer.h"

namespace winparts {

PackScope::PackScope(const char* pack) : pack_(pack), opened_(WFile::OpenDataFile(pack)) {}

PackScope::~PackScope() {
    if (opened_) WFile::CloseDataFile(pack_);
}

std::unique_ptr<MenuButton> MakeButton(MenuWindow* owner, int x, int y, const char* image, int captionLine, int tipLine,
                                       std::function<void()> click) {
    auto b = std::make_unique<MenuButton>(owner, x, y, 0, 0, captionLine ? GetTextLine(captionLine) : nullptr);
    b->LoadImage(image);
    if (tipLine) b->SetTip(GetTextLine(tipLine));
    b->translucent = 1;
    b->on_click = std::move(click);
    return b;
}

MenuButton* ButtonAt(MenuButton* const* list, int count, int rx, int ry) {
    for (int i = 0; i < count; ++i)
        if (list[i] && list[i]->HitTest(rx, ry)) return list[i];
    return nullptr;
}

bool ReleaseButtons(MenuButton* const* list, int count, int rx, int ry, WPARAM wParam, LPARAM lParam) {
    MenuButton* b = ButtonAt(list, count, rx, ry);
    if (!b) return false;
    b->OnLButtonUp(wParam, lParam);
    return true;
}

void DrawButtons(WCanvas* canvas, MenuButton* const* list, int count, int ox, int oy) {
    for (int i = 0; i < count; ++i)
        if (list[i]) list[i]->Draw(canvas, ox, oy, MenuButton::kAbsoluteAlpha);
}

bool HoverButtons(MenuButton* const* list, int count, int rx, int ry, WPARAM wParam, LPARAM lParam) {
    MenuButton* b = ButtonAt(list, count, rx, ry);
    if (!b) return false;
    b->Hover(wParam, lParam, Popup());
    return true;
}

void ForgetWindow(MenuWindow* window, MenuButton* const* list, int count) {
    for (int i = 0; i < count; ++i)
        if (list[i] && g_hoverButton == static_cast<HoverButton*>(list[i])) g_hoverButton = nullptr;
    if (g_dragWindow == window) g_dragWindow = nullptr;
    if (DescPopup* popup = Popup(); popup && popup->subject == window) popup->subject = nullptr;
}

DescPopup* Popup() { return g_game ? g_game->desc_popup.get() : nullptr; }

GameCursor* Cursor() { return g_game ? g_game->cursor.get() : nullptr; }

void LeaveCursorUnlessBusy() {
    if (GameCursor* c = Cursor(); c && !hover::IsBusyMode(c->mode)) c->LeaveMode();
}

void DrawPicture(WCanvas* canvas, TcbImage& picture, int x, int y, int alpha) {
    if (canvas) DrawHudPicture(canvas, picture, x, y, alpha, alpha == 255 ? 0 : 3);
}

void DrawLabel(WCanvas* canvas, int x, int y, const char* text, uint32_t rgb, int wrapWidth) {
    if (!canvas || !text || !*text) return;
    DrawWrappedText(canvas, g_hudText.wrapped, g_hudText.wrapped, x, y, text, rgb, wrapWidth, 0);
}

void DrawLabelFitted(WCanvas* canvas, int x, int y, int width, const char* text, uint32_t rgb) {
    if (!canvas || !text || !*text) return;
    char fitted[256];
    TextRenderer::FitWithEllipsis(g_hudText.wrapped, text, width, fitted, sizeof fitted);
    DrawLabel(canvas, x, y, fitted, rgb);
}

void DrawLabelCentred(WCanvas* canvas, int x, int width, int y, const char* text, uint32_t rgb) {
    if (!canvas || !text || !*text || !g_hudText.wrapped) return;
    // A caption a little too wide takes a smaller font before it is cut.
    const int room = width - 2 * kLabelInset;
    WFont* font = g_hudText.wrapped;
    int height = kLabelHeight;
    while (TextRenderer::MeasureText(font, text) > room && height > kSmallestLabelHeight) {
        WFont* smaller = MenuTextFont(--height);
        if (!smaller) break;
        font = smaller;
    }
    char fitted[256];
    const int w = TextRenderer::FitWithEllipsis(font, text, room, fitted, sizeof fitted);
    DrawWrappedText(canvas, font, font, x + std::max(0, (width - w) / 2), y + (kLabelHeight - height) / 2, fitted, rgb,
                    0, 0);
}

void CopyText(std::string_view text, char* dst, size_t cap) {
    if (!dst || cap == 0) return;
    const size_t end = text.find('\0');
    if (end != std::string_view::npos) text = text.substr(0, end);
    size_t n = text.size() < cap - 1 ? text.size() : cap - 1;
    if (n < text.size())
        while (n > 0 && (uint8_t(text[n]) & 0xC0) == 0x80) --n;
    if (n) std::memcpy(dst, text.data(), n);
    std::memset(dst + n, 0, cap - n);
}

void SendFormatted(const char* format, ...) {
    va_list args;
    va_start(args, format);
    SendLineV("", format, args);
    va_end(args);
}

}  // namespace winparts
