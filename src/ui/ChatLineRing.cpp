#include "ui/ChatLineRing.h"

#include <algorithm>
#include <cstring>

#include "core/Utf8.h"
#include "ui/ColorCode.h"
#include "ui/EmoteIconSet.h"
#include "ui/LinkToken.h"

namespace {

bool IsAsciiLetter(uint8_t c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }
bool IsDigit(char c) { return c >= '0' && c <= '9'; }

constexpr char kVipPrefix[] = "^vip*";
constexpr int kVipPrefixLen = 5;

}  // namespace

bool ReadEmoteCode(const char* text, int* number, int* length) {
    if (!text || text[0] != '#' || !IsDigit(text[1])) return false;
    int n = text[1] - '0';
    int len = 2;
    if (IsDigit(text[2])) {
        n = n * 10 + (text[2] - '0');
        len = 3;
    }
    if (number) *number = n;
    if (length) *length = len;
    return true;
}

int ChatEscapeLength(const char* text, int len) {
    if (!text || len < 2 || uint8_t(text[0]) != kEscByte) return 0;
    // Each form must end inside the text.
    auto formEnds = [&](int n, int mAt) { return n <= len && text[mAt] == 'm'; };
    const uint8_t c = uint8_t(text[1]);
    if (c == '[' && len >= 3) {
        if (text[2] == '1' && formEnds(7, 6)) return 7;
        if (text[2] == '2' && formEnds(9, 8)) return 9;
        if (text[2] == '3' && formEnds(5, 4)) return 5;
    }
    if (IsAsciiLetter(c) || c == '[' || c == ']' || c == ':') return 2;
    return 0;
}

void ChatLineRing::SetCapacity(int count, int length) {
    if (count < 0 || count >= kMaxLines) count = kMaxLines;
    if (length < 0 || length >= kMaxLineLen) length = kMaxLineLen;
    // A ring of 0 or 1 lines could store nothing (and 0 would divide by zero).
    if (count < kMinLines) count = kMinLines;
    if (length < kMinLineLen) length = kMinLineLen;
    line_count = count;
    line_len = length;
    buffers.assign(size_t(count) * size_t(length + 1), 0);
    value.assign(size_t(count), 0);
    time.assign(size_t(count), 0);
    double_row.assign(size_t(count), 0);
    logged.assign(size_t(count), 0);
    Clear();
}

void ChatLineRing::Clear() {
    std::fill(buffers.begin(), buffers.end(), char(0));
    std::fill(value.begin(), value.end(), 0);
    std::fill(double_row.begin(), double_row.end(), uint8_t(0));
    oldest = cur = 0;
}

int ChatLineRing::Count() const {
    if (line_count <= 0) return 0;
    int n = cur - oldest;
    return n < 0 ? n + line_count : n;
}

void ChatLineRing::CompleteLine(int lineValue, int64_t now, bool doubleRow, int* view) {
    if (line_count <= 0) return;
    double_row[size_t(cur)] = doubleRow ? 1 : 0;
    logged[size_t(cur)] = no_log != 0 ? 1 : 0;
    time[size_t(cur)] = now;
    value[size_t(cur)] = lineValue;
    cur = Next(cur);
    std::memset(Line(cur), 0, size_t(line_len) + 1);
    if (oldest == cur) {
        if (view && *view == oldest) *view = Next(*view);
        oldest = Next(oldest);
    }
}

void ChatLineRing::Add(const char* text, int lineValue, int64_t now, const Rules& rules, const Metrics& metrics,
                       int* view) {
    if (!text || line_count <= 0) return;
    const int len = int(strnlen(text, 1 << 20));
    const uint8_t marker = (rules.marker && text[0] == '#') ? 1 : 0;
    const int start = rules.marker ? 1 : 0;
    const int cpl = metrics.chars_per_line;
    const int budget = (cpl * metrics.font_height) / 2;

    char* line = Line(cur);
    std::memset(line, 0, size_t(line_len) + 1);
    if (rules.marker) line[0] = char(marker);
    int pos = start;
    int carried = 0;  // bytes of the colour prefix repeated at the line's start
    int count = 0, width = 0;
    bool plain = false, breakRequested = false, softBreak = false, doubleRow = false;
    char prefix[kColourPrefixSize] = {};
    int prefixLen = 0;
    int completed = 0;
    int lastPlain = -1;  // where the line's last element starts when it is a plain character

    auto startLine = [&](bool carry) {
        CompleteLine(lineValue, now, doubleRow, view);
        ++completed;
        line = Line(cur);
        if (rules.marker) line[0] = char(marker);
        pos = start;
        carried = 0;
        if (carry && prefixLen > 0) {
            std::memcpy(line + pos, prefix, size_t(prefixLen));
            pos += prefixLen;
            carried = prefixLen;
        }
        count = width = 0;
        plain = breakRequested = softBreak = doubleRow = false;
        lastPlain = -1;
    };
    auto hasElements = [&] { return pos > start + carried; };
    auto fits = [&](int n) { return pos + n <= line_len; };
    // Makes room for an element of n bytes; false when even a fresh line cannot
    // hold it (the element is dropped).
    auto makeRoom = [&](int n, bool wrapWanted) {
        if ((wrapWanted || !fits(n)) && hasElements()) startLine(true);
        return fits(n);
    };
    auto put = [&](const char* src, int n) {
        std::memcpy(line + pos, src, size_t(n));
        pos += n;
        lastPlain = -1;
    };
    // Where the Latin word that ends the line begins, when it follows a blank
    // of this line and so can go to the next one; -1 otherwise.
    auto movableWordAt = [&](int next) {
        int k = pos;
        while (k > start + carried && line[k - 1] != ' ') {
            const uint8_t c = uint8_t(line[k - 1]);
            if (c >= 0x80 || c < 0x20 || c == '#' || c == '^') return -1;
            --k;
        }
        const int word = pos - k;
        if (k - 1 <= start + carried || word > next || std::memcmp(line + k, text + next - word, size_t(word)) != 0)
            return -1;
        return k;
    };
    // Takes the word at the line's end back off it (and the blank before it),
    // so that the text is read again from the word's start at `next`: only a
    // word of plain ASCII copied as it stands in the text, after something
    // else on the line. Otherwise the line is left as it is.
    auto moveWordToNextLine = [&](int& next) {
        const int k = movableWordAt(next);
        if (k < 0) return;
        const int word = pos - k;
        std::memset(line + k - 1, 0, size_t(word + 1));
        pos = k - 1;
        next -= word;
    };

    int i = 0;
    bool lastWasLineFeed = false;
    while (i < len) {
        const uint8_t b = uint8_t(text[i]);
        lastWasLineFeed = false;
        if (b == '\n') {
            prefixLen = 0;
            startLine(false);
            lastWasLineFeed = true;
            ++i;
            continue;
        }
        if (b == kEscByte) {
            prefixLen = 0;
            const int n = ChatEscapeLength(text + i, len - i);
            if (n > 0) {
                if (makeRoom(n, false)) put(text + i, n);
                std::memcpy(prefix, text + i, size_t(n));
                prefixLen = n;
                i += n;
            } else {
                if (makeRoom(1, false)) put(text + i, 1);
                ++i;
            }
            continue;
        }
        if (IsLinkStart(text + i)) {
            LinkToken token;
            ParseLinkToken(text + i, &token);
            if (!token.complete || token.length <= 0 || i + token.length > len) break;  // the rest is dropped
            const int w = token.name_chars > 0 ? token.name_chars : 0;
            if (makeRoom(token.length, count + w >= cpl)) {
                put(text + i, token.length);
                count += w;
                width += 6 * w;
            }
            i += token.length;
            continue;
        }
        bool element = false;  // an emote code, a lone '#' or a character was placed
        int emote = 0, codeLen = 0;
        if (ReadEmoteCode(text + i, &emote, &codeLen)) {
            if (metrics.emotes && metrics.emotes->Icon(emote)) {
                if (makeRoom(codeLen, count + kEmoteChars > cpl)) {
                    put(text + i, codeLen);
                    count += kEmoteChars;
                    width += kEmoteWidth;
                    if (emote < kFirstChannelIcon && (rules.any_big_emote_doubles || marker)) doubleRow = true;
                }
                i += codeLen;
            } else {
                if (makeRoom(1, false)) put(text + i, 1);
                count += 1;
                i += 1;
            }
            element = true;
        } else if (rules.vip_escapes && i + kVipPrefixLen < len &&
                   std::memcmp(text + i, kVipPrefix, kVipPrefixLen) == 0 &&
                   IsAsciiLetter(uint8_t(text[i + kVipPrefixLen]))) {
            prefix[0] = char(kEscByte);
            prefix[1] = text[i + kVipPrefixLen];
            prefixLen = 2;
            if (makeRoom(2, false)) put(prefix, 2);
            i += kVipPrefixLen + 1;
            continue;
        } else {
            const int step = Utf8StepOf(b);
            if (i + step > len) break;  // a character cut short by the end of the text
            int at = 0;
            char seq[8] = {};
            std::memcpy(seq, text + i, size_t(step));
            const uint32_t code = DecodeUtf8Char(seq, &at);
            const int glyph = metrics.glyph_width ? metrics.glyph_width(code) : 0;
            // A glyph that would run past the box starts the next line, unless
            // nothing is drawn on this one yet.
            if (width > 0 && width + glyph > budget && hasElements()) {
                if (b == ' ') {
                    startLine(true);
                    ++i;  // the blank at a break belongs to neither line
                    continue;
                }
                if (text[i - 1] != ' ') {
                    const int before = i;
                    moveWordToNextLine(i);
                    // Nor does a mark start a line alone: the character before
                    // it goes along when its word cannot.
                    const int n = pos - lastPlain;
                    if (i == before && b < 0x80 && std::strchr(".,;:!?", b) && lastPlain > start + carried && n <= i &&
                        std::memcmp(line + lastPlain, text + i - n, size_t(n)) == 0) {
                        std::memset(line + lastPlain, 0, size_t(n));
                        pos = lastPlain;
                        i -= n;
                    }
                }
                startLine(true);
                continue;
            }
            plain = true;
            breakRequested = false;
            // A word ends before a blank: a line may break there early. Its
            // punctuation ends it too, so a '.' or '?' stays with the word.
            const bool soft = b < 0x80 && b != ' ' && i + 1 < len && text[i + 1] == ' ';
            // Nor does a full line leave a word's punctuation alone on the next:
            // a word whose mark would run past the budget goes to the next line
            // with it; a word that fills the line alone keeps its mark there.
            const bool markNext = b != ' ' && i + 1 < len && std::strchr(".,;:!?", text[i + 1]) != nullptr;
            if (makeRoom(step, false)) {
                put(text + i, step);
                lastPlain = pos - step;
                count += 1;
                width += glyph;
                const int markWidth = markNext && metrics.glyph_width ? metrics.glyph_width(uint8_t(text[i + 1])) : 0;
                const bool markRunsOver =
                    markNext && width + markWidth > budget - rules.hard_margin && movableWordAt(i + step) >= 0;
                if ((width >= budget - kSoftMargin && soft) || (width >= budget - rules.hard_margin && !markNext) ||
                    markRunsOver) {
                    breakRequested = true;
                    softBreak = soft;
                    width = 0;
                } else {
                    breakRequested = false;
                }
            }
            i += step;
            element = true;
        }
        if (element) {
            if (i >= len) break;
            // A break right before a line feed is the line feed's.
            if (breakRequested && text[i] == '\n') continue;
            if ((rules.count_rule && !plain && count + 1 >= cpl) || pos >= line_len - 1 || breakRequested) {
                const bool dropBlank = breakRequested && softBreak;
                // A Latin word the width would cut goes whole to the next line.
                if (breakRequested && !softBreak && text[i] != ' ' && text[i - 1] != ' ') moveWordToNextLine(i);
                startLine(true);
                // The blank at a word's break belongs to neither line.
                if (dropBlank && text[i] == ' ') ++i;
            }
        }
    }
    // The last line, unless the text ended with a line feed or the line holds
    // nothing but a colour carried over from a wrap.
    if (len > 0 && !lastWasLineFeed && (hasElements() || completed == 0)) startLine(false);
}
