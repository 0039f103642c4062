// The places in the client's sources that make an object of a kind, for the
// sweep tables: a table finds its own rows by reading every place that makes
// one (a member or variable of the kind's type, or an object of it made with
// make_unique or new), so an object made only by a record that the demo never
// sends is found as well as the ones a test opens. Each place is keyed by its
// file under src/ and the name it is held by ("ui/UiComboBox.h:bar"), which
// stays put as lines move. The table names each key as a row or a reason, and
// `Unaccounted` lists the places it names neither way (and the keys it names
// that no longer exist), so the test fails naming them.
//
// A test program compiled with VD_SOURCE_DIR reads its checkout's src/.
#pragma once

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace sweep {

struct Place {
    std::string file;  // under the source root, with '/' ("windows/info/MenuHelp.h")
    int line = 0;
    std::string name;  // the member, variable or target it is held by
    std::string Key() const { return file + ":" + name; }
};

#ifdef VD_SOURCE_DIR
inline std::filesystem::path SourceRoot() { return std::filesystem::path(VD_SOURCE_DIR) / "src"; }
#endif

// The text of a source with its comments and the insides of its string and
// character literals blanked (line breaks kept), so a type named in a comment
// or a text is no place.
inline std::string CodeOnly(const std::string& text) {
    std::string out = text;
    enum { kCode, kLine, kBlock, kString, kChar } state = kCode;
    for (size_t i = 0; i < out.size(); ++i) {
        const char c = out[i];
        const char next = i + 1 < out.size() ? out[i + 1] : '\0';
        switch (state) {
            case kCode:
                if (c == '/' && next == '/') {
                    state = kLine;
                    out[i] = ' ';
                } else if (c == '/' && next == '*') {
                    state = kBlock;
                    out[i] = ' ';
                } else if (c == '"') {
                    state = kString;
                } else if (c == '\'' && !(i > 0 && std::isxdigit(static_cast<unsigned char>(out[i - 1])))) {
                    state = kChar;  // (not a digit separator)
                }
                break;
            case kLine:
                if (c == '\n')
                    state = kCode;
                else
                    out[i] = ' ';
                break;
            case kBlock:
                if (c == '*' && next == '/') {
                    out[i] = out[i + 1] = ' ';
                    ++i;
                    state = kCode;
                } else if (c != '\n') {
                    out[i] = ' ';
                }
                break;
            case kString:
            case kChar:
                if (c == '\\' && next != '\0') {
                    out[i] = ' ';
                    if (next != '\n') out[i + 1] = ' ';
                    ++i;
                } else if (c == (state == kString ? '"' : '\'')) {
                    state = kCode;
                } else if (c != '\n') {
                    out[i] = ' ';
                }
                break;
        }
    }
    return out;
}

// Every .h and .cpp under `root`, sorted, with its path relative to it.
inline std::vector<std::pair<std::string, std::string>> ReadSources(const std::filesystem::path& root) {
    std::vector<std::pair<std::string, std::string>> files;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(root)) {
        if (!entry.is_regular_file()) continue;
        const std::string ext = entry.path().extension().string();
        if (ext != ".h" && ext != ".cpp") continue;
        std::ifstream in(entry.path(), std::ios::binary);
        std::stringstream text;
        text << in.rdbuf();
        files.emplace_back(entry.path().lexically_relative(root).generic_string(), CodeOnly(text.str()));
    }
    std::sort(files.begin(), files.end());
    return files;
}

// The places whose code matches `pattern`; the name is the pattern's first
// group that matched (a pattern without one names the place by its line).
inline std::vector<Place> PlacesMatching(const std::string& pattern, const std::filesystem::path& root) {
    const std::regex re(pattern);
    std::vector<Place> places;
    for (const auto& [file, code] : ReadSources(root)) {
        for (auto it = std::sregex_iterator(code.begin(), code.end(), re); it != std::sregex_iterator(); ++it) {
            const std::smatch& m = *it;
            Place p;
            p.file = file;
            p.line = 1 + int(std::count(code.begin(), code.begin() + m.position(0), '\n'));
            for (size_t g = 1; g < m.size() && p.name.empty(); ++g)
                if (m[g].matched) p.name = m[g].str();
            if (p.name.empty()) p.name = "line " + std::to_string(p.line);
            places.push_back(std::move(p));
        }
    }
    return places;
}

// The places that hold or make an object of one of `types` (class names, no
// namespace): a member or variable of the type, a pointer or a smart pointer
// to it, a container of it, and `make_unique<T>` or `new T` assigned to a name.
// A reference is no place (it makes nothing), nor is a function returning the
// type (the client's functions are named in CamelCase, its objects in
// snake_case), nor the type's own files (its header and source).
inline std::vector<Place> PlacesMaking(const std::vector<std::string>& types, const std::filesystem::path& root) {
    std::string alt;
    for (const std::string& t : types) alt += (alt.empty() ? "" : "|") + t;
    const std::string type = "(?:" + alt + ")";
    // held: `T name;` `T* name` `std::unique_ptr<T> name` `std::vector<T> name` ... (not `T name(` : a function)
    const std::string held =
        "\\b(?:[A-Za-z_:]+<\\s*)*" + type +
        "\\s*(?:>\\s*|,[^;>]*>\\s*)*\\*?\\s*\\b([a-z_]\\w*)\\s*(?:[;{=\\[,)]|\\((?!\\s*\\)\\s*(?:const\\s*)?[;{]))";
    // made: `name = std::make_unique<T>(` `name = new T(` `name.reset(new T(` `name.emplace_back(...T(`
    const std::string made =
        "([A-Za-z_]\\w*)\\s*(?:=|\\.reset\\(|\\.emplace_back\\(|\\.push_back\\()\\s*(?:std::)?(?:make_unique<\\s*" +
        type + "\\b|new\\s+" + type + "\\b)";
    std::vector<Place> places;
    std::set<std::string> own;
    for (const std::string& t : types) {
        own.insert(t + ".h");
        own.insert(t + ".cpp");
    }
    for (const std::string& pattern : {held, made})
        for (Place& p : PlacesMatching(pattern, root)) {
            const std::string base = std::filesystem::path(p.file).filename().string();
            if (own.count(base)) continue;
            if (p.name == "const" || p.name == "override" || p.name == "operator") continue;
            places.push_back(std::move(p));
        }
    std::sort(places.begin(), places.end(), [](const Place& a, const Place& b) { return a.Key() < b.Key(); });
    places.erase(
        std::unique(places.begin(), places.end(), [](const Place& a, const Place& b) { return a.Key() == b.Key(); }),
        places.end());
    return places;
}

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
