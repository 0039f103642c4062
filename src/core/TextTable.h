// The display-text table: the lines of "menu/vl.dat" (UTF-8), addressed by line
// number. Windows, maps and portals refer to their texts by line number.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>

constexpr int kTextLineMax = 3000;
// Larger display-text tables are refused (3,000 lines fit many times over).
constexpr size_t kTextTableMaxBytes = size_t(4) << 20;

// Each entry owns a terminated copy of one line, or is null.
extern char* g_textLines[kTextLineMax];
extern int g_textLineCount;

// Loads "menu/vl.dat" from the program folder (or `path` when given). A missing
// file leaves the table empty. Returns the number of lines loaded.
int LoadTextTable(const char* path = nullptr);
// Builds the table from the file's bytes (the first two bytes are skipped).
int LoadTextTableFromBytes(const uint8_t* data, size_t size);
// Frees every loaded line and clears its pointer.
void FreeTextTable();
// Line n, or "" when it is missing or out of range.
const char* GetTextLine(int n);
