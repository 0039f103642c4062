// Arbitrary bytes as the display-text table file (read from disk), then every
// line through the UTF-8 helpers and the GBK/Big5 display conversions, with
// small destination buffers: nothing may be read or written outside a buffer,
// and every converted text must stay terminated within its buffer.
//
// Input: the table file's content. The conversion tables are a fixed mapping
// made once (some pairs map to 0, which ends a converted text).
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "FuzzFiles.h"
#include "core/Charset.h"
#include "core/Config.h"
#include "core/TextTable.h"
#include "core/Utf8.h"

namespace {

char g_scratchDir[] = "/tmp/fuzz_text_table.XXXXXX";
std::string g_tablePath;

void SetUp() {
    static bool done = false;
    if (done) return;
    done = true;
    if (!mkdtemp(g_scratchDir)) std::abort();
    g_tablePath = std::string(g_scratchDir) + "/vl.dat";
    // A folder without the table files: both tables start zero and are filled
    // with a mapping of our own.
    static CharsetTable table{std::string(g_scratchDir)};
    for (int i = 0; i < CharsetTable::kEntries; ++i) {
        const uint32_t h = uint32_t(i) * 2654435761u;
        const uint16_t e = (h >> 28) == 0 ? 0 : uint16_t(((0x81 + (h >> 8) % 126)) | ((0x40 + (h >> 16) % 191) << 8));
        table.gbk_to_big5[size_t(i)] = e;
        table.big5_to_gbk[size_t(CharsetTable::kEntries - 1 - i)] = e;
    }
    g_charsetTable = &table;
    std::atexit([] {
        FreeTextTable();
        FreeDisplayBuffers();
        std::remove(g_tablePath.c_str());
        rmdir(g_scratchDir);
    });
}

void CheckDisplayCopy(const char* out, const char* in) {
    if (out == in) return;  // default mode: the text itself
    if (strnlen(out, kDisplayBufferSize) >= size_t(kDisplayBufferSize)) __builtin_trap();
}

void OneLine(const char* line) {
    const size_t len = std::strlen(line);

    // Character by character.
    int pos = 0, chars = 0;
    while (DecodeUtf8Char(line, &pos) != 0) {
        if (size_t(pos) > len) __builtin_trap();
        ++chars;
    }
    (void)CountUtf8Chars(line, 0, int(len));
    (void)CountUtf8Chars(line, int(len / 2), int(len) + 8);

    // Into 16-bit units and back, with exact-size heap buffers.
    for (int count : {1, 3, 16}) {
        std::vector<uint16_t> wide(size_t(count) + 1, 0xAAAA);
        Utf8ToWide(wide.data(), count, line);
        wide[size_t(count)] = 0;
        for (int size : {1, 2, 5, 48}) {
            std::vector<char> out(size_t(size), 0);
            WideToUtf8(out.data(), size, wide.data());
        }
    }

    // In-place helpers on an exact-size copy.
    std::vector<char> copy(line, line + len + 1);
    CutHalfGbkChar(copy.data());
    if (std::strlen(copy.data()) > len) __builtin_trap();
    HasGbkSymbol(copy.data(), false);
    HasGbkSymbol(copy.data(), true);

    // The display conversions, in both modes.
    for (int mode : {0, 1}) {
        g_systemCodePage = mode;
        CheckDisplayCopy(GbkToDisplay(line), line);
        CheckDisplayCopy(DisplayToGbk(line), line);
        std::vector<char> in(line, line + len + 1);
        ConvertGbkInPlace(in.data());
        GbkToDisplayInPlace(in.data());
    }
    g_systemCodePage = 0;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size > 256 * 1024) return 0;
    SetUp();
    if (!WriteWhole(g_tablePath, data, size)) return 0;
    const int n = LoadTextTable(g_tablePath.c_str());
    if (n != g_textLineCount || n < 0 || n > kTextLineMax) __builtin_trap();
    // Reading from disk and from memory must agree.
    std::vector<std::string> lines;
    for (int i = 0; i < n; ++i) lines.emplace_back(GetTextLine(i));
    if (LoadTextTableFromBytes(data, size) != n) __builtin_trap();
    for (int i = 0; i < n; ++i)
        if (lines[size_t(i)] != GetTextLine(i)) __builtin_trap();
    (void)GetTextLine(-1);
    (void)GetTextLine(n);
    (void)GetTextLine(kTextLineMax);

    for (int i = 0; i < n && i < 64; ++i) OneLine(GetTextLine(i));
    // The raw bytes too (up to the first NUL), as a typed or received text.
    std::string raw(reinterpret_cast<const char*>(data), size);
    OneLine(raw.c_str());
    FreeTextTable();
    return 0;
}
