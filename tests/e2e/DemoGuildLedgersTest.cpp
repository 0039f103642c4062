// The table of every guild of the land (record 149/97) as a player meets it
// in the world, with a row from the server that names no guild.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "DemoClientFixture.h"
#include "support/DrawnGlyphs.h"
#include "support/RecordBuilder.h"
#include "windows/social/MenuCheckOrgState.h"

namespace {

using namespace demo_client;

constexpr uint8_t kOrgRecord = 149, kEveryGuild = 97;

struct Guild {
    uint32_t id;
    int32_t funds;
    uint16_t members;
    int32_t seconds;
    const char* seat;
    const char* name;
    const char* leader;
};

class DemoGuildLedgersTest : public DemoClientFixture {
protected:
    GameWindows& W() { return *g_game->windows; }

    static void Dispatch(const RecordBuilder& b) {
        std::vector<uint8_t> r = b.Buffer();
        DispatchServerMsg(r.data(), r.size());
    }
    static void SendGuild(const Guild& g) {
        Dispatch(RecordBuilder::Short(kOrgRecord)
                     .U8(kEveryGuild)
                     .U32(g.id)
                     .I32(g.funds)
                     .U16(g.members)
                     .I32(g.seconds)
                     .Text(g.seat, 15)
                     .Text(g.name, 24)
                     .Text(g.leader, 12));
    }
    // The table's rectangle on the canvas (where the glyphs are seen).
    static DrawnGlyphs::Rect OnCanvas(const MenuWindow& w, int x, int y, int width, int height) {
        const WCanvas& canvas = *g_app->CurrentCanvas();
        return {canvas.OriginX() + w.x + x, canvas.OriginY() + w.y + y, width, height};
    }
};

// A row the server sends without a guild (id 0: an empty row) is no guild:
// sorted to the top it would end the table there, and every guild under it
// could be neither seen nor chosen.
TEST_F(DemoGuildLedgersTest, ARowWithoutAGuildHidesNoGuildOfTheTable) {
    ASSERT_NO_FATAL_FAILURE(EnterWorld());
    for (const Guild& g :
         {Guild{0xa01, 1550, 3, 1814400, "Greenvale", "Lanterns", "Ayla"}, Guild{0, 90000, 1, 0, "", "", ""},
          Guild{0xa02, 4200, 14, 7257600, "North Meadow", "Wardens", "Hadric"}})
        SendGuild(g);
    MenuCheckOrgState* list = W().check_org_state.get();
    ASSERT_TRUE(FramesUntil([&] { return list && list->IsShown(); })) << "the guild table did not open";
    EXPECT_EQ(list->count, 2) << "the row without a guild was kept";
    DrawnGlyphs drawn;
    ClickButton(*list, *list->sort3);  // by funds
    Frames(2);
    EXPECT_TRUE(drawn.Shows("Wardens", OnCanvas(*list, 40, 60, 70, 18)))
        << "the richest guild is not the table's first row: " << drawn.TextInside(OnCanvas(*list, 0, 60, 480, 40));
    Click(list->x + 60, list->y + 60 + 9);
    ASSERT_EQ(list->selected, 0) << "the first row could not be chosen";
    const size_t mark = Mark();
    ClickButton(*list, *list->join);
    EXPECT_TRUE(Answered(mark, "<- talk a02# join\n", 1));
}

}  // namespace
