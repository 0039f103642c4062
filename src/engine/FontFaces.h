// GDI-style font descriptions and the table that maps the face names the client
// asks for to font files from Debian's packages.
//
// A font description (CreateFontA) records what the caller asked for; the engine
// font (WFont::Create) copies it, so the description may be deleted afterwards.
//
// Face table: Tahoma and the other Latin faces are drawn with DejaVu Sans (its
// Bold file from weight 600 up); the Chinese faces (宋体, 隶书, 細明體, 新細明體,
// their Latin-letter names and any face name that is not plain ASCII) with
// WenQuanYi Zen Hei. A Latin face takes the glyphs it lacks from the CJK font.
//
// Heights follow GDI: a positive height is the cell height (ascent + descent),
// a negative height the character (em) height, 0 a default of 16. A CJK face
// keeps the cell of the faces it stands for (one em for a negative height too);
// its font's taller ascent and descent are scaled into that cell, so that no
// glyph's ink is cut off. A width of 0
// keeps the natural proportions; otherwise it is the average character width
// (Latin faces: the average width the font file states; CJK faces: half the
// width of an ideograph, so that ideographs are twice the given width).
#pragma once
#include <cstdint>
#include <string>

// What CreateFontA was given. Face names are bytes (UTF-8 in this program, or
// any other encoding: a non-ASCII name is taken for a CJK face).
struct GdiFont {
    int height = 0;
    int width = 0;
    int escapement = 0;
    int orientation = 0;
    int weight = 0;
    uint32_t italic = 0;
    uint32_t underline = 0;
    uint32_t strike_out = 0;
    uint32_t charset = 1;
    uint32_t out_precision = 0;
    uint32_t clip_precision = 0;
    uint32_t quality = 0;
    uint32_t pitch_and_family = 0;
    char face[32] = {};  // zero-terminated, cut at 31 bytes
};

using HFONT = GdiFont*;

// Makes a font description. Returns null when the height or width is out of
// the range a screen font can have (beyond +-1000 pixels). Escapement and
// orientation are recorded; the engine draws every text horizontally.
HFONT CreateFontA(int height, int width, int escapement, int orientation, int weight, uint32_t italic,
                  uint32_t underline, uint32_t strikeOut, uint32_t charset, uint32_t outPrecision,
                  uint32_t clipPrecision, uint32_t quality, uint32_t pitchAndFamily, const char* face);
// Frees a description made by CreateFontA. Null is accepted. Always true for a
// non-null handle.
bool DeleteObject(HFONT font);

// One row of the face table.
struct FontFaceEntry {
    const char* face;  // face name as the client spells it (ASCII matched without case)
    int min_weight;    // the row applies from this weight up
    const char* file;  // file name inside `dir`
    const char* dir;   // standard folder of the Debian package
    int index;         // face index inside a collection (.ttc)
    bool cjk;          // a CJK face: cell of one em, ideographs twice the width (see below)
};

// The row for a face name and weight (never null: unknown ASCII names take the
// Latin row, unknown non-ASCII names the CJK row).
const FontFaceEntry& FindFontFace(const char* face, int weight);
// The CJK row used for glyphs a Latin face lacks.
const FontFaceEntry& FallbackFontFace();
// Full path of a row's file: the folder set by SetFontDirectory (or the
// environment variable VD_FONT_DIR) when there is one, else the row's own folder.
std::string FontFacePath(const FontFaceEntry& entry);
// Makes every font file be looked for in `dir` ("" or null: the standard
// folders again). Fonts made afterwards use it; fonts made before keep theirs.
void SetFontDirectory(const char* dir);
