// Breaking text into the stored lines of the chat and text boxes: no line is
// wider than the box, whatever the glyphs' widths.
#include "ui/ChatLineRing.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "core/Utf8.h"

namespace {

// Glyph widths of a proportional face: narrow, ordinary and wide letters.
int Width(uint32_t code) {
    switch (code) {
        case 'i': return 3;
        case 'M': return 11;
        case 'W': return 14;
        case ' ': return 4;
        default: return code < 0x80 ? 7 : 13;
    }
}

std::string Times(const std::string& s, int n) {
    std::string out;
    for (int k = 0; k < n; ++k) out += s;
    return out;
}

// The drawn width of each stored line (plain text: every character is drawn).
std::vector<int> LineWidths(const ChatLineRing& ring, int start) {
    std::vector<int> out;
    for (int i = ring.oldest; i != ring.cur; i = ring.Next(i)) {
        const char* line = ring.Line(i) + start;
        int at = 0, width = 0;
        const int n = int(std::strlen(line));
        while (at < n) width += Width(DecodeUtf8Char(line, &at));
        out.push_back(width);
    }
    return out;
}

TEST(ChatLineRingBreak, NoLineIsWiderThanTheBox) {
    ChatLineRing::Rules chat;  // the chat box's rules
    ChatLineRing::Rules text;  // the text box's (private chat) rules
    text.marker = false;
    text.vip_escapes = false;
    text.hard_margin = 0;
    text.count_rule = false;
    text.any_big_emote_doubles = true;
    const std::string word300 = Times("M", 300);
    const struct Case {
        const char* name;
        std::string text;
    } cases[] = {
        {"a 300-letter word of wide letters", word300},
        {"39 wide letters", Times("M", 39)},
        {"the widest letters", Times("W", 60)},
        {"narrow and wide letters mixed", Times("iWiM", 40)},
        {"narrow letters", Times("i", 200)},
        {"ideographs", Times("中", 60)},
        {"ideographs after a narrow letter", "i" + Times("中", 60)},
        {"words of wide letters", Times("MMMMMMM ", 20)},
        {"words of mixed letters", Times("WiMa W ", 30)},
    };
    for (const bool chatRules : {true, false}) {
        const ChatLineRing::Rules& rules = chatRules ? chat : text;
        for (const int cpl : {49, 30, 20}) {
            ChatLineRing::Metrics metrics;
            metrics.chars_per_line = cpl;
            metrics.font_height = 13;
            metrics.glyph_width = Width;
            const int box = cpl * metrics.font_height / 2;
            for (const Case& c : cases) {
                SCOPED_TRACE(std::string(c.name) + (chatRules ? ", chat box" : ", text box") + ", " +
                             std::to_string(cpl) + " characters a line");
                ChatLineRing ring;
                ring.SetCapacity(300, 300);
                ring.Add(c.text.c_str(), 0, 0, rules, metrics, nullptr);
                const std::vector<int> widths = LineWidths(ring, rules.marker ? 1 : 0);
                ASSERT_FALSE(widths.empty());
                for (size_t k = 0; k < widths.size(); ++k) {
                    EXPECT_LE(widths[k], box) << "line " << k;
                    EXPECT_GT(widths[k], 0) << "line " << k;
                }
                // Nothing is lost: every character is on some line.
                int stored = 0, given = 0, at = 0;
                for (int w : widths) stored += w;
                while (at < int(c.text.size())) given += Width(DecodeUtf8Char(c.text.c_str(), &at));
                EXPECT_LE(stored, given);
                EXPECT_GE(stored, given - Width(' ') * 30);  // only blanks at breaks are dropped
            }
        }
    }
}

}  // namespace
