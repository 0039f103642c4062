// Fonts for tests that draw text: a WFont made from a font description, and
// whether the font packages the pictures were made with are installed.
#pragma once
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>

#include "engine/FontFaces.h"
#include "engine/WFont.h"

namespace test_fonts {

inline std::unique_ptr<WFont> MakeFont(int height = 13, int width = 0, int weight = 400, const char* face = "Tahoma") {
    HFONT desc = CreateFontA(height, width, 0, 0, weight, 0, 0, 0, 1, 0, 0, 2, 0, face);
    auto f = std::make_unique<WFont>();
    EXPECT_TRUE(f->Create(desc, 0, 1024));
    DeleteObject(desc);
    return f;
}

inline std::unique_ptr<WFont> MakeFont(int height, const char* face) { return MakeFont(height, 0, 400, face); }

// True when the regular face (and the bold one, when asked) and the fallback
// face are present; golden pictures of text are skipped without them.
inline bool FontsInstalled(bool bold = false) {
    return std::filesystem::exists(FontFacePath(FindFontFace("Tahoma", 400))) &&
           (!bold || std::filesystem::exists(FontFacePath(FindFontFace("Tahoma", 700)))) &&
           std::filesystem::exists(FontFacePath(FallbackFontFace()));
}

}  // namespace test_fonts
