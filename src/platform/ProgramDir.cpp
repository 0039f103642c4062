#include "platform/ProgramDir.h"

#include <unistd.h>
#include <mutex>

namespace {
std::mutex g_mutex;
std::string g_dir;
bool g_set = false;
}  // namespace

std::string ProgramPath() {
    char buf[4096];
    ssize_t n = readlink("/proc/self/exe", buf, sizeof buf - 1);
    if (n <= 0) return std::string();
    return std::string(buf, size_t(n));
}

const std::string& ProgramDir() {
    std::lock_guard<std::mutex> lock(g_mutex);
    if (!g_set) {
        std::string p = ProgramPath();
        auto slash = p.find_last_of('/');
        g_dir = slash == std::string::npos ? std::string(".") : p.substr(0, slash);
        g_set = true;
    }
    return g_dir;
}

void SetProgramDir(const std::string& dir) {
    std::lock_guard<std::mutex> lock(g_mutex);
    g_dir = dir.empty() ? std::string(".") : dir;
    while (g_dir.size() > 1 && g_dir.back() == '/') g_dir.pop_back();
    g_set = true;
}

std::string ProgramFile(const std::string& relative) {
    std::string rel = relative;
    for (char& c : rel)
        if (c == '\\') c = '/';
    size_t start = 0;
    while (start < rel.size() && rel[start] == '/') ++start;
    return ProgramDir() + "/" + rel.substr(start);
}
