#include "windows/info/HelpData.h"

#include <cctype>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <span>
#include <utility>

#include "core/MissingData.h"
#include "engine/WFile.h"

namespace help {

namespace {

bool IsSpace(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\v' || c == '\f'; }

// The line starting at `pos`: its bytes up to the LF (a CR before it dropped)
// and the position after the LF (the text's size when there is none).
std::string_view LineAt(std::string_view text, size_t pos, size_t* next) {
    if (pos > text.size()) pos = text.size();
    size_t lf = text.find('\n', pos);
    const bool found = lf != std::string_view::npos;
    if (!found) lf = text.size();
    if (next) *next = found ? lf + 1 : text.size();
    std::string_view line = text.substr(pos, lf - pos);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    return line;
}

// The number of a "(dddd)" group read as "(%d)": digits after an optional sign.
bool ReadGroupNumber(std::string_view group, int* out) {
    size_t i = 1;
    bool negative = false;
    if (i < group.size() && (group[i] == '-' || group[i] == '+')) negative = group[i++] == '-';
    if (i >= group.size() || group[i] < '0' || group[i] > '9') return false;
    int v = 0;
    for (; i < group.size() && group[i] >= '0' && group[i] <= '9'; ++i) v = v * 10 + (group[i] - '0');
    *out = negative ? -v : v;
    return true;
}

// A page entry's text: the page number of its last "(dddd)" groups, scanning
// from the end, and the name before the earliest such group.
void SplitPageEntry(std::string_view text, std::string& name, int& page) {
    size_t cut = text.size();
    for (size_t n = text.size(); n-- > 5;) {
        if (n >= cut || text[n] != ')' || text[n - 5] != '(') continue;
        int v = 0;
        if (ReadGroupNumber(text.substr(n - 5, 6), &v)) page = v;
        cut = n - 5;
    }
    name = CutText(text.substr(0, cut), 512);
}

}  // namespace

void InvertBytes(uint8_t* bytes, size_t size) {
    for (size_t i = 0; i < size; ++i) bytes[i] = uint8_t(~bytes[i]);
}

bool LoadInverted(const char* path, size_t limit, std::string& out) {
    out.clear();
    if (!path || !*path) return false;
    WFile file;
    if (file.Open(path) != 0) {
        ReportMissingData(path);
        return false;
    }
    const std::span<const uint8_t> bytes = file.Bytes();
    const size_t n = bytes.size() < limit ? bytes.size() : limit;
    out.assign(reinterpret_cast<const char*>(bytes.data()), n);
    InvertBytes(reinterpret_cast<uint8_t*>(out.data()), out.size());
    // A page is a C text: whatever follows an inverted NUL is not shown.
    if (size_t z = out.find('\0'); z != std::string::npos) out.resize(z);
    return true;
}

std::string TopicFileName(const char* name) {
    if (!name) return {};
    const size_t len = strnlen(name, kFileNameLimit);
    if (len >= kFileNameLimit) return {};
    std::string file(name, len);
    if (len >= 4 && (name[len - 4] == '.' || name[len - 3] == 't')) return file;
    return file + ".dat";
}

int TreePageNumber(std::string_view fileName) {
    constexpr std::string_view kFolder = "help", kExtension = ".dat";
    constexpr size_t kDigits = 4;
    if (fileName.size() != kFolder.size() + 1 + kDigits + kExtension.size()) return -1;
    auto sameLetters = [](std::string_view a, std::string_view b) {
        for (size_t i = 0; i < a.size(); ++i)
            if (std::tolower(static_cast<unsigned char>(a[i])) != b[i]) return false;
        return true;
    };
    const char slash = fileName[kFolder.size()];
    if (!sameLetters(fileName.substr(0, kFolder.size()), kFolder) || (slash != '/' && slash != '\\') ||
        !sameLetters(fileName.substr(fileName.size() - kExtension.size()), kExtension))
        return -1;
    int number = 0;
    for (const char c : fileName.substr(kFolder.size() + 1, kDigits)) {
        if (c < '0' || c > '9') return -1;
        number = number * 10 + (c - '0');
    }
    return number;
}

std::string CutText(std::string_view text, size_t cap) {
    if (cap == 0) return {};
    size_t n = text.size() < cap - 1 ? text.size() : cap - 1;
    if (n < text.size())
        while (n > 0 && (uint8_t(text[n]) & 0xC0) == 0x80) --n;
    return std::string(text.substr(0, n));
}

std::string ParseTopicTree(std::string_view text, TopicNode& root) {
    root.children.clear();
    const size_t h = text.find('H');
    if (h == std::string_view::npos) return {};
    size_t pos = 0;
    std::string title = CutText(LineAt(text, h, &pos), 512);

    // The chain of open folders, the root first; each keeps the page number
    // last read among its children.
    struct Open {
        TopicNode* node;
        int depth;
        int last_page;
    };
    std::vector<Open> open{{&root, 0, -1}};
    int nodes = 0;
    while (pos < text.size() && nodes < kMaxNodes) {
        size_t next = 0;
        std::string_view line = LineAt(text, pos, &next);
        pos = next;
        int depth = 0;
        while (size_t(depth) < line.size() && line[size_t(depth)] == '\t') ++depth;
        if (depth == 0) break;  // the first line without a TAB ends the tree
        std::string_view entry = line.substr(size_t(depth));
        if (depth > kMaxDepth) depth = kMaxDepth;
        while (open.size() > 1 && open.back().depth >= depth) open.pop_back();
        Open& parent = open.back();
        auto node = std::make_unique<TopicNode>();
        if (!entry.empty() && entry.front() == '#') {
            int page = parent.last_page;
            SplitPageEntry(entry.substr(1), node->name, page);
            parent.last_page = page;
            node->page = page;
            parent.node->children.push_back(std::move(node));
        } else {
            node->name = CutText(entry, 512);
            node->page = parent.last_page;
            TopicNode* folder = node.get();
            parent.node->children.push_back(std::move(node));
            open.push_back({folder, depth, -1});
        }
        ++nodes;
    }
    return title;
}

namespace {

// Scans for '#' bytes: each begins a pair of lines, its key (the rest of the
// '#' line) and its value (the next line); the scan goes on at the end of the
// value line. `take` returns false to stop.
void ScanPairs(std::string_view text, size_t maxCount,
               const std::function<bool(std::string_view key, std::string_view value)>& take) {
    size_t pos = 0;
    for (size_t n = 0; n < maxCount; ++n) {
        const size_t mark = text.find('#', pos);
        if (mark == std::string_view::npos) return;
        size_t next = 0;
        const std::string_view key = LineAt(text, mark + 1, &next);
        const size_t valueStart = next;
        const std::string_view value = LineAt(text, valueStart, &next);
        if (!take(key, value)) return;
        pos = next > valueStart ? next - 1 : next;
        if (pos >= text.size()) return;
    }
}

}  // namespace

std::vector<DescEntry> ParseDescFile(std::string_view text) {
    std::vector<DescEntry> out;
    ScanPairs(text, kMaxDescEntries, [&out](std::string_view key, std::string_view value) {
        out.push_back({CutText(key, kDescKeySize), CutText(value, kDescTextSize)});
        return true;
    });
    return out;
}

std::vector<Hyperlink> ParseHyperlinkFile(std::string_view text) {
    std::vector<Hyperlink> out;
    ScanPairs(text, kMaxHyperlinks, [&out](std::string_view name, std::string_view target) {
        if (name.size() >= kLinkNameSize || target.size() >= kLinkTargetSize) return false;
        out.push_back({std::string(name), std::string(target)});
        return true;
    });
    return out;
}

bool ParseLinkMarkup(std::string_view text, size_t pos, LinkMarkup& out) {
    if (pos + 1 >= text.size() || text[pos] != '<' || text[pos + 1] != '#') return false;
    out = LinkMarkup{};
    // The colour: up to eight hexadecimal digits (after an optional "0x").
    size_t i = pos + 2;
    char digits[11] = {};
    for (size_t k = 0; k < 10 && i + k < text.size(); ++k) digits[k] = text[i + k];
    char* stop = digits;
    const uint32_t colour = uint32_t(std::strtoul(digits, &stop, 16));
    i += size_t(stop - digits);
    out.colour = colour & 0xFFFFFF;
    out.end = text.size();
    const size_t comma = text.find(',', i);
    if (comma == std::string_view::npos) return true;
    // The byte after the ',' (the target's '[') is skipped; the target is the
    // next word up to its closing ']'.
    size_t t = comma + 2;
    while (t < text.size() && IsSpace(text[t])) ++t;
    size_t te = t;
    while (te < text.size() && !IsSpace(text[te]) && text[te] != ']') ++te;
    if (t < text.size()) out.target = CutText(text.substr(t, te - t), kMarkupTargetSize);
    const size_t close = text.find(']', t < text.size() ? t : text.size());
    if (close == std::string_view::npos) return true;
    size_t d = close + 1;
    while (d < text.size() && IsSpace(text[d])) ++d;
    size_t de = d;
    while (de < text.size() && !IsSpace(text[de]) && text[de] != '#') ++de;
    out.display = CutText(text.substr(d, de - d), kMarkupDisplaySize);
    const size_t hash = text.find('#', close + 1);
    out.end = hash == std::string_view::npos ? text.size() : hash + 1;
    return true;
}

int EstimateWidth(std::string_view display, int fontHeight) {
    int units = 0;
    for (size_t i = 0; i < display.size();) {
        const uint8_t lead = uint8_t(display[i]);
        int step = lead < 0x80 ? 1 : (lead >= 0xF0 ? 4 : (lead >= 0xE0 ? 3 : 2));
        units += lead < 0x80 ? 1 : 2;
        i += size_t(step);
    }
    return units * (fontHeight / 2);
}

}  // namespace help
