#include "ui/FontCache.h"

#include "core/Config.h"
#include "engine/WFont.h"
#include "ui/TextFont.h"

FontCache g_fontCache;

FontCache::~FontCache() { Clear(); }

void FontCache::Clear() {
    for (auto& f : fonts)
        if (f) f->Destroy();
    fonts.clear();
    descs.clear();
    for (HFONT& g : gdi_fonts) {
        if (g) DeleteObject(g);
        g = nullptr;
    }
    gdi_fonts.clear();
    count = 0;
    capacity = 0;
}

int FontCache::Find(const FontDesc& desc) const {
    for (int i = 0; i < count; ++i)
        if (descs[size_t(i)] && descs[size_t(i)]->Compare(desc) == 0) return i;
    return -1;
}

WFont* FontCache::Get(const FontDesc& desc) {
    int i = Find(desc);
    if (i < 0) {
        if (!Add(desc)) return nullptr;
        i = Find(desc);
        if (i < 0) return nullptr;
    }
    return fonts[size_t(i)].get();
}

bool FontCache::Add(const FontDesc& desc) {
    if (count >= capacity) {
        capacity += kGrowStep;
        descs.resize(size_t(capacity));
        fonts.resize(size_t(capacity));
        gdi_fonts.resize(size_t(capacity), nullptr);
    }
    const size_t e = size_t(count);
    if (fonts[e]) {
        fonts[e]->Destroy();
        fonts[e].reset();
    }
    if (!MakeTextFont(desc, kCacheSize, fonts[e], gdi_fonts[e])) return false;
    descs[e] = std::make_unique<FontDesc>(desc);
    ++count;
    return true;
}

int CreateFontFromDesc(std::unique_ptr<WFont>& font, HFONT& gdiFont, int height, int width, int weight, int option,
                       int cacheSize, const char* face, uint32_t charset, int escapement, int orientation,
                       uint32_t italic, uint32_t underline, uint32_t strikeOut, uint32_t outPrecision,
                       uint32_t clipPrecision, uint32_t quality, uint32_t pitchAndFamily) {
    MakeTextFont(FontDescOf(height, width, weight, option, face, charset, escapement, orientation, italic, underline,
                            strikeOut, outPrecision, clipPrecision, quality, pitchAndFamily),
                 cacheSize, font, gdiFont);
    return 0;
}

WFont* MenuTextFont(int height) {
    FontDesc desc;
    desc.height = height;
    desc.weight = 400;
    desc.SetFace(g_systemCodePage == 1 ? "細明體" : "Tahoma");
    return g_fontCache.Get(desc);
}
