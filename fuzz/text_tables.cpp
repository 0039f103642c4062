// Arbitrary bytes as the display-text table, as an in-pack ini text and as UTF-8
// text for the decoding helpers: nothing may be read or written out of bounds.
//
// Input: byte 0 picks the reader; the rest is the file's content.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "core/IniReader.h"
#include "core/TextTable.h"
#include "core/Utf8.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 1) return 0;
    const uint8_t which = data[0] % 3;
    const uint8_t* body = data + 1;
    const size_t n = size - 1;
    if (which == 0) {
        LoadTextTableFromBytes(body, n);
        for (int i = 0; i < g_textLineCount; ++i) (void)std::strlen(GetTextLine(i));
        FreeTextTable();
    } else if (which == 1) {
        IniReader r;
        r.OpenBytes(body, n);
        char value[16];
        // Section and key names taken from the input itself.
        std::string text(reinterpret_cast<const char*>(body), n);
        size_t eq = text.find('='), nl = text.find('\n');
        std::string key = eq == std::string::npos ? "k" : text.substr(0, eq);
        std::string sec = nl == std::string::npos ? "s" : text.substr(0, nl);
        r.GetValue(sec.c_str(), key.c_str(), value, sizeof value);
        r.GetValue("map", "name", value, 1);
    } else {
        std::string text(reinterpret_cast<const char*>(body), n);
        int pos = 0;
        while (DecodeUtf8Char(text.c_str(), &pos) != 0) {}
        std::vector<uint16_t> wide(64);
        Utf8ToWide(wide.data(), int(wide.size()), text.c_str());
        wide.back() = 0;
        char out[64] = {};
        WideToUtf8(out, sizeof out, wide.data());
        CountUtf8Chars(text.c_str(), 0, int(text.size()));
        std::string copy = text;
        CutHalfGbkChar(copy.data());
        HasGbkSymbol(copy.data(), true);
    }
    return 0;
}
