// The lines a tab of the message log holds, oldest first (tests of the log and
// of the handlers that feed it).
#pragma once
#include <string>
#include <vector>

#include "ui/TextBox.h"
#include "windows/social/MenuSysMsn.h"

namespace sysmsn_test {

inline std::vector<std::string> BoxLines(const TextBox& box) {
    std::vector<std::string> out;
    const ChatLineRing& r = box.ring;
    if (!r.HasBuffers()) return out;
    for (int i = r.oldest; i != r.cur; i = r.Next(i)) out.emplace_back(r.Line(i));
    return out;
}

inline std::vector<std::string> TabLines(const MenuSysMsn& log, int tab) { return BoxLines(*log.boxes[tab]); }

// The last line of a tab, "" when it is empty.
inline std::string LastLine(const MenuSysMsn& log, int tab) {
    const auto lines = TabLines(log, tab);
    return lines.empty() ? std::string() : lines.back();
}

}  // namespace sysmsn_test
