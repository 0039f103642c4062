// The game screen's bars: the main bar's pop-up and lowering slides, the
// hotkey cooldown clocks, the key slot lookup, and the channel list (the bars
// with the windows they follow or read: tests/windows/WindowBarsTest.cpp).
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <tuple>

#include "BarSlideFixture.h"
#include "PaintFixtures.h"
#include "SolidWindow.h"
#include "engine/FontFaces.h"
#include "engine/WCanvas.h"
#include "engine/WFont.h"
#include "engine/WPixel.h"
#include "scene/HudBars.h"
#include "scene/HudCommon.h"
#include "scene/RoleAttr.h"
#include "scene/ShortcutBar.h"
#include "scene/SkillBook.h"
#include "scene/WinGame.h"
#include "support/FakeClock.h"
#include "support/SceneFixture.h"
#include "ui/MenuWindow.h"
#include "ui/PictureButton.h"

namespace {

class BarSlideTest : public BarSlideFixtureOn<SceneFixture> {};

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
    auto skills = std::make_unique<SkillBook>();
    // Reference 203: entry 2 + 14 x 2 = 30, group 2 level 2.
    skills->sect.groups[2].skills[2].id = 1203;
    skills->assistant.groups[2].skills[2].id = 1300;
    skills->assistant.groups[63].skills[13].id = 4000;  // the last entry: reference 6314
    skills->actions[4].id = 12;                         // action entry 4: reference 5
    skills->actions[63].id = 13;
    struct Case {
        const char* name;
        int skill, ref;
        const SkillBook::SkillEntry* expect;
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

class ChannelListTest : public SceneFixture {
protected:
    void SetUp() override {
        SceneFixture::SetUp();
        SceneObjects().game.Make(nullptr, 0, 0, 800, 600);
        // Distinct names (the test has no display texts); the list is in
        // channel order.
        WinGame& g = *g_game;
        for (int k = 0; k < WinGame::kChannelCount; ++k) {
            std::snprintf(g.channel_names[k], sizeof g.channel_names[k], "ch%d", k);
            std::snprintf(g.channel_entries[k].label, sizeof g.channel_entries[k].label, "ch%d", k);
        }
        std::snprintf(g.channel_label, sizeof g.channel_label, "%s", g.channel_names[0]);
    }
    void TearDown() override {
        SceneObjects().game.Reset();
        SceneFixture::TearDown();
    }
};

TEST_F(ChannelListTest, PickingAnEntryMakesItsChannelCurrentAndKeepsTheOrder) {
    WinGame& g = *g_game;
    ASSERT_EQ(g.channel, 0);
    EXPECT_STREQ(g.channel_label, g.channel_names[0]);
    struct Case {
        int entry, channel;
    };
    // Each entry picks its own channel, the same entry again the same one.
    const Case cases[] = {{7, 7}, {0, 0}, {0, 0}, {8, 8}, {3, 3}};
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
        // Every channel stays listed in its own place.
        for (int k = 0; k < WinGame::kChannelCount; ++k) EXPECT_STREQ(g.channel_entries[k].label, g.channel_names[k]);
    }
    // Rows past the list do nothing.
    g.PickChannelEntry(WinGame::kChannelCount);
    g.PickChannelEntry(-1);
    EXPECT_EQ(g.channel, 3);
}

}  // namespace
