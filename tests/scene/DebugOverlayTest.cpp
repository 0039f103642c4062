// The game screen's debug lines: which switches show which line where, the
// appearance line drawn twice when both ini switches are set, the short timing
// line without frame samples, the blocking warning, and the drawing with the
// change flag.
#include "scene/DebugOverlay.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/Config.h"
#include "engine/WCanvas.h"
#include "engine/WFont.h"
#include "scene/HudText.h"
#include "scene/Person.h"
#include "scene/WinGame.h"
#include "support/SceneFixture.h"
#include "ui/FontCache.h"

namespace {

struct Expected {
    std::string text;
    uint32_t colour;
    int x, y;
    bool shadow;
};

class DebugOverlayTest : public SceneFixture {
protected:
    void SetUp() override {
        SceneFixture::SetUp();
        g_debugConsole = DebugConsoleState{};
        hero.begin = 3;
        hero.end = 7;
        hero.framecount = 16;
        hero.cloth = 5;
        hero.weapon = 9;
        hero.weaponlevel = 2;
        hero.action = 4;
        hero.body_model = 11;
        hero.hair_model = 12;
        hero.weapon_image = 13;
        hero.cur_dir = 6;
        hero.cur_frame = 1;
        hero.maxframe = 8;
        hero.CountChar = 21;
        hero.x = 40;
        hero.y = 50;
    }
    void TearDown() override {
        g_debugConsole = DebugConsoleState{};
        g_hudText.label = nullptr;
        SceneFixture::TearDown();
    }
    Person hero;
};

std::vector<Expected> Lines(const DebugLine* lines, int n) {
    std::vector<Expected> out;
    for (int i = 0; i < n; ++i)
        out.push_back({lines[i].text, lines[i].colour, lines[i].x, lines[i].y, lines[i].shadow});
    return out;
}

void ExpectLines(const std::vector<Expected>& got, const std::vector<Expected>& want) {
    ASSERT_EQ(got.size(), want.size());
    for (size_t i = 0; i < want.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(got[i].text, want[i].text);
        EXPECT_EQ(got[i].colour, want[i].colour);
        EXPECT_EQ(got[i].x, want[i].x);
        EXPECT_EQ(got[i].y, want[i].y);
        EXPECT_EQ(got[i].shadow, want[i].shadow);
    }
}

TEST_F(DebugOverlayTest, ConsoleLines) {
    const Expected frameLine{"framecount=16, fight=3, g_d_framecount=48", 0xFFFF00, 300, 120, false};
    const Expected charLine{"cloth=5, weapon=9, weaponlevel=2, action=4", 0xFFFF00, 300, 220, false};
    struct Case {
        int frameTest, charTest;
        std::vector<Expected> want;
    } cases[] = {
        {0, 0, {}},
        {1, 0, {frameLine}},
        {0, 1, {charLine}},
        {5, -1, {frameLine, charLine}},
    };
    g_debugConsole.fight_count = 3;
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.frameTest << " " << c.charTest);
        g_debugConsole.frame_count_test = c.frameTest;
        g_debugConsole.new_char_test = c.charTest;
        DebugLine lines[2];
        const int n = BuildConsoleDebugLines(&hero, lines);
        ExpectLines(Lines(lines, n), c.want);
    }
}

TEST_F(DebugOverlayTest, IniLinesAndTheBlockingWarning) {
    const std::string appearance = "Body =11, Head =12 Weapon = 13 Actiond =4 Dir = 6";
    const std::string shortTiming = "play=1 max =30, time=17, begin =3 end = 7 300 0";
    const std::string longTiming =
        "play=1 max =30, avg=25 time=17, begin =3 end = 7 300 0\n"
        "cur_frame=01 cur_fight=00 maxframe=08 framecount=16 countchar=21\t\t\t\t\t\t\n"
        "x=40, y=50,\t\t\t\t\t\t\n"
        "canvas_x=96, canvas_y=64, base_canvas_x=90, base_canvas_y=60";
    const std::string warning = "地图阻档已变，请输save存盘";
    struct Case {
        bool debug, newchar, blocking;
        int samples;
        std::vector<Expected> want;
    } cases[] = {
        {false, false, false, 4, {}},
        {true, false, false, 0, {{shortTiming, 0xFFFFFF, 260, 40, true}}},
        {true, false, false, 4, {{longTiming.substr(0, 199), 0xFFFFFF, 260, 40, true}}},
        {false, true, false, 4, {{appearance, 0xFFFFFF, 260, 40, true}}},
        // Both: the appearance line twice at the same place, no timing text.
        {true, true, false, 4, {{appearance, 0xFFFFFF, 260, 40, true}, {appearance, 0xFFFFFF, 260, 40, true}}},
        {false, false, true, 0, {{warning, 0xFF0000, 350, 40, true}}},
        {true, false, true, 0, {{shortTiming, 0xFFFFFF, 260, 40, true}, {warning, 0xFF0000, 350, 40, true}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.debug << c.newchar << c.blocking << " samples " << c.samples);
        DebugFrameValues v;
        v.hero = &hero;
        v.play = 1;
        v.frame_time_max = 30;
        v.frame_time_sum = 100;
        v.frame_time_samples = c.samples;
        v.since_last_frame = 17;
        v.walk_round_trip = 300;
        v.view_x = 96;
        v.view_y = 64;
        v.view_base_x = 90;
        v.view_base_y = 60;
        v.debug = c.debug;
        v.newchar_message = c.newchar;
        v.blocking_unsaved = c.blocking;
        DebugLine lines[3];
        const int n = BuildFrameDebugLines(v, lines);
        ExpectLines(Lines(lines, n), c.want);
    }
    // Without a hero the lines still build (with zeros).
    DebugFrameValues none;
    none.newchar_message = true;
    DebugLine lines[3];
    ASSERT_EQ(BuildFrameDebugLines(none, lines), 1);
    EXPECT_STREQ(lines[0].text, "Body =0, Head =0 Weapon = 0 Actiond =0 Dir = 0");
}

TEST_F(DebugOverlayTest, TheGameDrawsItsLinesWithTheChangeFlag) {
    WFont* font = MenuTextFont(14);
    if (!font || !font->HasFace()) GTEST_SKIP() << "no font files";
    g_hudText.label = font;
    MakeGameObjects();
    WinGame& game = *g_game;
    struct Case {
        int debug, newchar;
        uint8_t blocking;
        uint8_t all_change;
        bool inked;
        uint8_t change_after;
    } cases[] = {
        {0, 0, 0, 0, false, 0},
        {1, 0, 0, 0, true, 0},
        {0, 1, 0, 1, true, 1},  // never lowered while the whole canvas redraws
        {0, 0, 1, 0, true, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.debug << c.newchar << int(c.blocking));
        g_debug = c.debug;
        g_newcharMessage = c.newchar;
        game.click_walk_flag = c.blocking;
        WCanvas canvas(992, 728);
        canvas.all_change = c.all_change;
        canvas.change = 0;
        game.DrawFrameDebugLines(&canvas);
        bool inked = false;
        for (int y = 40; y < 60 && !inked; ++y)
            for (int x = 260; x < 600 && !inked; ++x) inked = canvas.RemainingAt(x, y) != 255;
        EXPECT_EQ(inked, c.inked);
        if (c.inked) {
            EXPECT_EQ(canvas.change, c.change_after);
        }
    }
    g_debug = 0;
    g_newcharMessage = 0;
}

}  // namespace
