// FontDesc: the description of a font (GDI's CreateFontA parameters plus the
// engine font's option) and its ordering. Every font of the client is made from
// one through CreateGdiFont / MakeTextFont (TextFont.h).
#pragma once
#include <cstdint>

struct FontDesc {
    static constexpr int kFaceSize = 32;

    int32_t height = 18;  // GDI character height
    int32_t width = 0;    // GDI average character width (0 = natural)
    int32_t weight = 0;   // 400 normal, 700 bold
    int32_t option = 0;   // first parameter of WFont::Create after the GDI font
    uint32_t italic = 0;
    uint32_t underline = 0;
    uint32_t strike_out = 0;
    uint32_t charset = 1;  // 1 = the default character set
    int32_t escapement = 0;
    int32_t orientation = 0;
    char face[kFaceSize] = "宋体";  // zero-terminated
    uint32_t out_precision = 0;
    uint32_t clip_precision = 0;
    uint32_t quality = 2;  // proof quality
    uint32_t pitch_and_family = 0;

    FontDesc() = default;
    // The usual description: height, width, weight and face (null: the default
    // face), the rest as above.
    static FontDesc Of(int height, int width, int weight, const char* face);

    // Sets the face name, cut to 31 bytes (never inside a UTF-8 character).
    void SetFace(const char* name);

    // -1, 0 or 1: the first differing field decides, in the order height, width,
    // weight, option, face (bytes unsigned), charset, escapement, orientation,
    // italic, underline, strike_out, out_precision, clip_precision, quality,
    // pitch_and_family.
    int Compare(const FontDesc& other) const;
    bool operator==(const FontDesc& other) const { return Compare(other) == 0; }
};
