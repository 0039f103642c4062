// The glyphs drawn while a DrawnGlyphs lives (their code points and canvas
// rectangles), so that a test can tell which text a view drew and where: a
// page's last row is shown when its letters were drawn inside the view.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "engine/GlyphObserver.h"
#include "engine/WFont.h"
#include "ui/DrawingWindow.h"

class DrawnGlyphs {
public:
    struct Rect {
        int x, y, w, h;
        bool operator==(const Rect&) const = default;
    };
    struct Glyph {
        uint32_t code;
        int x, y, w, h;
        // The control that held the text as it was drawn (an empty rectangle:
        // none), on the canvas drawn on.
        Rect holder{0, 0, 0, 0};
    };

    DrawnGlyphs() {
        outer_ = g_glyphDrawObserver;
        outer_self_ = self_;
        self_ = this;
        g_glyphDrawObserver = &Observe;
    }
    ~DrawnGlyphs() {
        g_glyphDrawObserver = outer_;
        self_ = outer_self_;
    }
    DrawnGlyphs(const DrawnGlyphs&) = delete;
    DrawnGlyphs& operator=(const DrawnGlyphs&) = delete;

    void Clear() { glyphs.clear(); }
    // The letters drawn wholly inside `r`, in drawing order, blanks left out.
    // A letter's shadow (the same letter again one pixel right and down) is
    // not read again.
    std::string TextInside(Rect r) const {
        std::string out;
        for (const Glyph& g : Letters())
            if (Inside(g, r)) AppendLetter(out, g.code);
        return out;
    }
    // The letters drawn, in drawing order: blanks and shadows left out.
    std::vector<Glyph> Letters() const {
        std::vector<Glyph> out;
        for (size_t i = 0; i < glyphs.size(); ++i) {
            const Glyph& g = glyphs[i];
            const bool shadow =
                i > 0 && glyphs[i - 1].code == g.code && glyphs[i - 1].x + 1 == g.x && glyphs[i - 1].y + 1 == g.y;
            if (!shadow && g.code != ' ') out.push_back(g);
        }
        return out;
    }
    // The letters drawn while the control at `holder` held them.
    std::vector<Glyph> LettersHeldBy(Rect holder) const {
        std::vector<Glyph> out;
        for (const Glyph& g : Letters())
            if (g.holder == holder) out.push_back(g);
        return out;
    }
    // The letters drawn that do not lie wholly inside `r`.
    std::vector<Glyph> LettersOutside(Rect r) const {
        std::vector<Glyph> out;
        for (const Glyph& g : Letters())
            if (!Inside(g, r)) out.push_back(g);
        return out;
    }
    static bool Inside(const Glyph& g, Rect r) {
        return g.x >= r.x && g.y >= r.y && g.x + g.w <= r.x + r.w && g.y + g.h <= r.y + r.h;
    }
    // Whether the letters of `text` (its blanks dropped) were drawn inside `r`
    // one after another.
    bool Shows(const std::string& text, Rect r) const { return TextInside(r).find(Inked(text)) != std::string::npos; }
    // The letters of a text that draw ink: all but its blanks and line feeds.
    static std::string Inked(const std::string& text) {
        std::string inked;
        for (char c : text)
            if (c != ' ' && c != '\n') inked += c;
        return inked;
    }

    std::vector<Glyph> glyphs;

private:
    // (the texts checked are plain ASCII; any other letter reads as '?')
    static void AppendLetter(std::string& out, uint32_t c) { out += c < 0x80 ? char(c) : '?'; }
    static void Observe(WCanvas& canvas, const WGlyph& g, int x, int y, uint16_t pixel) {
        if (self_ && g.coverage && g.w > 0 && g.h > 0) {
            const TextHolder* h = DrawingHolder();
            self_->glyphs.push_back(
                {g.code, x + g.left, y + g.top, g.w, g.h, h ? Rect{h->x, h->y, h->w, h->h} : Rect{0, 0, 0, 0}});
        }
        if (self_ && self_->outer_) self_->outer_(canvas, g, x, y, pixel);
    }
    static inline DrawnGlyphs* self_ = nullptr;
    GlyphDrawObserver outer_ = nullptr;
    DrawnGlyphs* outer_self_ = nullptr;
};
