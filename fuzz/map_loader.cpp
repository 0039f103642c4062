// A map package built by the map builder, then broken by the input, loaded with
// GameMap::Load, LoadPortals and LoadMinimapGrid: a broken package must be
// refused or loaded with every count and index inside its bounds, never read or
// written out of bounds.
//
// Input: a list of edits of the builder's package, each
//   member (1 byte, mod 11: the ten members and the route grid file),
//   operation (1 byte, mod 3), value (2 bytes, little-endian), then
//   0: replace the member by the next `value` bytes of the input;
//   1: cut the member to `value` bytes;
//   2: write the next 4 bytes at offset `value` (mod the member's size).
// An empty input loads the unbroken map, so the builder seeds the search.
#include <unistd.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "FuzzFiles.h"
#include "MapBuilder.h"
#include "ZipWriter.h"
#include "engine/WEngine.h"
#include "engine/WFile.h"
#include "scene/GameMap.h"
#include "scene/Person.h"

namespace {

char g_scratchDir[] = "/tmp/fuzz_map.XXXXXX";
std::unique_ptr<GameMap> g_map;
std::vector<Bytes> g_members;  // the builder's members, then the route grid

void SetUp() {
    static bool done = false;
    if (done) return;
    done = true;
    WEngine_SetHeadless(true);
    if (!mkdtemp(g_scratchDir)) std::abort();
    WFile::SetBaseDir(g_scratchDir);
    WFile::SetMaxMemberSize(size_t(1) << 20);
    std::atexit([] {
        g_map.reset();
        WFile::CloseAll();
        std::remove((std::string(g_scratchDir) + "/route.dat").c_str());
        rmdir(g_scratchDir);
    });
    g_map = std::make_unique<GameMap>();

    MapBuilder b(52, 50);
    b.SetGroundTile(1, 1, 2, 3);
    b.SetObject(2, 2, 130, 9);
    b.SetBlock(10, 10, 2);
    b.SetBlock(68, 50, 1);
    b.SetArea(3, 3, 21);
    b.SetHelp(4, 4, 2);
    b.SetAreaName(1, "町");
    b.AddSound(1, 1, 1000);
    b.AddAmbient(3);
    b.AddWalkerGroup({1, 5, 5, 15, 15, {{10, 10, 1}, {6, 6, 2}}});
    b.AddPortal(1, 2, 3, 4);
    b.AddNamedPortal(2, 3, 4, "门");
    for (const std::string& ext : MapBuilder::MemberExts()) {
        Bytes m;
        b.Member(ext, m);
        g_members.push_back(m);
    }
    g_members.push_back(MapBuilder::RouteGrid(20, 30, [](int x, int y, int k) { return (x ^ y ^ k) & 1; }));
}

void Edit(std::vector<Bytes>& members, const uint8_t*& p, const uint8_t* end) {
    Bytes& m = members[p[0] % members.size()];
    const int op = p[1] % 3;
    const size_t v = size_t(p[2]) | (size_t(p[3]) << 8);
    p += 4;
    if (op == 0) {
        const size_t n = std::min(v, size_t(end - p));
        m.assign(p, p + n);
        p += n;
    } else if (op == 1) {
        if (v < m.size()) m.resize(v);
    } else if (!m.empty()) {
        const size_t at = v % m.size();
        for (size_t k = 0; k < 4 && p < end; ++k, ++p)
            if (at + k < m.size()) m[at + k] = *p;
    }
}

void Check(bool ok) {
    if (!ok) __builtin_trap();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size > 256 * 1024) return 0;
    SetUp();
    std::vector<Bytes> members = g_members;
    for (const uint8_t *p = data, *end = data + size; end - p >= 4;) Edit(members, p, end);

    ZipWriter zip;
    const std::vector<std::string>& exts = MapBuilder::MemberExts();
    for (size_t i = 0; i < exts.size(); ++i) zip.Add("map/001/001" + exts[i], members[i], ZipWriter::Method::Store);
    const Bytes archive = zip.Finish();
    if (!WFile::OpenDataFileFromMemory("map/001.dat", archive.data(), archive.size())) return 0;
    const std::string route = std::string(g_scratchDir) + "/route.dat";
    if (!WriteWhole(route, members.back().data(), members.back().size())) std::abort();

    GameMap& m = *g_map;
    m.Load("map/001");
    m.LoadPortals("map/001");
    m.LoadMinimapGrid("route.dat");
    WFile::CloseDataFile("map/001.dat");

    // A refused package keeps the map as it was: a map never loaded (a refused
    // package run first, as when one input is run alone) has no sizes yet.
    if (m.Loaded()) {
        Check(m.tile_w >= 50 && m.tile_w <= 700 && m.tile_h >= 50 && m.tile_h <= 500);
        Check(m.walk_w >= 50 && m.walk_w <= 700 && m.walk_h >= 50 && m.walk_h <= 500);
    }
    Check(m.portal_count >= 0 && m.portal_count <= GameMap::kMaxPortals);
    Check(m.walker_group_count >= 0 && m.walker_group_count <= GameMap::kWalkerGroups);
    Check(m.ambient_id_count >= 0 && m.ambient_id_count <= GameMap::kAmbientIds);
    Check(m.sound_count >= 0 && m.sound_count <= GameMap::kMaxSounds);
    for (int i = 0; i < m.portal_count; ++i) Check(std::memchr(m.portals[i].name, 0, MapPortal::kNameSize) != nullptr);
    for (const auto& name : m.area_names) Check(std::memchr(name, 0, GameMap::kAreaNameSize) != nullptr);
    for (int g = 0; g < m.walker_group_count; ++g) {
        const MapWalkerGroup& group = m.walker_groups[g];
        Check(group.count >= 0 && group.count <= MapWalkerGroup::kMaxWalkers);
        for (int w = 0; w < group.count; ++w) Check(group.Contains(group.walkers[w]->x, group.walkers[w]->y));
    }
    volatile uint32_t sink = 0;
    for (int k = -1; k <= 701; k += 13) {
        sink = sink + m.GetGroundWord(k, k) + m.GetObjWord(k, 700 - k) + uint32_t(m.GetBlock(k, k)) + m.GetArea(k, 0) +
               m.GetHelp(0, k) + uint32_t(m.RouteOpen(k % 101, k % 97, k & 7));
    }
    return 0;
}
