#include "ui/ChatLineDraw.h"

#include <algorithm>
#include <cstring>

#include "core/Utf8.h"
#include "engine/WCanvas.h"
#include "engine/WFont.h"
#include "engine/WObject.h"
#include "engine/WPixel.h"
#include "ui/ChatLineRing.h"
#include "ui/ColorCode.h"
#include "ui/EmoteIconSet.h"
#include "ui/KeptGlyphs.h"
#include "ui/LinkToken.h"
#include "ui/TcaAnimation.h"

namespace {

constexpr int kUnderlineLength = 8;
constexpr int kUnderlineDrop = 14;
constexpr int kShadeStep = 6;
constexpr int kShadeAlpha = 100;
constexpr int kEmoteAlpha = 255;
constexpr int kEmoteUnits = 7;
constexpr char kVipPrefix[] = "^vip*";
constexpr int kVipLen = 6;  // the prefix and its letter

bool IsAsciiLetter(uint8_t c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }

void DrawShade(WCanvas& canvas, WBitmap* shade, int x, int y) {
    if (!shade) return;
    shade->SetUserData(kShadeAlpha);
    canvas.SetPos(x, y);
    canvas.Draw(*shade, 3);
}

}  // namespace

int ReadChatEscape(const char* text, int len, uint32_t defaultColour, uint32_t& colour, int* underline,
                   bool* recognised) {
    if (recognised) *recognised = false;
    if (!text || len <= 0 || uint8_t(text[0]) != kEscByte) return 0;
    if (len < 2) return 1;
    const uint8_t c = uint8_t(text[1]);
    if (c == '[') {
        uint32_t out = colour;
        const int n = ConsumeColorEscape(text, size_t(len), defaultColour, ColorTable::Standard, out);
        if (n > 1) {
            if (recognised) *recognised = true;
            colour = out;
            return n;
        }
        if (underline) *underline = 1;
        return 2;
    }
    if (c == ']') {
        if (underline) *underline = 0;
        return 2;
    }
    uint32_t out;
    bool known = true;
    if (c == 'e')
        out = 0xFAD67E;
    else if (c == ':')
        out = 0xEAEAEA;
    else if (c == 'p')
        known = false;  // not a chat colour
    else if (IsAsciiLetter(c))
        known = ColorOfLetter(c, defaultColour, ColorTable::Standard, out);
    else
        return 1;
    if (known) {
        colour = out;
        if (recognised) *recognised = true;
    }
    return 2;
}

bool VipColour(char letter, uint32_t& colour) {
    switch (letter) {
        case 'B': colour = 0x0000FF; return true;
        case 'C': colour = 0x00FFFF; return true;
        case 'G': colour = 0x00FF00; return true;
        case 'M': colour = 0xFF00FF; return true;
        case 'R': colour = 0xFF0000; return true;
        case 'W': colour = 0xFFFFFF; return true;
        case 'Y': colour = 0xFFFF00; return true;
        default: return false;
    }
}

namespace {
// What decides the glyphs of the rest of a chat line, from where its first
// glyph goes on, besides that rest and the font: the style, the colour there,
// whether emote codes are read, and (in units) the pen's place against the
// line's start and the units counted so far.
TextCall ChatLineCall(WFont* font, const char* rest, const ChatLineStyle& style, bool markerSet, uint32_t colour,
                      int pen, int units) {
    TextCall call;
    call.drawer = TextDrawer::kChatLine;
    call.font = font;
    call.colour = colour;
    call.layout[0] = int32_t(style.shadow) | int32_t(style.underline_escapes) << 1 |
                     int32_t(style.emotes_need_marker) << 2 | int32_t(markerSet) << 3 |
                     int32_t(style.fixed_emote_width) << 4;
    call.layout[1] = int32_t(style.default_colour);
    call.layout[2] = int32_t(uint64_t(style.override_colour) >> 32);
    call.layout[3] = int32_t(uint32_t(uint64_t(style.override_colour)));
    call.layout[4] = style.unit_width;
    call.layout[5] = style.unit_width > 0 ? pen * 4096 + units : 0;
    call.text = rest;
    return call;
}
}  // namespace

bool DrawChatLine(WCanvas& canvas, WFont* font, EmoteIconSet* emotes, const char* line, int x, int y,
                  const ChatLineStyle& style) {
    if (!line) return false;
    // From its first glyph on, a line of glyphs alone (no emote, link,
    // underline or shade after that) drawn again unchanged is drawn from its
    // kept glyphs: what goes before (a channel's icon) is drawn as ever.
    KeptGlyphs* keep = nullptr;
    bool keepable = font && !style.expired && !style.shade;
    int kx = x, ky = y;  // where the kept glyphs start
    const auto drop = [&keep] {
        if (keep) keep->Clear();
        keep = nullptr;
    };
    const bool markerSet = style.marker && line[0] == 1;
    const char* text = style.marker ? line + 1 : line;
    const int len = int(std::strlen(text));
    const int x0 = x;
    uint32_t colour = style.default_colour;
    int underline = 0;
    int units = 0;
    bool bigEmote = false;
    WChar glyph;
    const uint16_t black = RgbToPixel(0);

    auto drawGlyph = [&](uint32_t code) {
        int w = 0;
        if (font && glyph.Create(*font, code, RgbToPixel(colour))) {
            w = glyph.GetWidth();
            if (!style.expired) {
                canvas.SetPos(x, y);
                canvas.Draw(glyph, 1);
                if (keep) {
                    keep->Add(glyph, x - kx, y - ky);
                    keep->EndAt(x - kx, y - ky);
                }
                if (style.shadow && glyph.Create(*font, code, black)) {
                    canvas.SetPos(x + 1, y + 1);
                    canvas.Draw(glyph, 1);
                    if (keep) {
                        keep->Add(glyph, x + 1 - kx, y + 1 - ky);
                        keep->EndAt(x + 1 - kx, y + 1 - ky);
                    }
                }
                if (underline) {
                    drop();
                    canvas.FillSpan(x, y + kUnderlineDrop, kUnderlineLength, RgbToPixel(colour));
                    if (style.shadow) canvas.FillSpan(x + 1, y + kUnderlineDrop + 1, kUnderlineLength, black);
                }
            }
        }
        DrawShade(canvas, style.shade, x, y);
        x += w;
        units += 1;
    };
    auto keepUnits = [&] {
        if (style.unit_width > 0) x = std::max(x, x0 + units * style.unit_width);
    };

    int i = 0;
    while (i < len) {
        const uint8_t b = uint8_t(text[i]);
        if (b == kEscByte) {
            bool recognised = false;
            const int n = ReadChatEscape(text + i, len - i, style.default_colour, colour,
                                         style.underline_escapes ? &underline : nullptr, &recognised);
            if (recognised && style.override_colour != -1) colour = uint32_t(style.override_colour);
            i += n > 0 ? n : 1;
            continue;
        }
        if (b == '^' && i + kVipLen <= len && std::memcmp(text + i, kVipPrefix, kVipLen - 1) == 0 &&
            IsAsciiLetter(uint8_t(text[i + kVipLen - 1]))) {
            VipColour(text[i + kVipLen - 1], colour);
            i += kVipLen;
            continue;
        }
        if (IsLinkStart(text + i)) {
            drop();
            int length = 0;
            DrawLinkToken(text + i, font, &canvas, &x, y, &length, style.shadow && !style.expired);
            i += length > 0 ? length : 1;
            keepUnits();
            continue;
        }
        int emote = 0, codeLen = 0;
        if ((!style.emotes_need_marker || markerSet) && ReadEmoteCode(text + i, &emote, &codeLen)) {
            drop();  // (what it draws depends on the icons there are)
            const TcaAnimation* icon = emotes ? emotes->Icon(emote) : nullptr;
            if (icon) {
                const int frameIndex = std::clamp(emotes->frames[emote], 0, icon->count - 1);
                const FrameSprite* frame = icon->Frame(frameIndex);
                const int w = icon->Frame(0) ? icon->Frame(0)->GetW() : 0;
                const int slot = style.fixed_emote_width ? ChatLineRing::kEmoteWidth : (w + 6) / 7 * 7;
                const bool big = emote < ChatLineRing::kFirstChannelIcon;
                if (frame && !style.expired) {
                    const uint8_t saved = canvas.change;
                    if (emotes->last_drawn[emote] != frameIndex) canvas.change = 1;
                    FrameSprite& sprite = icon->frames[size_t(frameIndex)];
                    sprite.SetUserData(kEmoteAlpha);
                    canvas.SetPos(x + (ChatLineRing::kEmoteWidth - w) / 2, big ? y - style.emote_rise : y);
                    canvas.Draw(sprite, 3);
                    canvas.change = saved;
                    emotes->last_drawn[emote] = frameIndex;
                }
                if (style.shade) {
                    for (int s = 0; s < ChatLineRing::kEmoteWidth; s += kShadeStep) {
                        DrawShade(canvas, style.shade, x + s, y);
                        if (style.shade_double_rise) DrawShade(canvas, style.shade, x + s, y - style.shade_double_rise);
                    }
                }
                bigEmote = bigEmote || big;
                x += slot;
                units += style.fixed_emote_width ? 0 : kEmoteUnits;
                i += codeLen;
                keepUnits();
                continue;
            }
            if (style.fixed_emote_width) x += ChatLineRing::kEmoteWidth;
        }
        int at = i;
        const uint32_t code = DecodeUtf8Char(text, &at);
        if (code == 0 || at <= i) break;
        if (keepable) {
            keepable = false;
            kx = x;
            ky = y;
            if (!underline &&  // (an underline the text before turned on goes on)
                DrawKeptText(canvas, ChatLineCall(font, text + i, style, markerSet, colour, x - x0, units), x, y,
                             &keep))
                return bigEmote;
        }
        drawGlyph(code);
        i = at;
        keepUnits();
    }
    return bigEmote;
}

int FindChatElement(const char* text, int len, bool countEmotes, int x0, int x, int half, bool upperRow) {
    if (!text) return -1;
    int p = x0;
    int i = 0;
    while (i < len && text[i]) {
        const uint8_t b = uint8_t(text[i]);
        if (b == kEscByte) {
            uint32_t colour = 0;
            const int n = ReadChatEscape(text + i, len - i, 0, colour, nullptr, nullptr);
            i += n > 0 ? n : 1;
            continue;
        }
        if (IsLinkStart(text + i)) {
            LinkToken token;
            ParseLinkToken(text + i, &token);
            if (!token.complete || token.length <= 0) {
                ++i;
                continue;
            }
            p += token.name_chars * half;
            if (p > x) return i;
            i += token.length;
            continue;
        }
        int emote = 0, codeLen = 0;
        if (countEmotes && ReadEmoteCode(text + i, &emote, &codeLen)) {
            p += ChatLineRing::kEmoteWidth;
            if (p >= x) return i;
            i += codeLen;
            continue;
        }
        // A character, stepped whole so that the offset never falls inside one.
        p += b >= 0x80 ? 2 * half : half;
        if (p >= x) return upperRow ? -1 : i;
        i += Utf8StepOf(b);
    }
    return -1;
}
