// Places of a kind the sweep tables find beside the objects SweepSources.h
// finds. MembersNamed: the members of the client's headers whose names say
// what they hold, for a kind that is a value rather than an object (a chosen
// entry's index, a wait's flag): every integral member (`int`, the fixed-width kinds,
// `bool`, `std::atomic<...>`, also a reference to one) of a header under the
// source root whose name matches a pattern, keyed by its header and name
// ("windows/social/MenuOrg.h:member_selected"). A declaration of several names
// gives each its place. MembersSetIn finds the same kind by what the code does
// with it: the members that the functions holding some call (a line sent to
// the server, say) set to some value (one, true, the time now), so a member
// whose name says nothing is found too.
#pragma once

#include <algorithm>
#include <cctype>
#include <cstring>
#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "support/SweepSources.h"

namespace sweep {

// Every integral member or variable the sources under `root` declare (the
// kinds MembersNamed reads, `extern` ones too), each name of a declaration of
// several: a header's members and globals, and the globals a source declares
// at its first column (its own, file-wide).
// Read once a root (ReadSources).
inline const std::vector<Place>& IntegralDeclarations(const std::filesystem::path& root) {
    static const std::regex decl(
        R"((?:^|\n)([ \t]*)(?:static[ \t]+|inline[ \t]+|mutable[ \t]+|extern[ \t]+)*(?:std::atomic<\s*\w+\s*>|bool|int|int8_t|int16_t|int32_t|int64_t|uint8_t|uint16_t|uint32_t|uint64_t|size_t|unsigned|short)&?[ \t]+([a-z_][^;()]*);)");
    static const std::regex first(R"(^\s*([a-z_]\w*))");
    static std::map<std::string, std::vector<Place>> cache;
    auto [cached, fresh] = cache.try_emplace(root.lexically_normal().generic_string());
    std::vector<Place>& found = cached->second;
    if (!fresh) return found;
    for (const auto& source : ReadSources(root)) {
        // (named, not bound: a lambda may not capture a structured binding in every compiler)
        const std::string& file = source.first;
        const bool header = file.ends_with(".h");
        // (of a source only the lines that start at the first column with a
        // small letter, where its globals are; the others are left empty)
        std::string lines;
        if (!header) {
            const std::string& code = source.second;
            for (size_t at = 0; at < code.size();) {
                const size_t end = std::min(code.find('\n', at), code.size());
                if (std::islower(static_cast<unsigned char>(code[at]))) lines.append(code, at, end - at);
                lines += '\n';
                at = end + 1;
            }
        }
        const std::string& code = header ? source.second : lines;
        for (auto it = std::sregex_iterator(code.begin(), code.end(), decl); it != std::sregex_iterator(); ++it) {
            if (!header && (*it)[1].length() > 0) continue;  // a source's local
            const int line = 1 + int(std::count(code.begin(), code.begin() + it->position(2), '\n'));
            std::stringstream parts((*it)[2].str());
            for (std::string part; std::getline(parts, part, ',');) {
                std::smatch name;
                if (std::regex_search(part, name, first)) found.push_back({file, line, name[1].str()});
            }
        }
    }
    return found;
}

// Whether `file` lies in one of `layers` (its first path part).
inline bool InLayers(const std::string& file, const std::set<std::string>& layers) {
    return layers.count(file.substr(0, file.find('/'))) > 0;
}

// The members named by `word` (searched in the name) and not by `except`, in
// the headers of every layer but those of `skipLayers` (their first path part).
inline std::vector<Place> MembersNamed(const std::regex& word, const std::regex& except,
                                       const std::set<std::string>& skipLayers, const std::filesystem::path& root) {
    std::vector<Place> found;
    for (const Place& p : IntegralDeclarations(root))
        if (p.file.ends_with(".h") && !InLayers(p.file, skipLayers) && std::regex_search(p.name, word) &&
            !std::regex_search(p.name, except))
            found.push_back(p);
    return found;
}

// A function's definition in a source: a line that starts at its first column
// with a name and its parameters, whose body's brace comes before a ';' (a
// declaration has none). `Head` tells what the line at `lineStart` (its text
// `text`) starts: no function (nullopt), a declaration or other head ("") or
// the definition of the function it names ("Class::Name").
inline std::optional<std::string> Head(const std::string& code, size_t lineStart, const std::string& text) {
    static const std::regex head(R"(^[A-Za-z_][^\n;]*?\b((?:[A-Za-z_]\w*::)*~?[A-Za-z_]\w*)\s*\()");
    static const std::regex notHead(R"(^(?:namespace|using|static_assert|struct|class|enum|return|typedef)\b)");
    const bool column0 = !text.empty() && (std::isalpha(static_cast<unsigned char>(text[0])) || text[0] == '_');
    std::smatch m;
    if (!column0 || text.find('(') == std::string::npos || !std::regex_search(text, m, head) ||
        std::regex_search(text, notHead))
        return std::nullopt;
    const size_t brace = code.find('{', lineStart), semi = code.find(';', lineStart);
    return brace != std::string::npos && brace < semi ? m[1].str() : "";
}

// FunctionsMatching: the places in `root`'s sources whose code matches `pattern`, keyed by the
// function they lie in ("control/WinGameInput.cpp:PressTeamOrPet"): a function
// is a definition that starts at the line's first column (Head).
// `words`: a file holding none of them holds no match (a quick sieve before
// the pattern).
inline std::vector<Place> FunctionsMatching(const std::string& pattern, const std::vector<std::string>& words,
                                            const std::filesystem::path& root) {
    const std::regex re(pattern);
    std::vector<Place> found;
    for (const auto& source : ReadSources(root)) {
        // (named, not bound: a lambda may not capture a structured binding in every compiler)
        const std::string& file = source.first;
        const std::string& code = source.second;
        // Most files hold no match: only those that do are walked line by line.
        if (std::none_of(words.begin(), words.end(),
                         [&](const std::string& w) { return code.find(w) != std::string::npos; }))
            continue;
        std::vector<size_t> at;
        for (auto it = std::sregex_iterator(code.begin(), code.end(), re); it != std::sregex_iterator(); ++it)
            at.push_back(size_t(it->position(0)));
        if (at.empty()) continue;
        std::string function;
        size_t lineStart = 0;
        for (int line = 1; lineStart < code.size(); ++line) {
            size_t end = code.find('\n', lineStart);
            if (end == std::string::npos) end = code.size();
            if (const auto head = Head(code, lineStart, code.substr(lineStart, end - lineStart))) function = *head;
            const bool matched =
                std::any_of(at.begin(), at.end(), [&](size_t a) { return a >= lineStart && a <= end; });
            if (!function.empty() && matched) found.push_back({file, line, function});
            lineStart = end + 1;
        }
    }
    return SortedUnique(std::move(found));
}

// A function the sources define (Head): its file, its name, and its text from
// its head's line to its body's closing brace.
struct FunctionText {
    std::string file;
    int line = 0;
    std::string name;  // "Class::Name"
    std::string text;
};

// The functions of the sources (not those of `skipLayers`) whose text holds
// one of `words` and matches `pattern` (and, given `named`, whose name matches it).
inline std::vector<FunctionText> FunctionsHolding(const std::regex& pattern, const std::vector<std::string>& words,
                                                  const std::set<std::string>& skipLayers,
                                                  const std::filesystem::path& root,
                                                  const std::regex* named = nullptr) {
    std::vector<FunctionText> found;
    for (const auto& source : ReadSources(root)) {
        // (named, not bound: a lambda may not capture a structured binding in every compiler)
        const std::string& file = source.first;
        const std::string& code = source.second;
        if (InLayers(file, skipLayers) || std::none_of(words.begin(), words.end(), [&](const std::string& w) {
                return code.find(w) != std::string::npos;
            }))
            continue;
        size_t lineStart = 0;
        for (int line = 1; lineStart < code.size();) {
            size_t end = code.find('\n', lineStart);
            if (end == std::string::npos) end = code.size();
            const auto head = Head(code, lineStart, code.substr(lineStart, end - lineStart));
            if (head && !head->empty() && (!named || std::regex_search(*head, *named))) {
                size_t close = code.find('{', lineStart) + 1;
                for (int depth = 1; close < code.size() && depth > 0; ++close)
                    depth += code[close] == '{' ? 1 : code[close] == '}' ? -1 : 0;
                FunctionText f{file, line, *head, code.substr(lineStart, close - lineStart)};
                if (std::any_of(words.begin(), words.end(),
                                [&](const std::string& w) { return f.text.find(w) != std::string::npos; }) &&
                    std::regex_search(f.text, pattern))
                    found.push_back(std::move(f));
                line += int(
                    std::count(code.begin() + std::ptrdiff_t(lineStart), code.begin() + std::ptrdiff_t(close), '\n'));
                end = code.find('\n', close);
                if (end == std::string::npos) break;
            }
            ++line;
            lineStart = end + 1;
        }
    }
    return found;
}

// The integral members (and globals) that `functions` set to a value matching
// `value`, `x = value`, `p->x = value`, `a.x = b = value` (not a local of the
// function), each keyed by the place that declares it (IntegralDeclarations):
// a bare name in "Class::Name" is the class's own member or its base's; any
// other the first that the function's own header, a header its file includes
// (or one they include, three deep) or the file itself declares; a name none
// of those declares is keyed at every place that declares it (so it is never
// lost). Places in `skipLayers` are left out.
inline std::vector<Place> MembersSetIn(const std::vector<FunctionText>& functions, const std::string& value,
                                       const std::set<std::string>& skipLayers, const std::filesystem::path& root) {
    static const std::regex classHead(R"((?:class|struct)\s+(\w+)\s*(?:final\s*)?(:[^;{]*)?\{)");
    static const std::regex baseName(R"((\w+)\s*(?:<[^{]*>)?\s*(?:,|$))");
    std::map<std::string, std::vector<Place>> declared;  // name -> its places
    for (const Place& p : IntegralDeclarations(root)) declared[p.name].push_back(p);
    std::map<std::string, std::pair<std::string, std::vector<std::string>>> classes;  // name -> header, bases
    const std::map<std::string, std::vector<std::string>>& includes = Includes(root);
    const auto included = [&](const std::string& file) -> const std::vector<std::string>& {
        static const std::vector<std::string> none;
        const auto it = includes.find(file);
        return it == includes.end() ? none : it->second;
    };
    for (const auto& source : ReadSources(root)) {
        const std::string& file = source.first;
        const std::string& code = source.second;
        if (!file.ends_with(".h")) continue;
        for (const char* word : {"class ", "struct "})
            for (size_t at = code.find(word); at != std::string::npos; at = code.find(word, at + 1)) {
                std::smatch it;
                const std::string head = code.substr(at, 400);
                if ((at > 0 && (std::isalnum(static_cast<unsigned char>(code[at - 1])) || code[at - 1] == '_')) ||
                    !std::regex_search(head, it, classHead, std::regex_constants::match_continuous))
                    continue;
                auto& c = classes[it[1].str()];
                if (!c.first.empty()) continue;  // (a class's first definition: a forward one has no body)
                c.first = file;
                const std::string bases = it[2].matched ? it[2].str().substr(1) : "";
                for (auto b = std::sregex_iterator(bases.begin(), bases.end(), baseName); b != std::sregex_iterator();
                     ++b)
                    c.second.push_back((*b)[1].str());
            }
    }
    const auto declaredIn = [&](const std::string& name, const std::string& file) -> const Place* {
        for (const Place& p : declared[name])
            if (p.file == file) return &p;
        return nullptr;
    };
    std::function<const Place*(const std::string&, const std::string&, int)> inClass =
        [&](const std::string& cls, const std::string& name, int depth) -> const Place* {
        const auto c = classes.find(cls);
        if (depth > 8 || c == classes.end()) return nullptr;
        if (const Place* p = declaredIn(name, c->second.first)) return p;
        for (const std::string& base : c->second.second)
            if (const Place* p = inClass(base, name, depth + 1)) return p;
        return nullptr;
    };
    // what follows an assignment's '=': further names assigned, then the value
    const std::regex assigned(R"(^\s*((?:[a-z_]\w*\s*=(?!=)\s*)*)(?:)" + value + R"()\s*[;,)])");
    static const std::regex chained(R"(([a-z_]\w*)\s*=)");
    // A bare name the function declares (`int n`, `auto& n`, `Cell* n`,
    // `std::vector<int> n`) is its own variable: a type's name before it, or
    // `*`, `&` or `>` written against one (clang-format's way; a product `a * n` has spaces).
    static const std::set<std::string> notType = {"return", "else",   "do",  "case",
                                                  "throw",  "delete", "new", "co_return"};
    const auto local = [](const std::string& t, const std::string& name) {
        const auto word = [&](size_t i) { return std::isalnum(static_cast<unsigned char>(t[i])) || t[i] == '_'; };
        for (size_t at = t.find(name); at != std::string::npos; at = t.find(name, at + 1)) {
            const size_t end = at + name.size();
            if ((at > 0 && word(at - 1)) || (end < t.size() && word(end))) continue;
            size_t before = at;
            while (before > 0 && std::isspace(static_cast<unsigned char>(t[before - 1]))) --before;
            if (before == 0 || before == at) continue;  // (no space: `->n`, `(n`, ...)
            const char c = t[before - 1];
            if ((c == '*' || c == '&' || c == '>') && before >= 2 && (word(before - 2) || t[before - 2] == '>') &&
                !(c == '>' && t[before - 2] == '-'))
                return true;
            if (!word(before - 1)) continue;
            size_t start = before - 1;
            while (start > 0 && word(start - 1)) --start;
            if (!notType.count(t.substr(start, before - start)) && !std::isdigit(static_cast<unsigned char>(t[start])))
                return true;
        }
        return false;
    };
    std::vector<Place> found;
    for (const FunctionText& f : functions) {
        const size_t colons = f.name.rfind("::");
        const std::string cls =
            colons == std::string::npos ? "" : f.name.substr(0, colons).substr(f.name.substr(0, colons).rfind(':') + 1);
        const std::string& t = f.text;
        for (size_t eq = t.find('='); eq != std::string::npos; eq = t.find('=', eq + 1)) {
            // an assignment (not `==`, `<=`, `+=` ...) to a name (not `a[i] =`)
            if (eq == 0 || eq + 1 == t.size() || t[eq + 1] == '=' || std::strchr("=!<>+-*/%&|^", t[eq - 1])) continue;
            size_t nameEnd = eq;
            while (nameEnd > 0 && std::isspace(static_cast<unsigned char>(t[nameEnd - 1]))) --nameEnd;
            size_t nameStart = nameEnd;
            while (nameStart > 0 &&
                   (std::isalnum(static_cast<unsigned char>(t[nameStart - 1])) || t[nameStart - 1] == '_'))
                --nameStart;
            if (nameStart == nameEnd ||
                !(std::islower(static_cast<unsigned char>(t[nameStart])) || t[nameStart] == '_'))
                continue;
            std::smatch m;
            const std::string after = t.substr(eq + 1, 160);
            if (!std::regex_search(after, m, assigned)) continue;
            size_t before = nameStart;
            while (before > 0 && std::isspace(static_cast<unsigned char>(t[before - 1]))) --before;
            const bool through =
                (before >= 1 && t[before - 1] == '.') || (before >= 2 && t.compare(before - 2, 2, "->") == 0);
            std::vector<std::pair<std::string, bool>> names = {{t.substr(nameStart, nameEnd - nameStart), through}};
            const std::string more = m[1].str();
            for (auto c = std::sregex_iterator(more.begin(), more.end(), chained); c != std::sregex_iterator(); ++c)
                names.emplace_back((*c)[1].str(), false);
            for (const auto& [name, through] : names) {
                if (!declared.count(name)) continue;
                if (!through && local(f.text, name)) continue;
                const Place* at = !through && !cls.empty() ? inClass(cls, name, 0) : nullptr;
                // (the headers the file includes, then the ones they include, three deep)
                std::vector<std::string> near = included(f.file);
                for (size_t i = 0, depth = 0, level = near.size(); !at && i < near.size(); ++i) {
                    at = declaredIn(name, near[i]);
                    if (i + 1 == level && ++depth < 3) {
                        for (size_t j = 0; j < level; ++j)
                            for (const std::string& h : included(near[j]))
                                if (std::find(near.begin(), near.end(), h) == near.end()) near.push_back(h);
                        level = near.size();
                    }
                }
                if (!at) at = declaredIn(name, f.file);
                if (at) {
                    if (!InLayers(at->file, skipLayers)) found.push_back(*at);
                } else {
                    for (const Place& p : declared[name])
                        if (!InLayers(p.file, skipLayers)) found.push_back(p);
                }
            }
        }
    }
    return SortedUnique(std::move(found));
}

}  // namespace sweep
