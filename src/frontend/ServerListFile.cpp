#include "frontend/ServerListFile.h"

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>

#include "core/MissingData.h"
#include "core/TextReader.h"
#include "core/Utf8.h"

namespace {

// Copies at most cap - 1 bytes of src[0..len) into dst, stopping before a
// character that would not fit whole; always terminated.
void CopyCut(char* dst, size_t cap, const char* src, size_t len) {
    size_t n = 0;
    while (n < len && src[n]) {
        size_t step = size_t(Utf8StepOf(uint8_t(src[n])));
        if (n + step > len || n + step > cap - 1) break;
        n += step;
    }
    std::memcpy(dst, src, n);
    std::memset(dst + n, 0, cap - n);
}

// Start of the last character of a text of `len` bytes (0 for an empty text).
size_t LastCharStart(const char* text, size_t len) {
    size_t start = 0, i = 0;
    while (i < len) {
        start = i;
        i += size_t(Utf8StepOf(uint8_t(text[i])));
    }
    return start;
}

// The next number of a "%d %d %d" scan: leading white space, a sign, digits;
// false when there is none. Values beyond int32 are clamped.
bool NextNumber(const char*& p, int32_t& out) {
    char* end = nullptr;
    errno = 0;
    long long v = std::strtoll(p, &end, 10);
    if (end == p) return false;
    if (v > INT32_MAX) v = INT32_MAX;
    if (v < INT32_MIN) v = INT32_MIN;
    out = int32_t(v);
    p = end;
    return true;
}

}  // namespace

void ParseServerLine(const char* line, ServerGroup& group, int s) {
    if (s < 0 || s >= ServerGroup::kMaxServers) return;
    const size_t len = std::strlen(line);
    const char* blank1 = std::strchr(line, ' ');
    // Blanks are ASCII: in UTF-8 they never sit inside a character.
    const size_t nameLen = blank1 ? size_t(blank1 - line) : len;
    CopyCut(group.server_name[s], ServerGroup::kTextSize, line, nameLen);
    for (char& c : group.server_name[s])
        if (c == '_') c = ' ';
    if (!blank1) return;
    const char* blank2 = std::strchr(blank1 + 1, ' ');
    if (!blank2) return;  // fewer than two blanks: no address, port 0, flag 0
    CopyCut(group.address[s], ServerGroup::kTextSize, blank1 + 1, size_t(blank2 - blank1 - 1));
    const char* p = blank2 + 1;
    if (!NextNumber(p, group.port[s])) return;
    if (!NextNumber(p, group.extra[s])) return;
    NextNumber(p, group.login_flag[s]);
}

bool ServerListFile::Read(const char* path) {
    groups.reset();
    group_count = -1;
    TextReader reader;
    if (!reader.Open(path, "rb")) return false;

    groups = std::make_unique<ServerGroup[]>(kMaxGroups);
    int g = -1;
    int s = -1;  // index of the current group's last server line
    auto closeGroup = [&] {
        if (g >= 0) groups[g].server_count = s + 1 < ServerGroup::kMaxServers ? s + 1 : ServerGroup::kMaxServers;
    };
    char line[kLineSize];
    bool ended = false;
    while (reader.ReadLine(line, sizeof line) > 0) {
        if (std::strncmp(line, "[END]", 5) == 0) {
            closeGroup();
            ended = true;
            break;
        }
        if (line[0] == '[') {
            // The table has room for 100 groups; the rest of the file is not read.
            if (g + 1 >= kMaxGroups) {
                closeGroup();
                ended = true;
                break;
            }
            closeGroup();
            ++g;
            s = -1;
            ServerGroup& group = groups[g];
            // The name loses its last character, normally the closing ']'.
            const char* name = line + 1;
            size_t nameLen = std::strlen(name);
            if (nameLen > 0) nameLen = LastCharStart(name, nameLen);
            CopyCut(group.name, sizeof group.name, name, nameLen);
            char host[kLineSize] = {};
            reader.ReadLine(host, sizeof host);
            CopyCut(group.ping_host, sizeof group.ping_host, host, std::strlen(host));
            continue;
        }
        if (g < 0 || s + 1 >= ServerGroup::kMaxServers) continue;
        ++s;
        ParseServerLine(line, groups[g], s);
    }
    reader.Close();
    // A list that ends without "[END]" leaves its last group without servers;
    // it was cut short, and the servers past the cut are gone.
    if (!ended && g >= 0) groups[g].server_count = 0;
    if (!ended) ReportDamagedData(path, kCutShortText);
    group_count = g + 1;
    return true;
}
