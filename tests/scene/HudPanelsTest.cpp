// The character panels: status timers on a fake clock, the low-value pulse and
// the vigour kind of the role panel, the target and team bars, the team panel's
// places and the vigour orb's wipe.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <memory>
#include <string>

#include "PictureWriter.h"
#include "core/TextTable.h"
#include "engine/WCanvas.h"
#include "engine/WObject.h"
#include "engine/WPixel.h"
#include "scene/GameWindowSet.h"
#include "scene/HudPanels.h"
#include "scene/Person.h"
#include "scene/PictureCaches.h"
#include "scene/RoleAttr.h"
#include "scene/TargetState.h"
#include "scene/TeamModel.h"
#include "scene/WinGame.h"
#include "support/FakeClock.h"
#include "support/PictureFixtures.h"
#include "support/SceneFixture.h"

using namespace picture_test;

namespace {

constexpr uint32_t kFrameRgb = 0x203050;
constexpr uint32_t kMarkRgb = 0xF8FC00;
constexpr uint32_t kIconRgb = 0xF800F8;
constexpr uint32_t kBarRgb = 0xF80000;

void SolidBar(WAlphaBitmap& b, int w, int h, uint32_t rgb) {
    b.Create(w, h);
    b.ClearColor(RgbToPixel(rgb));
}

class HudPanelsTest : public SceneFixture {
protected:
    void SetUp() override {
        SceneFixture::SetUp();
        InstallFakeClock(100000);
        MemoryPack::Members main;
        main["menu/main/blue/teamstatus.tcb"] = BuildTcb(Solid(140, 66, kFrameRgb));
        main["menu/main/leadermark.tcb"] = BuildTcb(Solid(8, 8, kMarkRgb));
        pack_ = std::make_unique<MemoryPack>("menu/main.dat", main);
        MakeGameObjects();
        game_ = g_game;
        // The skin's frames, which the controls' main bar loads with the game object.
        game_->LoadHudSkinPictures();
        hero_ = g_hero;
        role_ = g_roleAttr;
        hero_->id = 1;
        hero_->real_id = 1001;
        for (int i = 0; i < 6; ++i) SolidBar(game_->bar_images[i], 60, 40, kBarRgb);
        for (int i = 0; i < 6; ++i) game_->bar_work[i] = game_->bar_images[i];
        icon_ = std::make_unique<TcbImage>();
        icon_bytes_ = BuildTcb(Solid(20, 20, kIconRgb));
        icon_pack_ = std::make_unique<MemoryPack>("hud.dat", MemoryPack::Members{{"hud/icon.tcb", icon_bytes_}});
        ASSERT_EQ(icon_->Load("hud/icon.tcb"), 0);
        g_statusIconsBig[3] = std::move(icon_);
    }
    void TearDown() override {
        g_statusIconsBig[3].reset();
        FreeSceneObjects();
        icon_pack_.reset();
        pack_.reset();
        RemoveFakeClock();
        SceneFixture::TearDown();
    }
    PersonStatus& AddStatus(int slot, int duration) {
        PersonStatus& st = hero_->statuses[hero_->status_count++];
        st = PersonStatus{};
        st.status_slot = slot;
        st.duration = duration;
        return st;
    }
    void StatusRow(WCanvas& c) { DrawStatusRow(*game_, game_->hud_state, c, g_fakeNow); }

    std::unique_ptr<MemoryPack> pack_, icon_pack_;
    std::unique_ptr<TcbImage> icon_;
    std::vector<uint8_t> icon_bytes_;
    WinGame* game_ = nullptr;
    Person* hero_ = nullptr;
    RoleAttr* role_ = nullptr;
};

// --- status row ---------------------------------------------------------------

TEST(StatusTimeTest, NumbersColoursAndBlinking) {
    struct Case {
        const char* name;
        uint32_t left_ms;
        bool minutes, held;
        bool number;
        uint32_t value, colour;
        bool blinks;
    } cases[] = {
        {"ten seconds", 9500, false, false, true, 10, 0x00FF00, false},
        {"nine seconds", 8500, false, false, true, 9, 0xFF0000, true},
        {"last second", 0, false, false, true, 1, 0xFF0000, true},
        {"998 seconds", 997500, false, false, true, 998, 0x00FF00, false},
        {"999 seconds", 998500, false, false, false, 0, 0, false},
        // Minutes take the colours of the number too.
        {"61 seconds in minutes", 61000, true, false, true, 2, 0xFF0000, true},
        {"held", 5000, false, true, false, 0, 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PersonStatus st;
        st.in_minutes = c.minutes;
        st.end_time = 5000 + c.left_ms;
        const StatusTime t = StatusTimeOf(st, c.held, 5000);
        EXPECT_EQ(t.number, c.number);
        if (!c.number) continue;
        EXPECT_EQ(t.value, c.value);
        EXPECT_EQ(t.colour, c.colour);
        EXPECT_EQ(t.blinks, c.blinks);
    }
}

TEST_F(HudPanelsTest, StatusesStartTheirTimersAndExpireOnTheClock) {
    AddStatus(3, 5);
    AddStatus(4, 30);
    WCanvas canvas(800, 100);
    StatusRow(canvas);
    ASSERT_EQ(hero_->status_count, 2);
    EXPECT_EQ(hero_->statuses[0].end_time, 105000u);
    EXPECT_EQ(hero_->statuses[1].end_time, 130000u);
    g_fakeNow = 105000;  // not before now: still shown
    StatusRow(canvas);
    EXPECT_EQ(hero_->status_count, 2);
    g_fakeNow = 105001;
    StatusRow(canvas);
    ASSERT_EQ(hero_->status_count, 1);
    EXPECT_EQ(hero_->statuses[0].status_slot, 4);
    // The clock wraps: a status started just before the wrap ends after it.
    hero_->status_count = 0;
    g_fakeNow = 0xFFFFF000u;
    AddStatus(3, 10);
    StatusRow(canvas);
    g_fakeNow = 0x1000;
    StatusRow(canvas);
    EXPECT_EQ(hero_->status_count, 1);
}

TEST_F(HudPanelsTest, TheHeldStatusNeverTimesOutButGoesWithoutADuration) {
    role_->held_status = 4;
    AddStatus(4, 2);
    WCanvas canvas(800, 100);
    StatusRow(canvas);
    g_fakeNow += 10'000'000;
    StatusRow(canvas);
    ASSERT_EQ(hero_->status_count, 1);
    EXPECT_EQ(role_->held_status, 4);
    hero_->statuses[0].duration = 0;
    StatusRow(canvas);
    EXPECT_EQ(hero_->status_count, 0);
    EXPECT_EQ(role_->held_status, -1);
}

TEST_F(HudPanelsTest, AnIconAboutToEndBlinksAndOneWithTimeLeftStays) {
    const struct {
        uint32_t left_ms;
        int shown;  // frames of 24 with the icon
    } cases[] = {{8500, 12}, {9500, 24}, {2000000, 24}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.left_ms);
        hero_->status_count = 0;
        game_->hud_state.status_blink_tick = 0;
        PersonStatus& st = AddStatus(3, 3000);
        st.top_row = 1;
        st.end_time = g_fakeNow + c.left_ms;
        int shown = 0;
        for (int frame = 0; frame < 24; ++frame) {
            WCanvas canvas(800, 100);
            StatusRow(canvas);
            canvas.Clear(0);
            // The first icon of the top row sits at (181, 2); below its number.
            shown += canvas.PixelAt(181 + 18, 2 + 18) == RgbToPixel(kIconRgb);
        }
        EXPECT_EQ(shown, c.shown);
    }
}

// --- role panel -------------------------------------------------------------

TEST_F(HudPanelsTest, LowLifePulsesAtFortyPercentAndBelow) {
    const struct {
        int hp, max;
        bool pulses;
    } cases[] = {{40, 100, true}, {41, 100, false}, {0, 0, true}, {100, 100, false}, {5, 0, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.hp << "/" << c.max);
        role_->hp = c.hp;
        role_->max_hp = c.max;
        role_->mp = role_->max_mp = 10;
        game_->hud_state.life_pulse = 10;
        WCanvas canvas(400, 200);
        DrawRolePanel(*game_, game_->hud_state, canvas);
        EXPECT_EQ(game_->hud_state.life_pulse, c.pulses ? 11 : 10);
        canvas.Clear(0);
        // Right of the energy bar, which lies under the life bar's left part.
        const uint16_t bar = canvas.PixelAt(72 + 50, 50 + 39);
        if (c.pulses)
            EXPECT_LT(PixelToRgb(bar) >> 16, 0xF8u);  // blended: alpha 100 of 255
        else
            EXPECT_EQ(bar, RgbToPixel(kBarRgb));
    }
    // The pulse runs 10 .. 24 and starts again.
    role_->hp = 1;
    role_->max_hp = 100;
    game_->hud_state.life_pulse = 24;
    WCanvas canvas(400, 200);
    DrawRolePanel(*game_, game_->hud_state, canvas);
    EXPECT_EQ(game_->hud_state.life_pulse, 10);
}

TEST_F(HudPanelsTest, TheTwoVigourSectsShowVigourWithoutPulse) {
    std::string table = "xx";
    for (int i = 0; i < 87; ++i) table += "line\r\n";
    table += "\xe5\x85\x83\xe6\xb0\x94\xe9\x97\xa8\r\n";  // line 87
    ASSERT_GT(LoadTextTableFromBytes(reinterpret_cast<const uint8_t*>(table.data()), table.size()), 87);
    EXPECT_TRUE(SectUsesVigour("\xe5\x85\x83\xe6\xb0\x94\xe5\xae\xab"));  // same first four bytes
    EXPECT_FALSE(SectUsesVigour("\xe5\x85\x83\xe5\xb0\x94"));
    EXPECT_FALSE(SectUsesVigour(""));  // line 92 is missing: it names no sect
    std::strcpy(role_->sect, "\xe5\x85\x83\xe6\xb0\x94\xe5\xae\xab");
    role_->hp = role_->max_hp = 10;
    role_->mp = 1;
    role_->max_mp = 100;
    role_->vigour = 2;
    role_->max_vigour = 4;
    WCanvas canvas(400, 200);
    DrawRolePanel(*game_, game_->hud_state, canvas);
    EXPECT_EQ(game_->hud_state.energy_pulse, 10);
    // The second bar follows vigour: half of it cut off the top.
    CutRoleBars(*game_, 30);
    EXPECT_EQ(game_->bar_work[3].GetH(), 20);
    std::strcpy(role_->sect, "other");
    DrawRolePanel(*game_, game_->hud_state, canvas);
    EXPECT_EQ(game_->hud_state.energy_pulse, 11);
}

TEST_F(HudPanelsTest, TheOrbWipeFollowsVigourOneDegreeDownFourBack) {
    game_->orb_mode = 1;
    SolidBar(game_->yuanqi_back[0], 16, 16, 0xC08040);
    game_->yuanqi_back[1] = game_->yuanqi_back[0];
    role_->max_vigour = 4;
    role_->vigour = 4;
    WCanvas canvas(400, 200);
    DrawRolePanel(*game_, game_->hud_state, canvas);
    EXPECT_EQ(game_->orb_target, 0);
    EXPECT_EQ(game_->hud_state.orb_angle, 0);
    EXPECT_EQ(game_->yuanqi_back[1].Row(0)[8], game_->yuanqi_back[0].Row(0)[8]);
    role_->vigour = 0;
    for (int frame = 1; frame <= 60; ++frame) {
        DrawRolePanel(*game_, game_->hud_state, canvas);
        ASSERT_EQ(game_->hud_state.orb_angle, frame);
    }
    EXPECT_EQ(game_->orb_target, 360);
    // The top-right quadrant greys from 12 o'clock; the rest keeps its colour.
    EXPECT_NE(game_->yuanqi_back[1].Row(0)[8], game_->yuanqi_back[0].Row(0)[8]);
    EXPECT_EQ(game_->yuanqi_back[1].Row(15)[8], game_->yuanqi_back[0].Row(15)[8]);
    role_->vigour = 4;
    DrawRolePanel(*game_, game_->hud_state, canvas);
    EXPECT_EQ(game_->hud_state.orb_angle, 56);
    DrawRolePanel(*game_, game_->hud_state, canvas);
    EXPECT_EQ(game_->hud_state.orb_angle, 52);
    game_->hud_state.orb_angle = 2;  // never past the target
    DrawRolePanel(*game_, game_->hud_state, canvas);
    EXPECT_EQ(game_->hud_state.orb_angle, 0);
    // A vigour above its maximum shows no orb and leaves it where it was.
    role_->vigour = 9;
    DrawRolePanel(*game_, game_->hud_state, canvas);
    EXPECT_EQ(game_->orb_target, 0);
}

// --- target panel -------------------------------------------------------------

TEST_F(HudPanelsTest, TargetBarWidthFollowsItsValueWithinThePicture) {
    Person* t = SceneObjects().persons.Make(0);
    t->id = 7;
    g_targetPerson = t;
    g_targetId = 7;
    const struct {
        int life_bar;
        int cloth;
        uint8_t kind;
        int width;
    } cases[] = {{50, 1, 0, 60}, {25, 1, 0, 30}, {0, 1, 0, 0}, {200, 1, 0, 60}, {-5, 1, 0, 0}, {10, 99, 128, 60}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.life_bar);
        t->life_bar = c.life_bar;
        t->cloth = c.cloth;
        t->cType = c.kind;
        WCanvas canvas(800, 100);
        DrawTargetPanel(*game_, game_->hud_state, canvas);
        EXPECT_EQ(game_->bar_work[2].GetW(), c.width);
        EXPECT_LE(game_->bar_work[2].GetW(), game_->bar_images[4].GetW());
    }
    // A stale target draws nothing and is dropped.
    t->id = 8;
    WCanvas canvas(800, 100);
    DrawTargetPanel(*game_, game_->hud_state, canvas);
    EXPECT_EQ(g_targetPerson, nullptr);
}

// --- team panel ---------------------------------------------------------------

TEST_F(HudPanelsTest, TeamMembersTakePlacesInOrderAndThePlayerNone) {
    ASSERT_TRUE(game_->team_frame.HasPicture());
    TeamModel& team = *(game_->window_set->team = std::make_unique<TeamModel>());
    const int32_t ids[3] = {2001, 1001, 3001};  // the player is the second member
    for (int i = 0; i < 3; ++i) {
        team.member_ids[i] = ids[i];
        team.members[i].max_life = 100;
        team.members[i].life = 100;
        std::snprintf(team.members[i].name, sizeof team.members[i].name, "m%d", i);
    }
    team.members[2].max_life = 0;  // no life bar, the rest drawn
    SolidBar(game_->bar_images[2], 60, 4, kBarRgb);
    SolidBar(game_->bar_images[3], 60, 4, kBarRgb);
    game_->in_team = 1;
    WCanvas canvas(800, 600);
    DrawTeamPanel(*game_, canvas);
    canvas.Clear(0);
    EXPECT_EQ(canvas.PixelAt(6 + 60, 105 + 40), RgbToPixel(kFrameRgb));  // the leader
    EXPECT_EQ(canvas.PixelAt(27 + 2, 105 + 7 + 2), RgbToPixel(kMarkRgb));
    EXPECT_EQ(canvas.PixelAt(6 + 60, 175 + 40), RgbToPixel(kFrameRgb));     // the third member
    EXPECT_EQ(canvas.PixelAt(6 + 60, 245 + 40), 0);                         // nobody more
    EXPECT_EQ(canvas.PixelAt(27 + 2, 175 + 7 + 2), RgbToPixel(kFrameRgb));  // no leader mark
    EXPECT_EQ(canvas.PixelAt(9 + 2, 105 + 54 + 2), RgbToPixel(kBarRgb));
    EXPECT_EQ(canvas.PixelAt(9 + 2, 175 + 54 + 2), RgbToPixel(kFrameRgb));  // max life 0
    // Hidden while the chat box scrolls back or the panel is closed.
    game_->chat_follows_newest = 0;
    WCanvas closed(800, 600);
    DrawTeamPanel(*game_, closed);
    closed.Clear(0);
    EXPECT_EQ(closed.PixelAt(6 + 60, 105 + 40), 0);
    // A name that fills its field without an end is cut at a whole character.
    game_->chat_follows_newest = 1;
    std::memset(team.members[2].name, 'a', sizeof team.members[2].name);
    std::memcpy(team.members[2].name + 18, "\xe4\xb8", 2);
    WCanvas again(800, 600);
    DrawTeamPanel(*game_, again);
    // The session's end closes the panel.
    game_->Reset();
    EXPECT_EQ(game_->in_team, 0);
}

TEST_F(HudPanelsTest, TeamMembersStandBelowTheRolePanel) {
    TeamModel& team = *(game_->window_set->team = std::make_unique<TeamModel>());
    team.member_ids[0] = 2001;
    game_->in_team = 1;
    // The role frame of the skin decides: 105 under a short one, below a tall one.
    struct Case {
        int frame_h;  // 0: no role frame picture
        int top;
    } cases[] = {{0, 105}, {100, 105}, {105, 105}, {146, 146}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.frame_h);
        std::unique_ptr<MemoryPack> framePack;
        game_->role_frames[0].Release();
        if (c.frame_h > 0) {
            framePack = std::make_unique<MemoryPack>(
                "frame.dat", MemoryPack::Members{{"frame/role.tcb", BuildTcb(Solid(176, c.frame_h, kIconRgb))}});
            ASSERT_EQ(game_->role_frames[0].Load("frame/role.tcb"), 0);
        }
        WCanvas canvas(800, 600);
        DrawTeamPanel(*game_, canvas);
        canvas.Clear(0);
        EXPECT_EQ(canvas.PixelAt(6 + 60, c.top + 1), RgbToPixel(kFrameRgb));
        EXPECT_EQ(canvas.PixelAt(6 + 60, c.top - 1), 0);
    }
}

// --- pet panel ----------------------------------------------------------------

TEST_F(HudPanelsTest, PetBarsShowTheirValuesOutOfFifty) {
    for (int i = 0; i < 8; ++i) SolidBar(game_->pet_bars[i], 10, 40, kBarRgb);
    role_->pet_count = 1;
    role_->selected_pet = 0;
    role_->sheet_pet = 0;
    int32_t* pet = role_->pets[0];
    pet[0] = 77;
    pet[20] = 25;
    pet[21] = 60;
    WCanvas canvas(400, 200);
    DrawPetPanel(*game_, canvas);
    EXPECT_EQ(game_->pet_bars[6].GetH(), 20);  // half of 50: half the bar
    EXPECT_EQ(game_->pet_bars[7].GetH(), 40);  // above 49: whole
    pet[20] = -10;
    role_->selected_pet = 7;  // no such entry: no portrait, the bars still drawn
    DrawPetPanel(*game_, canvas);
    EXPECT_FALSE(game_->pet_bars[6].IsValid());
    role_->selected_pet = 99;  // none selected: nothing is touched
    pet[20] = 50;
    DrawPetPanel(*game_, canvas);
    EXPECT_FALSE(game_->pet_bars[6].IsValid());

    // A pet shown on the left takes its bars from the character sheet's record.
    role_->selected_pet = 0;
    pet[26] = 1;
    DrawPetPanel(*game_, canvas);
    EXPECT_EQ(game_->pet_bars[2].GetH(), 40);  // no sheet record: nothing drawn
    g_sheetPetRecord = [](int32_t id, HudPetRecord* out) {
        if (id != 77) return false;
        *out = HudPetRecord{30, 60, 0, 0};
        return true;
    };
    DrawPetPanel(*game_, canvas);
    g_sheetPetRecord = nullptr;
    EXPECT_EQ(game_->pet_bars[2].GetH(), 20);
    EXPECT_EQ(game_->pet_bars[3].GetH(), 40);  // a maximum of 0: whole
}

TEST(HudBarsTest, GapsAndWidthsStayInsideTheirPictures) {
    struct Case {
        int size;
        int64_t cur, max;
        int gap, width;
    } cases[] = {
        {40, 40, 100, 24, 16}, {40, 100, 100, 0, 40}, {40, 150, 100, 0, 40}, {40, 0, 0, 0, 0},
        {40, -10, 100, 40, 0}, {40, 0, 100, 40, 0},   {40, 1, 3, 26, 13},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.cur << "/" << c.max);
        EXPECT_EQ(BarGap(c.size, c.cur, c.max), c.gap);
        EXPECT_EQ(BarWidth(c.size, c.cur, c.max), c.width);
    }
}

TEST(HudClockTest, FourDigitYearAndTwoDigitFields) {
    std::tm t{};
    t.tm_year = 2026 - 1900;
    t.tm_mon = 0;
    t.tm_mday = 5;
    t.tm_hour = 7;
    t.tm_min = 3;
    t.tm_sec = 9;
    char text[48];
    FormatHudClock(t, text, sizeof text);
    EXPECT_STREQ(text, "2026-01-05 07:03:09 ");
}

}  // namespace
