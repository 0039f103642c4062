// Places of a kind the sweep tables find beside the objects SweepSources.h
// finds. MembersNamed: the members of the client's headers whose names say
// what they hold, for a kind that is a value rather than an object (a chosen
// entry's index, a wait's flag): every integral member (`int`, the fixed-width kinds,
// `bool`, `std::atomic<...>`, also a reference to one) of a header under the
// source root whose name matches a pattern, keyed by its header and name
// ("windows/social/MenuOrg.h:member_selected"). A declaration of several names
// gives each its place.
#pragma once

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "support/SweepSources.h"

namespace sweep {

// The members named by `word` (searched in the name) and not by `except`, in
// the headers of every layer but those of `skipLayers` (their first path part).
inline std::vector<Place> MembersNamed(const std::regex& word, const std::regex& except,
                                       const std::set<std::string>& skipLayers, const std::filesystem::path& root) {
    static const std::regex decl(
        R"((?:^|\n)[ \t]*(?:static[ \t]+|inline[ \t]+|mutable[ \t]+)*(?:std::atomic<\s*\w+\s*>|bool|int|int8_t|int16_t|int32_t|int64_t|uint8_t|uint16_t|uint32_t|uint64_t|size_t|unsigned|short)&?[ \t]+([a-z_][^;()]*);)");
    static const std::regex first(R"(^\s*([a-z_]\w*))");
    std::vector<Place> found;
    for (const auto& source : ReadSources(root)) {
        // (named, not bound: a lambda may not capture a structured binding in every compiler)
        const std::string& file = source.first;
        const std::string& code = source.second;
        if (!file.ends_with(".h") || skipLayers.count(file.substr(0, file.find('/')))) continue;
        for (auto it = std::sregex_iterator(code.begin(), code.end(), decl); it != std::sregex_iterator(); ++it) {
            const int line = 1 + int(std::count(code.begin(), code.begin() + it->position(1), '\n'));
            std::stringstream parts((*it)[1].str());
            for (std::string part; std::getline(parts, part, ',');) {
                std::smatch name;
                if (!std::regex_search(part, name, first)) continue;
                const std::string n = name[1].str();
                if (std::regex_search(n, word) && !std::regex_search(n, except)) found.push_back({file, line, n});
            }
        }
    }
    return found;
}

// FunctionsMatching: the places in `root`'s sources whose code matches `pattern`, keyed by the
// function they lie in ("control/WinGameInput.cpp:PressTeamOrPet"): a function
// is a definition that starts at the line's first column; a declaration (ended
// by ';' before its body) is none.
// `words`: a file holding none of them holds no match (a quick sieve before
// the pattern).
inline std::vector<Place> FunctionsMatching(const std::string& pattern, const std::vector<std::string>& words,
                                            const std::filesystem::path& root) {
    static const std::regex head(R"(^[A-Za-z_][^\n;]*?\b((?:[A-Za-z_]\w*::)*~?[A-Za-z_]\w*)\s*\()");
    static const std::regex notHead(R"(^(?:namespace|using|static_assert|struct|class|enum|return|typedef)\b)");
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
            const std::string text = code.substr(lineStart, end - lineStart);
            std::smatch m;
            const bool column0 = !text.empty() && (std::isalpha(static_cast<unsigned char>(text[0])) || text[0] == '_');
            if (column0 && text.find('(') != std::string::npos && std::regex_search(text, m, head) &&
                !std::regex_search(text, notHead)) {
                // A definition when its body's brace comes before a ';'.
                const size_t brace = code.find('{', lineStart), semi = code.find(';', lineStart);
                function = brace != std::string::npos && brace < semi ? m[1].str() : "";
            }
            const bool matched =
                std::any_of(at.begin(), at.end(), [&](size_t a) { return a >= lineStart && a <= end; });
            if (!function.empty() && matched) found.push_back({file, line, function});
            lineStart = end + 1;
        }
    }
    std::sort(found.begin(), found.end(), [](const Place& a, const Place& b) { return a.Key() < b.Key(); });
    found.erase(
        std::unique(found.begin(), found.end(), [](const Place& a, const Place& b) { return a.Key() == b.Key(); }),
        found.end());
    return found;
}

}  // namespace sweep
