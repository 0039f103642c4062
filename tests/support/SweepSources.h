// The places in the client's sources that make an object of a kind, for the
// sweep tables: a table finds its own rows by reading every place that makes
// one (a member or variable of the kind's type, a smart pointer or container
// of it, or an object of it made with make_unique or new), so an object made
// only by a record that the demo never sends is found as well as the ones a
// test opens. Each place is keyed by its file under src/ and the name it is
// held by ("ui/UiComboBox.h:bar"; a member a source fills is its header's
// place), which stays put as lines move. The table names each key as a row or
// a reason, and `Unaccounted` lists the places it names neither way (and the
// keys it names that no longer exist), so the test fails naming them.
// `CallsIn` lists what a routing function hands its input to, and
// `PlantedTree` writes a source tree in which a test plants a place to show
// that its table names it.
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

// Whether position `i` of `text` lies on an `#include` line (its quoted name
// is kept: it says which header a source's names belong to).
inline bool IncludeLine(const std::string& text, size_t i) {
    const size_t start = text.rfind('\n', i) == std::string::npos ? 0 : text.rfind('\n', i) + 1;
    const size_t hash = text.find_first_not_of(" \t", start);
    return hash < i && text.compare(hash, 8, "#include") == 0;
}

// The text of a source with its comments and the insides of its string and
// character literals (not an include's name) blanked (line breaks kept), so a type named in a comment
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
                } else if (c == '"' && !IncludeLine(out, i)) {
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

// Every .h and .cpp under `root`, sorted, with its path relative to it, its
// code only. Read once a root: the sources do not change while tests run.
inline const std::vector<std::pair<std::string, std::string>>& ReadSources(const std::filesystem::path& root) {
    static std::map<std::string, std::vector<std::pair<std::string, std::string>>> cache;
    auto [it, fresh] = cache.try_emplace(root.lexically_normal().generic_string());
    std::vector<std::pair<std::string, std::string>>& files = it->second;
    if (!fresh) return files;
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

// What each source under `root` includes of the client's ("ui/MenuWindow.h"),
// a source's own header first (file -> headers). Read once a root.
inline const std::map<std::string, std::vector<std::string>>& Includes(const std::filesystem::path& root) {
    static std::map<std::string, std::map<std::string, std::vector<std::string>>> cache;
    auto [it, fresh] = cache.try_emplace(root.lexically_normal().generic_string());
    std::map<std::string, std::vector<std::string>>& includes = it->second;
    if (!fresh) return includes;
    for (const auto& source : ReadSources(root)) {
        const std::string& file = source.first;
        const std::string& code = source.second;
        std::vector<std::string>& own_first = includes[file];
        if (file.ends_with(".cpp")) own_first.push_back(file.substr(0, file.size() - 4) + ".h");
        for (size_t at = code.find("#include \""); at != std::string::npos; at = code.find("#include \"", at + 1)) {
            const size_t start = at + 10, end = code.find('"', start);
            if (end != std::string::npos) own_first.push_back(code.substr(start, end - start));
        }
    }
    return includes;
}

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

// The places whose code matches `pattern`; the name is the pattern's first
// group that matched (a pattern without one names the place by its line).
// Given `contains`, only sources whose code holds that text are searched (the
// pattern is slow over every source).
inline std::vector<Place> PlacesMatching(const std::string& pattern, const std::filesystem::path& root,
                                         const std::string& contains = "") {
    const std::regex re(pattern);
    std::vector<Place> places;
    for (const auto& source : ReadSources(root)) {
        // (named, not bound: a lambda may not capture a structured binding in every compiler)
        const std::string& file = source.first;
        const std::string& code = source.second;
        if (!contains.empty() && code.find(contains) == std::string::npos) continue;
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
// namespace): a member or variable of the type, a smart pointer to it or a
// container of it (each name of a declaration that names several), and
// `make_unique<T>` or `new T` assigned to a name. A reference or a plain
// pointer is no place (it makes nothing), nor is a function returning the type
// (the client's functions are named in CamelCase, its objects in snake_case),
// nor the type's own files (its header and source). An object a source makes
// under a name its header declares (`bar = std::make_unique<T>(...)` for the
// member `bar`) is the header's place.
inline std::vector<Place> PlacesMaking(const std::vector<std::string>& types, const std::filesystem::path& root) {
    std::string alt;
    for (const std::string& t : types) alt += (alt.empty() ? "" : "|") + t;
    const std::string type = "(?:" + alt + ")";
    // held: `T name;` `std::unique_ptr<T> name` `std::vector<T> a, b;` ... (not `T name(` : a function)
    const std::regex held(
        "\\b(?:[A-Za-z_:]+<\\s*)*" + type +
        "\\s*(?:>\\s*|,[^;>]*>\\s*)*\\b([a-z_]\\w*)\\s*(?:[;{=\\[,)]|\\((?!\\s*\\)\\s*(?:const\\s*)?[;{]))");
    // the further names of a declaration: `, name` up to its `;`
    const std::regex further(
        "^\\s*(?:\\[[^\\]]*\\]\\s*)?(?:\\{[^;{}]*\\}\\s*|=[^,;{}]*)?,\\s*([a-z_]\\w*)(?=\\s*[;,=\\[{])");
    // made: `name = std::make_unique<T>(` `name = new T(` `name.reset(new T(` `name.emplace_back(...T(`
    const std::regex made(
        "([A-Za-z_]\\w*)\\s*(?:=|\\.reset\\(|\\.emplace_back\\(|\\.push_back\\()\\s*(?:std::)?(?:make_unique<\\s*" +
        type + "\\b|new\\s+" + type + "\\b)");
    std::set<std::string> own;
    for (const std::string& t : types) {
        own.insert(t + ".h");
        own.insert(t + ".cpp");
    }
    auto lineAt = [](const std::string& code, size_t at) {
        return 1 + int(std::count(code.begin(), code.begin() + std::ptrdiff_t(at), '\n'));
    };
    std::vector<Place> places;
    for (const auto& source : ReadSources(root)) {
        // (named, not bound: a lambda may not capture a structured binding in every compiler)
        const std::string& file = source.first;
        const std::string& code = source.second;
        if (own.count(std::filesystem::path(file).filename().string())) continue;
        if (std::none_of(types.begin(), types.end(),
                         [&](const std::string& t) { return code.find(t) != std::string::npos; }))
            continue;  // (the patterns are slow; most sources name no such type)
        auto add = [&](const std::string& name, size_t at) {
            if (name == "const" || name == "override" || name == "operator") return;
            places.push_back({file, lineAt(code, at), name});
        };
        for (auto it = std::sregex_iterator(code.begin(), code.end(), held); it != std::sregex_iterator(); ++it) {
            add((*it)[1].str(), size_t(it->position(0)));
            // `T a, b;`: the names after the first (not a parameter list's next one)
            size_t at = size_t(it->position(1) + it->length(1));
            if (code.compare(at, 1, "(") == 0 || code.compare(at, 1, ")") == 0) continue;
            std::smatch m;
            while (std::regex_search(code.begin() + std::ptrdiff_t(at), code.end(), m, further,
                                     std::regex_constants::match_continuous)) {
                const size_t name = at + size_t(m.position(1));
                add(m[1].str(), name);
                at = name + size_t(m.length(1));
            }
        }
        for (auto it = std::sregex_iterator(code.begin(), code.end(), made); it != std::sregex_iterator(); ++it)
            add((*it)[1].str(), size_t(it->position(0)));
    }
    // A source's place under a name that its own header, or a header it
    // includes, holds is the header's.
    std::map<std::string, int> header_lines;
    for (const Place& p : places)
        if (std::filesystem::path(p.file).extension() == ".h") header_lines.emplace(p.Key(), p.line);
    const std::map<std::string, std::vector<std::string>>& includes = Includes(root);
    for (Place& p : places) {
        if (std::filesystem::path(p.file).extension() != ".cpp") continue;
        for (const std::string& header : includes.at(p.file)) {
            const auto held = header_lines.find(header + ":" + p.name);
            if (held == header_lines.end()) continue;
            p.file = header;
            p.line = held->second;
            break;
        }
    }
    return SortedUnique(std::move(places));
}

// The calls in the body of function `function` (a name, or "Class::Name")
// that `file` defines: each function of the client it calls (CamelCase; not a
// cast, a keyword or a library call), keyed "file:Called". What a routing
// function hands its input to.
inline std::vector<Place> CallsIn(const std::string& file, const std::string& function,
                                  const std::filesystem::path& root) {
    std::vector<Place> places;
    for (const auto& [name, code] : ReadSources(root)) {
        if (name != file) continue;
        std::smatch head;
        const std::regex definition("\\b" + function + "\\s*\\([^)]*\\)[^;{]*\\{");
        if (!std::regex_search(code, head, definition)) break;
        const size_t open = size_t(head.position(0) + head.length(0));
        size_t end = open;
        for (int depth = 1; end < code.size() && depth > 0; ++end)
            depth += code[end] == '{' ? 1 : code[end] == '}' ? -1 : 0;
        const std::string body = code.substr(open, end - open);
        const std::regex call("(^|[^\\w:])([A-Z]\\w*)\\s*\\(");
        const int first_line = 1 + int(std::count(code.begin(), code.begin() + std::ptrdiff_t(open), '\n'));
        for (auto it = std::sregex_iterator(body.begin(), body.end(), call); it != std::sregex_iterator(); ++it)
            places.push_back({file, first_line + int(std::count(body.begin(), body.begin() + it->position(2), '\n')),
                              (*it)[2].str()});
    }
    return SortedUnique(std::move(places));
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
