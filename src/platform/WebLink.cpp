#include "platform/WebLink.h"

#include <spawn.h>
#include <sys/wait.h>

#include <cstdint>
#include <cstring>
#include <mutex>
#include <string>
#include <vector>

extern char** environ;

namespace {

bool StartsWithNoCase(const char* s, const char* prefix) {
    for (; *prefix; ++s, ++prefix) {
        char c = *s;
        if (c >= 'A' && c <= 'Z') c = char(c - 'A' + 'a');
        if (c != *prefix) return false;
    }
    return true;
}

std::mutex g_openersMutex;
std::vector<pid_t> g_openers;  // started openers not reaped yet

void ReapFinished() {
    std::lock_guard<std::mutex> lock(g_openersMutex);
    std::erase_if(g_openers, [](pid_t pid) { return waitpid(pid, nullptr, WNOHANG) != 0; });
}

}  // namespace

bool IsWebLink(const char* url) {
    if (!url) return false;
    size_t skip = 0;
    if (StartsWithNoCase(url, "https://"))
        skip = 8;
    else if (StartsWithNoCase(url, "http://"))
        skip = 7;
    else
        return false;
    const char* host = url + skip;
    if (*host == '\0' || *host == '/' || *host == '-') return false;
    for (const char* p = url; *p; ++p)
        if (uint8_t(*p) <= 0x20 || *p == 0x7F) return false;
    return true;
}

bool OpenWebLinkWithDesktop(const char* url) {
    if (!IsWebLink(url)) return false;
    std::string arg(url);
    char program[] = "xdg-open";
    char* argv[] = {program, arg.data(), nullptr};
    ReapFinished();
    pid_t pid = 0;
    if (posix_spawnp(&pid, program, nullptr, nullptr, argv, environ) != 0) return false;
    // Not waited for here: the opener may stay until the browser has started.
    std::lock_guard<std::mutex> lock(g_openersMutex);
    g_openers.push_back(pid);
    return true;
}
