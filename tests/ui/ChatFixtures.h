// Helpers of the chat, text box and input tests: an emote set with a few icons
// from a data pack in memory, a fixed glyph measure, the text fields' glyph
// widths, and a check that a stored line never ends inside a character.
#pragma once
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "PictureWriter.h"
#include "core/Utf8.h"
#include "engine/WFont.h"
#include "support/PictureFixtures.h"
#include "ui/EmoteIconSet.h"
#include "ui/FontCache.h"

namespace chat_test {

// Icons 0, 7 and 12 (big emotes) and 89 (a channel icon); 55 is missing.
class TestEmotes {
public:
    TestEmotes() {
        picture_test::MemoryPack::Members members;
        for (int n : {0, 7, 12, 89}) {
            char path[32];
            std::snprintf(path, sizeof path, "emote/%02d.tca", n + 1);
            members[path] =
                BuildTca({picture_test::MakeFrame(20, 16, n, 0), picture_test::MakeFrame(20, 16, n + 1, 0)});
        }
        pack = std::make_unique<picture_test::MemoryPack>("emote.dat", members);
        set.Load();
    }
    std::unique_ptr<picture_test::MemoryPack> pack;
    EmoteIconSet set;
};

// 7 pixels for a byte below 0x80, 13 for any other character.
inline int FixedWidth(uint32_t code) { return code < 0x80 ? 7 : 13; }

// True when stepping over the line's characters from `from` lands exactly on
// its end (no character is cut).
inline bool EndsOnCharacter(const char* line, int from = 0) {
    const int n = int(std::strlen(line));
    int i = from;
    while (i < n) i += Utf8StepOf(uint8_t(line[i]));
    return i == n;
}

// The width the text fields (the chat line, the memo) draw a character with:
// their font of 12 pixels. 0 when the font lacks it.
inline int FieldGlyphWidth(uint32_t code) {
    FontDesc desc;
    desc.height = 12;
    desc.width = 6;
    WFont* font = g_fontCache.Get(desc);
    WChar glyph;
    return font && glyph.Create(*font, code, 0xFFFF) ? glyph.GetWidth() : 0;
}

inline std::string Repeat(const std::string& s, int n) {
    std::string out;
    for (int i = 0; i < n; ++i) out += s;
    return out;
}

}  // namespace chat_test
