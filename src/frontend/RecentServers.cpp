#include "frontend/RecentServers.h"

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "core/Utf8.h"
#include "platform/Profile.h"

namespace {

// Copies a text of at most 19 bytes, never cutting a character.
void CopyField(char* dst, const char* src, size_t len) {
    size_t n = 0;
    while (n < len && src[n]) {
        size_t step = size_t(Utf8StepOf(uint8_t(src[n])));
        if (n + step > len || n + step > RecentServer::kTextSize - 1) break;
        n += step;
    }
    std::memset(dst, 0, RecentServer::kTextSize);
    std::memcpy(dst, src, n);
}

// The next blank-separated word of `p`; false at the end.
bool NextWord(const char*& p, const char*& word, size_t& len) {
    while (*p == ' ' || *p == '\t') ++p;
    if (!*p) return false;
    word = p;
    while (*p && *p != ' ' && *p != '\t') ++p;
    len = size_t(p - word);
    return true;
}

bool ParseNumber(const char* word, size_t len, int32_t& out) {
    char buf[24] = {};
    if (len >= sizeof buf) return false;
    std::memcpy(buf, word, len);
    char* end = nullptr;
    errno = 0;
    long long v = std::strtoll(buf, &end, 10);
    if (end == buf || *end || errno == ERANGE || v < INT32_MIN || v > INT32_MAX) return false;
    out = int32_t(v);
    return true;
}

void Replace(char* text, char from, char to) {
    for (; *text; ++text)
        if (*text == from) *text = to;
}

}  // namespace

bool RecentServers::ParseEntry(const char* value, RecentServer& out) {
    RecentServer e;
    const char* p = value;
    const char* w = nullptr;
    size_t n = 0;
    char* texts[3] = {e.group, e.name, e.address};
    for (char* t : texts) {
        if (!NextWord(p, w, n)) return false;
        CopyField(t, w, n);
    }
    if (!NextWord(p, w, n) || !ParseNumber(w, n, e.port)) return false;
    if (!NextWord(p, w, n) || !ParseNumber(w, n, e.use_count)) return false;
    Replace(e.group, '_', ' ');
    Replace(e.name, '_', ' ');
    out = e;
    return true;
}

void RecentServers::Clear() {
    for (RecentServer& e : entries_) e = RecentServer{};
    count_ = 0;
}

void RecentServers::Load(const char* iniPath) {
    Clear();
    for (int i = 1; i <= kMax; ++i) {
        char key[8];
        std::snprintf(key, sizeof key, "%d", i);
        char value[100] = {};
        GetPrivateProfileStringA(kSection, key, "", value, sizeof value, iniPath);
        if (!ParseEntry(value, entries_[count_])) break;
        ++count_;
    }
}

int RecentServers::Add(const char* group, const char* name, const char* address, int port, int follow) {
    if (follow < 0 || follow >= count_) follow = -1;
    RecentServer fresh;
    CopyField(fresh.group, group, std::strlen(group));
    CopyField(fresh.name, name, std::strlen(name));
    CopyField(fresh.address, address, std::strlen(address));
    fresh.port = port;
    fresh.use_count = 1;
    for (int i = 0; i < count_; ++i) {
        if (std::strcmp(entries_[i].group, fresh.group) != 0 || std::strcmp(entries_[i].name, fresh.name) != 0)
            continue;
        // The server may have moved: the entry takes the address and port just
        // used, keeps its use count, and becomes (or stays) the newest.
        fresh.use_count = entries_[i].use_count;
        for (int k = i; k < count_ - 1; ++k) entries_[k] = entries_[k + 1];
        entries_[count_ - 1] = fresh;
        if (follow == i) return count_ - 1;
        return follow > i ? follow - 1 : follow;
    }
    if (count_ == kMax) {
        for (int k = 0; k < kMax - 1; ++k) entries_[k] = entries_[k + 1];
        entries_[kMax - 1] = fresh;
        return follow - 1 < 0 ? -1 : follow - 1;
    }
    entries_[count_++] = fresh;
    return follow;
}

void RecentServers::Save(const char* iniPath, int selectedGroup) const {
    for (int i = 1; i <= kMax; ++i) {
        char key[8];
        std::snprintf(key, sizeof key, "%d", i);
        if (i > count_) {
            // A key left from a longer list would come back on the next load.
            WritePrivateProfileStringA(kSection, key, nullptr, iniPath);
            continue;
        }
        RecentServer e = entries_[i - 1];
        Replace(e.group, ' ', '_');
        Replace(e.name, ' ', '_');
        char value[100];
        std::snprintf(value, sizeof value, "%s %s %s %d %d", e.group, e.name, e.address, e.port, e.use_count);
        WritePrivateProfileStringA(kSection, key, value, iniPath);
    }
    if (selectedGroup >= 0) {
        char value[16];
        std::snprintf(value, sizeof value, "%d", selectedGroup + 1);
        WritePrivateProfileStringA("LOGIN", "ServerGroup", value, iniPath);
    }
}
