// Arbitrary bytes as server.lst: the reader must keep every text of the table
// terminated and within its field, count at most 100 groups of 30 servers, and
// never read or write outside the table. The recent-server value parser gets
// each line of the input as a vd.ini value as well.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "FuzzFiles.h"
#include "frontend/RecentServers.h"
#include "frontend/ServerListFile.h"

namespace {

char g_scratchDir[] = "/tmp/fuzz_server_list.XXXXXX";
std::string g_listPath;

void SetUp() {
    static bool done = false;
    if (done) return;
    done = true;
    if (!mkdtemp(g_scratchDir)) std::abort();
    g_listPath = std::string(g_scratchDir) + "/server.lst";
    std::atexit([] {
        std::remove(g_listPath.c_str());
        rmdir(g_scratchDir);
    });
}

void CheckText(const char* text, size_t size) {
    if (strnlen(text, size) >= size) __builtin_trap();
}

void CheckTable(const ServerListFile& f) {
    if (!f.groups) {
        if (f.group_count != -1) __builtin_trap();
        return;
    }
    if (f.group_count < 0 || f.group_count > ServerListFile::kMaxGroups) __builtin_trap();
    for (int g = 0; g < f.group_count; ++g) {
        const ServerGroup& group = f.groups[g];
        CheckText(group.name, sizeof group.name);
        CheckText(group.ping_host, sizeof group.ping_host);
        if (group.server_count < 0 || group.server_count > ServerGroup::kMaxServers) __builtin_trap();
        for (int s = 0; s < group.server_count; ++s) {
            CheckText(group.server_name[s], sizeof group.server_name[s]);
            CheckText(group.address[s], sizeof group.address[s]);
        }
    }
}

void ParseValues(const uint8_t* data, size_t size) {
    std::string text(reinterpret_cast<const char*>(data), size);
    size_t start = 0;
    while (start <= text.size()) {
        size_t end = text.find('\n', start);
        if (end == std::string::npos) end = text.size();
        std::string value = text.substr(start, std::min<size_t>(end - start, 99));
        RecentServer e;
        if (RecentServers::ParseEntry(value.c_str(), e)) {
            CheckText(e.group, sizeof e.group);
            CheckText(e.name, sizeof e.name);
            CheckText(e.address, sizeof e.address);
        }
        start = end + 1;
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size > 256 * 1024) return 0;
    SetUp();
    if (!WriteWhole(g_listPath, data, size)) return 0;
    ServerListFile f;
    if (!f.Read(g_listPath.c_str())) __builtin_trap();
    CheckTable(f);
    ParseValues(data, size);
    return 0;
}
