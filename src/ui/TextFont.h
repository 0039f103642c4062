// The one font maker: a GDI font description and an engine font over it, both
// from a FontDesc. The font cache, the application's fonts and the controls with
// a font of their own make their fonts here.
#pragma once
#include <cstdint>
#include <memory>

#include "engine/FontFaces.h"
#include "ui/FontDesc.h"

class WFont;

// The GDI font of the description (owned by the caller), or null when it cannot
// be made.
HFONT CreateGdiFont(const FontDesc& desc);

// Makes the GDI font of the description and a new engine font over it
// (WFont::Create with desc.option and `cacheSize`). Only when both are made is
// the previous description in `gdiFont` deleted, `gdiFont` given the new one and
// `outFont` the new engine font (the previous engine font is freed: callers point
// their controls at the new one); true. Otherwise both stay as they were; false.
bool MakeTextFont(const FontDesc& desc, int cacheSize, std::unique_ptr<WFont>& outFont, HFONT& gdiFont);

// MakeTextFont with the description given field by field.
bool CreateTextFont(std::unique_ptr<WFont>& outFont, HFONT& gdiFont, int height, int width, int weight, int option,
                    int cacheSize, const char* face, uint32_t charset, int escapement = 0, int orientation = 0,
                    uint32_t italic = 0, uint32_t underline = 0, uint32_t strikeOut = 0, uint32_t outPrecision = 0,
                    uint32_t clipPrecision = 0, uint32_t quality = 0, uint32_t pitchAndFamily = 0);

// The description of the GDI values, field by field (the face cut to 31 bytes).
FontDesc FontDescOf(int height, int width, int weight, int option, const char* face, uint32_t charset, int escapement,
                    int orientation, uint32_t italic, uint32_t underline, uint32_t strikeOut, uint32_t outPrecision,
                    uint32_t clipPrecision, uint32_t quality, uint32_t pitchAndFamily);
