// FontCache: makes each distinct font once and shares it. The controls that
// draw text with a font of their own (button captions, the chat input, the
// multi-line edit, the text and chat boxes) ask g_fontCache for it; the font it
// hands out is shared by all users and lives as long as the cache (the program).
#pragma once
#include <memory>
#include <vector>

#include "engine/FontFaces.h"
#include "ui/FontDesc.h"

class WFont;

class FontCache {
public:
    static constexpr int kGrowStep = 40;
    static constexpr int kCacheSize = 1024;  // glyph records of each font

    FontCache() = default;
    virtual ~FontCache();
    FontCache(const FontCache&) = delete;
    FontCache& operator=(const FontCache&) = delete;

    // Index of the entry whose description compares equal, or -1.
    int Find(const FontDesc& desc) const;
    // The shared font of the description, made when missing; null when it cannot
    // be made. Not owned by the caller.
    WFont* Get(const FontDesc& desc);
    // Makes entry `count`; true on success.
    virtual bool Add(const FontDesc& desc);
    // Frees every font and description (the destructor's work).
    void Clear();

    // Entry i of the three arrays belongs to one font.
    std::vector<std::unique_ptr<FontDesc>> descs;
    std::vector<std::unique_ptr<WFont>> fonts;
    std::vector<HFONT> gdi_fonts;  // owned
    int count = 0;
    int capacity = 0;  // grows in steps of 40
};

// MakeTextFont (TextFont.h) with the description given field by field: the new
// pair replaces the old one when both are made, otherwise nothing changes.
// Returns 0.
int CreateFontFromDesc(std::unique_ptr<WFont>& font, HFONT& gdiFont, int height, int width, int weight, int option,
                       int cacheSize, const char* face, uint32_t charset, int escapement, int orientation,
                       uint32_t italic, uint32_t underline, uint32_t strikeOut, uint32_t outPrecision,
                       uint32_t clipPrecision, uint32_t quality, uint32_t pitchAndFamily);

extern FontCache g_fontCache;

// The menus' plain text font of `height`: 細明體 in Big5 display mode, Tahoma
// otherwise, normal weight; shared through g_fontCache (null when it cannot be
// made).
WFont* MenuTextFont(int height);
