// Texts of the demo made fit for a run that must draw the same on every run:
// the server's script without its timed blocks and the client's settings
// without the servers earlier runs remembered.
#pragma once
#include <sstream>
#include <string>

namespace demo_text {

// The script without its timed blocks ("every ..." and their indented lines):
// those send on the server's own clock, which a run that compares pictures or
// times frames cannot follow.
inline std::string WithoutTimedBlocks(const std::string& script) {
    std::istringstream in(script);
    std::string out, line;
    bool skipping = false;
    while (std::getline(in, line)) {
        const bool indented = !line.empty() && (line[0] == ' ' || line[0] == '\t');
        const bool blank = line.find_first_not_of(" \t\r") == std::string::npos;
        if (!indented && !blank && line[0] != '#') skipping = line.rfind("every ", 0) == 0;
        if (!skipping) out += line + "\n";
    }
    return out;
}

// vd.ini without the remembered servers of earlier runs (as scripts/run.sh does).
inline std::string WithoutRecentServers(const std::string& ini) {
    std::istringstream in(ini);
    std::string out, line;
    bool skip = false;
    while (std::getline(in, line)) {
        if (!line.empty() && line[0] == '[') skip = line.rfind("[DEFAULT SERVER]", 0) == 0;
        if (!skip) out += line + "\n";
    }
    return out;
}

}  // namespace demo_text
