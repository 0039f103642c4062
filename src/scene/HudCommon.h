// HudCommon: small drawing routines the game screen's HUD blocks share: the
// level insignia walk, the grey clock wipe over a picture, filled rectangles,
// the visible length of a text with colour escapes, the portrait caches and the
// fonts and switches the HUD borrows from the application.
//
// The game object's own pieces (WinGame::DrawLevelIcons, MeasureLevelIcons,
// FillRect, VisibleTextLength, GetBigPortrait, GetSmallPortrait, DrawBlindFog)
// are declared in WinGame.h and built on these.
#pragma once
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>

class TcaAnimation;
class TcbImage;
class WAlphaBitmap;
class WBitmap;
class WCanvas;
class WFont;

// --- level insignia -------------------------------------------------------

// Worth of the insignia pictures in the order the greedy walk takes them.
constexpr int kLevelIconUnits[4] = {27, 9, 3, 1};
// Horizontal step between two insignia.
constexpr int kLevelIconStep = 15;

// Number of insignia a row for `level` shows: the greedy walk over 27, 9, 3, 1
// (level 40: 27, 9, 3, 1 = 4; level 26: 9, 9, 3, 3, 1, 1 = 6). 0 for level <= 0.
int64_t LevelIconCount(int32_t level);

// --- clock wipe -----------------------------------------------------------

// Grey of a 5-6-5 pixel: the smallest of red, the 6-bit green and blue (green
// not scaled), written back as red m, green 2m, blue m (m x 0x0841).
uint16_t GreyPixel(uint16_t p);

// Copies the colours of `source` into `target` (same size) and greys the sector
// of `target` from 12 o'clock clockwise to `angle` degrees; only pixels whose
// alpha in `target` is non-zero are greyed. Angles below 0 wrap (-90 is 270),
// above 360 are taken modulo 360. A missing or empty picture, or two pictures
// of different sizes, change nothing. `mode` is not used. Returns 1 when the
// target was written, else 0.
int ClockWipeGrey(WAlphaBitmap* target, const WAlphaBitmap* source, int angle, int mode);

// --- texts ----------------------------------------------------------------

// Visible bytes of `text` up to its first line feed: colour escapes are not
// counted (a double-byte character counts its bytes). Null or empty: 0.
int VisibleTextLength(const char* text);

// The application's fonts and display mode the HUD draws with (not owned); the
// application fills them once its fonts exist. A missing font draws nothing.
struct HudText {
    WFont* label = nullptr;       // 14-pixel labels (DrawText)
    WFont* wrapped = nullptr;     // 13-pixel texts (DrawWrappedText, no wrap width)
    WFont* plain = nullptr;       // 16-pixel single lines (DrawPlainText)
    WFont* label_bold = nullptr;  // 14-pixel bold labels (the hotkey page)
    // The centre banner's title and subtitle fonts, each with a work copy of the
    // same description that faded glyphs are drawn through.
    WFont *banner = nullptr, *banner_work = nullptr, *banner_sub = nullptr, *banner_sub_work = nullptr;
    // True while the game runs in a window; the clock shows in full screen only.
    std::function<bool()> windowed;
};
extern HudText g_hudText;

// A shadowed text at the game-area position (x, y): the text in its colour,
// then in black one pixel right and down (under it, the canvas being front to
// back). Kinds of text as HudText names them.
enum class HudFont { kLabel, kWrapped, kPlain, kLabelBold };

// A picture, or frame `frame` of an animation, at the canvas point (x, y) with
// its alpha and blend mode; a missing picture or frame draws nothing.
void DrawHudPicture(WCanvas* canvas, TcbImage& picture, int x, int y, int alpha = 255, int mode = 0);
// `count` copies of `square` side by side from (x, y), `step` pixels apart,
// each blended by its user data (mode 3). A square of one colour that tiles the
// row (step equal to its width) is drawn as one blended run a pixel row: the
// same pixels as square by square, without a draw for each.
void DrawSquareRow(WCanvas& canvas, const WBitmap& square, int x, int y, int count, int step);
void DrawHudFrame(WCanvas* canvas, TcaAnimation& anim, int frame, int x, int y, int alpha = 255, int mode = 0);
void DrawHudText(WCanvas& canvas, HudFont font, int x, int y, const char* text, uint32_t rgb, bool shadow);
// The width in pixels of `text` in that font (0 without the font).
int HudTextWidth(HudFont font, const char* text);

// --- portraits ------------------------------------------------------------

// One cached portrait: the model asked for (99 for NPC portraits), the NPC
// number for model 99 (else 0) and the picture, owned by the entry.
struct PortraitEntry {
    int32_t model = 0;
    int32_t npc_id = 0;
    std::unique_ptr<TcbImage> image;

    PortraitEntry();
    ~PortraitEntry();
    // Deletes the picture (the entry leaves its cache).
    void Release();
};

// A first-in-first-out cache of at most ten portraits from the pack
// "menu/pic.dat". A hit does not move an entry; a miss in a full cache evicts
// the oldest loaded one. A model other than 99 that fails to load falls back to
// the cache's default picture and stays cached so; an NPC portrait that fails
// is not kept and gives null.
class PortraitCache {
public:
    static constexpr int kCapacity = 10;
    static constexpr int32_t kNpcModel = 99;
    enum class Size { kBig, kSmall };

    explicit PortraitCache(Size size) : size_(size) {}
    ~PortraitCache();
    PortraitCache(const PortraitCache&) = delete;
    PortraitCache& operator=(const PortraitCache&) = delete;

    // The picture of `model` (for model 99 the NPC portrait `npcId`), or null.
    TcbImage* Get(int32_t model, int32_t npcId);
    // Releases every entry.
    void Clear();
    const std::deque<std::unique_ptr<PortraitEntry>>& Entries() const { return entries_; }

private:
    Size size_;
    std::deque<std::unique_ptr<PortraitEntry>> entries_;
};
