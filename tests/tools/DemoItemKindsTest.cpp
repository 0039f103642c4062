// The demo's items against the client's rules for item kinds: gear (an item with
// a worn place) is kind 1, the kind the smith's repair window shows and takes,
// and nothing else is.
#include <gtest/gtest.h>

#include <regex>
#include <sstream>
#include <string>

#include "support/DemoServerFixture.h"

namespace {

TEST(DemoItemKinds, GearAndOnlyGearIsWhatTheSmithRepairs) {
    std::istringstream script(demo_test::DemoScriptText());
    // item NUMBER "NAME" ICON KIND QUALITY LEVEL WORN PRICE ...
    const std::regex item(R"re(^item\s+(\d+)\s+"([^"]*)"\s+(\d+)\s+(\d+)\s+(\d+)\s+(\d+)\s+(\d+)\s+(\d+))re");
    int items = 0;
    for (std::string line; std::getline(script, line);) {
        std::smatch m;
        if (!std::regex_search(line, m, item)) continue;
        ++items;
        const int kind = std::stoi(m[4]), worn = std::stoi(m[7]);
        EXPECT_EQ(kind == 1, worn > 0) << m[2] << ": kind " << kind << ", worn place " << worn;
    }
    EXPECT_GE(items, 4);
}

}  // namespace
