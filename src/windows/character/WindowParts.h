// WindowParts: what the small character windows (inspect, hair change, the
// mixing windows, the organisation pages) share: pack opening for the
// constructor, their button lists, pointer positions relative to the window,
// pictures and texts drawn from the window's origin, bounded text copies and
// the lines they send.
#pragma once
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string_view>

#include "engine/WTypes.h"

class DescPopup;
class GameCursor;
class MenuButton;
class MenuWindow;
class TcbImage;
class WCanvas;

namespace winparts {

// Opens a data pack for the constructor's loading and closes it again at the
// end of the scope (only when this scope opened it).
class PackScope {
public:
    explicit PackScope(const char* pack);
    ~PackScope();
    PackScope(const PackScope&) = delete;
    PackScope& operator=(const PackScope&) = delete;

private:
    const char* pack_;
    bool opened_;
};

// The pointer of a mouse message (x low, y high 16 bits, signed).
inline int PointX(LPARAM lParam) { return int(int16_t(uint32_t(lParam) & 0xFFFF)); }
inline int PointY(LPARAM lParam) { return int(int16_t((uint32_t(lParam) >> 16) & 0xFFFF)); }

// A window button: picture `image`, caption of display-text line `captionLine`
// (0 = none), tip of line `tipLine` (0 = none), run `click` on the press.
std::unique_ptr<MenuButton> MakeButton(MenuWindow* owner, int x, int y, const char* image, int captionLine, int tipLine,
                                       std::function<void()> click);

// The first of `count` buttons whose rectangle strictly holds the window point.
MenuButton* ButtonAt(MenuButton* const* list, int count, int rx, int ry);
// The release of the button under the window point; false when none is there.
bool ReleaseButtons(MenuButton* const* list, int count, int rx, int ry, WPARAM wParam, LPARAM lParam);
// The buttons at the window origin (ox, oy), translucent ones with alpha 140.
void DrawButtons(WCanvas* canvas, MenuButton* const* list, int count, int ox, int oy);
// Hover of the button under the window point: its hover state, the hovered
// button and its tip under it. False when no button is there.
bool HoverButtons(MenuButton* const* list, int count, int rx, int ry, WPARAM wParam, LPARAM lParam);

// What a window going away must not leave behind: its buttons as the hovered
// button, itself as the dragged window or as the description popup's subject.
void ForgetWindow(MenuWindow* window, MenuButton* const* list, int count);

// The game's description popup and cursor (null without a game).
DescPopup* Popup();
GameCursor* Cursor();
// Ends the cursor's mode unless it waits for a target or carries something.
void LeaveCursorUnlessBusy();

// A picture with its top-left at the canvas point; nothing when not loaded.
void DrawPicture(WCanvas* canvas, TcbImage& picture, int x, int y, int alpha = 255);
// A 13-pixel text (wrapped at `wrapWidth`, 0 none) at the canvas point.
void DrawLabel(WCanvas* canvas, int x, int y, const char* text, uint32_t rgb, int wrapWidth = 0);
// The same text on one line within `width` pixels from x (a table's column):
// a text too wide is cut and ends in "...".
void DrawLabelFitted(WCanvas* canvas, int x, int y, int width, const char* text, uint32_t rgb);
// The same text centred on the span of `width` pixels from x (a tab's caption),
// kept kLabelInset pixels off both ends: a text too wide is drawn smaller, down
// to kSmallestLabelHeight pixels, and cut as above when still too wide.
constexpr int kLabelInset = 3, kLabelHeight = 13, kSmallestLabelHeight = 11;
void DrawLabelCentred(WCanvas* canvas, int x, int width, int y, const char* text, uint32_t rgb);

// Copies at most cap - 1 bytes of `text` into dst, never cutting a character,
// always terminated.
void CopyText(std::string_view text, char* dst, size_t cap);
template <size_t Cap>
void CopyText(std::string_view text, char (&dst)[Cap]) {
    CopyText(text, dst, Cap);
}

// Sends a formatted line (the format ends in "%c%c" given 13, 10 or in "\r\n")
// through SendLineV: a line too long to send is not sent and the player is told.
void SendFormatted(const char* format, ...) __attribute__((format(printf, 1, 2)));

}  // namespace winparts
