// GameMap: the map of the game scene. Two cell systems describe one map: the
// diamond tile grid (64 x 32 pixel tiles, tile_w x tile_h, from the ground file)
// holds the ground and scenery words and the draw-order lists; the walking grid
// (48 x 32 pixel cells, derived from the tile grid) holds blocking, areas, tips
// and the lists of the Persons standing in each cell.
//
// Every layer has a fixed capacity of 700 columns by 501 rows, column-major (cell
// (x, y) is element x * 501 + y), allocated once on the heap (the Person lists
// when the first Person is listed, the rest at construction), so a map change
// allocates nothing for the layers. Accessors clamp their
// coordinates to the grid; list operations ignore cells outside it.
//
// The map package (Load) is untrusted: a required member that is missing, has a
// size outside 50..700 x 50..500 or is shorter than its size says is refused with
// the load-failure message and the previous map stays; a broken optional member
// is left out like a missing one.
//
// Used from the main thread; the map render thread only reads the tile layers
// (a load first stops a background render: MapRenderThread::CancelBackground).
#pragma once
#include <array>
#include <atomic>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "engine/ZeroedArray.h"
#include "scene/CellList.h"
#include "scene/MapPortal.h"
#include "scene/MapSound.h"
#include "scene/MapWalkerGroup.h"

class Person;
class MapRenderThread;

class GameMap {
public:
    static constexpr int kCols = 700;  // capacity of every layer
    static constexpr int kRows = 501;
    static constexpr int kMinW = 50, kMaxW = 700;
    static constexpr int kMinH = 50, kMaxH = 500;
    static constexpr int kAreaNames = 20;
    static constexpr int kAreaNameSize = 100;
    static constexpr int kMaxSounds = 100;
    static constexpr int kMaxPortals = 100;
    static constexpr int kWalkerGroups = 10;
    static constexpr int kAmbientIds = 10;
    static constexpr int kRouteSize = 101;
    static constexpr int kRouteDirs = 8;
    static constexpr uint8_t kRouteClosed = '0';
    // The load-failure message; the map path is inserted.
    static constexpr const char* kLoadFailedFormat = "打开%s地图失败";

    GameMap();
    virtual ~GameMap();
    GameMap(const GameMap&) = delete;
    GameMap& operator=(const GameMap&) = delete;

    // --- sizes ---
    void SetSize(int tileW, int tileH);
    void SetWalkSize(int walkW, int walkH);

    // --- tile grid (clamped to tile_w x tile_h) ---
    uint32_t GetGroundWord(int x, int y) const { return ground_[TileIndex(x, y)]; }
    void SetGroundWord(int x, int y, uint32_t word) { ground_[TileIndex(x, y)] = word; }
    // set - 1 (clamped to 0..31) into both set fields, index & 63 into bits 10-15.
    void SetGroundTile(int x, int y, int set, int index);
    uint32_t GetObjWord(int x, int y) const { return objects_[TileIndex(x, y)]; }
    void SetObjWord(int x, int y, uint32_t word) {
        objects_[TileIndex(x, y)] = word;
        objects_version_.fetch_add(1, std::memory_order_relaxed);
    }
    // Counts the changes of the object words.
    uint32_t ObjectsVersion() const { return objects_version_.load(std::memory_order_relaxed); }
    // The scenery image an object word names: group 0..255 and image 0..63.
    static int ObjectGroup(uint32_t word) {
        return int(((word >> 4) & 0x3F) | (((word >> 3) & 1) << 6) | (((word >> 2) & 1) << 7));
    }
    static int ObjectImage(uint32_t word) { return int((word >> 10) & 0x3F); }

    // --- walking grid (clamped to walk_w x walk_h) ---
    int GetBlock(int x, int y) const { return int(flags_[WalkIndex(x, y)] & 3); }
    void SetBlock(int x, int y, int value);
    uint8_t GetArea(int x, int y) const { return area_[WalkIndex(x, y)]; }
    void SetArea(int x, int y, uint8_t value) { area_[WalkIndex(x, y)] = value; }
    uint8_t GetHelp(int x, int y) const { return help_[WalkIndex(x, y)]; }
    void SetHelp(int x, int y, uint8_t value) { help_[WalkIndex(x, y)] = value; }

    // --- cell lists ---
    // The walking cell's list (null outside the walking grid) and the tile's
    // draw list (null outside the capacity), for reading; the four operations
    // below change them.
    const CellList* Cell(int x, int y) const;
    const CellList* DrawCell(int x, int y) const;
    // For walking many cells fast: the draw lists (null when there are none)
    // and the object words of the cells x < kCols, y < kRows, the cell (x, y)
    // at CellIndex(x, y). (Within the tile grid the object words are those
    // GetObjWord reads.)
    const CellList* DrawLists() const { return draw_lists_.empty() ? nullptr : draw_lists_.data(); }
    static size_t CellIndex(int x, int y) { return Index(x, y); }
    // Whether some draw list of the cells (x, y) with x - y == d holds a
    // Person in its order (not only as its extra one).
    bool DiagonalListed(int d) const {
        const int k = d + kRows - 1;
        return k >= 0 && k < int(listed_on_diagonal_.size()) && listed_on_diagonal_[size_t(k)] > 0;
    }
    // Mode 2 sets the cell's extra pointer; other modes append once.
    void AddToCell(int x, int y, Person* person, int mode);
    void RemoveFromCell(int x, int y, Person* person);
    // Moves the person to the tile cell holding the walking cell (x, y).
    void AddToDrawCell(int x, int y, Person* person, int mode);
    void RemoveFromDrawCell(int x, int y, Person* person);
    // Appends the person to the draw list of tile cell (i, j) (nothing outside).
    void AppendToDrawTile(int i, int j, Person* person);
    // Lists every walking cell holding the person through the message hook.
    bool DumpPersonCell(int id);
    void OnHeroCell(int x, int y) {}
    // The tile cell of a walking cell (floor division, may lie outside the grid).
    void WalkToTile(int x, int y, int* i, int* j) const;
    // Frees every node of both list layers and nulls the extra pointers.
    void ClearAllLists();
    // Frees the Person lists (play has ended); they are made again when the
    // next Person is listed.
    void ReleaseLists();

    // --- loaders ---
    // Loads the map package "<path>.dat" ("map/%03d"); false when it was refused
    // (the failure message has been sent, the previous map stays).
    bool Load(const char* path);
    // Replaces the portal list from the package's second portal file.
    void LoadPortals(const char* path);
    // Fills the route grid from a plain file (relative to the program folder).
    void LoadMinimapGrid(const char* fileName);
    void ClearAmbientSounds();
    void ClearWalkerGroups();
    // Route grid: whether the search may leave cell (x, y) in direction k.
    bool RouteOpen(int x, int y, int k) const;

    // --- view ---
    // Centres the view on walking cell (x, y): the view's tile origin, its
    // walking cell and pixel offset; asks the ground renderer (when set) for a
    // new ground when the view left the pre-rendered margin.
    void SetViewCenter(int x, int y);
    void SetViewCell(int x, int y) {
        view_cell_x = x;
        view_cell_y = y;
    }
    // The ground renderer the view asks (not owned; null in tools and tests).
    MapRenderThread* ground = nullptr;

    // Hooks set by the game screen: a line for the chat box, and the release
    // of the cached minimap pictures after a load.
    std::function<void(const char*)> message;
    std::function<void()> release_minimap;

    // Whether a map package was loaded (Load); the grids of a map that never
    // was hold nothing to show.
    bool Loaded() const { return loaded_; }

    // Sizes: until the first load 700 x 500 tiles and 700 x 501 walking cells.
    int tile_w = 700, tile_h = 500;
    int walk_w = 700, walk_h = 501;

    char area_names[kAreaNames][kAreaNameSize] = {};
    uint8_t tip_pending[kAreaNames] = {};
    uint8_t current_area = 0;
    int view_tx = -5, view_ty = 10;
    int view_cell_x = 0, view_cell_y = 0;
    int ambient_ids[kAmbientIds] = {};
    int ambient_id_count = 0;
    int step_offset_x = 0, step_offset_y = 0;
    int origin_px = 0, origin_py = 0;
    uint8_t paused = 0;
    MapSound sounds[kMaxSounds];
    int sound_count = 0;
    MapPortal portals[kMaxPortals];
    int portal_count = 0;
    uint8_t route_grid_loaded = 0;
    // The destructor empties these before the lists go.
    MapWalkerGroup walker_groups[kWalkerGroups];
    int walker_group_count = 0;

private:
    static size_t Index(int x, int y) { return size_t(x) * kRows + size_t(y); }
    size_t TileIndex(int x, int y) const;
    size_t WalkIndex(int x, int y) const;
    // Null until MakeLists made the lists (the cells hold no one before).
    CellList* MutableCell(int x, int y) { return cell_lists_.empty() ? nullptr : const_cast<CellList*>(Cell(x, y)); }
    CellList* MutableDrawCell(int x, int y) {
        return draw_lists_.empty() ? nullptr : const_cast<CellList*>(DrawCell(x, y));
    }
    // The list layers, made when the first Person is listed: 11 MB of zero
    // pages, of which only the cells that list someone are ever touched.
    void MakeLists();
    // A list's nodes: one for the person appended at its end (once when
    // `unique`), the person's node taken out, all of them given back.
    void Append(CellList& list, Person* person, bool unique);
    // 1 when the Person was in the list's order, 0 otherwise (the extra one, or none).
    int Unlink(CellList& list, Person* person);
    // The Persons in the draw lists' orders, by diagonal (x - y + kRows - 1).
    std::array<int32_t, kCols + kRows - 1> listed_on_diagonal_{};
    void NoteDrawListed(int x, int y, int n) { listed_on_diagonal_[size_t(x - y + kRows - 1)] += n; }
    std::atomic<uint32_t> objects_version_{0};
    void ClearList(CellList& list);

    bool ReadBody(std::span<const uint8_t> bytes, bool ground);
    void ReadBlocks(std::span<const uint8_t> bytes);
    void ReadByteGrid(std::span<const uint8_t> bytes, uint8_t* grid);
    void ReadAreaNames(const char* member);
    void ReadSounds(const std::string& text);
    void ReadWalkers(const std::string& text);
    void ReadPortals(const std::string& text, bool namesInline);
    void ClearPortals();
    void NoteListed(int column) {
        listed_lo_ = column < listed_lo_ ? column : listed_lo_;
        listed_hi_ = column > listed_hi_ ? column : listed_hi_;
    }
    void Say(const char* text) const {
        if (message) message(text);
    }

    ZeroedArray<uint32_t> ground_;
    ZeroedArray<uint32_t> objects_;
    ZeroedArray<uint32_t> flags_;
    ZeroedArray<uint8_t> area_;
    ZeroedArray<uint8_t> help_;
    // Both empty until MakeLists; zero pages until a Person is listed in them.
    ZeroedArray<CellList> cell_lists_;
    ZeroedArray<CellList> draw_lists_;
    // The lists' nodes: a deque keeps each where it was made, and nodes a list
    // let go of wait in the free chain for the next one listed.
    std::deque<CellNode> nodes_;
    CellNode* free_nodes_ = nullptr;
    std::unique_ptr<uint8_t[]> route_grid_;  // [101][101][8]
    // Columns of either list layer that may hold nodes or extras.
    int listed_lo_ = kCols;
    int listed_hi_ = -1;
    // Columns of the walking layers written since the last load (all at first).
    int walk_cols_used_ = kCols;
    bool loaded_ = false;
};
