// What the compiler sees of the client's sources, for the sweep tables: the
// facts tools/sweepfacts writes from the syntax tree of every source (parsed
// with the build's compile commands), read once. A table finds its places in
// them, so a place is found by what it is (its type through aliases and
// templates, the class it derives from, the function it lies in and what that
// calls) rather than by how its line is written. `Planted` parses a planted
// copy of a few files beside the real tree, so that a test shows its table
// names each shape a reviewer would plant.
//
// A test program compiled with VD_BINARY_DIR reads its build's facts
// (sweep-facts.txt) and runs its build's sweepfacts for the planted copies.
#pragma once

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include <unistd.h>

#include "support/SweepSources.h"

namespace sweep {

struct Facts {
    struct Class {
        std::string file;
        int line = 0;
        std::set<std::string> bases;
    };
    // A member (`function` empty, `cls` its class) or a variable (a global:
    // `function` and `cls` empty; a function's own: `function` its name).
    struct Member {
        std::string file;
        int line = 0;
        std::string cls, function, name;
        bool integral = false, field = false;
        std::set<std::string> held;  // the classes it holds (by value, smart pointer, container, array)
        std::string Key() const { return file + ":" + name; }
    };
    struct Function {
        std::string usr, file, name;  // name: "Class::Name"
        int line = 0;
    };
    struct Call {
        std::string caller, callee, name, file, arg0;  // arg0: what its first argument names
        int line = 0, column = 0;
    };
    struct Assign {
        std::string function, key, file, value;  // value: "c:N" a constant, "t" a time, "e:names" computed
        int line = 0;
    };
    struct Read {
        std::string function, key, file;
        int line = 0;
    };
    struct Made {
        std::string file, function, type, target;  // target: the key of what holds it ("" none)
        int line = 0;
    };
    std::map<std::string, Class> classes;
    std::vector<Member> members;
    std::map<std::string, Function> functions;  // by usr
    std::vector<Call> calls;
    std::vector<Assign> assigns;
    std::vector<Read> reads;
    std::vector<Read> written;  // named on an assignment's left side
    std::vector<Read> indexes;  // named in an index (`a[key]`)
    std::vector<Made> made;

    // Every class deriving from one of `bases` (directly or through another).
    std::set<std::string> Derived(const std::set<std::string>& bases) const {
        std::set<std::string> out;
        for (bool grew = true; grew;) {
            grew = false;
            for (const auto& [name, c] : classes) {
                if (out.count(name)) continue;
                for (const std::string& b : c.bases)
                    if (bases.count(b) || out.count(b)) {
                        out.insert(name);
                        grew = true;
                        break;
                    }
            }
        }
        return out;
    }
    // The functions `usr` calls, and what they call, `depth` deep.
    std::set<std::string> Callees(const std::string& usr, int depth) const {
        std::set<std::string> out = {usr}, edge = {usr};
        const std::multimap<std::string, std::string>& graph = CallGraph();
        for (int d = 0; d < depth && !edge.empty(); ++d) {
            std::set<std::string> next;
            for (const std::string& f : edge)
                for (auto [it, end] = graph.equal_range(f); it != end; ++it)
                    if (out.insert(it->second).second) next.insert(it->second);
            edge = std::move(next);
        }
        return out;
    }
    // Each function's callers, `depth` deep, of the functions in `usrs` (them too).
    std::set<std::string> Callers(const std::set<std::string>& usrs, int depth) const {
        std::multimap<std::string, std::string> back;
        for (const auto& [from, to] : CallGraph()) back.emplace(to, from);
        std::set<std::string> out = usrs, edge = usrs;
        for (int d = 0; d < depth && !edge.empty(); ++d) {
            std::set<std::string> next;
            for (const std::string& f : edge)
                for (auto [it, end] = back.equal_range(f); it != end; ++it)
                    if (out.insert(it->second).second) next.insert(it->second);
            edge = std::move(next);
        }
        return out;
    }
    const std::multimap<std::string, std::string>& CallGraph() const {
        if (graph_.empty())
            for (const Call& c : calls) graph_.emplace(c.caller, c.callee);
        return graph_;
    }
    // "file:Class::Name" of a function.
    std::string FunctionKey(const std::string& usr) const {
        const auto it = functions.find(usr);
        return it == functions.end() ? usr : it->second.file + ":" + it->second.name;
    }

    // A set of functions worked out once for these facts (the claims of a
    // table share them): `make` runs on the first use of `name`.
    const std::set<std::string>& Once(const std::string& name,
                                      const std::function<std::set<std::string>()>& make) const {
        auto it = once_.find(name);
        if (it == once_.end()) it = once_.emplace(name, make()).first;
        return it->second;
    }

private:
    mutable std::multimap<std::string, std::string> graph_;
    mutable std::map<std::string, std::set<std::string>> once_;
};

// The lines of a facts file, each split at its tabs.
inline std::vector<std::vector<std::string>> FactLines(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) throw std::runtime_error("no sweep facts at " + path.string() + " (the sweepfacts tool makes them)");
    std::vector<std::vector<std::string>> lines;
    for (std::string line; std::getline(in, line);) {
        std::vector<std::string> fields;
        std::stringstream parts(line);
        for (std::string f; std::getline(parts, f, '\t');) fields.push_back(f);
        if (line.ends_with('\t')) fields.emplace_back();
        lines.push_back(std::move(fields));
    }
    return lines;
}

// The file a fact's line lies in ("" for none).
inline std::string FactFile(const std::vector<std::string>& f) {
    if (f.empty()) return "";
    const char kind = f[0].empty() ? ' ' : f[0][0];
    const size_t at = kind == 'C' || kind == 'F' || kind == 'V' || kind == 'M' ? 1 : kind == 'D' ? 2 : 3;
    if (kind == 'K') return f.size() > 4 ? f[4] : "";
    return f.size() > at ? f[at] : "";
}

inline std::set<std::string> SplitComma(const std::string& s) {
    std::set<std::string> out;
    std::stringstream parts(s);
    for (std::string p; std::getline(parts, p, ',');)
        if (!p.empty()) out.insert(p);
    return out;
}

inline Facts ParseFacts(const std::vector<std::vector<std::string>>& lines) {
    Facts facts;
    const auto at = [](const std::vector<std::string>& f, size_t i) { return i < f.size() ? f[i] : std::string(); };
    for (const auto& f : lines) {
        const std::string kind = at(f, 0);
        if (kind == "C") {
            Facts::Class& c = facts.classes[at(f, 3)];
            if (c.file.empty()) c = {at(f, 1), std::atoi(at(f, 2).c_str()), SplitComma(at(f, 4))};
        } else if (kind == "F" || kind == "V") {
            Facts::Member m;
            m.file = at(f, 1);
            m.line = std::atoi(at(f, 2).c_str());
            (kind == "F" ? m.cls : m.function) = at(f, 3);
            m.name = at(f, 4);
            m.integral = at(f, 5) == "1";  // (a constant, "k", holds no choice or wait)
            m.field = kind == "F";
            m.held = SplitComma(at(f, 6));
            facts.members.push_back(std::move(m));
        } else if (kind == "D") {
            facts.functions[at(f, 1)] = {at(f, 1), at(f, 2), at(f, 4), std::atoi(at(f, 3).c_str())};
        } else if (kind == "K") {
            facts.calls.push_back({at(f, 1), at(f, 2), at(f, 3), at(f, 4), at(f, 7), std::atoi(at(f, 5).c_str()),
                                   std::atoi(at(f, 6).c_str())});
        } else if (kind == "A") {
            facts.assigns.push_back({at(f, 1), at(f, 2), at(f, 3), at(f, 5), std::atoi(at(f, 4).c_str())});
        } else if (kind == "W") {
            facts.written.push_back({at(f, 1), at(f, 2), at(f, 3), std::atoi(at(f, 4).c_str())});
        } else if (kind == "R") {
            facts.reads.push_back({at(f, 1), at(f, 2), at(f, 3), std::atoi(at(f, 4).c_str())});
        } else if (kind == "I") {
            facts.indexes.push_back({at(f, 1), at(f, 2), at(f, 3), std::atoi(at(f, 4).c_str())});
        } else if (kind == "M") {
            facts.made.push_back({at(f, 1), at(f, 3), at(f, 4), at(f, 5), std::atoi(at(f, 2).c_str())});
        }
    }
    return facts;
}

#ifdef VD_BINARY_DIR
inline std::filesystem::path FactsFile() { return std::filesystem::path(VD_BINARY_DIR) / "sweep-facts.txt"; }

// The facts of the client's sources, read once.
inline const Facts& RealFacts() {
    static const Facts facts = ParseFacts(FactLines(FactsFile()));
    return facts;
}

// The facts of the real tree with `tree`'s files planted in it: each planted
// file (a changed one or a new one) parsed with the real tree's flags, its
// own facts in place of the real file's.
inline Facts Planted(const PlantedTree& tree, const std::map<std::string, std::string>& files) {
    const std::filesystem::path out = tree.Root() / "planted-facts.txt";
    std::string command = std::string("'") + VD_BINARY_DIR + "/sweepfacts' --jobs 2 --db '" + VD_BINARY_DIR +
                          "' --src '" + (SourceRoot()).string() + "' --out '" + out.string() + "' --planted '" +
                          tree.Root().string() + "'";
    std::set<std::string> planted;
    for (const auto& [file, text] : files) {
        command += " '" + file + "'";
        planted.insert(file);
    }
    command += " 2>'" + (tree.Root() / "planted-errors.txt").string() + "'";
    if (std::system(command.c_str()) != 0) throw std::runtime_error("sweepfacts failed: " + command);
    std::ifstream errors(tree.Root() / "planted-errors.txt");
    std::stringstream text;
    text << errors.rdbuf();
    // (a plant that does not compile plants nothing)
    if (!text.str().empty()) throw std::runtime_error("the planted tree does not compile:\n" + text.str());
    std::vector<std::vector<std::string>> lines;
    for (auto& f : FactLines(FactsFile()))
        if (!planted.count(FactFile(f))) lines.push_back(std::move(f));
    for (auto& f : FactLines(out)) lines.push_back(std::move(f));
    return ParseFacts(lines);
}

#endif

#ifdef VD_SOURCE_DIR
// The text of a source of the client's tree, as written.
inline std::string SourceText(const std::string& file) {
    std::ifstream in(SourceRoot() / file, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}
#endif

// `text` with `insert` planted before the first `before` in it that follows
// `after` (a plant whose place is gone fails loudly rather than planting nothing).
inline std::string Plant(const std::string& text, const std::string& before, const std::string& insert,
                         const std::string& after = "") {
    const size_t from = text.find(after);
    const size_t at = from == std::string::npos ? from : text.find(before, from);
    if (at == std::string::npos) throw std::runtime_error("no place to plant before: " + before);
    return text.substr(0, at) + insert + text.substr(at);
}

// ---- the places of a kind ----

// The places that hold or make an object of one of `types`: a member or a
// variable holding one (by value, through a smart pointer, a container or an
// array, whatever alias names the type), and each object made by `new` or
// `make_unique` (keyed at the member or variable it goes to, or at the
// function that makes it). A member of a base class that others derive from
// is held by each class derived from it (a leaf): "the guild list's bar" is
// each guild list's. The types' own classes hold no place.
inline std::vector<Place> PlacesHolding(const Facts& facts, const std::set<std::string>& types) {
    std::set<std::string> own = types;
    for (const std::string& t : facts.Derived(types)) own.insert(t);
    const auto holds = [&](const std::set<std::string>& held) {
        for (const std::string& t : held)
            if (types.count(t)) return true;
        return false;
    };
    // The leaves that derive from each class (a class no other derives from is its own).
    const auto leaves = [&](const std::string& cls) {
        std::set<std::string> out;
        for (const std::string& d : facts.Derived({cls})) {
            bool leaf = true;
            for (const auto& [name, c] : facts.classes)
                if (c.bases.count(d)) leaf = false;
            if (leaf) out.insert(d);
        }
        return out;
    };
    // (a kind's own files: its header and source, its makers there)
    const auto ownFile = [&](const std::string& file) {
        const std::string stem = std::filesystem::path(file).stem().string();
        return types.count(stem) > 0;
    };
    std::vector<Place> places;
    const auto hold = [&](const Facts::Member& m) {
        const std::set<std::string> derived = m.field ? leaves(m.cls) : std::set<std::string>{};
        if (derived.empty()) {
            places.push_back({m.file, m.line, m.name});
        } else {
            for (const std::string& d : derived)
                places.push_back({facts.classes.at(d).file, facts.classes.at(d).line, m.name});
        }
    };
    std::map<std::string, const Facts::Member*> fields;
    for (const Facts::Member& m : facts.members) {
        if (m.field) fields.emplace(m.Key(), &m);
        if (holds(m.held) && !own.count(m.cls) && !ownFile(m.file)) hold(m);
    }
    for (const Facts::Made& m : facts.made) {
        if (!types.count(m.type) || ownFile(m.file)) continue;
        const auto fn = facts.functions.find(m.function);
        if (fn != facts.functions.end()) {
            const std::string cls = fn->second.name.substr(
                0, fn->second.name.rfind("::") == std::string::npos ? 0 : fn->second.name.rfind("::"));
            if (own.count(cls)) continue;  // (a kind making its own parts)
        }
        if (const auto held = fields.find(m.target); held != fields.end()) {
            hold(*held->second);
        } else if (!m.target.empty()) {
            const size_t colon = m.target.rfind(':');
            places.push_back({m.target.substr(0, colon), m.line, m.target.substr(colon + 1)});
        } else {
            places.push_back(
                {m.file, m.line, fn == facts.functions.end() ? "line " + std::to_string(m.line) : fn->second.name});
        }
    }
    // (a made object's key at its holder: the holder's own line)
    std::map<std::string, int> lines;
    for (const Facts::Member& m : facts.members) lines.emplace(m.Key(), m.line);
    for (Place& p : places)
        if (const auto it = lines.find(p.Key()); it != lines.end()) p.line = it->second;
    return SortedUnique(std::move(places));
}

// Each call a function makes of the client's own functions, in the order
// written, keyed "file:Called"; a second call of the same function in it
// "file:Called#2" (a new call of a known receiver is a place of its own).
inline std::vector<Place> CallsMadeBy(const Facts& facts, const std::string& function) {
    std::vector<const Facts::Call*> calls;
    for (const Facts::Call& c : facts.calls) {
        const auto fn = facts.functions.find(c.caller);
        if (fn != facts.functions.end() && fn->second.name == function) calls.push_back(&c);
    }
    std::sort(calls.begin(), calls.end(), [](const Facts::Call* a, const Facts::Call* b) {
        return a->line != b->line ? a->line < b->line : a->column < b->column;
    });
    std::map<std::string, int> seen;
    std::vector<Place> places;
    for (const Facts::Call* c : calls) {
        const int n = ++seen[c->name];
        places.push_back({c->file, c->line, c->name + (n > 1 ? "#" + std::to_string(n) : "")});
    }
    return places;
}

}  // namespace sweep

namespace sweep {

// Whether `file` lies in one of `layers` (its first path part).
inline bool InLayer(const std::string& file, const std::set<std::string>& layers) {
    return layers.count(file.substr(0, file.find('/'))) > 0;
}

// The integral members and globals (an enum, a flag, an atomic, a reference
// to one) declared in the headers outside `skipLayers`, keyed by place.
inline std::map<std::string, Place> IntegralMembers(const Facts& facts, const std::set<std::string>& skipLayers) {
    std::map<std::string, Place> out;
    for (const Facts::Member& m : facts.members)
        if (m.integral && m.function.empty() && m.file.ends_with(".h") && !InLayer(m.file, skipLayers))
            out.emplace(m.Key(), Place{m.file, m.line, m.name});
    return out;
}

// Those of them whose names match `word` and not `except`.
inline std::vector<Place> MembersNamed(const Facts& facts, const std::regex& word, const std::regex& except,
                                       const std::set<std::string>& skipLayers) {
    std::vector<Place> found;
    for (const auto& [key, p] : IntegralMembers(facts, skipLayers))
        if (std::regex_search(p.name, word) && !std::regex_search(p.name, except)) found.push_back(p);
    return found;
}

// The functions that call a function whose name matches `callee`.
inline std::set<std::string> FunctionsCalling(const Facts& facts, const std::regex& callee) {
    std::set<std::string> out;
    for (const Facts::Call& c : facts.calls)
        if (std::regex_match(c.name, callee)) out.insert(c.caller);
    return out;
}

// The functions whose names ("Class::Name") match `name`.
inline std::set<std::string> FunctionsNamed(const Facts& facts, const std::regex& name) {
    std::set<std::string> out;
    for (const auto& [usr, f] : facts.functions)
        if (std::regex_search(f.name, name)) out.insert(usr);
    return out;
}

// The integral members and globals (outside `skipLayers`) that `functions`
// assign a value `value` accepts ("c:N" a constant, "t" a time, "e:names"
// computed from those names).
inline std::vector<Place> MembersSetIn(const Facts& facts, const std::set<std::string>& functions,
                                       const std::function<bool(const std::string&)>& value,
                                       const std::set<std::string>& skipLayers) {
    std::map<std::string, Place> members;
    for (const Facts::Member& m : facts.members)
        if (m.integral && m.function.empty() && !InLayer(m.file, skipLayers))
            members.emplace(m.Key(), Place{m.file, m.line, m.name});
    std::vector<Place> found;
    for (const Facts::Assign& a : facts.assigns)
        if (functions.count(a.function) && value(a.value))
            if (const auto it = members.find(a.key); it != members.end()) found.push_back(it->second);
    return SortedUnique(std::move(found));
}

// The members and globals `functions` read (by key).
inline std::set<std::string> ReadIn(const Facts& facts, const std::set<std::string>& functions) {
    std::set<std::string> out;
    for (const Facts::Read& r : facts.reads)
        if (functions.count(r.function)) out.insert(r.key);
    return out;
}

// Each function of `functions` as a place ("file:Class::Name", at its head).
inline std::vector<Place> FunctionPlaces(const Facts& facts, const std::set<std::string>& functions) {
    std::vector<Place> out;
    for (const std::string& usr : functions)
        if (const auto it = facts.functions.find(usr); it != facts.functions.end())
            out.push_back({it->second.file, it->second.line, it->second.name});
    return SortedUnique(std::move(out));
}

}  // namespace sweep

namespace sweep {

// ---- what a reason claims ----

// A reason's claim about its place that the facts can check: it gives the
// contradiction it finds in the code ("" while the code agrees). A table
// checks each reason's claim (Contradicted), so a reason that stops being
// true, or never was, fails the table instead of hiding a place.
using Claim = std::function<std::string(const Facts&, const std::string& key)>;

// A line to the server (the name of a function that sends one).
inline const std::regex& SendsALine() {
    static const std::regex sends(R"((?:Send(?!WindowToBack$|Message$)\w*|send_line|send_timed))");
    return sends;
}

// What the place holds never goes to the server: no function that sends a
// line, nor one calling such a function (two calls deep), reads it.
inline Claim NeverSent() {
    return [](const Facts& facts, const std::string& key) -> std::string {
        const std::set<std::string>& senders =
            facts.Once("senders", [&] { return facts.Callers(FunctionsCalling(facts, SendsALine()), 2); });
        for (const Facts::Read& r : facts.reads)
            if (r.key == key && senders.count(r.function))
                return key + " is read by " + facts.FunctionKey(r.function) + " (" + r.file + " line " +
                       std::to_string(r.line) + "), which sends a line to the server or calls what does";
        return "";
    };
}

// The place takes a computed value only in functions named by `where` (a
// hover: the pointer's move), constants elsewhere (a reset).
inline Claim ComputedOnlyIn(const std::string& where) {
    return [where](const Facts& facts, const std::string& key) -> std::string {
        const std::regex named(where);
        for (const Facts::Assign& a : facts.assigns) {
            if (a.key != key || a.value.starts_with("c:")) continue;
            const std::string f = facts.FunctionKey(a.function);
            if (!std::regex_search(f.substr(f.find(':') + 1), named))
                return key + " takes a computed value in " + f + " (" + a.file + " line " + std::to_string(a.line) +
                       "), not only where " + where + " sets it";
        }
        return "";
    };
}

// Where a fact lies: "File.cpp line N".
inline std::string FactAt(const Facts::Read& r) { return r.file + " line " + std::to_string(r.line); }

// The function's name ("Class::Name") of a usr, without its file.
inline std::string FunctionName(const Facts& facts, const std::string& usr) {
    const auto it = facts.functions.find(usr);
    return it == facts.functions.end() ? usr : it->second.name;
}

// The place is only lit (read where `where` names: the hover that sets it,
// the drawing), and any other function that reads it took it afresh first: it
// set the place on an earlier line, or called what sets it (two calls deep) on
// an earlier line or the read's own. So a press reads the entry under the
// pointer at the press.
inline Claim TakenAfreshWhereRead(const std::string& where) {
    return [where](const Facts& facts, const std::string& key) -> std::string {
        const std::regex named(where);
        std::set<std::string> setters;
        for (const Facts::Assign& a : facts.assigns)
            if (a.key == key) setters.insert(a.function);
        for (const Facts::Read& r : facts.reads) {
            if (r.key != key || std::regex_search(FunctionName(facts, r.function), named)) continue;
            bool fresh = false;
            for (const Facts::Assign& a : facts.assigns)
                if (a.key == key && a.function == r.function && a.line < r.line) fresh = true;
            for (const Facts::Call& c : facts.calls) {
                if (fresh || c.caller != r.function || c.line > r.line) continue;
                for (const std::string& f : facts.Callees(c.callee, 2))
                    if (setters.count(f)) fresh = true;
            }
            if (!fresh)
                return key + " is read by " + facts.FunctionKey(r.function) + " (" + FactAt(r) +
                       "), which neither lights it nor takes it afresh before";
        }
        return "";
    };
}

// The place takes only constants (a flag, a mark, a state never computed):
// every value assigned to it is one of `kinds` ("c" a constant, "t" a time
// taken: a throttle's or a log's clock).
inline Claim TakesOnly(const std::string& kinds) {
    return [kinds](const Facts& facts, const std::string& key) -> std::string {
        for (const Facts::Assign& a : facts.assigns) {
            if (a.key != key) continue;
            const std::string kind = a.value.substr(0, a.value.find(':'));
            if (kinds.find(kind) == std::string::npos)
                return key + " takes " + (kind == "t" ? "a time" : "a computed value") + " in " +
                       facts.FunctionKey(a.function) + " (" + a.file + " line " + std::to_string(a.line) + ")";
        }
        return "";
    };
}

// The place is no index: it never stands in an index of an array or a
// container (`a[key]`, `v.at(key)`).
inline Claim NeverAnIndex() {
    return [](const Facts& facts, const std::string& key) -> std::string {
        for (const Facts::Read& r : facts.indexes)
            if (r.key == key) return key + " indexes in " + facts.FunctionKey(r.function) + " (" + FactAt(r) + ")";
        return "";
    };
}

// Only the functions `where` names read the place (what it is for: the
// drawing of a repaint flag, the log of a time).
inline Claim ReadOnlyIn(const std::string& where) {
    return [where](const Facts& facts, const std::string& key) -> std::string {
        const std::regex named(where);
        for (const Facts::Read& r : facts.reads)
            if (r.key == key && !std::regex_search(FunctionName(facts, r.function), named))
                return key + " is read by " + facts.FunctionKey(r.function) + " (" + FactAt(r) + "), not only where " +
                       where + " reads it";
        return "";
    };
}

// The place is a function ("file:Class::Name") that calls one whose name
// matches `callee`, itself or through what it calls (two calls deep): what it
// asks, it asks through that function.
inline Claim Calls(const std::string& callee) {
    return [callee](const Facts& facts, const std::string& key) -> std::string {
        const std::regex named(callee);
        bool found = false;
        for (const auto& [usr, f] : facts.functions) {
            if (f.file + ":" + f.name != key) continue;
            found = true;
            const std::set<std::string> reached = facts.Callees(usr, 2);
            for (const Facts::Call& c : facts.calls)
                if (reached.count(c.caller) && std::regex_match(c.name, named)) return "";
        }
        return found ? key + " calls no " + callee : "no function " + key;
    };
}

#ifdef VD_SOURCE_DIR
// A claim the code's shape cannot show (what a box shows whole, say) is
// checked where the program runs: by the test `suite.name`, which the tests
// must hold.
inline Claim CheckedBy(const std::string& test) {
    return [test](const Facts&, const std::string& key) -> std::string {
        // (the tests' sources, read once for every claim)
        static const std::vector<std::string> sources = [] {
            std::vector<std::string> out;
            for (const auto& entry :
                 std::filesystem::recursive_directory_iterator(std::filesystem::path(VD_SOURCE_DIR) / "tests")) {
                if (!entry.is_regular_file() || entry.path().extension() != ".cpp") continue;
                std::ifstream in(entry.path(), std::ios::binary);
                std::stringstream text;
                text << in.rdbuf();
                out.push_back(text.str());
            }
            return out;
        }();
        const std::string suite = test.substr(0, test.find('.')), name = test.substr(test.find('.') + 1);
        const std::regex defined("\\bTEST(?:_F|_P)?\\(\\s*" + suite + "\\s*,\\s*" + name + "\\s*\\)");
        for (const std::string& text : sources)
            if (text.find(name) != std::string::npos && std::regex_search(text, defined)) return "";
        return "no test " + test + " checks it";
    };
}
#endif

// The reasons of a table that carry no claim and are not among `unclaimed`
// (the reasons no claim states yet, each saying why), and the keys of
// `unclaimed` that are no reason or carry a claim now: a new reason comes
// with the claim its test checks.
inline std::vector<std::string> WithoutClaim(const std::map<std::string, std::string>& reasons,
                                             const std::map<std::string, Claim>& claims,
                                             const std::map<std::string, std::string>& unclaimed) {
    std::vector<std::string> problems;
    for (const auto& [key, why] : reasons)
        if (!claims.count(key) && !unclaimed.count(key))
            problems.push_back("the reason of " + key + " carries no claim its test checks");
    for (const auto& [key, why] : unclaimed) {
        if (!reasons.count(key)) problems.push_back(key + " is listed without a claim, but has no reason");
        if (claims.count(key)) problems.push_back(key + " is listed without a claim, but has one");
    }
    return problems;
}

// The contradictions of a table's claims, one line each naming the place (a
// claim whose reason is gone checks nothing: the place is a row now, or gone).
inline std::vector<std::string> Contradicted(const Facts& facts, const std::map<std::string, std::string>& reasons,
                                             const std::map<std::string, Claim>& claims) {
    std::vector<std::string> problems;
    for (const auto& [key, claim] : claims) {
        // A claim left behind by a reason that went (a place given a row, or
        // gone) checks nothing: name it, so that it goes too.
        if (!reasons.count(key)) {
            problems.push_back("a claim names " + key + ", which has no reason");
            continue;
        }
        const std::string contradiction = claim(facts, key);
        if (!contradiction.empty())
            problems.push_back("the reason of " + key + " is not true of the code: " + contradiction);
    }
    return problems;
}

}  // namespace sweep
