// The world map's place marks of record 137 as the dispatcher hands it over:
// a whole record, one cut after its header, one without a payload.
#include <gtest/gtest.h>

#include <array>
#include <vector>

#include "control/WorldMapFixture.h"
#include "records/HandleServerMsg.h"
#include "scene/GameCursor.h"
#include "support/GlobalsFixture.h"

namespace {

using worldmap_test::Marks;

class WorldMapTest : public WorldMapFixtureOn<GlobalsFixture> {};

TEST_F(WorldMapTest, Record137ThroughTheDispatcher) {
    struct Case {
        const char* name;
        std::vector<uint8_t> record;  // length byte, type, payload, NUL
        int marks;
    };
    auto record = [](const std::vector<uint8_t>& payload) {
        std::vector<uint8_t> r = {uint8_t(payload.size() + 2), 137};
        for (uint8_t b : payload) r.push_back(b);  // (an insert here draws GCC 12's false -Warray-bounds)
        r.push_back(0);
        return r;
    };
    const Case cases[] = {
        {"whole record", record(Marks(4, {{0, 2, 10, 10}, {3, 2, 11, 11}})), 2},
        {"cut after the header", record(Marks(4, {{0, 2, 10, 10}}, 2)), 0},
        {"no payload", {2, 137, 0}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        g_game->cursor->SetMode(18);
        std::vector<uint8_t> bytes = c.record;
        bytes.resize(bytes.size() + 8, 0);
        HandleServerMsg(bytes.data(), bytes.size());
        EXPECT_EQ(wm->places[1].mark_count, c.marks);
        EXPECT_EQ(wm->shown, 1);
        EXPECT_EQ(g_game->cursor->mode, 0);
    }
}

}  // namespace
