// Over the head of an actor: floating combat numbers, the speech bubble, the
// stall sign, name and title, the life bar and a pet's bar. Drawn before the
// actor's effects and body, so all of it lies in front of them.
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string_view>
#include <vector>

#include "core/InputState.h"
#include "core/Utf8.h"
#include "engine/GlyphObserver.h"
#include "engine/WCanvas.h"
#include "engine/WFont.h"
#include "engine/WPixel.h"
#include "scene/Person.h"
#include "scene/PersonPaint.h"
#include "scene/PersonScene.h"
#include "scene/RoleAttr.h"
#include "ui/EmoteIconSet.h"
#include "ui/TcaAnimation.h"
#include "ui/TcbImage.h"
#include "ui/TextLayout.h"
#include "ui/WordWrap.h"

namespace {

constexpr uint8_t kEsc = 27;
constexpr int kBarWidth = 35;
constexpr uint32_t kTitleColour = 0x39D339;
constexpr int kSpeechWidth = 140;  // the widest line of a speech bubble
constexpr int kSpeechRows = 5;     // rows of 16 pixels a bubble holds
constexpr int kBubblePad = 4;      // room between a bubble's text and its frame
// Where the name and the title start above the bubble's anchor (the name at 14
// above the name anchor, 19 below the bubble's), and the gap kept over them.
constexpr int kNameAbove = 5, kTitleAbove = -9, kLabelGap = 2;
constexpr int kEmoteWidth = 70;  // an emote takes ten columns
constexpr int kDotsWidth = 14;   // the ".." after a text cut short

bool IsLetter(uint8_t b) { return (b >= 'A' && b <= 'Z') || (b >= 'a' && b <= 'z'); }

uint32_t LetterColour(uint8_t b, uint32_t colour) {
    switch (b) {
        case 'N':
        case 'W': return 0xFFFFFF;
        case 'k': return 0x000000;
        case 'r': return 0x7F0000;
        case 'g': return 0x007F00;
        case 'b': return 0x00007F;
        case 'y': return 0x7F7F00;
        case 'm': return 0x7F007F;
        case 'c': return 0x007F7F;
        case 'w': return 0xBFBFBF;
        case 'K': return 0x7F7F7F;
        case 'R': return 0xFF0000;
        case 'G': return 0x00FF00;
        case 'B': return 0x0000FF;
        case 'Y': return 0xFFFF00;
        case 'M': return 0xFF00FF;
        case 'C': return 0x00FFFF;
        case 'e': return 0xFAD67E;
        case ':': return 0xEAEAEA;
        case 'p': return 0xF076FC;
        default: return colour;
    }
}

}  // namespace

int SpeechEscape(const char* s, int i, int n, uint32_t* colour) {
    const auto at = [&](int k) { return uint8_t(s[i + k]); };
    if (i + 6 < n && at(1) == '[' && at(2) == '1' && at(3) == ';' && at(4) == '3' && at(6) == 'm') {
        static constexpr uint32_t kBright[8] = {0,        0xFF0000, 0x00FF00, 0xFFFF00,
                                                0x0000FF, 0xFF00FF, 0x00FFFF, 0xFFFFFF};
        if (at(5) >= '1' && at(5) <= '7') *colour = kBright[at(5) - '0'];
        return 7;
    }
    if (i + 8 < n && std::memcmp(s + i + 1, "[2;37;0m", 8) == 0) {
        *colour = 0xFFFFFF;
        return 9;
    }
    if (i + 4 < n && at(1) == '[' && at(2) == '3' && at(4) == 'm') {
        static constexpr uint32_t kDim[8] = {0x000000, 0x7F0000, 0x007F00, 0x7F7F00,
                                             0x00007F, 0x7F007F, 0x007F7F, 0xBFBFBF};
        if (at(3) >= '0' && at(3) <= '7') *colour = kDim[at(3) - '0'];
        return 5;
    }
    if (i + 1 < n && (IsLetter(at(1)) || at(1) == '[' || at(1) == ']' || at(1) == ':')) {
        *colour = LetterColour(at(1), *colour);
        return 2;
    }
    return 1;
}

bool SpeechVipColour(const char* s, int i, int n, uint32_t* colour) {
    if (!(i + 5 < n && std::memcmp(s + i, "^vip*", 5) == 0 && IsLetter(uint8_t(s[i + 5])))) return false;
    switch (s[i + 5]) {
        case 'R': *colour = 0xFF0000; break;
        case 'G': *colour = 0x00FF00; break;
        case 'B': *colour = 0x0000FF; break;
        case 'Y': *colour = 0xFFFF00; break;
        case 'M': *colour = 0xFF00FF; break;
        case 'C': *colour = 0x00FFFF; break;
        case 'W': *colour = 0xFFFFFF; break;
        default: break;
    }
    return true;
}

uint32_t NameColour(const Person& p, uint32_t teamColour) {
    if (p.name_colored) return uint32_t(p.name_color);
    uint32_t c = 0x000000;
    switch (p.cType) {
        case 0:
        case 128: c = 0x96FFFF; break;
        case 1: c = 0x00FF00; break;
        case 2: c = 0x6DCFF6; break;
        case 16: c = 0xD2D210; break;
        case 17: c = 0xF0AAAA; break;
        case 18: c = 0xF38888; break;
        case 19: c = 0xF75555; break;
        case 20: c = 0xFA2222; break;
        case 21: c = 0xFF0000; break;
        case 129: c = 0xFFC800; break;
        case 130: c = 0xFFFFFF; break;
        case 131: c = 0xFFFF7F; break;
        case 160: c = 0xACAEF5; break;
        case 161: c = 0x00AEEF; break;
        case 162: c = 0x0072BC; break;
        case 163: c = 0x0054A6; break;
        case 164: c = 0x2E3192; break;
        default: break;
    }
    if (p.is_player == 2 && p.cType < 16 && p.cType != 1) c = teamColour;
    return c;
}

uint32_t GroundItemColour(uint8_t kind) {
    static constexpr uint32_t kColours[5] = {0xFFFFFF, 0x00FFFF, 0xFFFF00, 0xF076FC, 0x00FF00};
    return kind < 5 ? kColours[kind] : 0xFFFF00;
}

int LifeBarEmptyPieces(int32_t lifeBar) {
    // Wide arithmetic: the value comes from the server.
    const int64_t filled = std::clamp<int64_t>(int64_t(lifeBar) * kBarWidth / 50, 0, kBarWidth);
    return kBarWidth - int(filled);
}

void DrawLifeBarPieces(WCanvas& c, int x, int y, int32_t lifeBar, bool players) {
    const int k = players ? 0 : 2;
    const WSprite* column = Picture(g_personScene.bar_pictures[k + 1].get());
    const WSprite* frame = Picture(g_personScene.bar_pictures[k].get());
    for (int col = kBarWidth - LifeBarEmptyPieces(lifeBar); col < kBarWidth; ++col)
        DrawSprite(c, column, x - 19 + col, y);
    DrawSprite(c, frame, x - 19, y);
}

void DrawNameAndTitle(WCanvas& c, Person& p, int nx, int ny, uint16_t colour, bool withName) {
    const PersonPaint& pp = g_personPaint;
    // Names and titles arrive in fixed-size fields that need not be terminated.
    p.charname[sizeof p.charname - 1] = 0;
    p.title[sizeof p.title - 1] = 0;
    if (!pp.name_font || !pp.name_outline_font) return;
    if (p.name_width == 0) p.name_width = Person::TextWidth(p.charname);
    if (withName)
        p.name_run.Draw(c, *pp.name_font, *pp.name_outline_font, p.charname, nx - p.name_width / 2,
                        p.mount > 0 ? ny - 64 : ny - 14, colour);
    if (const char* t = p.GetTitle()) {
        if (p.title_width == 0) p.title_width = Person::TextWidth(t);
        p.title_run.Draw(c, *pp.name_font, *pp.name_outline_font, t, nx - p.title_width / 2,
                         p.mount > 0 ? ny - 78 : ny - 28, WPixel(kTitleColour));
    }
}

int PlaceNameAndTitle(Person& p, int nx, int ny, bool withName) {
    PersonPaint& pp = g_personPaint;
    const char* title = p.GetTitle();
    if ((!withName && !title) || !pp.name_font) return 0;
    if (withName && p.name_width == 0) p.name_width = Person::TextWidth(p.charname);
    if (title && p.title_width == 0) p.title_width = Person::TextWidth(title);
    const int w = std::max(withName ? int(p.name_width) : 0, title ? int(p.title_width) : 0);
    // Text rows are 14 pixels apart; the outline takes a pixel either side.
    const int bottom = p.mount > 0 ? ny - 50 : ny;
    LabelBox box;
    box.left = nx - w / 2 - 1;
    box.right = nx - w / 2 + w + 1;
    box.bottom = bottom;
    box.top = bottom - (title ? 28 : 14) - 1;
    box.owner = &p;
    return pp.PlaceLabel(box);
}

int PlaceActorLabels(Person& p, int nx, int ny, bool withName) {
    PlaceStallSign(p);
    return PlaceNameAndTitle(p, nx, ny, withName);
}

void Person::Anchor(int base, int* sx, int* sy) const {
    const PersonScene& s = g_personScene;
    if (iFlag == 1) {
        *sx = s.view_x + 430;
        *sy = s.view_y + base;
        return;
    }
    const int hx = g_hero ? g_hero->x : x, hy = g_hero ? g_hero->y : y;
    *sx = 48 * (x - hx) - deltax + s.view_base_x + 430;
    *sy = 32 * (hy - y) - deltay + s.view_base_y + base;
}

namespace {

void DrawFloatingNumbers(WCanvas& c, const Person& p) {
    const PersonPaint& pp = g_personPaint;
    int sx, sy;
    p.Anchor(302, &sx, &sy);
    for (int i = 0; i < Person::kFloatSlots; ++i) {
        const int64_t v = p.float_value[i];
        if (v == 0) continue;
        char text[16];
        std::snprintf(text, sizeof text, v > 0 ? "-%lld" : "+%lld", static_cast<long long>(v > 0 ? v : -v));
        const int n = int(std::strlen(text));
        int row = p.iFlag == 1 ? 0 : 1;
        if (text[0] == '+')
            row = 6;
        else if (p.float_kind[i] == 1)
            row = 4;
        else if (p.float_kind[i] == 2)
            row = 5;
        const int age = p.float_age[i];
        const TcaAnimation* font = pp.number_fonts[row][FloatSize(age)].get();
        const int a = FloatAlpha(age);
        const WSprite* zero = AnimFrame(font, 0);
        const int w = zero ? zero->GetW() : 0;
        const int x0 = sx - (w * n) / 2;
        const int y = sy - (age * 100) / 64 - 90;
        DrawFloatingDigits(c, font, text, x0, y, a);
        if (p.float_flag[i] != 0) {
            const WSprite* icon = Picture(pp.critical_icon.get());
            const WSprite* plus = AnimFrame(font, 10);
            const int w10 = plus ? plus->GetW() : 0;
            if (icon) DrawSpriteAlpha(c, icon, x0 + (n * w + w10) / 2 - icon->GetW() / 2, y, a);
        }
    }
}

// The emote icon that "#<digits>" at text[i] stands for, with the bytes it
// takes and its number; null when there is none.
const TcaAnimation* SpeechEmote(std::string_view text, size_t i, size_t* len, int* number = nullptr) {
    const size_t n = text.size();
    if (text[i] != '#' || i + 1 >= n || text[i + 1] < '0' || text[i + 1] > '9') return nullptr;
    int k = text[i + 1] - '0';
    *len = 2;
    if (i + 2 < n && text[i + 2] >= '0' && text[i + 2] <= '9') {
        k = 10 * k + (text[i + 2] - '0');
        *len = 3;
    }
    if (number) *number = k;
    return g_emoteIcons ? g_emoteIcons->Icon(k) : nullptr;
}

// A speech bubble laid out: its text's lines and their heights, and the size
// of the text inside the frame.
struct SpeechLayout {
    std::vector<WrapLine> wrapped;
    std::vector<bool> tall;  // a line holding an emote is two rows high
    bool cut = false;        // text is left over: the last line ends with ".."
    bool emotes = false;
    int text_w = 0, text_h = 0;
};

// Lays out the terminated copy `buffer` of a speech. The bubble's size comes
// from the text as the fonts draw it, wrapped at spaces (the layout's column
// count is an estimate from the bytes). Pieces of the text: escapes and the
// VIP prefix take no room, an emote ten columns, a character its glyph's
// width. A text that shows nothing has no lines.
SpeechLayout LaySpeechOut(const char* buffer) {
    const PersonPaint& pp = g_personPaint;
    const std::string_view text(buffer, std::strlen(buffer));
    const int n = int(text.size());
    SpeechLayout out;
    WChar glyph;
    const auto measure = [&](std::string_view t, size_t at, int* w) -> size_t {
        *w = 0;
        uint32_t ignored = 0;
        const uint8_t b = uint8_t(t[at]);
        if (b == kEsc) return size_t(SpeechEscape(buffer, int(at), n, &ignored));
        if (b == '^' && SpeechVipColour(buffer, int(at), n, &ignored)) return 6;
        size_t len = 0;
        if (SpeechEmote(t, at, &len)) {
            *w = kEmoteWidth;
            out.emotes = true;
            return len;
        }
        int next = int(at);
        const uint32_t code = DecodeUtf8Char(buffer, &next);
        if (code != 0 && pp.text_font13 && glyph.Create(*pp.text_font13, code, 0)) *w = glyph.GetWidth();
        return size_t(std::max(next - int(at), 1));
    };
    std::vector<WrapLine>& wrapped = out.wrapped;
    wrapped = WrapWords(text, kSpeechWidth, measure);
    // The bubble holds five rows.
    int rows = 0, widest = 0;
    for (size_t k = 0; k < wrapped.size(); ++k) {
        bool hasEmote = false;
        for (size_t i = wrapped[k].start; i < wrapped[k].end; ++i) {
            size_t len = 0;
            if (SpeechEmote(text, i, &len)) hasEmote = true;
        }
        const int need = hasEmote ? 2 : 1;
        if (rows + need > kSpeechRows) {
            wrapped.resize(k);
            out.cut = true;
            break;
        }
        rows += need;
        out.tall.push_back(hasEmote);
        widest = std::max(widest, wrapped[k].width);
    }
    if (rows == 0) {
        wrapped.clear();
        return out;
    }
    if (out.cut) widest = std::max(widest, wrapped.back().width + kDotsWidth);
    const int width = std::max((widest + 6) / 7, 1);  // columns of 7 pixels
    out.text_w = 7 * width;
    out.text_h = 16 * rows;
    return out;
}

// The bubble's text and frame with the text's top left at (bx, by).
void DrawBubble(WCanvas& c, const char* buffer, const SpeechLayout& layout, int bx, int by) {
    const PersonPaint& pp = g_personPaint;
    const std::string_view text(buffer, std::strlen(buffer));
    const int n = int(text.size());
    WChar glyph;
    uint32_t colour = 0xFFFFFF;
    int lineY = by;
    for (size_t k = 0; k < layout.wrapped.size(); ++k) {
        int penX = bx;
        const int glyphY = lineY + (layout.tall[k] ? 16 : 0);
        for (size_t i = layout.wrapped[k].start; i < layout.wrapped[k].end;) {
            const uint8_t b = uint8_t(text[i]);
            if (b == kEsc) {
                i += size_t(SpeechEscape(buffer, int(i), n, &colour));
                continue;
            }
            if (b == '^' && SpeechVipColour(buffer, int(i), n, &colour)) {
                i += 6;
                continue;
            }
            size_t len = 0;
            int number = 0;
            if (const TcaAnimation* icon = SpeechEmote(text, i, &len, &number)) {
                DrawSprite(c, AnimFrame(icon, g_emoteIcons->frames[number]), penX, lineY);
                penX += kEmoteWidth;
                i += len;
                continue;
            }
            int next = int(i);
            const uint32_t code = DecodeUtf8Char(buffer, &next);
            if (code == 0) break;
            i = size_t(std::max(next, int(i) + 1));
            if (!pp.text_font13 || !glyph.Create(*pp.text_font13, code, WPixel(colour))) continue;
            c.SetPos(penX, glyphY);
            c.Draw(glyph, 1);
            penX += glyph.GetWidth();
        }
        if (layout.cut && k + 1 == layout.wrapped.size() && pp.text_font14) {
            WChar dot(*pp.text_font14, '.', WPixel(colour));
            for (int d = 0; d < 2; ++d) {
                c.SetPos(penX + 7 * d, glyphY);
                c.Draw(dot, 1);
            }
        }
        lineY += layout.tall[k] ? 32 : 16;
    }

    // The frame around the text and its margin: the fill and the four sides
    // laid at their own sizes (the last one flush with the far end), then the
    // corners.
    const auto piece = [&](int k) { return Picture(pp.text_frame[k].get()); };
    const auto W = [&](int k) { return piece(k) ? piece(k)->GetW() : 0; };
    const auto H = [&](int k) { return piece(k) ? piece(k)->GetH() : 0; };
    const int left = bx - kBubblePad, top = by - kBubblePad;
    const int right = bx + layout.text_w + kBubblePad, bottom = by + layout.text_h + kBubblePad;
    const auto lay = [&](int k, int from, int to, int step, auto&& at) {
        if (!piece(k) || step <= 0) return;
        for (int v = from; v < to; v += step) at(std::min(v, to - step));
    };
    lay(0, top, bottom, H(0),
        [&](int py) { lay(0, left, right, W(0), [&](int px) { DrawSprite(c, piece(0), px, py); }); });
    lay(5, left, right, W(5), [&](int px) { DrawSprite(c, piece(5), px, top - H(5)); });
    lay(6, left, right, W(6), [&](int px) { DrawSprite(c, piece(6), px, bottom); });
    lay(7, top, bottom, H(7), [&](int py) { DrawSprite(c, piece(7), left - W(7), py); });
    lay(8, top, bottom, H(8), [&](int py) { DrawSprite(c, piece(8), right, py); });
    DrawSprite(c, piece(1), left - W(1), top - H(1));
    DrawSprite(c, piece(2), right, top - H(2));
    DrawSprite(c, piece(3), right, bottom);
    DrawSprite(c, piece(4), left - W(4), bottom);
}

// What a bubble's picture is drawn from besides its text: the fonts (and their
// generations) and the frame's pieces (and their pictures' bytes).
void BubbleParts(const void* (&parts)[Person::KeptSpeech::kParts], uint64_t (&generations)[2]) {
    const PersonPaint& pp = g_personPaint;
    parts[0] = pp.text_font13;
    parts[1] = pp.text_font14;
    generations[0] = pp.text_font13 ? pp.text_font13->Generation() : 0;
    generations[1] = pp.text_font14 ? pp.text_font14->Generation() : 0;
    for (int k = 0; k < PersonPaint::kFramePieces; ++k) {
        const WSprite* s = Picture(pp.text_frame[k].get());
        parts[2 + 2 * k] = s;
        parts[3 + 2 * k] = s ? s->Data() : nullptr;
    }
}

void DrawSpeech(WCanvas& c, Person& p, int labelLift) {
    const PersonPaint& pp = g_personPaint;
    RaiseChange(c);
    int ax, ay;
    p.Anchor(195, &ax, &ay);
    // A speaker off the screen shows no bubble: pulled in at an edge it would
    // stand away from him, over the panels there.
    int bodyX, bodyY;
    p.Anchor(302, &bodyX, &bodyY);
    const int viewTop = c.OriginY(), viewBottom = c.OriginY() + std::min(600, c.GetH() - c.OriginY());
    const int viewLeft = c.OriginX(), viewRight = c.OriginX() + std::min(800, c.GetW() - c.OriginX());
    if (ax < viewLeft || ax >= viewRight || bodyY < viewTop || ay >= viewBottom) return;
    ay -= labelLift;

    // A terminated copy: the text may fill its buffer.
    char buffer[Person::kSpeechSize + 1];
    std::memcpy(buffer, p.speech, Person::kSpeechSize);
    buffer[Person::kSpeechSize] = 0;

    // A bubble drawn again with the same text and parts is one picture, made
    // at its second draw and placed whole where the canvas lets that give the
    // same pixels (not while a watcher of the glyphs drawn looks on).
    const void* parts[Person::KeptSpeech::kParts];
    uint64_t generations[2];
    BubbleParts(parts, generations);
    Person::KeptSpeech* kept = p.kept_speech.get();
    const bool same = kept && !g_glyphDrawObserver && std::strcmp(kept->text, buffer) == 0 &&
                      std::equal(std::begin(parts), std::end(parts), std::begin(kept->parts)) &&
                      std::equal(std::begin(generations), std::end(generations), std::begin(kept->generations));
    static_assert(Person::KeptSpeech::kParts == 2 + 2 * PersonPaint::kFramePieces);
    SpeechLayout layout;
    if (!same || kept->picture.Empty()) {
        layout = LaySpeechOut(buffer);
        if (layout.wrapped.empty()) return;
    }
    const int textW = same ? kept->text_w : layout.text_w, textH = same ? kept->text_h : layout.text_h;

    // The bubble stands over the head with a margin of kBubblePad inside its
    // frame, its frame ending above the name (and title) drawn over the head,
    // and inside the screen.
    const auto piece = [&](int k) { return Picture(pp.text_frame[k].get()); };
    const auto W = [&](int k) { return piece(k) ? piece(k)->GetW() : 0; };
    const auto H = [&](int k) { return piece(k) ? piece(k)->GetH() : 0; };
    const int frameLeft = kBubblePad + std::max(W(1), W(7)), frameRight = kBubblePad + std::max(W(2), W(8));
    const int frameTop = kBubblePad + std::max(H(1), H(5)), frameBottom = kBubblePad + std::max(H(4), H(6));
    // The topmost line drawn over the head: the title, else the name.
    const int riding = p.mount > 0 ? 50 : 0;
    int labelTop = ay - riding + (p.GetTitle() ? kTitleAbove : kNameAbove);
    // A stall sign that stands higher (a nearer actor's name pushed it up) is
    // the topmost thing over the head.
    if (const LabelBox* sign = pp.PlacedOf(p.shopname, false)) labelTop = std::min(labelTop, sign->top);
    int bx = ax - textW / 2;
    int by = labelTop - kLabelGap - frameBottom - textH;
    // Inside the presented part of the canvas: 800 x 600 from its origin.
    bx = std::clamp(bx, viewLeft + frameLeft, std::max(viewLeft + frameLeft, viewRight - frameRight - textW));
    by = std::max(by, c.OriginY() + frameTop);
    // Clear of the role panel, which covers the top left corner.
    const int cornerRight = c.OriginX() + pp.hud_corner_w, cornerBottom = c.OriginY() + pp.hud_corner_h;
    if (bx - frameLeft < cornerRight && by - frameTop < cornerBottom) bx = cornerRight + frameLeft;

    if (same && !kept->picture.Empty()) {
        if (kept->picture.Place(c, bx, by)) return;
        layout = LaySpeechOut(buffer);  // (its parts go as they always do)
    }
    DrawBubble(c, buffer, layout, bx, by);
    if (layout.emotes || g_glyphDrawObserver) return;  // (emotes move from frame to frame)
    if (!same) {
        // Seen once: kept for the next draw to tell whether it is the same.
        if (!kept) kept = (p.kept_speech = std::make_unique<Person::KeptSpeech>()).get();
        std::memcpy(kept->text, buffer, sizeof kept->text);
        std::copy(std::begin(parts), std::end(parts), std::begin(kept->parts));
        std::copy(std::begin(generations), std::end(generations), std::begin(kept->generations));
        kept->text_w = textW;
        kept->text_h = textH;
        kept->composed = false;
        kept->picture.Clear();
        return;
    }
    if (kept->composed) return;
    // Drawn again unchanged: composed on a canvas of its own, frame and all,
    // for the draws to come; kept only when all of it lies inside that canvas.
    kept->composed = true;
    int margin = 16;  // room for the glyphs' ink past their cells
    for (int k = 0; k < PersonPaint::kFramePieces; ++k) margin = std::max(margin, 16 + std::max(W(k), H(k)));
    const int ox = kBubblePad + margin, oy = kBubblePad + margin;
    WCanvas scratch(textW + 2 * ox, textH + 2 * oy);
    if (!scratch.IsValid()) return;
    DrawBubble(scratch, buffer, layout, ox, oy);
    const uint8_t* shares = scratch.Remaining();
    const int sw = scratch.GetW(), sh = scratch.GetH();
    for (int k = 0; k < sw; ++k)
        if (shares[k] != 255 || shares[size_t(sh - 1) * size_t(sw) + size_t(k)] != 255) return;
    for (int r = 0; r < sh; ++r)
        if (shares[size_t(r) * size_t(sw)] != 255 || shares[size_t(r) * size_t(sw) + size_t(sw - 1)] != 255) return;
    kept->picture.Take(scratch, -ox, -oy);
}

void DrawBars(WCanvas& c, const Person& p, int nx, int ny) {
    const PersonPaint& pp = g_personPaint;
    const int pet = g_roleAttr && p.id > 0 ? g_roleAttr->FindPet(p.id) : -1;
    if (!(p.iFlag == 1 || p.is_player == 2 || pet != -1)) return;
    if (p.cType != 128 && !p.if_die && p.shopflag == 0)
        DrawLifeBarPieces(c, nx, p.mount > 0 ? ny - 50 : ny, p.life_bar, p.is_player != 0);
    if (pet < 0 || pet >= RoleAttr::kPetSlots) return;
    const int32_t* entry = g_roleAttr->pets[pet];
    int v = 0, last = 34;
    if ((entry[26] & 0xFF) == 0) {
        // The share comes from the server: the bar has 33 columns.
        v = std::clamp(int(int64_t(entry[21]) * 33 / 100), 0, 33);
        last = 32;
    } else {
        v = pp.pet_life_share ? std::clamp(pp.pet_life_share(p.id), 0, 35) : 0;
    }
    const WSprite* column = Picture(pp.magic_icons[1].get());
    for (int col = v; col <= last; ++col) DrawSpriteAlpha(c, column, nx - 18 + col, ny + 4, 255);
    DrawSprite(c, Picture(pp.magic_icons[0].get()), nx - 18, ny + 4);
}

}  // namespace

void Person::DrawOverhead(WCanvas* canvas) {
    if (!canvas || iFlag == 4 || cloth == 100) return;
    WCanvas& c = *canvas;
    const PersonPaint& pp = g_personPaint;
    // Names and titles arrive in fixed-size fields that need not be terminated.
    charname[sizeof charname - 1] = 0;
    title[sizeof title - 1] = 0;
    DrawFloatingNumbers(c, *this);
    // Placed first: the speech bubble stands over the name where it went (with
    // Alt held the all-names view has placed it already).
    const bool allNames = g_keyMods && g_keyMods->alt;
    const bool named = !allNames && !(cloth == 99 && hair >= 2000 && hair <= 2999);
    int nx, ny;
    Anchor(214, &nx, &ny);
    int lift = 0;
    if (allNames)
        lift = g_personPaint.LiftOf(this, false);
    else if (named)
        lift = PlaceActorLabels(*this, nx, ny, pp.overhead_flag != 0);
    else
        PlaceStallSign(*this);
    if (speech_timer != 0) DrawSpeech(c, *this, lift);
    DrawStallSign(canvas);
    if (!named) return;
    DrawNameAndTitle(c, *this, nx, ny - lift, WPixel(NameColour(*this)), pp.overhead_flag != 0);
    DrawBars(c, *this, nx, ny);
}
