#include "ui/ChatLineFeed.h"

#include <ctime>

#include "engine/WFont.h"
#include "ui/EmoteIconSet.h"
#include "ui/FontCache.h"
#include "ui/TextDraw.h"

EmoteIconSet* ChatLineFeed::Emotes() const { return emotes ? emotes : g_emoteIcons; }

// The font is taken from the cache when first needed, so that a box that
// never shows text makes none.
WFont* ChatLineFeed::Font() const {
    if (!font) {
        FontDesc desc;
        desc.height = font_height_;
        desc.width = 0;
        desc.SetFace("Tahoma");
        font = g_fontCache.Get(desc);
    }
    return font;
}

int64_t ChatLineFeed::Now() const { return clock ? clock() : int64_t(std::time(nullptr)); }

int ChatLineFeed::GlyphWidth(uint32_t code) const {
    if (measure) return measure(code);
    WFont* f = Font();
    if (!f) return 0;
    const WGlyph* g = f->GetChar(code);
    return g ? g->advance : 0;
}

ChatLineRing::Metrics ChatLineFeed::LineMetrics(int charsPerLine) const {
    ChatLineRing::Metrics metrics;
    metrics.chars_per_line = charsPerLine;
    metrics.font_height = font_height_;
    metrics.glyph_width = [this](uint32_t code) { return GlyphWidth(code); };
    metrics.emotes = Emotes();
    if (WFont* f = Font()) AdvanceGlyphStamp(*f);
    return metrics;
}
