// MapGraph: which maps lead directly to which, read from the two plain text files
// of the program folder, and the shortest chain of maps between two of them.
// Also the reader of a map's jump points (the cell where a walk passes to the
// next map). Both files and the jump members are data: every read is bounded and
// a broken file leaves an empty or partial graph, never a crash.
#pragma once
#include <cstddef>
#include <cstdint>
#include <deque>
#include <string_view>

// A first-in first-out list of ints.
class IntQueue {
public:
    // Empties the queue; 1 (kept for the callers that test it).
    int Init();
    int Push(int value);
    bool Pop(int* value);
    bool IsEmpty() const { return values_.empty(); }
    // Empties the queue, then appends the source's values in order.
    void CopyFrom(const IntQueue& source);
    size_t Size() const { return values_.size(); }
    int At(size_t i) const { return values_[i]; }

private:
    std::deque<int> values_;
};

class MapGraph {
public:
    static constexpr int kMaxMaps = 200;
    static constexpr int kNoLink = 255;
    // Program-folder files ('\' read as '/').
    static constexpr const char* kMapNumFile = "map\\mapnum.dat";
    static constexpr const char* kMapLinkFile = "map\\maplink.dat";
    // Larger files are read only this far.
    static constexpr size_t kMaxFileBytes = 1 << 20;

    MapGraph();

    // Fills the map list and the links from the two files. A missing number file
    // leaves no map; a missing link file leaves no link.
    void Load();
    // The same from texts (tests, tools).
    void LoadFromText(std::string_view numbers, std::string_view links);
    // The first position of the map number in the list; -1 when absent.
    int IndexOf(int map) const;
    // True when a chain of maps leads from index `from` to index `to`; it then
    // becomes the route (start and goal included). Otherwise the route stays.
    bool FindRoute(int from, int to);
    bool Linked(int fromIndex, int toIndex) const;

    int route_length = 0;
    int route[kMaxMaps] = {};
    int map_list[kMaxMaps] = {};
    int map_count = 0;

private:
    uint8_t links_[kMaxMaps * kMaxMaps];  // row = from, column = to; 1 or kNoLink
};

// The jump cell of a map's jump file toward `nextMap`: the first line whose kind
// word begins with 'J' or '>' and whose destination is `nextMap`. Lines end at
// CR, LF or the byte 0xFF and are read at most 999 bytes long.
bool FindJumpCell(std::string_view text, int nextMap, int* x, int* y);
// The member name of a map's jump file inside "map/jmp.dat".
void JumpFileName(int map, char* out, size_t size);
