// The game screen's bars: the main bar's pop-up and lowering slides, the
// hotkey cooldown clocks, the key slot lookup, and the channel list.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <tuple>

#include "PaintFixtures.h"
#include "SolidWindow.h"
#include "app/ClientObjects.h"
#include "engine/FontFaces.h"
#include "engine/WCanvas.h"
#include "engine/WFont.h"
#include "engine/WPixel.h"
#include "scene/HudBars.h"
#include "scene/HudCommon.h"
#include "scene/RoleAttr.h"
#include "scene/ShortcutBar.h"
#include "scene/WinGame.h"
#include "support/FakeClock.h"
#include "support/GlobalsFixture.h"
#include "ui/MenuWindow.h"
#include "ui/PictureButton.h"
#include "windows/GameWindows.h"
#include "windows/character/MenuPetCmd.h"
#include "windows/character/MenuSkill.h"
#include "windows/social/MenuOthers.h"

namespace {

class BarSlideTest : public GlobalsFixture {
protected:
    void SetUp() override {
        GlobalsFixture::SetUp();
        Objects().game.Make(nullptr, 0, 0, 800, 600);
        WinGame& g = *g_game;
        // Sixteen buttons in a row at y 500; the last six form the pop-up part.
        for (int i = 0; i < WinGame::kMainBarButtons; ++i) {
            buttons_[i] = std::make_unique<PictureButton>(g_game, 10 + 30 * i, 500, 28, 28, 2);
            g.main_bar_order[i] = buttons_[i].get();
            g.main_bar_home_y[i] = 500;
        }
        g.main_bar_count = WinGame::kMainBarButtons;
        for (int i = 10; i < 16; ++i) buttons_[i]->geom.y = 500 + WinGame::kPopupHidden;
        for (int k = 0; k < ShortcutBar::kSlots; ++k) g.shortcut_bar.y[k] = 400;
    }
    void TearDown() override {
        Objects().game.Reset();
        GlobalsFixture::TearDown();
    }
    std::unique_ptr<PictureButton> buttons_[WinGame::kMainBarButtons];
};

TEST_F(BarSlideTest, PopupOpensTenPixelsAFrameOver25Frames) {
    WinGame& g = *g_game;
    g.popup_showing = 1;
    for (int frame = 1; frame <= 25; ++frame) {
        SCOPED_TRACE(frame);
        g.redraw = 0;
        g.StepBarSlides();
        EXPECT_EQ(g.popup_offset, 250 - 10 * frame);
        EXPECT_EQ(g.popup_open, frame == 25 ? 1 : 0);
        EXPECT_EQ(g.redraw, frame == 25 ? 1 : 0);
        for (int i = 10; i < 16; ++i) EXPECT_EQ(buttons_[i]->geom.y, 500 + g.popup_offset);
        EXPECT_EQ(buttons_[9]->geom.y, 500);  // the rest of the bar stays
    }
    EXPECT_EQ(g.popup_showing, 0);

    g.popup_hiding = 1;
    for (int frame = 1; frame <= 25; ++frame) g.StepBarSlides();
    EXPECT_EQ(g.popup_offset, 250);
    EXPECT_EQ(g.popup_open, 0);
    EXPECT_EQ(g.popup_hiding, 0);
    EXPECT_EQ(buttons_[15]->geom.y, 750);
}

TEST_F(BarSlideTest, BarLowersFourPixelsAFrameAndTheShortcutAndPetBarsThree) {
    WinGame& g = *g_game;
    g.windows->pet_cmd = std::make_unique<MenuPetCmd>(nullptr, 0, 300, 100, 40);
    g.windows->pet_cmd->y = 300;  // the bar opens at its home place; start it 100 above the follower row
    g.bar_lowering = 1;
    struct Case {
        int frame, drop, follower;
        uint8_t lowered;
    };
    const Case cases[] = {{1, 4, 403, 0}, {2, 8, 406, 0}, {13, 52, 439, 0}, {14, 56, 442, 1}};
    int frame = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.frame);
        while (frame < c.frame) {
            g.StepBarSlides();
            ++frame;
        }
        EXPECT_EQ(g.bar_drop, c.drop);
        EXPECT_EQ(g.bar_lowered, c.lowered);
        EXPECT_EQ(buttons_[0]->geom.y, 500 + c.drop);
        EXPECT_EQ(g.shortcut_bar.y[19], c.follower);
        EXPECT_EQ(g.windows->pet_cmd->y, c.follower - 100);
    }
    // The slide has ended: a further frame moves nothing.
    g.StepBarSlides();
    EXPECT_EQ(g.bar_drop, 56);
    EXPECT_EQ(g.shortcut_bar.y[0], 442);

    g.bar_raising = 1;
    for (int i = 0; i < 14; ++i) g.StepBarSlides();
    EXPECT_EQ(g.bar_drop, 0);
    EXPECT_EQ(g.bar_lowered, 0);
    EXPECT_EQ(g.bar_raising, 0);
    EXPECT_EQ(g.shortcut_bar.y[0], 400);
    EXPECT_EQ(g.windows->pet_cmd->y, 300);
}

TEST_F(BarSlideTest, LoweringWaitsWhileThePopupIsOpen) {
    WinGame& g = *g_game;
    g.popup_open = 1;
    g.popup_offset = 0;
    g.bar_lowering = 1;
    for (int i = 0; i < 5; ++i) g.StepBarSlides();
    EXPECT_EQ(g.bar_drop, 0);
    EXPECT_EQ(g.bar_lowering, 1);
    // The pop-up closes; in the frame it closes the bar starts down.
    g.popup_hiding = 1;
    for (int i = 0; i < 24; ++i) g.StepBarSlides();
    EXPECT_EQ(g.bar_drop, 0);
    g.StepBarSlides();
    EXPECT_EQ(g.popup_open, 0);
    EXPECT_EQ(g.bar_drop, 4);
}

TEST_F(BarSlideTest, HidingTheGameEndsTheSlidesAtTheirStart) {
    WinGame& g = *g_game;
    g.Show(true);
    g.bar_lowering = 1;
    for (int i = 0; i < 5; ++i) g.StepBarSlides();
    g.popup_showing = 1;  // waits for nothing: the pop-up slides while the bar is down
    g.StepBarSlides();
    ASSERT_EQ(g.bar_drop, 24);
    g.Show(false);
    EXPECT_EQ(g.bar_drop, 0);
    EXPECT_EQ(g.bar_lowering, 0);
    EXPECT_EQ(g.popup_showing, 0);
    EXPECT_EQ(g.popup_offset, 250);
    EXPECT_EQ(buttons_[0]->geom.y, 500);
    EXPECT_EQ(buttons_[15]->geom.y, 500);  // home; hidden until the pop-up slides again
    EXPECT_EQ(g.shortcut_bar.y[0], 400);
}

TEST_F(BarSlideTest, TheFrameDrawsTheBarsUnderTheWindowsAndSlidesThem) {
    WinGame& g = *g_game;
    picture_test::MemoryPack art("golden.dat", {{"golden/f1_f10.tcb", paint_test::SolidTcb(800, 40, 0xFF0000)},
                                                {"golden/chat.tcb", paint_test::SolidTcb(400, 20, 0x0000FF)}});
    ASSERT_EQ(g.hotkey_bar_picture.Load("golden/f1_f10.tcb"), 0);
    ASSERT_EQ(g.chat_picture.Load("golden/chat.tcb"), 0);
    SolidWindow w(0, 550, 100, 50);
    g.window_stack[0] = &w;
    g.window_count = 1;
    g.bar_lowering = 1;
    WCanvas back(800, 600);
    g.Draw(&back);
    back.Clear(0);
    g.window_count = 0;
    EXPECT_EQ(back.PixelAt(50, 590), 0xFFFF);                 // the window over the hotkey bar
    EXPECT_EQ(back.PixelAt(400, 590), RgbToPixel(0xFF0000));  // the hotkey bar
    EXPECT_EQ(back.PixelAt(360, 550), RgbToPixel(0x0000FF));  // the chat bar above it
    EXPECT_EQ(g.bar_drop, 4);                                 // one slide step per frame
}

TEST_F(BarSlideTest, PopupButtonsShowFromTheFirstFrameOfTheirSlide) {
    WinGame& g = *g_game;
    picture_test::MemoryPack art("golden.dat", {{"golden/b/1.tcb", paint_test::SolidTcb(28, 28, 0x00FF00)},
                                                {"golden/b/2.tcb", paint_test::SolidTcb(28, 28, 0x00FF00)}});
    for (auto& b : buttons_) b->LoadPictures("golden/b");
    struct Case {
        const char* name;
        uint8_t showing, open;
        bool popup_drawn;
    };
    const Case cases[] = {{"hidden", 0, 0, false}, {"first frame of the slide", 1, 0, true}, {"open", 0, 1, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        g.popup_showing = c.showing;
        g.popup_hiding = 0;
        g.popup_open = c.open;
        g.popup_offset = c.open ? 0 : WinGame::kPopupHidden;
        if (c.showing) g.StepBarSlides();
        // Placed on the canvas whatever the offset: the test asks whether they are drawn.
        for (int i = 10; i < 16; ++i) buttons_[i]->geom.y = 200;
        WCanvas canvas(800, 600);
        g.DrawMainBar(&canvas);
        canvas.Clear(0);
        EXPECT_EQ(canvas.PixelAt(10 + 30 * 9 + 10, 510), RgbToPixel(0x00FF00));  // button 9 always
        EXPECT_EQ(canvas.PixelAt(10 + 30 * 12 + 10, 210) != 0, c.popup_drawn);
    }
}

TEST_F(BarSlideTest, ChatToolbarPanelsLieOnTheirTranslucentBackings) {
    WinGame& g = *g_game;
    ASSERT_TRUE(g.windows->others);
    MenuOthers& bar = *g.windows->others;
    // Ten text emotes in rows 3 and 4, columns 3 to 7 (cells of 70 x 20 from (30, 50)).
    for (int r = 3; r <= 4; ++r)
        for (int c = 3; c <= 7; ++c) bar.panel_texts[r][c].shown = 1;
    Objects().role_attr.Make();
    struct Case {
        int mode;
        bool vip;
        bool at_100_100, at_40_45, at_650_300, at_300_120;
    };
    // Panel 1: the icon grid's framed panel below the status panel, 38 x 23
    // squares from (26, 146). Panel 2: the listed emotes' cells with a margin;
    // with the VIP colour row low on the grid, 44 x 23 squares from (20, 42).
    const Case cases[] = {{0, false, false, false, false, false},
                          {1, false, false, false, false, false},
                          {2, false, false, false, false, true},
                          {2, true, true, true, true, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.mode << (c.vip ? " VIP" : ""));
        bar.panel_mode = c.mode;
        g_roleAttr->vip_flag = c.vip ? 1 : 0;
        WCanvas canvas(800, 600);
        g.DrawChatToolbarPanel(&canvas);
        canvas.Clear(0xFFFF);
        EXPECT_EQ(canvas.PixelAt(100, 100) != 0xFFFF, c.at_100_100);
        EXPECT_EQ(canvas.PixelAt(40, 45) != 0xFFFF, c.at_40_45);
        EXPECT_EQ(canvas.PixelAt(650, 300) != 0xFFFF, c.at_650_300);
        EXPECT_EQ(canvas.PixelAt(300, 120) != 0xFFFF, c.at_300_120);
    }
    // The icon grid lies in its frame between the status panel (to y 145)
    // and the shortcut bar (from y 520).
    bar.panel_mode = 1;
    WCanvas grid(800, 600);
    g.DrawChatToolbarPanel(&grid);
    grid.Clear(0xFFFF);
    EXPECT_NE(grid.PixelAt(300, 300), 0xFFFF);
    EXPECT_NE(grid.PixelAt(26, 146), 0xFFFF) << "no frame at the panel's corner";
    for (const int y : {145, 515})
        for (const int x : {26, 300, 633}) EXPECT_EQ(grid.PixelAt(x, y), 0xFFFF) << x << "," << y;
    // The block of listed cells, and cell (0, 0) when nothing is listed.
    const MenuOthers::TextBlock b = bar.ListedTextBlock();
    EXPECT_EQ(std::make_tuple(b.first_row, b.last_row, b.first_column, b.last_column), std::make_tuple(3, 4, 3, 7));
    for (auto& row : bar.panel_texts)
        for (auto& e : row) e.shown = 0;
    const MenuOthers::TextBlock none = bar.ListedTextBlock();
    EXPECT_EQ(std::make_tuple(none.first_row, none.last_row, none.first_column, none.last_column),
              std::make_tuple(0, 0, 0, 0));
}

TEST_F(BarSlideTest, VipColourSquaresFollowTheirLabel) {
    WinGame& g = *g_game;
    Objects().role_attr.Make();
    g_roleAttr->vip_flag = 1;
    g.windows->others->panel_mode = 2;
    WCanvas canvas(800, 600);
    g.DrawChatToolbarPanel(&canvas);
    canvas.Clear(0xFFFF);
    // The label is as wide as 11 half-width columns: the squares start at 488,
    // 23 pixels apart, where the tool bar's presses find them.
    const uint32_t colours[7] = {0xFF0000, 0x00FF00, 0xFFFF00, 0x0000FF, 0xFF00FF, 0x00FFFF, 0xFFFFFF};
    for (int k = 0; k < 7; ++k) {
        SCOPED_TRACE(k);
        EXPECT_EQ(canvas.PixelAt(488 + 23 * k + 6, 394), RgbToPixel(colours[k]));
        EXPECT_EQ(canvas.PixelAt(488 + 23 * k, 388), RgbToPixel(colours[k]));
        EXPECT_EQ(canvas.PixelAt(488 + 23 * k + 12, 400), RgbToPixel(colours[k]));
    }
}

TEST_F(BarSlideTest, HotkeyLabelsOfPageTwoAndTheTenthSevenPixelsLeft) {
    const FontFaceEntry& face = FindFontFace("Tahoma", 400);
    if (!std::filesystem::exists(FontFacePath(face))) GTEST_SKIP() << "font packages not installed";
    HFONT desc = CreateFontA(14, 7, 0, 0, 400, 0, 0, 0, 1, 0, 0, 2, 0, "Tahoma");
    WFont font;
    ASSERT_TRUE(font.Create(desc, 0, 1024));
    DeleteObject(desc);
    g_hudText.label = &font;
    WinGame& g = *g_game;
    g.windows->skill = std::make_unique<MenuSkill>(nullptr, 0, 0, 0, 0);
    MenuSkill& skills = *g.windows->skill;
    // Page 2 shows slots 20..29, each holding a skill without a cooldown.
    for (int k = 0; k < 10; ++k) {
        skills.actions[k].id = 100 + k;
        skills.key_slots[20 + k].id = 100 + k;
        skills.key_slots[20 + k].pos = k + 1;
    }
    g.bound_number = 2;
    WCanvas canvas(800, 600);
    g.DrawHotkeyBar(&canvas);
    canvas.Clear(0);
    g_hudText.label = nullptr;
    // The first green column of each label, from its slot's start.
    auto firstGreen = [&](int from, int to) {
        for (int x = from; x < to; ++x)
            for (int y = 583; y < 600; ++y)
                if (canvas.PixelAt(x, y) == RgbToPixel(0x00FF00)) return x;
        return -1;
    };
    for (int k = 0; k < 10; ++k) {
        SCOPED_TRACE(k);
        const int slotX = 35 * k + 2;
        const int expected = slotX + 19 - (k == 9 ? 7 : 0);
        const int x = firstGreen(slotX + 5, slotX + 35);
        EXPECT_GE(x, expected);
        EXPECT_LE(x, expected + 3);  // the glyph's own side bearing
    }
}

TEST(SkillClockTest, LeadAndLastPhasesOfATenSecondCooldown) {
    // L = 10,000 ms, P = 2 s, ending at E.
    const uint32_t E = 100000;
    using P = hud_bars::SkillClock::Phase;
    struct Case {
        uint32_t now;
        P phase;
        int seconds, frame;
    };
    const Case cases[] = {
        {E - 10000, P::kLead, 9, 0},  {E - 9001, P::kLead, 8, 18}, {E - 6000, P::kLead, 5, 73},
        {E - 2001, P::kLead, 1, 146}, {E - 2000, P::kLast, 3, 0},  {E - 1000, P::kLast, 2, 73},
        {E - 1, P::kLast, 1, 146},    {E, P::kNone, 0, 0},         {E + 5000, P::kNone, 0, 0},
        {E - 12000, P::kLead, 11, 0},  // before the cooldown's own start: the clock waits at 0
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "E - " << int64_t(E) - int64_t(c.now));
        const hud_bars::SkillClock k = hud_bars::SkillClockAt(c.now, 10000, 2, E);
        EXPECT_EQ(k.phase, c.phase);
        EXPECT_EQ(k.seconds, c.seconds);
        EXPECT_EQ(k.frame, c.frame);
    }
}

TEST(SkillClockTest, NoLeadPhaseOrNoLastPhaseNeverDividesByZero) {
    struct Case {
        const char* name;
        uint32_t now, length, lead, end;
        hud_bars::SkillClock::Phase phase;
        int frame;
    };
    using P = hud_bars::SkillClock::Phase;
    const Case cases[] = {
        // The lead phase is empty (length = 1000 x lead) but the end lies further off.
        {"lead equal to length", 1000, 5000, 5, 10000, P::kLead, 0},
        {"lead longer than length", 1000, 3000, 5, 10000, P::kLead, 0},
        {"no last phase", 9000, 4000, 0, 10000, P::kLead, 110},
        {"no cooldown", 9000, 0, 1, 10000, P::kNone, 0},
        // 356 ms left across the tick's wrap.
        {"tick wrapped", 0xFFFFFF00u, 1000, 0, 100, P::kLead, 94},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const hud_bars::SkillClock k = hud_bars::SkillClockAt(c.now, c.length, c.lead, c.end);
        EXPECT_EQ(k.phase, c.phase);
        EXPECT_EQ(k.frame, c.frame);
        EXPECT_GE(k.frame, 0);
        EXPECT_LE(k.frame, 146);
    }
}

TEST(ItemClockTest, ThirtySecondCooldownHalfWay) {
    struct Case {
        uint32_t elapsed;
        int frame, seconds;
    };
    const int F = 147;
    const Case cases[] = {
        {0, 0, 31}, {15000, F / 2, 16}, {29999, 146, 1}, {30000, 146, 0}, {90000, 146, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.elapsed);
        const hud_bars::ItemClock k = hud_bars::ItemClockAt(5000 + c.elapsed, 5000, 30, F);
        EXPECT_EQ(k.frame, c.frame);
        EXPECT_EQ(k.seconds, c.seconds);
    }
    EXPECT_EQ(hud_bars::ItemClockAt(100, 0, 0, F).seconds, 0);  // no length: no clock
    EXPECT_EQ(hud_bars::ItemClockAt(100, 0, 30, 0).frame, 0);   // no clock frames
}

TEST(KeySkillTest, ReferencesNameEntriesInsideTheTablesOnly) {
    auto skills = std::make_unique<MenuSkill>(nullptr, 0, 0, 0, 0);
    // Reference 203: entry 2 + 14 x 2 = 30, group 2 level 2.
    skills->sect.groups[2].skills[2].id = 1203;
    skills->assistant.groups[2].skills[2].id = 1300;
    skills->assistant.groups[63].skills[13].id = 4000;  // the last entry: reference 6314
    skills->actions[4].id = 12;                         // action entry 4: reference 5
    skills->actions[63].id = 13;
    struct Case {
        const char* name;
        int skill, ref;
        const MenuSkill::SkillEntry* expect;
    };
    const Case cases[] = {
        {"first table", 1203, 203, &skills->sect.groups[2].skills[2]},
        {"second table", 1300, 203, &skills->assistant.groups[2].skills[2]},
        {"empty entry", 1203, 204, nullptr},
        {"other skill", 1500, 203, nullptr},
        {"last entry", 4000, 6314, &skills->assistant.groups[63].skills[13]},
        {"one past the last entry", 4000, 6315, nullptr},
        {"past the tables", 1203, 6400, nullptr},
        {"huge reference", 1203, 2147483647, nullptr},
        {"action", 12, 5, &skills->actions[4]},
        {"last action", 13, 64, &skills->actions[63]},
        {"action past its table", 13, 65, nullptr},
        {"action mismatch", 13, 5, nullptr},
        {"no skill", 0, 5, nullptr},
        {"no reference", 1203, 0, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(hud_bars::FindKeySkill(*skills, c.skill, c.ref), c.expect);
    }
}

class ChannelListTest : public GlobalsFixture {
protected:
    void SetUp() override {
        GlobalsFixture::SetUp();
        Objects().game.Make(nullptr, 0, 0, 800, 600);
        // Distinct names (the test has no display texts); the list starts in
        // channel order with the current channel (0) swapped to the end.
        WinGame& g = *g_game;
        for (int k = 0; k < WinGame::kChannelCount; ++k) {
            std::snprintf(g.channel_names[k], sizeof g.channel_names[k], "ch%d", k);
            const int entry = k == 0 ? WinGame::kChannelCount - 1 : (k == WinGame::kChannelCount - 1 ? 0 : k);
            std::snprintf(g.channel_entries[entry].label, sizeof g.channel_entries[entry].label, "ch%d", k);
        }
        std::snprintf(g.channel_label, sizeof g.channel_label, "%s", g.channel_names[0]);
    }
    void TearDown() override {
        Objects().game.Reset();
        GlobalsFixture::TearDown();
    }
};

TEST_F(ChannelListTest, PickingAnEntryMakesItsChannelCurrentAndLast) {
    WinGame& g = *g_game;
    ASSERT_EQ(g.channel, 0);
    EXPECT_STREQ(g.channel_label, g.channel_names[0]);
    struct Case {
        int entry, channel;
    };
    // Entries start in channel order with "say" (0) swapped to the end: VIP at 0.
    const Case cases[] = {{7, 7}, {0, 8}, {0, 7}, {7, 0}, {3, 3}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "entry " << c.entry);
        g.ToggleChannelList();
        EXPECT_EQ(g.channel_list_open, 1);
        EXPECT_EQ(g.channel_list_dirty, 1);
        g.channel_list_dirty = 0;
        g.PickChannelEntry(c.entry);
        EXPECT_EQ(g.channel, c.channel);
        EXPECT_EQ(g.channel_list_open, 0);
        EXPECT_EQ(g.channel_list_dirty, 1);
        EXPECT_STREQ(g.channel_label, g.channel_names[c.channel]);
        EXPECT_STREQ(g.channel_entries[WinGame::kChannelCount - 1].label, g.channel_names[c.channel]);
        // Every channel stays listed once.
        int seen[WinGame::kChannelCount] = {};
        for (const ChannelEntry& e : g.channel_entries)
            for (int k = 0; k < WinGame::kChannelCount; ++k)
                if (std::string(e.label) == g.channel_names[k]) ++seen[k];
        for (int k = 0; k < WinGame::kChannelCount; ++k) EXPECT_EQ(seen[k], 1) << k;
    }
    // The current channel's entry is not listed: picking it (or past it) does nothing.
    g.PickChannelEntry(WinGame::kChannelCount - 1);
    g.PickChannelEntry(-1);
    EXPECT_EQ(g.channel, 3);
}

}  // namespace
