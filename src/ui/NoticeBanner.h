// NoticeBanner: one short notice in the middle of the game screen. Whoever has
// something to announce (a refused command, a server notice, a warning of the
// send path) calls Show; the frame loop draws the banner while it is shown. It
// stays at full strength for 42 frames, fades out over the next 9 and then hides
// itself (51 frames, about 1.7 seconds at 30 frames per second). A new notice
// replaces the current one at once and starts its life again.
//
// The text is drawn in the banner's own bold font over the background picture
// "menu/notice/back.tcb", which also gives the banner its size and place. Colour
// escapes in the text change the colour of what follows (the banner's letter
// table differs from the standard one: ESC 'B' is dark blue, ESC 'N' white).
// A text that measures up to 308 pixels is centred on one line; a longer one
// starts at the upper left of the picture and breaks before each character
// that starts at 340 pixels or further: between two words (at the last space
// before it, unless the word is a whole line long), or between two characters
// of a text without spaces (CJK), never before a closing mark. A line feed
// starts a line. The picture holds two lines; a text of more grows the banner
// (the picture's middle row repeated) about its middle, within the screen.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/FontFaces.h"
#include "engine/WFont.h"
#include "ui/ControlGeom.h"
#include "ui/GrownPicture.h"
#include "ui/TcbImage.h"
#include "ui/WordWrap.h"

class MenuWindow;
class WCanvas;

class NoticeBanner {
public:
    static constexpr int kTextSize = 200;  // 199 bytes of text and the terminator
    static constexpr int kMaxTextBytes = kTextSize - 1;
    static constexpr int kFontHeight = 14;
    static constexpr int kFontWeight = 700;
    static constexpr int32_t kLifeStart = 510;    // after Show
    static constexpr int32_t kLifeInitial = 255;  // at construction
    static constexpr int32_t kLifeStep = 10;      // per drawn frame
    static constexpr int32_t kFadeLife = 100;     // below this the background fades
    static constexpr int kOneLineWidth = 308;     // widest text that is centred
    static constexpr int kBreakX = 340;           // a longer text breaks here
    static constexpr int kTextLeft = 32;
    static constexpr int kFirstLineTop = 14;
    static constexpr int kSecondLineTop = 32;
    static constexpr int kLineStep = kSecondLineTop - kFirstLineTop;
    static constexpr int kPictureLines = 2;  // the lines the picture holds
    static constexpr int kScreenWidth = 800, kScreenHeight = 600;
    static constexpr int kPlaceHeight = 570;
    static constexpr uint32_t kDefaultColour = 0xFFFFFF;

    // The position and size given are replaced by the background picture's.
    // The game object makes the one banner; the arguments may be left out.
    explicit NoticeBanner(MenuWindow* owner = nullptr, int x = 0, int y = 0, int w = 0, int h = 0);
    ~NoticeBanner();
    NoticeBanner(const NoticeBanner&) = delete;
    NoticeBanner& operator=(const NoticeBanner&) = delete;

    // Shows the display form of a text (cut to 199 bytes, never inside a UTF-8
    // character) with a fresh life. A null text shows an empty notice.
    void Show(const char* text);
    // As Show, but the notice stays at full strength until the player acts
    // (EndLasting, on the next press or key).
    void ShowLasting(const char* text);
    // The notice shown now stays until the player acts (as ShowLasting).
    void KeepUntilActed() {
        if (shown) lasting = 1;
    }
    void EndLasting() {
        if (lasting) shown = 0;
        lasting = 0;
    }
    void Hide() {
        shown = 0;
        lasting = 0;
    }
    bool IsShown() const { return shown != 0; }

    // Draws the text and the background at the banner's place in the game area
    // and ages the banner by one frame. Returns 0.
    int Draw(WCanvas* canvas);

    // Width of a text in the banner's font: colour escapes take no room.
    int MeasureText(const char* text);
    // Alpha of the background for a life value: 255 down to 100, then fading.
    static int BackgroundAlpha(int32_t life);
    // Colour of ESC and a letter in the banner's table; false for any other byte
    // (the colour is then unchanged).
    static bool LetterColour(uint8_t letter, uint32_t& colour);
    // Reads the escape at text[0] (ESC) within `len` bytes, updates `colour` and
    // returns the bytes it takes: 7, 9 or 5 for the bracket forms, 2 for ESC and
    // a letter, 1 for an ESC that starts no form.
    static int ReadEscape(const char* text, size_t len, uint32_t& colour);

    ControlGeom geom;
    std::string text;  // the notice, at most 199 bytes
    WFont font;        // 14-pixel bold
    TcbImage back;     // background picture
    int32_t life = kLifeInitial;
    HFONT gdi_font = nullptr;  // the description under `font`
    uint8_t shown = 0;
    uint8_t lasting = 0;  // shown until the player acts

    // Rows the banner grows by for the lines of its text (as last wrapped).
    int Grown() const;

private:
    void DrawAt(WCanvas& canvas, int x0, int y0, int grown);
    // Breaks the text into lines_ (the spaces at a break belong to neither line).
    void Wrap();
    std::vector<WrapLine> lines_;  // kept from frame to frame
    GrownPicture grown_back_;
};
