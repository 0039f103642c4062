#include "scene/MapGraph.h"

#include <cctype>
#include <cstdio>
#include <cstring>
#include <string>

#include "engine/WFile.h"
#include "platform/FileSystem.h"

namespace {

// A scanf-like reader over a bounded text: whitespace before a number is
// skipped, as "%d" does.
class Scanner {
public:
    explicit Scanner(std::string_view text) : text_(text) {}
    void SkipSpace() {
        while (pos_ < text_.size() && std::isspace(static_cast<unsigned char>(text_[pos_]))) ++pos_;
    }
    bool Int(int* out) {
        SkipSpace();
        size_t p = pos_;
        bool negative = false;
        if (p < text_.size() && (text_[p] == '-' || text_[p] == '+')) negative = text_[p++] == '-';
        if (p >= text_.size() || !std::isdigit(static_cast<unsigned char>(text_[p]))) return false;
        long long v = 0;
        for (; p < text_.size() && std::isdigit(static_cast<unsigned char>(text_[p])); ++p)
            if (v < 10000000000LL) v = v * 10 + (text_[p] - '0');
        if (v > 2147483647LL) v = 2147483647LL;  // out-of-range numbers saturate
        *out = int(negative ? -v : v);
        pos_ = p;
        return true;
    }
    bool Char(char c) {
        if (pos_ < text_.size() && text_[pos_] == c) {
            ++pos_;
            return true;
        }
        return false;
    }

private:
    std::string_view text_;
    size_t pos_ = 0;
};

// The whole plain file (at most kMaxFileBytes), empty when missing.
std::string ReadProgramFile(const char* name) {
    std::string path = name;
    for (char& c : path)
        if (c == '\\') c = '/';
    if (!WFile::BaseDir().empty()) path = WFile::BaseDir() + "/" + path;
    std::string text;
    ReadRegularFile(path.c_str(), MapGraph::kMaxFileBytes, text);
    return text;
}

}  // namespace

int IntQueue::Init() {
    values_.clear();
    return 1;
}

int IntQueue::Push(int value) {
    values_.push_back(value);
    return 1;
}

bool IntQueue::Pop(int* value) {
    if (values_.empty()) return false;
    if (value) *value = values_.front();
    values_.pop_front();
    return true;
}

void IntQueue::CopyFrom(const IntQueue& source) {
    if (&source == this) return;
    values_ = source.values_;
}

MapGraph::MapGraph() { std::memset(links_, kNoLink, sizeof links_); }

void MapGraph::Load() { LoadFromText(ReadProgramFile(kMapNumFile), ReadProgramFile(kMapLinkFile)); }

void MapGraph::LoadFromText(std::string_view numbers, std::string_view links) {
    std::memset(links_, kNoLink, sizeof links_);
    std::memset(map_list, 0, sizeof map_list);
    map_count = 0;
    route_length = 0;
    Scanner num(numbers);
    int count = 0;
    if (!num.Int(&count)) return;
    map_count = count < 0 ? 0 : (count > kMaxMaps ? kMaxMaps : count);
    // Numbers past the 200th are read and dropped.
    for (int i = 0, v = 0; num.Int(&v); ++i)
        if (i < kMaxMaps) map_list[i] = v;
    if (map_count <= 0) return;
    Scanner link(links);
    for (int from = 0, to = 0;;) {
        if (!link.Int(&from) || !link.Char(',') || !link.Int(&to)) break;
        const int a = IndexOf(from), b = IndexOf(to);
        if (a >= 0 && b >= 0) links_[a * kMaxMaps + b] = 1;
    }
}

int MapGraph::IndexOf(int map) const {
    for (int i = 0; i < map_count; ++i)
        if (map_list[i] == map) return i;
    return -1;
}

bool MapGraph::Linked(int fromIndex, int toIndex) const {
    if (fromIndex < 0 || toIndex < 0 || fromIndex >= map_count || toIndex >= map_count) return false;
    return links_[fromIndex * kMaxMaps + toIndex] == 1;
}

bool MapGraph::FindRoute(int from, int to) {
    if (from < 0 || to < 0 || from >= map_count || to >= map_count) return false;
    const int n = map_count;
    IntQueue via[kMaxMaps];  // the maps passed on the way to each index
    int distance[kMaxMaps];
    bool done[kMaxMaps];
    for (int i = 0; i < n; ++i) {
        via[i].Init();
        distance[i] = links_[from * kMaxMaps + i];
        done[i] = false;
    }
    done[from] = true;
    for (int round = 0; round < n - 1; ++round) {
        int picked = -1;
        for (int i = 0; i < n; ++i)
            if (!done[i] && distance[i] < kNoLink && (picked < 0 || distance[i] < distance[picked])) picked = i;
        if (picked < 0) break;
        done[picked] = true;
        for (int v = 0; v < n; ++v) {
            if (done[v]) continue;
            const int d = distance[picked] + links_[picked * kMaxMaps + v];
            if (d < distance[v]) {
                distance[v] = d;
                via[v].CopyFrom(via[picked]);
                via[v].Push(picked);
            }
        }
    }
    if (distance[to] >= kNoLink) return false;
    int length = 0;
    route[length++] = map_list[from];
    for (size_t i = 0; i < via[to].Size() && length < kMaxMaps - 1; ++i) route[length++] = map_list[via[to].At(i)];
    route[length++] = map_list[to];
    route_length = length;
    return true;
}

void JumpFileName(int map, char* out, size_t size) { std::snprintf(out, size, "map/jmp/%03d.ini", map); }

bool FindJumpCell(std::string_view text, int nextMap, int* x, int* y) {
    constexpr size_t kLine = 1000;  // 999 bytes and the terminator
    size_t pos = 0;
    while (pos < text.size()) {
        size_t end = pos;
        while (end < text.size() && text[end] != '\r' && text[end] != '\n' && uint8_t(text[end]) != 0xFF) ++end;
        char line[kLine];
        const size_t n = end - pos < kLine - 1 ? end - pos : kLine - 1;
        std::memcpy(line, text.data() + pos, n);
        line[n] = 0;
        pos = end + 1;
        char kind[kLine], word[kLine], mark = 0;
        int f2 = 0, f4 = 0, f5 = 0, cx = 0, cy = 0, to = 0, f10 = 0;
        int got = std::sscanf(line, "%999s %d %999s %d,%d,%3d,%d %c %3d %d", kind, &f2, word, &f4, &f5, &cx, &cy, &mark,
                              &to, &f10);
        if (got != 10)
            got = std::sscanf(line, "%999s %d %999s %d,%d,%d,%d %c %3d %d", kind, &f2, word, &f4, &f5, &cx, &cy, &mark,
                              &to, &f10);
        if (got != 10 || (kind[0] != 'J' && kind[0] != '>') || to != nextMap) continue;
        *x = cx;
        *y = cy;
        return true;
    }
    return false;
}
