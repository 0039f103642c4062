// The places of the sweep tables: a table finds the places of its kind in
// the client's sources (SweepFacts.h reads them as the compiler does), each
// keyed by its file under src/ and the name it is held by
// ("ui/UiComboBox.h:bar"; a member a source fills is its header's place),
// which stays put as lines move. The table names each key as a row or a
// reason, and `Unaccounted` lists the places it names neither way (and the
// keys it names that no longer exist), so the test fails naming them.
// `PlantedTree` writes files in which a test plants a place to show that its
// table names it.
//
// A test program compiled with VD_SOURCE_DIR reads its checkout's src/.
#pragma once

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <string>
#include <vector>

#include <unistd.h>

namespace sweep {

struct Place {
    std::string file;  // under the source root, with '/' ("windows/info/MenuHelp.h")
    int line = 0;
    std::string name;  // the member, variable or target it is held by
    std::string Key() const { return file + ":" + name; }
};

// `places` sorted by key, each key once (at its first line).
inline std::vector<Place> SortedUnique(std::vector<Place> places) {
    std::sort(places.begin(), places.end(),
              [](const Place& a, const Place& b) { return a.Key() != b.Key() ? a.Key() < b.Key() : a.line < b.line; });
    places.erase(
        std::unique(places.begin(), places.end(), [](const Place& a, const Place& b) { return a.Key() == b.Key(); }),
        places.end());
    return places;
}

#ifdef VD_SOURCE_DIR
inline std::filesystem::path SourceRoot() { return std::filesystem::path(VD_SOURCE_DIR) / "src"; }
#endif

// A source tree written to a fresh folder under the system's temporary one
// (file under the root -> its text) and removed with the object: a test
// plants a place there and shows that its table names it.
class PlantedTree {
public:
    explicit PlantedTree(const std::map<std::string, std::string>& files) {
        static int serial = 0;
        root_ = std::filesystem::temp_directory_path() /
                ("sweep-" + std::to_string(::getpid()) + "-" + std::to_string(++serial));
        for (const auto& [file, text] : files) {
            const std::filesystem::path path = root_ / file;
            std::filesystem::create_directories(path.parent_path());
            std::ofstream(path, std::ios::binary) << text;
        }
    }
    ~PlantedTree() {
        std::error_code ignored;
        std::filesystem::remove_all(root_, ignored);
    }
    PlantedTree(const PlantedTree&) = delete;
    PlantedTree& operator=(const PlantedTree&) = delete;
    const std::filesystem::path& Root() const { return root_; }

private:
    std::filesystem::path root_;
};

// The problems of a table: each place found that the table names neither as a
// row nor with a reason, and each key the table names that no place has (a row
// left behind by a rename), one line each, naming the place. Empty: the table
// is whole.
inline std::vector<std::string> Unaccounted(const std::vector<Place>& found, const std::set<std::string>& rows,
                                            const std::map<std::string, std::string>& reasons) {
    std::vector<std::string> problems;
    std::set<std::string> keys;
    for (const Place& p : found) {
        keys.insert(p.Key());
        if (!rows.count(p.Key()) && !reasons.count(p.Key()))
            problems.push_back(p.Key() + " (line " + std::to_string(p.line) + ") is neither a row nor a reason");
    }
    for (const std::string& k : rows)
        if (!keys.count(k)) problems.push_back(k + " is a row, but no place in the sources makes it");
    for (const auto& [k, why] : reasons) {
        if (!keys.count(k)) problems.push_back(k + " has a reason, but no place in the sources makes it");
        if (why.empty()) problems.push_back(k + " has an empty reason");
    }
    return problems;
}

}  // namespace sweep
