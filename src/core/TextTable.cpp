#include "core/TextTable.h"

#include <cstdio>
#include <cstring>
#include <memory>
#include <vector>

#include "core/MissingData.h"
#include "platform/FileSystem.h"
#include "platform/ProgramDir.h"

char* g_textLines[kTextLineMax] = {};
int g_textLineCount = 0;

namespace {
// The lines' storage; g_textLines views it.
std::vector<std::unique_ptr<char[]>> g_textStore;
}  // namespace

void FreeTextTable() {
    for (int i = 0; i < kTextLineMax; ++i) g_textLines[i] = nullptr;
    g_textStore.clear();
    g_textLineCount = 0;
}

int LoadTextTableFromBytes(const uint8_t* data, size_t size) {
    FreeTextTable();
    if (!data || size <= 2) return 0;
    const uint8_t* buf = data + 2;
    size_t n = size - 2;
    size_t start = 0;
    int count = 0;
    for (size_t i = 0; i < n && count < kTextLineMax; ++i) {
        if (buf[i] != '\n') continue;
        if (i == start) break;  // a bare line feed right after the previous one ends the table
        // The line without its line end: the CR of a CR LF pair is dropped; a line
        // ended by LF alone keeps all its bytes.
        size_t len = i - start;
        if (buf[i - 1] == '\r') --len;
        auto line = std::make_unique<char[]>(len + 1);
        std::memcpy(line.get(), buf + start, len);
        g_textLines[count++] = line.get();
        g_textStore.push_back(std::move(line));
        start = i + 1;
    }
    g_textLineCount = count;
    return count;
}

int LoadTextTable(const char* path) {
    std::string file = path ? std::string(path) : ProgramFile("menu/vl.dat");
    FreeTextTable();
    std::string bytes;
    const FileReadStatus status = ReadRegularFile(file.c_str(), kTextTableMaxBytes, bytes);
    if (status != FileReadStatus::Ok) {
        ReportMissingData(path ? path : "menu/vl.dat", FileReadStatusText(status));
        if (status != FileReadStatus::Missing)
            std::fprintf(stderr, "%s: %s\n", file.c_str(), FileReadStatusText(status));
        return 0;
    }
    return LoadTextTableFromBytes(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
}

const char* GetTextLine(int n) {
    if (n < 0 || n >= kTextLineMax || !g_textLines[n]) return "";
    return g_textLines[n];
}
