#include "scene/GameMap.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <span>
#include <string_view>

#include "core/Audio.h"
#include "core/DisplayText.h"
#include "core/IniReader.h"
#include "core/MissingData.h"
#include "core/TextTable.h"
#include "engine/WFile.h"
#include "platform/FileSystem.h"
#include "scene/MapFileReader.h"
#include "scene/MapRenderThread.h"
#include "scene/MapTextScan.h"
#include "scene/Person.h"

namespace {

constexpr size_t kCells = size_t(GameMap::kCols) * GameMap::kRows;
constexpr size_t kRouteBytes = size_t(GameMap::kRouteSize) * GameMap::kRouteSize * GameMap::kRouteDirs;
// A route grid file holds at most 101 x 101 cells (81,616 bytes); a larger file
// is read only this far and the cells beyond stay closed.
constexpr size_t kMaxRouteFile = size_t(1) << 20;

int Clamp(int v, int lo, int hi) { return v < lo ? lo : (v > hi ? hi : v); }

// floor(n / 64) for any sign.
int FloorDiv64(long long n) { return int(n >= 0 ? n / 64 : -((-n + 63) / 64)); }

// A program-folder relative name as a path on disk.
std::string OnDisk(const char* name) {
    if (name[0] == '/' || WFile::BaseDir().empty()) return name;
    return WFile::BaseDir() + "/" + name;
}

// Every line of a text member (LF ends a line; the text ends at its first 0).
template <typename Fn>
void ForEachLine(std::string_view text, Fn fn) {
    size_t nul = text.find('\0');
    if (nul != std::string_view::npos) text = text.substr(0, nul);
    size_t pos = 0;
    while (pos < text.size()) {
        size_t end = text.find('\n', pos);
        if (end == std::string_view::npos) end = text.size();
        if (!fn(text.substr(pos, end - pos))) return;
        pos = end + 1;
    }
}

bool Blank(std::string_view line) { return line.find_first_not_of(" \t\r") == std::string_view::npos; }

// The member as text, or empty when it is missing.
std::string ReadTextMember(const std::string& name) {
    WFile f;
    if (f.Open(name.c_str()) != 0) return {};
    const std::span<const uint8_t> b = f.Bytes();
    return std::string(reinterpret_cast<const char*>(b.data()), b.size());
}

}  // namespace

GameMap::GameMap() : route_grid_(std::make_unique<uint8_t[]>(kRouteBytes)) {
    // The layers start as zero pages, untouched until a map is read into them.
    ground_.Assign(kCells);
    objects_.Assign(kCells);
    flags_.Assign(kCells);
    area_.Assign(kCells);
    help_.Assign(kCells);
    // A placeholder ground of the first set until the first map arrives (what
    // SetGroundTile(x, y, 1, r) stores over a zero word; the objects stay 0).
    // Drawn row by row as before, stored a band of rows at a time so that the
    // column-major layer is written in order.
    static_assert(kMaxW <= kCols && kMaxH <= kRows);
    constexpr int kBand = 50;
    static_assert(kMaxH % kBand == 0);
    std::vector<uint16_t> band(size_t(kBand) * kMaxW);
    for (int y0 = 0; y0 < kMaxH; y0 += kBand) {
        for (int y = 0; y < kBand; ++y)
            for (int x = 0; x < kMaxW; ++x) band[size_t(y) * kMaxW + size_t(x)] = uint16_t(std::rand() % 13);
        for (int x = 0; x < kMaxW; ++x) {
            uint32_t* column = &ground_[Index(x, y0)];
            for (int y = 0; y < kBand; ++y) column[y] = uint32_t(band[size_t(y) * kMaxW + size_t(x)]) << 10;
        }
    }
    std::fill_n(tip_pending, kAreaNames, uint8_t(1));
    std::memset(route_grid_.get(), kRouteClosed, kRouteBytes);
}

GameMap::~GameMap() {
    paused = 1;
    ClearWalkerGroups();
    ClearAmbientSounds();
}

// --- sizes and accessors ---

void GameMap::SetSize(int w, int h) {
    tile_w = Clamp(w, kMinW, kMaxW);
    tile_h = Clamp(h, kMinH, kMaxH);
    SetWalkSize((tile_w + tile_h) * 32 / 48 + 1, (tile_w + tile_h) / 2 + 1);
}

void GameMap::SetWalkSize(int w, int h) {
    walk_w = Clamp(w, kMinW, kMaxW);
    walk_h = Clamp(h, kMinH, kMaxH);
    walk_cols_used_ = std::max(walk_cols_used_, walk_w);
}

size_t GameMap::TileIndex(int x, int y) const { return Index(Clamp(x, 0, tile_w - 1), Clamp(y, 0, tile_h - 1)); }

size_t GameMap::WalkIndex(int x, int y) const { return Index(Clamp(x, 0, walk_w - 1), Clamp(y, 0, walk_h - 1)); }

void GameMap::SetGroundTile(int x, int y, int set, int index) {
    uint32_t s = uint32_t(Clamp(set - 1, 0, 31));
    uint32_t& w = ground_[TileIndex(x, y)];
    w = (w & 0xFFFF0000u) | s | (s << 5) | (uint32_t(index & 63) << 10);
}

void GameMap::SetBlock(int x, int y, int value) {
    uint32_t& f = flags_[WalkIndex(x, y)];
    f = (f & ~3u) | uint32_t(value & 3);
}

// --- cell lists ---

namespace {
// What every cell holds before the first Person is listed on the map.
constexpr CellList kNoPersons{};
}  // namespace

const CellList* GameMap::Cell(int x, int y) const {
    if (x < 0 || y < 0 || x >= walk_w || y >= walk_h) return nullptr;
    return cell_lists_.empty() ? &kNoPersons : &cell_lists_[Index(x, y)];
}

const CellList* GameMap::DrawCell(int x, int y) const {
    if (x < 0 || y < 0 || x >= kCols || y >= kRows) return nullptr;
    return draw_lists_.empty() ? &kNoPersons : &draw_lists_[Index(x, y)];
}

void GameMap::MakeLists() {
    if (!cell_lists_.empty()) return;
    cell_lists_.Assign(kCells);
    draw_lists_.Assign(kCells);
}

void GameMap::Append(CellList& list, Person* person, bool unique) {
    CellLink* at = &list.first;
    while (*at) {
        if (unique && at->node->person == person) return;
        at = &at->node->next;
    }
    CellNode* node = free_nodes_;
    if (node) {
        free_nodes_ = node->next.node;
    } else {
        node = &nodes_.emplace_back();
    }
    *node = CellNode{person, CellLink{nullptr}};
    at->node = node;
}

int GameMap::Unlink(CellList& list, Person* person) {
    if (list.extra == person) {
        list.extra = nullptr;
        return 0;
    }
    for (CellLink* at = &list.first; *at; at = &at->node->next)
        if (at->node->person == person) {
            CellNode* gone = at->node;
            *at = gone->next;
            gone->next.node = free_nodes_;
            free_nodes_ = gone;
            return 1;
        }
    return 0;
}

void GameMap::ClearList(CellList& list) {
    while (CellNode* n = list.first.node) {
        list.first = n->next;
        n->next.node = free_nodes_;
        free_nodes_ = n;
    }
    list.extra = nullptr;
}

void GameMap::AddToCell(int x, int y, Person* person, int mode) {
    if (person) MakeLists();
    CellList* cell = MutableCell(x, y);
    if (!cell || !person) return;
    person->cur_x = x;
    person->cur_y = y;
    NoteListed(x);
    if (mode == 2)
        cell->extra = person;
    else
        Append(*cell, person, true);
}

void GameMap::RemoveFromCell(int x, int y, Person* person) {
    if (CellList* cell = MutableCell(x, y)) Unlink(*cell, person);
}

void GameMap::WalkToTile(int x, int y, int* i, int* j) const {
    *i = FloorDiv64(48LL * x + 32LL * tile_w - 64LL * y);
    *j = FloorDiv64(48LL * x - 32LL * tile_w + 64LL * y);
}

void GameMap::AddToDrawCell(int x, int y, Person* person, int mode) {
    if (!person || x < 0 || y < 0 || x >= walk_w || y >= walk_h) return;
    RemoveFromDrawCell(person->cur_x2, person->cur_y2, person);
    int i = 0, j = 0;
    WalkToTile(x, y, &i, &j);
    person->cur_x2 = i;
    person->cur_y2 = j;
    MakeLists();
    CellList* cell = MutableDrawCell(i, j);
    if (!cell) return;
    NoteListed(i);
    if (mode == 2) {
        cell->extra = person;
    } else {
        Append(*cell, person, false);
        NoteDrawListed(i, j, 1);
    }
}

void GameMap::AppendToDrawTile(int i, int j, Person* person) {
    if (person) MakeLists();
    CellList* cell = MutableDrawCell(i, j);
    if (!cell || !person) return;
    NoteListed(i);
    Append(*cell, person, false);
    NoteDrawListed(i, j, 1);
}

void GameMap::RemoveFromDrawCell(int x, int y, Person* person) {
    if (CellList* cell = MutableDrawCell(x, y)) NoteDrawListed(x, y, -Unlink(*cell, person));
}

bool GameMap::DumpPersonCell(int id) {
    bool found = false;
    for (int x = 0; !cell_lists_.empty() && x < kCols; ++x)
        for (int y = 0; y < kRows; ++y) {
            int n = 0;
            for (CellNode* node = cell_lists_[Index(x, y)].first.get(); node; node = node->next.get()) {
                ++n;
                if (!node->person || node->person->id != id) continue;
                char line[128];
                std::snprintf(line, sizeof line, DisplayText("在直角系(%d, %d) 第%d个，有此人物(id:%d)"), x, y, n, id);
                Say(line);
                found = true;
            }
        }
    return found;
}

void GameMap::ClearAllLists() {
    // Only the columns that ever took a Person since the last clear hold any.
    for (size_t k = size_t(listed_lo_) * kRows; listed_lo_ <= listed_hi_ && k < size_t(listed_hi_ + 1) * kRows; ++k) {
        ClearList(cell_lists_[k]);
        ClearList(draw_lists_[k]);
    }
    listed_lo_ = kCols;
    listed_hi_ = -1;
    listed_on_diagonal_.fill(0);
}

void GameMap::ReleaseLists() {
    cell_lists_.Free();
    draw_lists_.Free();
    free_nodes_ = nullptr;
    nodes_ = {};
    listed_lo_ = kCols;
    listed_hi_ = -1;
    listed_on_diagonal_.fill(0);
}

// --- the package loader ---

namespace {

// The required members: a size inside 50..700 x 50..500 and a whole body.
bool GroundHeaderOk(std::span<const uint8_t> bytes, int* w, int* h) {
    MapFileReader r(bytes);
    *w = r.I32();
    *h = r.I32();
    if (!r.Ok() || *w < GameMap::kMinW || *w > GameMap::kMaxW || *h < GameMap::kMinH || *h > GameMap::kMaxH)
        return false;
    return r.Has(size_t(*w) * size_t(*h) * 4);
}

bool ObjectBodyOk(std::span<const uint8_t> bytes, int w, int h) {
    MapFileReader r(bytes);
    r.Skip(8);
    return r.Ok() && r.Has(size_t(w) * size_t(h) * 4);
}

}  // namespace

bool GameMap::Load(const char* path) {
    if (!path) return false;
    // The render thread must not read the grids while they are rewritten.
    if (ground) ground->CancelBackground();
    const std::string base(path);
    const std::string pack = base + ".dat";
    // Member names use the path with its four-character folder part skipped.
    const std::string tail = base.size() > 4 ? base.substr(4) : std::string();
    auto member = [&](const char* ext) { return base + "/" + tail + ext; };
    const bool packOpen = WFile::OpenDataFile(pack.c_str());

    WFile groundFile, objectFile;
    int w = 0, h = 0;
    if (tail.empty() || groundFile.Open(member(".map").c_str()) != 0 || objectFile.Open(member(".obj").c_str()) != 0 ||
        !GroundHeaderOk(groundFile.Bytes(), &w, &h) || !ObjectBodyOk(objectFile.Bytes(), w, h)) {
        char line[256];
        std::snprintf(line, sizeof line, DisplayText(kLoadFailedFormat), path);
        Say(line);
        ReportMissingData(path, "map not found or unreadable");
        if (packOpen) WFile::CloseDataFile(pack.c_str());
        return false;
    }

    // The ground pre-rendered for the map left behind is of no use on this
    // one: no later render may take it over as its overlap, and nothing is
    // drawn from it until the ground of the new view is rendered afresh.
    if (ground) ground->Invalidate();

    // The server sends the actors of the new map again.
    for (Person* p : g_persons)
        if (p) p->id = -1;
    ClearAllLists();
    // Writes clamp into the walking grid, so only the columns it has covered
    // since the last load can hold anything.
    const size_t used = size_t(std::max(walk_cols_used_, walk_w)) * kRows;
    for (size_t k = 0; k < used; ++k) flags_[k] &= ~0xFFu;
    std::memset(area_.data(), 0, used);
    std::memset(help_.data(), 0, used);
    walk_cols_used_ = 0;

    SetSize(w, h);
    ReadBody(groundFile.Bytes(), true);
    ReadBody(objectFile.Bytes(), false);
    groundFile.Close();
    objectFile.Close();

    WFile f;
    if (f.Open(member(".block").c_str()) == 0) ReadBlocks(f.Bytes());
    f.Close();
    if (f.Open(member(".are").c_str()) == 0) ReadByteGrid(f.Bytes(), area_.data());
    f.Close();
    if (f.Open(member(".hlp").c_str()) == 0) ReadByteGrid(f.Bytes(), help_.data());
    f.Close();

    std::memset(area_names, 0, sizeof area_names);
    std::fill_n(tip_pending, kAreaNames, uint8_t(1));
    current_area = 0;
    ReadAreaNames(member(".co").c_str());

    ClearAmbientSounds();
    ReadSounds(ReadTextMember(member(".mp")));

    ClearWalkerGroups();
    std::memset(ambient_ids, 0, sizeof ambient_ids);
    ambient_id_count = 0;
    ReadWalkers(ReadTextMember(member(".ani")));

    ClearPortals();
    ReadPortals(ReadTextMember(member(".pos")), false);

    if (release_minimap) release_minimap();
    if (packOpen) WFile::CloseDataFile(pack.c_str());
    loaded_ = true;
    return true;
}

bool GameMap::ReadBody(std::span<const uint8_t> bytes, bool ground) {
    MapFileReader r(bytes);
    r.Skip(8);
    for (int y = 0; y < tile_h; ++y)
        for (int x = 0; x < tile_w; ++x) {
            uint32_t word = r.U32();
            if (ground)
                SetGroundWord(x, y, word);
            else
                SetObjWord(x, y, word);
        }
    return r.Ok();
}

void GameMap::ReadBlocks(std::span<const uint8_t> bytes) {
    const int masks = (walk_w + 14) / 15;
    MapFileReader r(bytes);
    r.Skip(8);
    // A short file is left out whole rather than giving half a plane.
    if (!r.Ok() || !r.Has(size_t(2) * size_t(walk_h) * size_t(masks) * 2)) return;
    for (int plane = 0; plane < 2; ++plane) {
        const int value = plane == 0 ? 2 : 1;
        for (int y = 0; y < walk_h; ++y)
            for (int x = 0; x < walk_w; x += 15) {
                uint16_t mask = r.U16();
                for (int b = 0; b < 15; ++b)
                    if (mask & (1u << (14 - b))) SetBlock(x + b, y, value);  // clamps onto the row's last cell
            }
    }
}

void GameMap::ReadByteGrid(std::span<const uint8_t> bytes, uint8_t* grid) {
    MapFileReader r(bytes);
    if (!r.Has(size_t(walk_w) * size_t(walk_h))) return;
    for (int y = 0; y < walk_h; ++y)
        for (int x = 0; x < walk_w; ++x)
            if (uint8_t v = r.U8()) grid[Index(x, y)] = v;
}

void GameMap::ReadAreaNames(const char* memberName) {
    IniReader ini;
    if (!ini.Open(memberName)) return;
    for (int i = 0; i < kAreaNames; ++i) {
        char key[4];
        std::snprintf(key, sizeof key, "%d", i + 1);
        char value[kAreaNameSize] = {};
        if (ini.GetValue("area", key, value, sizeof value)) MapTextScan::CopyCut(value, area_names[i], kAreaNameSize);
    }
    ini.Close();
}

void GameMap::ClearAmbientSounds() {
    for (MapSound& s : sounds) s.Clear();
    sound_count = 0;
}

void GameMap::ReadSounds(const std::string& text) {
    ForEachLine(text, [&](std::string_view line) {
        if (sound_count >= kMaxSounds) return false;
        MapTextScan s(line);
        int x = 0, y = 0, number = 0;
        s.SkipSpace();
        if (!(s.Lit('(') && s.Int(x) && s.Lit(',') && s.Int(y) && s.Lit(')') && s.Int(number))) return true;
        char name[50] = {};
        GetSoundPath(number, name, sizeof name);
        if (!name[0]) return true;
        const std::string file = OnDisk(name);
        if (CheckRegularFile(file.c_str(), kMaxTableFileBytes) != FileReadStatus::Ok) return true;
        MapSound& rec = sounds[sound_count++];
        rec.x = x;
        rec.y = y;
        rec.number = number;
        rec.sound = std::make_unique<WSound>(nullptr, 0x800000);
        rec.music.reset(rec.sound->OpenMusic(file.c_str()));
        return true;
    });
}

void GameMap::ClearWalkerGroups() {
    for (MapWalkerGroup& g : walker_groups) g.Clear();
    walker_group_count = 0;
}

void GameMap::ReadWalkers(const std::string& text) {
    bool first = true;
    ForEachLine(text, [&](std::string_view line) {
        if (first && !line.empty() && line[0] == '#') {
            first = false;
            MapTextScan s(line);
            int id = 0;
            while (ambient_id_count < kAmbientIds && (s.SkipSpace(), s.Lit('#')) && s.Int(id))
                ambient_ids[ambient_id_count++] = id;
            return true;
        }
        first = false;
        if (Blank(line)) return true;
        if (walker_group_count >= kWalkerGroups) return false;
        MapWalkerGroup& group = walker_groups[walker_group_count++];
        MapTextScan s(line);
        int shape = 0;
        if (s.Int(shape)) group.shape = shape;
        // The area, then up to five walkers: (x1,y1,x2,y2) (x,y,model)...
        for (int paren = 0; paren < 6 && s.SkipPast('('); ++paren) {
            int v[4] = {};
            const int want = paren == 0 ? 4 : 3;
            bool ok = s.Int(v[0]);
            for (int k = 1; ok && k < want; ++k) ok = (s.SkipSpace(), s.Lit(',')) && s.Int(v[k]);
            if (!ok) continue;
            if (paren == 0)
                group.SetArea(v[0], v[1], v[2], v[3]);
            else
                group.AddWalker(*this, v[0], v[1], v[2]);
        }
        return true;
    });
}

void GameMap::ClearPortals() {
    for (MapPortal& p : portals) p = MapPortal{};
    portal_count = 0;
}

void GameMap::ReadPortals(const std::string& text, bool namesInline) {
    ForEachLine(text, [&](std::string_view line) {
        MapTextScan s(line);
        MapPortal p;
        int nameLine = 0;
        if (!(s.Int(p.id) && (s.SkipSpace(), s.Lit('(')) && s.Int(p.x) && s.Lit(',') && s.Int(p.y) && s.Lit(')')))
            return false;
        if (namesInline) {
            if (!s.Word(p.name, sizeof p.name)) return false;
        } else {
            if (!s.Int(nameLine)) return false;
            // A line number outside the table gives an empty name.
            MapTextScan::CopyCut(GetTextLine(nameLine), p.name, sizeof p.name);
        }
        if (portal_count < kMaxPortals) portals[portal_count++] = p;
        return true;
    });
}

void GameMap::LoadPortals(const char* path) {
    if (!path) return;
    const std::string base(path);
    const std::string pack = base + ".dat";
    const std::string tail = base.size() > 4 ? base.substr(4) : std::string();
    const bool packOpen = WFile::OpenDataFile(pack.c_str());
    ClearPortals();
    if (!tail.empty()) ReadPortals(ReadTextMember(base + "/" + tail + "0.pos"), true);
    if (release_minimap) release_minimap();
    if (packOpen) WFile::CloseDataFile(pack.c_str());
}

// --- route grid ---

void GameMap::LoadMinimapGrid(const char* fileName) {
    std::memset(route_grid_.get(), kRouteClosed, kRouteBytes);
    route_grid_loaded = 0;
    if (!fileName) return;
    // Read only: a read-only install must still find its route grids.
    std::vector<uint8_t> bytes;
    if (ReadRegularFile(OnDisk(fileName).c_str(), kMaxRouteFile, bytes) != FileReadStatus::Ok) return;
    route_grid_loaded = 1;

    MapFileReader r(bytes);
    const uint32_t cx = r.U32();
    const uint32_t cy = r.U32();
    // Counts above 101 are cut: the cells beyond the grid are skipped.
    for (uint32_t x = 0; x < cx && x < uint32_t(kRouteSize); ++x)
        for (uint32_t y = 0; y < cy; ++y) {
            if (y >= uint32_t(kRouteSize)) {
                r.Skip(size_t(cy - y) * kRouteDirs);
                break;
            }
            if (!r.Has(kRouteDirs)) return;
            uint8_t* cell = &route_grid_[(size_t(x) * kRouteSize + y) * kRouteDirs];
            for (int k = 0; k < kRouteDirs; ++k) cell[k] = r.U8();
        }
}

bool GameMap::RouteOpen(int x, int y, int k) const {
    if (x < 0 || y < 0 || k < 0 || x >= kRouteSize || y >= kRouteSize || k >= kRouteDirs) return false;
    return route_grid_[(size_t(x) * kRouteSize + y) * kRouteDirs + size_t(k)] != kRouteClosed;
}
