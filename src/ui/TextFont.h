// CreateTextFont: builds a font description and an engine font over it for a
// window's text controls.
#pragma once
#include <cstdint>
#include <memory>

#include "engine/FontFaces.h"

class WFont;

// Makes a font description from the GDI values; when that fails nothing changes
// and false is returned. Otherwise a new engine font is made over it with
// WFont::Create (description, option, cacheSize); only when that succeeds the
// previous description in `gdiFont` is deleted, `gdiFont` takes the new one and
// `outFont` the new engine font (the previous engine font is freed: callers
// point their controls at the new one). On failure both stay as they were.
bool CreateTextFont(std::unique_ptr<WFont>& outFont, HFONT& gdiFont, int height, int width, int weight, int option,
                    int cacheSize, const char* face, uint32_t charset, int escapement = 0, int orientation = 0,
                    uint32_t italic = 0, uint32_t underline = 0, uint32_t strikeOut = 0,
                    uint32_t outPrecision = 0, uint32_t clipPrecision = 0, uint32_t quality = 0,
                    uint32_t pitchAndFamily = 0);
