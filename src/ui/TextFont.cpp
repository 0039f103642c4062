#include "ui/TextFont.h"

#include "engine/WFont.h"

bool CreateTextFont(std::unique_ptr<WFont>& outFont, HFONT& gdiFont, int height, int width, int weight, int option,
                    int cacheSize, const char* face, uint32_t charset, int escapement, int orientation,
                    uint32_t italic, uint32_t underline, uint32_t strikeOut, uint32_t outPrecision,
                    uint32_t clipPrecision, uint32_t quality, uint32_t pitchAndFamily) {
    HFONT desc = CreateFontA(height, width, escapement, orientation, weight, italic, underline, strikeOut, charset,
                             outPrecision, clipPrecision, quality, pitchAndFamily, face);
    if (!desc) return false;
    auto font = std::make_unique<WFont>();
    if (!font->Create(desc, option, cacheSize)) {
        DeleteObject(desc);
        return false;
    }
    if (gdiFont) DeleteObject(gdiFont);
    gdiFont = desc;
    outFont = std::move(font);
    return true;
}
