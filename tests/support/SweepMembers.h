// The members of the client's headers whose names say what they hold, for the
// sweep tables whose kind is a value rather than an object (a chosen entry's
// index, a wait's flag): every integral member (`int`, the fixed-width kinds,
// `bool`, `std::atomic<...>`, also a reference to one) of a header under the
// source root whose name matches a pattern, keyed by its header and name
// ("windows/social/MenuOrg.h:member_selected"). A declaration of several names
// gives each its place.
#pragma once

#include <algorithm>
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
    for (const auto& [file, code] : ReadSources(root)) {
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

}  // namespace sweep
