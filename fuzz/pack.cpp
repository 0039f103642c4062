// Arbitrary bytes mounted as a data pack (a zip archive held in memory): the
// mount must fail cleanly on a damaged archive; when it mounts, members named by
// the archive's own headers (and a few others) are opened, read in pieces,
// sought and loaded whole, then the pack is closed again. Nothing may be read
// outside the bytes, and nothing may stay mounted or allocated.
//
// Input: the archive's bytes. Member names are taken from the local and central
// headers found in it.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "engine/WEngine.h"
#include "engine/WFile.h"

namespace {

constexpr const char* kPack = "menu/fuzz.dat";

char g_scratchDir[] = "/tmp/fuzz_pack.XXXXXX";

void SetUp() {
    static bool done = false;
    if (done) return;
    done = true;
    WEngine_SetHeadless(true);
    if (!mkdtemp(g_scratchDir)) std::abort();
    // An empty program folder: no loose file hides a member.
    WFile::SetBaseDir(g_scratchDir);
    // Keep every run small; a member that claims more is refused.
    WFile::SetMaxMemberSize(size_t(1) << 20);
    std::atexit([] {
        WFile::CloseAll();
        rmdir(g_scratchDir);
    });
}

uint16_t Le16(const uint8_t* p) { return uint16_t(p[0] | (p[1] << 8)); }

// Names stored in local ("PK\3\4", name at 30) and central ("PK\1\2", name at
// 46) headers; at most a few.
void CollectNames(const uint8_t* b, size_t n, std::vector<std::string>& names) {
    for (size_t i = 0; i + 4 <= n && names.size() < 8; ++i) {
        if (b[i] != 'P' || b[i + 1] != 'K') continue;
        size_t at = 0, lenAt = 0;
        if (b[i + 2] == 3 && b[i + 3] == 4) {
            at = i + 30;
            lenAt = i + 26;
        } else if (b[i + 2] == 1 && b[i + 3] == 2) {
            at = i + 46;
            lenAt = i + 28;
        } else {
            continue;
        }
        if (at > n) continue;
        const size_t len = Le16(b + lenAt);
        if (len == 0 || len > 256 || len > n - at) continue;
        names.emplace_back(reinterpret_cast<const char*>(b + at), strnlen(reinterpret_cast<const char*>(b + at), len));
    }
}

void ReadMember(const std::string& name) {
    if (name.empty()) return;
    (void)WFile::Exists(name.c_str());
    WFile f;
    if (f.Open(name.c_str()) != 0) {
        if (f.IsOpen()) __builtin_trap();
        return;
    }
    const size_t size = f.GetSize();
    if (size > WFile::MaxMemberSize()) __builtin_trap();
    uint8_t chunk[37];
    size_t total = 0;
    for (;;) {
        const size_t got = f.Read(chunk, sizeof chunk);
        if (got > sizeof chunk) __builtin_trap();
        total += got;
        if (got < sizeof chunk) break;
    }
    if (total != size || f.Tell() != size) __builtin_trap();
    if (f.Seek(size + 1)) __builtin_trap();
    if (!f.Seek(size / 2) || f.Skip(size) != size - size / 2) __builtin_trap();
    if (f.Read(chunk, sizeof chunk) != 0) __builtin_trap();
    f.Close();

    std::vector<uint8_t> whole;
    if (!WFile::Load(name.c_str(), whole) || whole.size() != size) __builtin_trap();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size > 256 * 1024) return 0;
    SetUp();
    if (!WFile::OpenDataFileFromMemory(kPack, data, size)) {
        if (WFile::IsDataFileOpen(kPack)) __builtin_trap();
        return 0;
    }
    std::vector<std::string> names;
    CollectNames(data, size, names);
    for (const std::string& name : names) {
        ReadMember(name);                 // as stored
        ReadMember("menu/fuzz/" + name);  // inside the pack's folder
        ReadMember("MENU\\FUZZ\\" + name);
    }
    ReadMember("menu/fuzz/back.tcb");
    ReadMember("menu/fuzz/../fuzz/a.txt");
    ReadMember("../../etc/passwd");
    // Opening again counts up; closing twice unmounts.
    if (!WFile::OpenDataFileFromMemory(kPack, data, size) || WFile::DataFileRefCount(kPack) != 2) __builtin_trap();
    WFile::CloseDataFile(kPack);
    WFile::CloseDataFile(kPack);
    if (WFile::IsDataFileOpen(kPack)) __builtin_trap();
    return 0;
}
