#include "ui/NoticeBanner.h"

#include <algorithm>
#include <cstring>

#include "core/Charset.h"
#include "core/Config.h"
#include "engine/WCanvas.h"
#include "engine/WFile.h"
#include "engine/WPixel.h"
#include "ui/ColorCode.h"
#include "ui/GlyphWalker.h"
#include "ui/TextDraw.h"
#include "ui/TextFont.h"
#include "ui/ViewOrigin.h"
#include "ui/WordWrap.h"

namespace {

constexpr const char* kPack = "menu/notice.dat";
constexpr const char* kBackPicture = "menu/notice/back.tcb";
constexpr const char* kLatinFace = "Tahoma";
constexpr const char* kBig5Face = "細明體";
constexpr uint16_t kMeasurePixel = 0xFFFF;

bool IsLetter(uint8_t c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }

}  // namespace

NoticeBanner::NoticeBanner(MenuWindow* owner, int x, int y, int w, int h) {
    geom.Init(owner, x, y, w, h);
    text.reserve(kTextSize);  // Show never allocates

    const char* face = g_systemCodePage == 1 ? kBig5Face : kLatinFace;
    gdi_font = CreateGdiFont(FontDesc::Of(kFontHeight, 0, kFontWeight, face));
    if (gdi_font) font.Create(gdi_font, 0, 1024);

    const bool opened = WFile::OpenDataFile(kPack);
    back.Load(kBackPicture);
    if (opened) WFile::CloseDataFile(kPack);

    shown = 0;
    life = kLifeInitial;
    text.clear();

    // The picture decides the size; the banner sits centred across the screen
    // and a little below the middle of the game area.
    const int pw = back.HasPicture() ? std::max<int>(back.w, 0) : 0;
    const int ph = back.HasPicture() ? std::max<int>(back.h, 0) : 0;
    geom.w = pw;
    geom.h = ph;
    geom.x = (kScreenWidth - pw) / 2;
    geom.y = ph + (kPlaceHeight - ph) / 2;
    geom.dirty = 1;
}

NoticeBanner::~NoticeBanner() {
    font.Destroy();
    if (gdi_font) DeleteObject(gdi_font);
    gdi_font = nullptr;
    back.Release();
}

void NoticeBanner::Show(const char* t) {
    const char* shownText = t ? GbkToDisplay(t) : nullptr;
    if (!shownText) shownText = "";
    size_t n = strnlen(shownText, kMaxTextBytes);
    if (shownText[n] != 0) {
        // Cut before a character that would lose its trailing bytes.
        while (n > 0 && (static_cast<uint8_t>(shownText[n]) & 0xC0) == 0x80) --n;
    }
    text.assign(shownText, n);
    life = kLifeStart;
    shown = 1;
    lasting = 0;
}

void NoticeBanner::ShowLasting(const char* t) {
    Show(t);
    lasting = 1;
}

bool NoticeBanner::LetterColour(uint8_t letter, uint32_t& colour) {
    uint32_t c;
    switch (letter) {
        case 'R': c = 0xFF0000; break;
        case 'r': c = 0x7F0000; break;
        case 'G': c = 0x00FF00; break;
        case 'g': c = 0x007F00; break;
        case 'Y': c = 0xFFFF00; break;
        case 'y': c = 0x7F7F00; break;
        case 'B': c = 0x00007F; break;
        case 'b': c = 0x00007F; break;
        case 'M': c = 0xFF00FF; break;
        case 'm': c = 0x7F007F; break;
        case 'C': c = 0x00FFFF; break;
        case 'c': c = 0x007F7F; break;
        case 'W': c = 0xFFFFFF; break;
        case 'w': c = 0xBFBFBF; break;
        case 'K': c = 0x7F7F7F; break;
        case 'k': c = 0x000000; break;
        case 'N': c = kDefaultColour; break;
        case 'p': c = 0xF076FC; break;
        default: return false;
    }
    colour = c;
    return true;
}

int NoticeBanner::ReadEscape(const char* t, size_t len, uint32_t& colour) {
    if (!t || len == 0) return 0;
    if (len >= 2) {
        const uint8_t next = static_cast<uint8_t>(t[1]);
        // The bracket forms are the standard ones; an unfinished one is the ESC alone.
        if (next == '[') return ConsumeColorEscape(t, len, kDefaultColour, ColorTable::Standard, colour);
        if (IsLetter(next)) {
            LetterColour(next, colour);
            return 2;
        }
    }
    return 1;
}

int NoticeBanner::BackgroundAlpha(int32_t life) {
    if (life >= kFadeLife) return 255;
    if (life <= 0) return 0;
    return life * 255 / kFadeLife;
}

int NoticeBanner::MeasureText(const char* t) {
    if (!t) return 0;
    GlyphWalker walk(font, t, kMeasurePixel, 0, kTextSize);
    walk.ReadEscapes(&ReadEscape, kDefaultColour);
    int width = 0;
    while (walk.Next()) width += walk.Width();
    return width;
}

void NoticeBanner::Wrap() {
    GlyphWalker walk(font, text.c_str(), kMeasurePixel, 0, int(text.size()));
    walk.ReadEscapes(&ReadEscape, kDefaultColour);
    WrapWalked(walk, text, kBreakX - kTextLeft, WrapFit::Start, lines_);
}

int NoticeBanner::Grown() const {
    const int room = std::max(kScreenHeight - geom.h, 0);
    return std::min(std::max(int(lines_.size()) - kPictureLines, 0) * kLineStep, room);
}

void NoticeBanner::DrawAt(WCanvas& canvas, int x0, int y0, int grown) {
    AdvanceGlyphStamp(font);
    const char* t = text.c_str();
    const int len = int(text.size());

    int x, y;
    const int measured = MeasureText(t);
    if (measured <= kOneLineWidth && lines_.size() <= 1) {
        x = x0 + (geom.w - measured) / 2;
        y = y0 + (geom.h - font.GetHeight()) / 2;
    } else {
        x = x0 + kTextLeft;
        y = y0 + kFirstLineTop;
    }

    GlyphWalker walk(font, t, 0, 0, len);
    walk.ReadEscapes(&ReadEscape, kDefaultColour);
    walk.x = x;
    walk.y = y;
    size_t line = 0;
    while (walk.Next()) {
        const size_t at = size_t(walk.Start());
        while (line + 1 < lines_.size() && at >= lines_[line + 1].start) {
            ++line;
            walk.x = x0 + kTextLeft;
            walk.y = y0 + kFirstLineTop + int(line) * kLineStep;
        }
        if (line < lines_.size() && at >= lines_[line].end) continue;  // the spaces at a break
        if (int(line) >= kPictureLines + grown / kLineStep) break;     // (past the screen's room)
        if (!walk.Made()) continue;
        walk.Draw(canvas);
        walk.Advance();
    }

    // The background goes under the text (front-to-back canvas) and fades at
    // the end of the banner's life.
    if (back.HasPicture()) {
        back.sprite.SetUserData(BackgroundAlpha(life));
        grown_back_.Draw(canvas, back.sprite, x0, y0, grown, geom.h / 2, 1, 3);
    }
}

int NoticeBanner::Draw(WCanvas* canvas) {
    if (!canvas) return 0;
    canvas->change = 1;
    const ViewOrigin view = CurrentViewOrigin();
    // A text of more lines than the picture holds grows the banner about its
    // middle, never past the screen's edges.
    Wrap();
    const int grown = Grown();
    const int top = grown > 0 ? std::clamp(geom.y - grown / 2, 0, std::max(kScreenHeight - geom.h - grown, 0)) : geom.y;
    DrawAt(*canvas, view.x + geom.x, view.y + top, grown);
    if (!canvas->all_change) canvas->change = 0;

    if (!lasting) life -= kLifeStep;
    if (life <= 0) {
        shown = 0;
        life = kLifeStart;
    }
    return 0;
}
