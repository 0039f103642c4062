#include "MapBuilder.h"

#include <algorithm>
#include <cstdlib>
#include <sstream>

#include "PictureIo.h"
#include "ZipWriter.h"

namespace {

int Clamp(int v, int lo, int hi) { return v < lo ? lo : (v > hi ? hi : v); }

}  // namespace

MapBuilder::MapBuilder(int w, int h) {
    tile_w_ = Clamp(w, 50, 700);
    tile_h_ = Clamp(h, 50, 500);
    walk_w_ = Clamp((tile_w_ + tile_h_) * 32 / 48 + 1, 50, 700);
    walk_h_ = Clamp((tile_w_ + tile_h_) / 2 + 1, 50, 500);
    ground_.assign(size_t(tile_w_) * size_t(tile_h_), 0);
    objects_.assign(ground_.size(), 0);
    block_.assign(size_t(walk_w_) * size_t(walk_h_), 0);
    area_.assign(block_.size(), 0);
    help_.assign(block_.size(), 0);
    rim_.assign(block_.size(), 0);
    area_names_.resize(20);
}

void MapBuilder::PutU32(Bytes& b, uint32_t v) {
    for (int i = 0; i < 4; ++i) b.push_back(uint8_t(v >> (8 * i)));
}

void MapBuilder::PutU16(Bytes& b, uint16_t v) {
    b.push_back(uint8_t(v));
    b.push_back(uint8_t(v >> 8));
}

uint32_t MapBuilder::ObjectWord(int group, int image) {
    const uint32_t g = uint32_t(group) & 0xFF;
    return ((g & 0x3F) << 4) | (((g >> 6) & 1) << 3) | (((g >> 7) & 1) << 2) | ((uint32_t(image) & 0x3F) << 10);
}

void MapBuilder::SetGroundWord(int x, int y, uint32_t word) {
    if (InTiles(x, y)) ground_[TileAt(x, y)] = word;
}

void MapBuilder::SetGroundTile(int x, int y, int set, int index) {
    const uint32_t s = uint32_t(Clamp(set - 1, 0, 31));
    SetGroundWord(x, y, s | (s << 5) | (uint32_t(index & 63) << 10));
}

void MapBuilder::SetObject(int x, int y, int group, int image) { SetObjectWord(x, y, ObjectWord(group, image)); }

void MapBuilder::SetObjectWord(int x, int y, uint32_t word) {
    if (InTiles(x, y)) objects_[TileAt(x, y)] = word;
}

void MapBuilder::SetBlock(int x, int y, int value) {
    if (InWalk(x, y)) block_[WalkAt(x, y)] = uint8_t(value & 3);
}

void MapBuilder::SetArea(int x, int y, int n) {
    if (InWalk(x, y)) area_[WalkAt(x, y)] = uint8_t(n);
}

void MapBuilder::SetHelp(int x, int y, int n) {
    if (InWalk(x, y)) help_[WalkAt(x, y)] = uint8_t(n);
}

void MapBuilder::SetAreaName(int n, const std::string& name) {
    if (n >= 1 && n <= 20) area_names_[size_t(n - 1)] = name;
}

namespace {

long long FloorDiv(long long a, long long b) { return a >= 0 ? a / b : -((-a + b - 1) / b); }

}  // namespace

void MapBuilder::TileOfCell(int x, int y, int* i, int* j) const {
    const long long px = 48LL * x + 24, py = 32LL * y + 16;
    *i = int(FloorDiv(px - 2 * py + 32LL * tile_w_, 64));
    *j = int(FloorDiv(px + 2 * py - 32LL * tile_w_, 64));
}

void MapBuilder::CellOfTile(int i, int j, int* x, int* y) const {
    *x = int(FloorDiv(32LL * (i + j) + 32, 48));
    *y = int(FloorDiv(16LL * (j - i) + 16LL * tile_w_, 32));
}

void MapBuilder::BlockRim(int left, int right, int below, int above) {
    // Tile coordinates scaled by 64: i = X - 2Y + 32 W and j = X + 2Y - 32 W must
    // stay within 0..64 W and 0..64 H at every corner of the view.
    const long long w = tile_w_, h = tile_h_;
    for (int y = 0; y < walk_h_; ++y)
        for (int x = 0; x < walk_w_; ++x) {
            const long long x0 = 48LL * x - left, x1 = 48LL * x + right;
            const long long y0 = 32LL * y - below, y1 = 32LL * y + above;
            const bool inside = x0 - 2 * y1 + 32 * w >= 0 && x1 - 2 * y0 + 32 * w <= 64 * w &&
                                x0 + 2 * y0 - 32 * w >= 0 && x1 + 2 * y1 - 32 * w <= 64 * h;
            if (inside) continue;
            block_[WalkAt(x, y)] = 2;
            rim_[WalkAt(x, y)] = 1;
        }
}

// --- members ---

Bytes MapBuilder::GroundFile() const {
    Bytes b;
    PutU32(b, uint32_t(tile_w_));
    PutU32(b, uint32_t(tile_h_));
    for (uint32_t w : ground_) PutU32(b, w);
    return b;
}

Bytes MapBuilder::ObjectFile() const {
    Bytes b;
    PutU32(b, uint32_t(tile_w_));
    PutU32(b, uint32_t(tile_h_));
    for (uint32_t w : objects_) PutU32(b, w);
    return b;
}

Bytes MapBuilder::BlockFile() const {
    Bytes b;
    PutU32(b, uint32_t(walk_w_));
    PutU32(b, uint32_t(walk_h_));
    // The plane of value 2, then the plane of value 1; 15 cells a mask, bit 14 first.
    for (int value : {2, 1})
        for (int y = 0; y < walk_h_; ++y)
            for (int x = 0; x < walk_w_; x += 15) {
                uint16_t mask = 0;
                for (int k = 0; k < 15 && x + k < walk_w_; ++k)
                    if (block_[WalkAt(x + k, y)] == value) mask |= uint16_t(1u << (14 - k));
                PutU16(b, mask);
            }
    return b;
}

Bytes MapBuilder::AreaFile() const { return area_; }
Bytes MapBuilder::HelpFile() const { return help_; }

std::string MapBuilder::AreaNameFile() const {
    std::string s = "[area]\n";
    for (size_t i = 0; i < area_names_.size(); ++i)
        if (!area_names_[i].empty()) s += std::to_string(i + 1) + "=" + area_names_[i] + "\n";
    return s;
}

std::string MapBuilder::SoundFile() const {
    std::string s;
    for (const Sound& d : sounds_)
        s += "(" + std::to_string(d.x) + "," + std::to_string(d.y) + ") " + std::to_string(d.number) + "\n";
    return s;
}

std::string MapBuilder::WalkerFile() const {
    std::string s;
    if (!ambient_.empty()) {
        for (size_t i = 0; i < ambient_.size(); ++i) s += (i ? " #" : "#") + std::to_string(ambient_[i]);
        s += "\n";
    }
    for (const WalkerGroup& g : groups_) {
        s += std::to_string(g.shape) + " (" + std::to_string(g.x1) + "," + std::to_string(g.y1) + "," +
             std::to_string(g.x2) + "," + std::to_string(g.y2) + ")";
        for (const Walker& w : g.walkers)
            s += " (" + std::to_string(w.x) + "," + std::to_string(w.y) + "," + std::to_string(w.model) + ")";
        s += "\n";
    }
    return s;
}

std::string MapBuilder::PortalFile() const {
    std::string s;
    for (const Portal& p : portals_)
        s += std::to_string(p.id) + " (" + std::to_string(p.x) + "," + std::to_string(p.y) + ") " +
             std::to_string(p.line) + "\n";
    return s;
}

std::string MapBuilder::NamedPortalFile() const {
    std::string s;
    for (const Portal& p : named_portals_)
        s += std::to_string(p.id) + " (" + std::to_string(p.x) + "," + std::to_string(p.y) + ") " + p.name + "\n";
    return s;
}

const std::vector<std::string>& MapBuilder::MemberExts() {
    static const std::vector<std::string> exts = {".map", ".obj", ".block", ".are", ".hlp",
                                                  ".co",  ".mp",  ".ani",   ".pos", "0.pos"};
    return exts;
}

bool MapBuilder::Member(const std::string& ext, Bytes& out) const {
    if (std::find(omitted_.begin(), omitted_.end(), ext) != omitted_.end()) return false;
    auto text = [&](const std::string& s) { out.assign(s.begin(), s.end()); };
    if (ext == ".map")
        out = GroundFile();
    else if (ext == ".obj")
        out = ObjectFile();
    else if (ext == ".block")
        out = BlockFile();
    else if (ext == ".are")
        out = AreaFile();
    else if (ext == ".hlp")
        out = HelpFile();
    else if (ext == ".co")
        text(AreaNameFile());
    else if (ext == ".mp")
        text(SoundFile());
    else if (ext == ".ani")
        text(WalkerFile());
    else if (ext == ".pos")
        text(PortalFile());
    else if (ext == "0.pos")
        text(NamedPortalFile());
    else
        return false;
    return true;
}

RgbaImage MapBuilder::MinimapImage(int scale, bool clear_outside) const {
    // Colours of the ground sets of the demo's tile sheets (grass, dirt, stone,
    // water, sand, flowers); other sets show grey.
    static const uint32_t kSetColours[] = {0x4E8A3A, 0xA07A4A, 0x8C8C88, 0x3A6EA8, 0xD8C48A, 0x6A9A48};
    constexpr int kBorder = 50;
    scale = Clamp(scale, 1, 8);
    const int w = walk_w_ * scale, h = walk_h_ * scale;
    RgbaImage img(w + 2 * kBorder, h + 2 * kBorder);
    img.Fill(0x2A2A22, clear_outside ? 0 : 255);
    for (int py = 0; py < h; ++py)
        for (int px = 0; px < w; ++px) {
            // The inverse of the client's mark scale (the map's y axis points
            // up), so that a cell's mark lands on the cell's own colour.
            const int cx = px * walk_w_ / w, cy = std::min(walk_h_ - 1, (h - py) * walk_h_ / h);
            // The tile under the walking cell, as the client finds it.
            const long long ti = 48LL * cx + 32LL * tile_w_ - 64LL * cy, tj = 48LL * cx - 32LL * tile_w_ + 64LL * cy;
            const int i = int(ti >= 0 ? ti / 64 : -((-ti + 63) / 64)), j = int(tj >= 0 ? tj / 64 : -((-tj + 63) / 64));
            uint32_t rgb = 0x606060;
            if (InTiles(i, j)) {
                const uint32_t set = ground_[TileAt(i, j)] & 31;
                if (set < sizeof kSetColours / sizeof kSetColours[0]) rgb = kSetColours[set];
            } else if (clear_outside) {
                continue;
            }
            // The rim is ground the hero sees but does not reach: its own colour.
            const int block = rim_[WalkAt(cx, cy)] ? 0 : block_[WalkAt(cx, cy)];
            if (block == 2) rgb = 0x5A3A28;
            if (block == 1) rgb = 0x404858;
            img.Set(kBorder + px, kBorder + py, rgb);
        }
    return img;
}

void MapBuilder::AddTo(ZipWriter& zip, int number) const {
    char stem[16];
    std::snprintf(stem, sizeof stem, "%03d", number);
    for (const std::string& ext : MemberExts()) {
        Bytes b;
        if (Member(ext, b)) zip.Add(std::string("map/") + stem + "/" + stem + ext, b);
    }
}

Bytes MapBuilder::Pack(int number) const {
    ZipWriter zip;
    AddTo(zip, number);
    return zip.Finish();
}

bool MapBuilder::WritePack(const std::string& path, int number, std::string* err) const {
    ZipWriter zip;
    AddTo(zip, number);
    if (zip.WriteFile(path)) return true;
    if (err) *err = "cannot write " + path;
    return false;
}

// --- text source ---

namespace {

struct Line {
    std::istringstream in;
    explicit Line(const std::string& s) : in(s) {}
    bool Ints(std::initializer_list<int*> out) {
        for (int* p : out)
            if (!(in >> *p)) return false;
        return true;
    }
};

bool InRange(int v, int lo, int hi) { return v >= lo && v <= hi; }

}  // namespace

bool MapBuilder::FromText(const std::string& text, MapBuilder& out, std::string* err) {
    std::istringstream src(text);
    std::string raw;
    int lineNo = 0;
    bool sized = false;
    auto fail = [&](const std::string& why) {
        if (err) *err = "line " + std::to_string(lineNo) + ": " + why;
        return false;
    };
    while (std::getline(src, raw)) {
        ++lineNo;
        const size_t hash = raw.find('#');
        std::string body = hash == std::string::npos ? raw : raw.substr(0, hash);
        Line l(body);
        std::string cmd;
        if (!(l.in >> cmd)) continue;
        if (cmd != "size" && !sized) return fail("'size' must come first");
        int a = 0, b = 0, c = 0, d = 0, e = 0;
        if (cmd == "size") {
            if (!l.Ints({&a, &b}) || !InRange(a, 50, 700) || !InRange(b, 50, 500))
                return fail("size W H with W 50..700 and H 50..500");
            out = MapBuilder(a, b);
            sized = true;
        } else if (cmd == "fill") {
            if (!l.Ints({&a}) || !InRange(a, 1, 32)) return fail("fill SET with SET 1..32");
            for (int y = 0; y < out.tile_h_; ++y)
                for (int x = 0; x < out.tile_w_; ++x) out.SetGroundTile(x, y, a, (x * 7 + y * 3) % 13);
        } else if (cmd == "ground" || cmd == "block" || cmd == "area" || cmd == "help") {
            if (!l.Ints({&a, &b, &c, &d, &e})) return fail(cmd + " N X1 Y1 X2 Y2");
            const bool tiles = cmd == "ground";
            if ((tiles && !InRange(a, 1, 32)) || (cmd == "block" && !InRange(a, 1, 2)) || !InRange(a, 1, 255))
                return fail(cmd + ": value out of range");
            const int w = tiles ? out.tile_w_ : out.walk_w_, h = tiles ? out.tile_h_ : out.walk_h_;
            if (!InRange(b, 0, w - 1) || !InRange(d, 0, w - 1) || !InRange(c, 0, h - 1) || !InRange(e, 0, h - 1))
                return fail(cmd + ": cell outside the grid");
            for (int y = std::min(c, e); y <= std::max(c, e); ++y)
                for (int x = std::min(b, d); x <= std::max(b, d); ++x) {
                    if (tiles)
                        out.SetGroundTile(x, y, a, (x * 7 + y * 3) % 13);
                    else if (cmd == "block")
                        out.SetBlock(x, y, a);
                    else if (cmd == "area")
                        out.SetArea(x, y, a);
                    else
                        out.SetHelp(x, y, a);
                }
        } else if (cmd == "groundword") {
            long long word = 0;
            if (!l.Ints({&a, &b}) || !(l.in >> word) || !out.InTiles(a, b) || word < 0 || word > 0xFFFFFFFFLL)
                return fail("groundword X Y WORD inside the grid");
            out.SetGroundWord(a, b, uint32_t(word));
        } else if (cmd == "object") {
            if (!l.Ints({&a, &b, &c, &d}) || !InRange(a, 1, 255) || !InRange(b, 1, 63) || !out.InTiles(c, d))
                return fail("object GROUP IMAGE X Y (1..255, 1..63, a tile of the grid)");
            out.SetObject(c, d, a, b);
        } else if (cmd == "objects") {
            int x2 = 0, y2 = 0, step = 0;
            if (!l.Ints({&a, &b, &c, &d, &x2, &y2, &step}) || !InRange(a, 1, 255) || !InRange(b, 1, 63) ||
                !out.InTiles(c, d) || !out.InTiles(x2, y2) || !InRange(step, 1, 100))
                return fail("objects GROUP IMAGE X1 Y1 X2 Y2 STEP (tiles of the grid, STEP 1..100)");
            for (int y = std::min(d, y2); y <= std::max(d, y2); y += step)
                for (int x = std::min(c, x2); x <= std::max(c, x2); x += step) out.SetObject(x, y, a, b);
        } else if (cmd == "rim") {
            if (!l.Ints({&a, &b, &c, &d}) || !InRange(a, 0, 4000) || !InRange(b, 0, 4000) || !InRange(c, 0, 4000) ||
                !InRange(d, 0, 4000))
                return fail("rim LEFT RIGHT BELOW ABOVE (pixels 0..4000)");
            out.BlockRim(a, b, c, d);
        } else if (cmd == "forest") {
            std::vector<int> images, sets;
            if (!l.Ints({&a, &b}) || !InRange(a, 1, 255) || !InRange(b, 1, 100))
                return fail("forest GROUP STEP IMAGE... on SET...");
            std::string word;
            while (l.in >> word && word != "on") {
                c = std::atoi(word.c_str());
                if (!InRange(c, 1, 63)) return fail("forest: image 1..63");
                images.push_back(c);
            }
            while (l.in >> c) sets.push_back(c);
            if (images.empty() || sets.empty()) return fail("forest GROUP STEP IMAGE... on SET...");
            size_t turn = 0;
            for (int j = 0; j < out.tile_h_; j += b)
                for (int i = (j / b) % 2 ? b / 2 : 0; i < out.tile_w_; i += b) {
                    int x = 0, y = 0;
                    out.CellOfTile(i, j, &x, &y);
                    const int set = int(out.ground_[out.TileAt(i, j)] & 31) + 1;
                    if (out.IsRim(x, y) && std::find(sets.begin(), sets.end(), set) != sets.end())
                        out.SetObject(i, j, a, images[turn++ % images.size()]);
                }
        } else if (cmd == "footprint") {
            int up = 0;
            if (!l.Ints({&a, &b, &c, &d, &e, &up}) || !InRange(a, 1, 2) || !out.InTiles(b, c) || !InRange(d, 1, 1000) ||
                !InRange(e, 1, 1000) || !InRange(up, -1000, 1000))
                return fail("footprint VALUE X Y HALFW HALFH UP (value 1 or 2, a tile of the grid, pixels)");
            // The diamond's centre in map pixels: the tile's centre, raised.
            const long long cx = 32LL * (b + c) + 32, cy = 16LL * (c - b) + 16LL * out.tile_w_ + up;
            for (int y = 0; y < out.walk_h_; ++y)
                for (int x = 0; x < out.walk_w_; ++x) {
                    const long long dx = std::llabs(48LL * x + 24 - cx), dy = std::llabs(32LL * y + 16 - cy);
                    if (dx * e + dy * d <= 1LL * d * e) out.SetBlock(x, y, a);
                }
            // A small diamond may hold no cell's centre: the cell under its own centre.
            out.SetBlock(int(FloorDiv(cx, 48)), int(FloorDiv(cy, 32)), a);
        } else if (cmd == "blocktiles") {
            int x2 = 0, y2 = 0;
            if (!l.Ints({&a, &b, &c, &x2, &y2}) || !InRange(a, 1, 2) || !out.InTiles(b, c) || !out.InTiles(x2, y2))
                return fail("blocktiles VALUE X1 Y1 X2 Y2 [water] (value 1 or 2, tiles of the grid)");
            std::string kind;
            const bool water = static_cast<bool>(l.in >> kind);
            if (water && kind != "water") return fail("blocktiles: the word after the tiles can only be \"water\"");
            // The client stands a figure on the tile under its cell's corner;
            // a cell whose centre or corner lies on the rectangle is blocked.
            // Water also blocks where a figure's feet (half a cell right of its
            // corner) would stand in it.
            auto inside = [&](int i, int j) {
                return i >= std::min(b, x2) && i <= std::max(b, x2) && j >= std::min(c, y2) && j <= std::max(c, y2);
            };
            const long long w = out.tile_w_;
            for (int y = 0; y < out.walk_h_; ++y)
                for (int x = 0; x < out.walk_w_; ++x) {
                    int i = 0, j = 0;
                    out.TileOfCell(x, y, &i, &j);
                    const long long ci64 = 48LL * x + 32 * w - 64LL * y, cj64 = 48LL * x - 32 * w + 64LL * y;
                    const bool corner = inside(int(FloorDiv(ci64, 64)), int(FloorDiv(cj64, 64)));
                    const bool feet = water && inside(int(FloorDiv(ci64 + 24, 64)), int(FloorDiv(cj64 + 24, 64)));
                    if (inside(i, j) || corner || feet) out.SetBlock(x, y, a);
                }
        } else if (cmd == "areaname") {
            if (!l.Ints({&a}) || !InRange(a, 1, 20)) return fail("areaname N TEXT with N 1..20");
            std::string name;
            std::getline(l.in >> std::ws, name);
            if (name.empty() || name.size() > 99) return fail("areaname: a name of 1..99 bytes");
            out.SetAreaName(a, name);
        } else if (cmd == "sound") {
            if (!l.Ints({&a, &b, &c}) || !out.InWalk(a, b)) return fail("sound X Y NUMBER at a walking cell");
            out.AddSound(a, b, c);
        } else if (cmd == "ambient") {
            while (l.in >> a) out.AddAmbient(a);
            if (out.ambient_.size() > 10) return fail("at most 10 ambient numbers");
        } else if (cmd == "walkers") {
            WalkerGroup g;
            if (!l.Ints({&g.shape, &g.x1, &g.y1, &g.x2, &g.y2}) || !InRange(g.shape, 0, 1))
                return fail("walkers SHAPE X1 Y1 X2 Y2 [X Y MODEL]...");
            Walker w;
            while (l.Ints({&w.x, &w.y, &w.model})) g.walkers.push_back(w);
            if (g.walkers.size() > 5) return fail("at most 5 walkers a group");
            if (out.groups_.size() >= 10) return fail("at most 10 walker groups");
            out.AddWalkerGroup(g);
        } else if (cmd == "portal") {
            if (!l.Ints({&a, &b, &c, &d})) return fail("portal ID X Y LINE");
            out.AddPortal(a, b, c, d);
        } else if (cmd == "portalname") {
            std::string name;
            if (!l.Ints({&a, &b, &c}) || !(l.in >> name) || name.size() > 99)
                return fail("portalname ID X Y NAME (no blanks, at most 99 bytes)");
            out.AddNamedPortal(a, b, c, name);
        } else {
            return fail("unknown command '" + cmd + "'");
        }
    }
    if (!sized) return fail("no 'size' line");
    return true;
}
