#include "core/Charset.h"

#include <cstdio>
#include <cstring>
#include <memory>

#include "core/Config.h"
#include "platform/FileSystem.h"
#include "platform/ProgramDir.h"

CharsetTable* g_charsetTable = nullptr;
char (*g_displayBuffers)[kDisplayBufferSize] = nullptr;
namespace {
// The buffers' storage; g_displayBuffers views it.
std::unique_ptr<char[][kDisplayBufferSize]> g_displayStore;
}  // namespace
int g_displayBufferIndex = 0;

namespace {

void ReadTable(const std::string& path, std::vector<uint16_t>& table) {
    FILE* f = OpenRegularFile(path.c_str());
    if (!f) return;
    uint8_t buf[2];
    for (int i = 0; i < CharsetTable::kEntries; ++i) {
        if (std::fread(buf, 1, 2, f) != 2) break;  // a short file leaves the rest 0
        table[size_t(i)] = uint16_t(buf[0] | (buf[1] << 8));
    }
    std::fclose(f);
}

}  // namespace

CharsetTable::CharsetTable() : CharsetTable(ProgramDir()) {}

CharsetTable::CharsetTable(const std::string& folder)
    : gbk_to_big5(size_t(kEntries), 0), big5_to_gbk(size_t(kEntries), 0) {
    Load(folder);
}

void CharsetTable::Load(const std::string& folder) {
    std::string first = folder + "/table_gbktob5.txt";
    FILE* probe = OpenRegularFile(first.c_str());
    if (!probe) return;  // without the first table both stay zero
    std::fclose(probe);
    ReadTable(first, gbk_to_big5);
    ReadTable(folder + "/table_b5togbk.txt", big5_to_gbk);
}

uint16_t CharsetTable::Entry(const std::vector<uint16_t>& table, uint8_t lead, uint8_t trail) {
    if (lead < 0x81 || lead > 0xFE || trail < 0x40 || trail > 0xFE) return 0;
    return table[size_t(lead - 0x81) * kTrails + size_t(trail - 0x40)];
}

void CharsetTable::Convert(const std::vector<uint16_t>& table, char* text) {
    if (!text) return;
    size_t n = std::strlen(text);
    size_t i = 0;
    while (i + 1 < n) {
        uint8_t a = uint8_t(text[i]), b = uint8_t(text[i + 1]);
        if (a > 0x80 && b >= 0x40) {
            // Pairs outside the table (lead or trail 0xFF) are left as they are.
            if (a <= 0xFE && b <= 0xFE) {
                uint16_t e = table[size_t(a - 0x81) * kTrails + size_t(b - 0x40)];
                text[i] = char(e & 0xFF);
                text[i + 1] = char(e >> 8);
                if (e == 0) return;  // the text ends here
            }
            i += 2;
        } else {
            ++i;
        }
    }
}

void CharsetTable::GbkToBig5(char* text) const { Convert(gbk_to_big5, text); }
void CharsetTable::Big5ToGbk(char* text) const { Convert(big5_to_gbk, text); }

void FreeDisplayBuffers() {
    g_displayStore.reset();
    g_displayBuffers = nullptr;
    g_displayBufferIndex = 0;
}

namespace {

const char* ConvertCopy(const char* text, bool toBig5) {
    if (!text) return text;
    if (!g_displayBuffers) {
        g_displayStore = std::make_unique<char[][kDisplayBufferSize]>(kDisplayBufferCount);
        g_displayBuffers = g_displayStore.get();
        g_displayBufferIndex = 0;
    }
    if (g_displayBufferIndex < 0 || g_displayBufferIndex >= kDisplayBufferCount) g_displayBufferIndex = 0;
    char* out = g_displayBuffers[g_displayBufferIndex];
    size_t n = std::strlen(text);
    if (n > size_t(kDisplayBufferSize - 1)) n = size_t(kDisplayBufferSize - 1);
    std::memmove(out, text, n);
    out[n] = '\0';
    if (g_charsetTable) {
        if (toBig5)
            g_charsetTable->GbkToBig5(out);
        else
            g_charsetTable->Big5ToGbk(out);
    }
    g_displayBufferIndex = (g_displayBufferIndex + 1) % kDisplayBufferCount;
    return out;
}

}  // namespace

const char* GbkToDisplay(const char* text) {
    if (g_systemCodePage != 1) return text;
    return ConvertCopy(text, true);
}

const char* DisplayToGbk(const char* text) {
    if (g_systemCodePage != 1) return text;
    return ConvertCopy(text, false);
}

void ConvertGbkInPlace(char* text) {
    if (g_systemCodePage != 1 || !text) return;
    if (g_charsetTable) g_charsetTable->GbkToBig5(text);
}

void GbkToDisplayInPlace(char* text) { ConvertGbkInPlace(text); }
