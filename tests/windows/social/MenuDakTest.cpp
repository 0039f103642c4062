// The sect and country map without the record that opens it: a place sends
// nothing (the record, the marked place, the lines a place sends and closing
// after its progress bar: tests/records/windows/MenuDakTest.cpp).
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "engine/WCanvas.h"
#include "scene/RoleAttr.h"
#include "scene/WinGame.h"
#include "windows/GameWindows.h"
#include "windows/info/MenuProgress.h"
#include "windows/info/WorldMap.h"
#include "windows/social/MenuDak.h"
#include "windows/social/TeamWindowsSupport.h"

namespace {

using teamtest::At;
using teamtest::Sent;
using Lines = std::vector<std::string>;

class MenuDakTest : public teamtest::TeamWindowFixture {
protected:
    MenuDak& D() { return *W().dak; }
    void SetMap(const char* name) { std::snprintf(g_roleAttr->map_name, sizeof g_roleAttr->map_name, "%s", name); }
};

TEST_F(MenuDakTest, WithoutThePrefixAPlaceSendsNothing) {
    W().dak = std::make_unique<MenuDak>(nullptr, 0, 0, 0, 0);
    D().Show(true);
    EXPECT_EQ(D().OnLButtonDown(0, At(40, 300)), 1);
    EXPECT_EQ(D().selected_place, 7);
    EXPECT_TRUE(Sent().empty());
}

}  // namespace
