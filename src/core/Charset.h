// Character-set conversion of shown texts. Texts are UTF-8 and are shown as they
// stand in the default mode; in Big5 mode (vd.ini LOGIN/System = 1) byte pairs are
// converted through the GBK <-> Big5 tables before they are shown, and typed text
// is converted back before it is sent.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

class CharsetTable {
public:
    static constexpr int kLeads = 126;   // 0x81..0xFE
    static constexpr int kTrails = 191;  // 0x40..0xFE
    static constexpr int kEntries = kLeads * kTrails;

    // Clears both tables and loads "table_gbktob5.txt" and "table_b5togbk.txt"
    // from the program folder (or from `folder` when given). Missing files leave
    // the tables zero.
    CharsetTable();
    explicit CharsetTable(const std::string& folder);

    // Convert a terminated text in place. A pair whose table entry is 0 becomes
    // two NUL bytes (the text ends there); pairs outside the table stay unchanged.
    void GbkToBig5(char* text) const;
    void Big5ToGbk(char* text) const;

    // Table entry of a pair: the target's lead in the low byte, its trail in the
    // high byte; 0 = no mapping or outside the table.
    uint16_t GbkEntry(uint8_t lead, uint8_t trail) const { return Entry(gbk_to_big5, lead, trail); }
    uint16_t Big5Entry(uint8_t lead, uint8_t trail) const { return Entry(big5_to_gbk, lead, trail); }

    std::vector<uint16_t> gbk_to_big5;
    std::vector<uint16_t> big5_to_gbk;

private:
    void Load(const std::string& folder);
    static uint16_t Entry(const std::vector<uint16_t>& table, uint8_t lead, uint8_t trail);
    static void Convert(const std::vector<uint16_t>& table, char* text);
};

// The table the display conversions use: the application's `charset_table`
// (set by MainApp while it lives; tests may set it).
extern CharsetTable* g_charsetTable;

// Display buffers of the Big5 mode: ten rotating buffers of 512 bytes.
constexpr int kDisplayBufferCount = 10;
constexpr int kDisplayBufferSize = 512;
extern char (*g_displayBuffers)[kDisplayBufferSize];
extern int g_displayBufferIndex;
void FreeDisplayBuffers();

// The text to show for a literal: the text itself in the default mode; in Big5
// mode a converted copy (at most 511 bytes) in the next display buffer, valid
// until ten further conversions. Use it at once or copy it.
const char* GbkToDisplay(const char* text);
// Typed text back to the sent form (the reverse conversion in Big5 mode).
const char* DisplayToGbk(const char* text);
// Converts a received or stored text in place in Big5 mode; nothing otherwise.
void GbkToDisplayInPlace(char* text);
void ConvertGbkInPlace(char* text);
