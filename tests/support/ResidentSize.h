// Whether the process's resident size says how much memory the program holds.
#pragma once

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "support/Sanitizers.h"

namespace resident_size {

// Not under the address sanitizer: it keeps freed memory in quarantine by design.
constexpr bool kMeaningful = !sanitizers::kAddress;

// The resident size by kind (bytes; 0 where the system does not tell): all of
// it, the anonymous pages and the pages of mapped files. What the program
// holds is its anonymous pages; the pages of mapped files are the system's
// file cache, shared and taken back by the kernel when it needs them.
struct Residence {
    size_t total = 0, anon = 0, file = 0, shmem = 0;
    size_t Held() const { return anon + shmem; }
};

inline Residence ReadResidence() {
    Residence r;
    std::FILE* f = std::fopen("/proc/self/status", "r");
    if (!f) return r;
    const struct {
        const char* name;
        size_t Residence::*field;
    } kinds[] = {{"VmRSS:", &Residence::total},
                 {"RssAnon:", &Residence::anon},
                 {"RssFile:", &Residence::file},
                 {"RssShmem:", &Residence::shmem}};
    char line[256];
    while (std::fgets(line, sizeof line, f))
        for (const auto& k : kinds) {
            const size_t n = std::strlen(k.name);
            if (std::strncmp(line, k.name, n) == 0) r.*k.field = size_t(std::strtoull(line + n, nullptr, 10)) * 1024;
        }
    std::fclose(f);
    return r;
}

}  // namespace resident_size
