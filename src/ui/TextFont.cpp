#include "ui/TextFont.h"

#include "engine/WFont.h"

HFONT CreateGdiFont(const FontDesc& d) {
    return CreateFontA(d.height, d.width, d.escapement, d.orientation, d.weight, d.italic, d.underline, d.strike_out,
                       d.charset, d.out_precision, d.clip_precision, d.quality, d.pitch_and_family, d.face);
}

bool MakeTextFont(const FontDesc& desc, int cacheSize, std::unique_ptr<WFont>& outFont, HFONT& gdiFont) {
    HFONT made = CreateGdiFont(desc);
    if (!made) return false;
    auto font = std::make_unique<WFont>();
    if (!font->Create(made, desc.option, cacheSize)) {
        DeleteObject(made);
        return false;
    }
    if (gdiFont) DeleteObject(gdiFont);
    gdiFont = made;
    outFont = std::move(font);
    return true;
}

FontDesc FontDescOf(int height, int width, int weight, int option, const char* face, uint32_t charset, int escapement,
                    int orientation, uint32_t italic, uint32_t underline, uint32_t strikeOut, uint32_t outPrecision,
                    uint32_t clipPrecision, uint32_t quality, uint32_t pitchAndFamily) {
    FontDesc d = FontDesc::Of(height, width, weight, nullptr);
    d.SetFace(face);  // a null face stays empty, as the GDI maker keeps it
    d.option = option;
    d.charset = charset;
    d.escapement = escapement;
    d.orientation = orientation;
    d.italic = italic;
    d.underline = underline;
    d.strike_out = strikeOut;
    d.out_precision = outPrecision;
    d.clip_precision = clipPrecision;
    d.quality = quality;
    d.pitch_and_family = pitchAndFamily;
    return d;
}

bool CreateTextFont(std::unique_ptr<WFont>& outFont, HFONT& gdiFont, int height, int width, int weight, int option,
                    int cacheSize, const char* face, uint32_t charset, int escapement, int orientation, uint32_t italic,
                    uint32_t underline, uint32_t strikeOut, uint32_t outPrecision, uint32_t clipPrecision,
                    uint32_t quality, uint32_t pitchAndFamily) {
    return MakeTextFont(FontDescOf(height, width, weight, option, face, charset, escapement, orientation, italic,
                                   underline, strikeOut, outPrecision, clipPrecision, quality, pitchAndFamily),
                        cacheSize, outFont, gdiFont);
}
