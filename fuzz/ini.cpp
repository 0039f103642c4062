// Arbitrary bytes as an ini file for the profile functions: section and key
// lists, values and numbers read into buffers of every small size, then one
// write through a copy of the file. Nothing may be read or written outside the
// caller's buffer, every result must be terminated, and a write must leave a
// file the readers take back.
//
// Input: the file's content. Section and key names are taken from the file
// itself (its section list and the key list of each section), plus a few that
// are not there.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "FuzzFiles.h"
#include "platform/Profile.h"

namespace {

// In memory where possible: every write is synced to disk.
char g_scratchDir[32] = "/dev/shm/fuzz_ini.XXXXXX";
std::string g_iniPath;
std::string g_copyPath;

void SetUp() {
    static bool done = false;
    if (done) return;
    done = true;
    if (!mkdtemp(g_scratchDir)) {
        std::memcpy(g_scratchDir, "/tmp/fuzz_ini.XXXXXX", sizeof "/tmp/fuzz_ini.XXXXXX");
        if (!mkdtemp(g_scratchDir)) std::abort();
    }
    g_iniPath = std::string(g_scratchDir) + "/fuzz.ini";
    g_copyPath = std::string(g_scratchDir) + "/copy.ini";
    std::atexit([] {
        std::remove(g_iniPath.c_str());
        std::remove(g_copyPath.c_str());
        rmdir(g_scratchDir);
    });
}

// Checks a NUL-separated name list the way a caller walks it, within `got` + 2
// bytes of `buf` (`size` bytes), and collects the names.
void WalkList(const char* buf, uint32_t got, uint32_t size, std::vector<std::string>* names) {
    if (size == 0) return;
    if (got >= size) __builtin_trap();
    // The list ends with two NULs inside the buffer (one when it is empty).
    if (buf[got] != '\0') __builtin_trap();
    for (uint32_t i = 0; i < got;) {
        size_t n = strnlen(buf + i, got - i);
        if (names && n > 0) names->emplace_back(buf + i, n);
        i += uint32_t(n) + 1;
    }
}

void ReadValue(const char* app, const char* key, const char* file) {
    static const uint32_t kSizes[] = {1, 2, 3, 7, 64, 1024};
    for (uint32_t size : kSizes) {
        // Exactly `size` bytes on the heap, so an overrun is caught.
        std::vector<char> out(size, 'x');
        uint32_t got = GetPrivateProfileStringA(app, key, "default value  ", out.data(), size, file);
        if (got >= size) __builtin_trap();
        if (out[got] != '\0') __builtin_trap();
    }
    (void)GetPrivateProfileIntA(app, key, -7, file);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size > 64 * 1024) return 0;
    SetUp();
    if (!WriteWhole(g_iniPath, data, size)) return 0;
    const char* file = g_iniPath.c_str();
    // Settings files are read once and kept: each input is read afresh.
    LoadProfile(file);

    // The section list, into a tiny and a roomy buffer.
    std::vector<std::string> sections;
    for (uint32_t cap : {1u, 2u, 5u, 4096u}) {
        std::vector<char> buf(cap, 'x');
        uint32_t got = GetPrivateProfileStringA(nullptr, nullptr, nullptr, buf.data(), cap, file);
        WalkList(buf.data(), got, cap, cap == 4096u ? &sections : nullptr);
    }
    if (sections.size() > 4) sections.resize(4);
    sections.emplace_back("no such section");

    for (const std::string& app : sections) {
        std::vector<std::string> keys;
        for (uint32_t cap : {2u, 4096u}) {
            std::vector<char> buf(cap, 'x');
            uint32_t got = GetPrivateProfileStringA(app.c_str(), nullptr, nullptr, buf.data(), cap, file);
            WalkList(buf.data(), got, cap, cap == 4096u ? &keys : nullptr);
        }
        if (keys.size() > 4) keys.resize(4);
        keys.emplace_back("no such key");
        for (const std::string& key : keys) ReadValue(app.c_str(), key.c_str(), file);
    }

    // A write into a copy: set a key of the first section, add a key and a
    // section, delete a key; the value set must read back.
    if (!WriteWhole(g_copyPath, data, size)) return 0;
    const char* copy = g_copyPath.c_str();
    LoadProfile(copy);
    const std::string& app = sections.front();
    if (WritePrivateProfileStringA(app.c_str(), "fuzzkey", "  v=1;x  ", copy) &&
        app.find_first_of("\r\n") == std::string::npos && app.find(']') == std::string::npos &&
        app.find_first_not_of(" \t") != std::string::npos && app.front() != ' ' && app.back() != ' ' &&
        app.front() != '\t' && app.back() != '\t') {
        char back[32] = {};
        GetPrivateProfileStringA(app.c_str(), "fuzzkey", "", back, sizeof back, copy);
        if (std::strcmp(back, "v=1;x") != 0) __builtin_trap();
    }
    if (WritePrivateProfileStringA("fuzz section", "k", "7", copy) &&
        GetPrivateProfileIntA("fuzz section", "k", 0, copy) != 7)
        __builtin_trap();
    WritePrivateProfileStringA(app.c_str(), "fuzzkey", nullptr, copy);
    WritePrivateProfileStringA("fuzz section", nullptr, nullptr, copy);
    return 0;
}
