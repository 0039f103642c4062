#include "core/TextTable.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "core/DisplayText.h"
#include "core/MissingData.h"
#include "platform/FileSystem.h"
#include "platform/ProgramDir.h"

char* g_textLines[kTextLineMax] = {};
int g_textLineCount = 0;

namespace {
// The lines' storage; g_textLines views it.
std::vector<std::unique_ptr<char[]>> g_textStore;
// The keyed section: (built-in, data text) sorted by the built-in text; both
// point into g_keyedStore.
std::vector<std::pair<const char*, const char*>> g_keyed;
std::vector<std::unique_ptr<char[]>> g_keyedStore;

// A keyed half with its escapes read; null when it is empty.
std::unique_ptr<char[]> Unescape(const uint8_t* p, size_t n) {
    auto out = std::make_unique<char[]>(n + 1);
    size_t k = 0;
    for (size_t i = 0; i < n; ++i) {
        char c = char(p[i]);
        if (c == '\\' && i + 1 < n) {
            switch (p[i + 1]) {
                case 'n': c = '\n'; break;
                case 't': c = '\t'; break;
                case 'e': c = '\x1b'; break;
                case '\\': c = '\\'; break;
                default: out[k++] = c; continue;
            }
            ++i;
        }
        out[k++] = c;
    }
    out[k] = 0;
    return k ? std::move(out) : nullptr;
}

// The keyed section from `p` to `end`: one "<built-in>\t<text>" a line.
void LoadKeyed(const uint8_t* p, const uint8_t* end) {
    while (p < end) {
        const uint8_t* eol = static_cast<const uint8_t*>(std::memchr(p, '\n', size_t(end - p)));
        if (!eol) eol = end;
        const uint8_t* last = eol;
        if (last > p && last[-1] == '\r') --last;
        const uint8_t* tab = static_cast<const uint8_t*>(std::memchr(p, '\t', size_t(last - p)));
        if (tab) {
            auto key = Unescape(p, size_t(tab - p));
            auto text = Unescape(tab + 1, size_t(last - tab - 1));
            if (key && text && SameConversions(key.get(), text.get())) {
                g_keyed.emplace_back(key.get(), text.get());
                g_keyedStore.push_back(std::move(key));
                g_keyedStore.push_back(std::move(text));
            }
        }
        p = eol + 1;
    }
    std::stable_sort(g_keyed.begin(), g_keyed.end(),
                     [](const auto& a, const auto& b) { return std::strcmp(a.first, b.first) < 0; });
    // The first line for a text wins.
    g_keyed.erase(std::unique(g_keyed.begin(), g_keyed.end(),
                              [](const auto& a, const auto& b) { return std::strcmp(a.first, b.first) == 0; }),
                  g_keyed.end());
}

// The next printf conversion of `s` from `*i` on as the arguments see it:
// flags, widths and precisions left out, a '*' (an int argument), a length and
// the conversion kept ("%-08.*ld" gives "*ld"); empty at the end of the text.
std::string NextConversion(const char* s, size_t* i) {
    for (; s[*i]; ++*i) {
        if (s[*i] != '%') continue;
        if (s[*i + 1] == '%') {
            ++*i;
            continue;
        }
        std::string spec;
        for (++*i; s[*i]; ++*i) {
            const char c = s[*i];
            if ((c >= '0' && c <= '9') || std::strchr("-+ #.'", c)) continue;
            spec += c;
            if (std::strchr("diouxXeEfFgGaAcspn", c)) break;
            if (!std::strchr("*hlLqjzt$", c)) break;  // not a conversion at all: kept as it is
        }
        if (s[*i]) ++*i;
        return spec.empty() ? std::string("?") : spec;
    }
    return {};
}

}  // namespace

bool SameConversions(const char* a, const char* b) {
    if (!a || !b) return false;
    size_t i = 0, j = 0;
    for (;;) {
        const std::string x = NextConversion(a, &i), y = NextConversion(b, &j);
        if (x != y) return false;
        if (x.empty()) return true;
    }
}

void FreeTextTable() {
    for (int i = 0; i < kTextLineMax; ++i) g_textLines[i] = nullptr;
    g_textStore.clear();
    g_textLineCount = 0;
    g_keyed.clear();
    g_keyedStore.clear();
}

namespace {

// Stores a numbered line of `len` bytes.
void AddTextLine(const uint8_t* bytes, size_t len, int& count) {
    auto line = std::make_unique<char[]>(len + 1);
    std::memcpy(line.get(), bytes, len);
    g_textLines[count++] = line.get();
    g_textStore.push_back(std::move(line));
}

// Loads the numbered lines (and the keyed ones after them). Every line ends
// with its line feed: bytes after the last one are a line cut short, left out
// so that no text shows cut; `cut_line` gets its number (1 for the first line
// of the file; 0 when the file ends with a whole line).
int LoadLines(const uint8_t* data, size_t size, int* cut_line) {
    FreeTextTable();
    if (cut_line) *cut_line = 0;
    if (!data || size <= 2) return 0;
    const uint8_t* buf = data + 2;
    size_t n = size - 2;
    if (buf[n - 1] != '\n') {
        const size_t whole = n;
        while (n > 0 && buf[n - 1] != '\n') --n;
        if (cut_line) *cut_line = 1 + int(std::count(buf, buf + whole, uint8_t('\n')));
    }
    size_t start = 0;
    int count = 0;
    for (size_t i = 0; i < n && count < kTextLineMax; ++i) {
        if (buf[i] != '\n') continue;
        if (i == start) {
            // A bare line feed right after the previous one ends the numbered
            // lines; the keyed section follows.
            LoadKeyed(buf + i + 1, buf + n);
            break;
        }
        // The line without its line end: the CR of a CR LF pair is dropped; a line
        // ended by LF alone keeps all its bytes.
        size_t len = i - start;
        if (buf[i - 1] == '\r') --len;
        AddTextLine(buf + start, len, count);
        start = i + 1;
    }
    g_textLineCount = count;
    return count;
}

}  // namespace

int LoadTextTableFromBytes(const uint8_t* data, size_t size) { return LoadLines(data, size, nullptr); }

int LoadTextTable(const char* path) {
    std::string file = path ? std::string(path) : ProgramFile("menu/vl.dat");
    const char* name = path ? path : "menu/vl.dat";
    FreeTextTable();
    std::string bytes;
    const FileReadStatus status = ReadRegularFile(file.c_str(), kTextTableMaxBytes, bytes);
    if (status != FileReadStatus::Ok) {
        // Without the table the client starts with no texts: said on stderr
        // too, also when the file is missing.
        ReportMissingData(name, FileReadStatusText(status));
        if (status == FileReadStatus::Missing)
            std::fprintf(stderr, "vdclient: %s: %s: the client has no texts\n", file.c_str(),
                         FileReadStatusText(status));
        return 0;
    }
    int cutLine = 0;
    const int count = LoadLines(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size(), &cutLine);
    const bool empty = count == 0 && g_keyed.empty();
    if (cutLine) {
        char why[128];
        std::snprintf(why, sizeof why, "%s (line %d has no line end; left out)%s", kCutShortText, cutLine,
                      empty ? ": the client has no texts" : "");
        ReportDamagedData(name, why);
    } else if (empty) {
        ReportDamagedData(name, "empty: the client has no texts");
    }
    return count;
}

const char* DisplayText(const char* builtin) {
    if (!builtin || g_keyed.empty()) return builtin;
    auto it = std::lower_bound(g_keyed.begin(), g_keyed.end(), builtin,
                               [](const auto& e, const char* key) { return std::strcmp(e.first, key) < 0; });
    return it != g_keyed.end() && std::strcmp(it->first, builtin) == 0 ? it->second : builtin;
}

int KeyedTextCount() { return int(g_keyed.size()); }

const char* GetTextLine(int n) {
    if (n < 0 || n >= kTextLineMax || !g_textLines[n]) return "";
    return g_textLines[n];
}
