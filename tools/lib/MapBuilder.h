// MapBuilder: writes map packages (the data pack "map/NNN.dat" with the ground,
// object, block, area, tip, area-name, sound, walker and portal members) and
// route grid files, from calls or from a readable text source. Used by the tests,
// the fuzz target, the benchmark and the demo data.
//
// Text source, one command a line, '#' starts a comment, numbers in decimal:
//   size W H                   tile grid (50..700 x 50..500); must come first
//   fill SET                   every tile of ground set SET (1..32), base
//                              diamonds 0..12 in turn
//   ground SET X1 Y1 X2 Y2     a rectangle of tiles of ground set SET
//   groundword X Y WORD        one tile's whole ground word
//   object GROUP IMAGE X Y     scenery image (1..255, 1..63) on a tile
//   objects GROUP IMAGE X1 Y1 X2 Y2 STEP
//                              the image on every STEP-th tile of a rectangle
//   rim LEFT RIGHT BELOW ABOVE blocks (value 2) every walking cell from which a
//                              view reaching LEFT/RIGHT pixels left/right and
//                              BELOW/ABOVE pixels below/above the cell's corner
//                              would leave the tiles, so the hero never sees
//                              the void beyond the map
//   forest GROUP STEP IMAGE... on SET...
//                              scenery on every STEP-th tile (rows staggered)
//                              of the ground sets SET whose centre lies on a
//                              cell the rim blocked, the images in turn
//   footprint VALUE X Y HALFW HALFH UP
//                              blocking value on every walking cell whose centre
//                              lies in the diamond of half-width HALFW and
//                              half-height HALFH pixels centred UP pixels above
//                              the centre of tile (X, Y): the ground a scenery
//                              image standing on that tile covers (at least
//                              the cell under the diamond's centre)
//   blocktiles VALUE X1 Y1 X2 Y2 [water]
//                              blocking value on every walking cell whose
//                              centre or corner (the tile the client stands
//                              a figure on) lies on a tile of the rectangle;
//                              with "water" also where a figure's feet (half
//                              a cell right of its corner) would stand on it
//   block VALUE X1 Y1 X2 Y2    blocking value 1 or 2 on a rectangle of walking cells
//   area N X1 Y1 X2 Y2         area number (1..255) on walking cells
//   help N X1 Y1 X2 Y2         tip number (1..255) on walking cells
//   areaname N TEXT            name of area 1..20 (the rest of the line)
//   sound X Y NUMBER           ambient sound at a walking cell
//   ambient ID...              ambient creature numbers (at most 10)
//   walkers SHAPE X1 Y1 X2 Y2 [X Y MODEL]...   a walker group, up to 5 walkers
//   portal ID X Y LINE         portal named by a display-text line
//   portalname ID X Y NAME     portal of the second portal file, name without blanks
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "PictureTypes.h"

class ZipWriter;

class MapBuilder {
public:
    struct Walker {
        int x = 0, y = 0, model = 0;
    };
    struct WalkerGroup {
        int shape = 0;
        int x1 = 0, y1 = 0, x2 = 0, y2 = 0;
        std::vector<Walker> walkers;
    };
    struct Portal {
        int id = 0, x = 0, y = 0;
        int line = 0;      // .pos: display-text line
        std::string name;  // 0.pos: the name
    };
    struct Sound {
        int x = 0, y = 0, number = 0;
    };

    // A map of w x h tiles (clamped to 50..700 x 50..500) whose walking grid
    // is derived as the client derives it.
    explicit MapBuilder(int w = 50, int h = 50);

    int TileW() const { return tile_w_; }
    int TileH() const { return tile_h_; }
    int WalkW() const { return walk_w_; }
    int WalkH() const { return walk_h_; }

    // Cells outside the grid are ignored.
    void SetGroundWord(int x, int y, uint32_t word);
    void SetGroundTile(int x, int y, int set, int index);
    void SetObject(int x, int y, int group, int image);
    void SetObjectWord(int x, int y, uint32_t word);
    void SetBlock(int x, int y, int value);
    void SetArea(int x, int y, int n);
    void SetHelp(int x, int y, int n);
    void SetAreaName(int n, const std::string& name);
    // Blocks every walking cell whose view (the given reach in map pixels
    // around the cell's corner) leaves the tile grid; marks them as rim cells.
    void BlockRim(int left, int right, int below, int above);
    bool IsRim(int x, int y) const { return InWalk(x, y) && rim_[WalkAt(x, y)] != 0; }
    // The tile under a walking cell's centre (may lie outside the grid), and
    // the walking cell under a tile's centre.
    void TileOfCell(int x, int y, int* i, int* j) const;
    void CellOfTile(int i, int j, int* x, int* y) const;
    void AddSound(int x, int y, int number) { sounds_.push_back({x, y, number}); }
    void AddAmbient(int id) { ambient_.push_back(id); }
    void AddWalkerGroup(const WalkerGroup& g) { groups_.push_back(g); }
    void AddPortal(int id, int x, int y, int line) { portals_.push_back({id, x, y, line, {}}); }
    void AddNamedPortal(int id, int x, int y, const std::string& name) {
        named_portals_.push_back({id, x, y, 0, name});
    }
    // Members left out of the package.
    void Omit(const std::string& ext) { omitted_.push_back(ext); }

    // The object word of (group, image) in the client's bit layout.
    static uint32_t ObjectWord(int group, int image);

    // --- member bytes ---
    Bytes GroundFile() const;
    Bytes ObjectFile() const;
    Bytes BlockFile() const;
    Bytes AreaFile() const;
    Bytes HelpFile() const;
    std::string AreaNameFile() const;
    std::string SoundFile() const;
    std::string WalkerFile() const;
    std::string PortalFile() const;
    std::string NamedPortalFile() const;
    // Member ext (".map", ".obj", ..., "0.pos") of the package; empty when omitted.
    bool Member(const std::string& ext, Bytes& out) const;
    static const std::vector<std::string>& MemberExts();

    // A top-down minimap picture of the map: each walking cell `scale` x `scale`
    // pixels in the colour of its ground set (blocked cells darker), the map's y
    // axis up, inside a 50-pixel border, as the client scales its marks. With
    // `clear_outside` the border and the cells off the map's ground are left
    // clear (the world map's area picture lies over the world's picture), else
    // they are dark and grey.
    RgbaImage MinimapImage(int scale = 2, bool clear_outside = false) const;

    // The pack of map `number` (members "map/NNN/NNN.map" ...), opened as "map/NNN.dat".
    void AddTo(ZipWriter& zip, int number) const;
    Bytes Pack(int number) const;
    bool WritePack(const std::string& path, int number, std::string* err = nullptr) const;

    // A route grid file: count_x lines of count_y cells of 8 direction bytes,
    // '1' open and '0' closed; `open(x, y, k)` decides.
    template <typename Fn>
    static Bytes RouteGrid(uint32_t countX, uint32_t countY, Fn open) {
        Bytes b;
        PutU32(b, countX);
        PutU32(b, countY);
        for (uint32_t x = 0; x < countX; ++x)
            for (uint32_t y = 0; y < countY; ++y)
                for (int k = 0; k < 8; ++k) b.push_back(open(int(x), int(y), k) ? '1' : '0');
        return b;
    }

    // Builds from the text source; false with a message naming the line.
    static bool FromText(const std::string& text, MapBuilder& out, std::string* err = nullptr);

    static void PutU32(Bytes& b, uint32_t v);
    static void PutU16(Bytes& b, uint16_t v);

private:
    bool InTiles(int x, int y) const { return x >= 0 && y >= 0 && x < tile_w_ && y < tile_h_; }
    bool InWalk(int x, int y) const { return x >= 0 && y >= 0 && x < walk_w_ && y < walk_h_; }
    size_t TileAt(int x, int y) const { return size_t(y) * size_t(tile_w_) + size_t(x); }
    size_t WalkAt(int x, int y) const { return size_t(y) * size_t(walk_w_) + size_t(x); }

    int tile_w_, tile_h_, walk_w_, walk_h_;
    std::vector<uint32_t> ground_, objects_;
    std::vector<uint8_t> block_, area_, help_, rim_;
    std::vector<std::string> area_names_;
    std::vector<Sound> sounds_;
    std::vector<int> ambient_;
    std::vector<WalkerGroup> groups_;
    std::vector<Portal> portals_, named_portals_;
    std::vector<std::string> omitted_;
};
