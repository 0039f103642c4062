// A golden picture of the character panels over the demo town on the demo art
// (the packs the build makes in demo/): the role panel with a low life bar, its
// insignia and a half-spent vigour orb, two status icons with their times, a
// selected target and a team of two. Skipped when the demo data was not built.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <map>
#include <memory>
#include <set>
#include <string>

#include "core/TextTable.h"
#include "engine/FontFaces.h"
#include "engine/WCanvas.h"
#include "engine/WFile.h"
#include "engine/WFont.h"
#include "scene/GameMap.h"
#include "scene/GameWindowSet.h"
#include "scene/HudCommon.h"
#include "scene/Person.h"
#include "scene/PictureCaches.h"
#include "scene/RoleAttr.h"
#include "scene/TargetState.h"
#include "scene/TeamModel.h"
#include "scene/WinGame.h"
#include "support/ControlFixture.h"
#include "support/DemoSet.h"
#include "support/FakeClock.h"
#include "support/GoldenPicture.h"
#include "support/TestFonts.h"
#include "ui/DescPopup.h"
#include "ui/TcbImage.h"
#include "ui/TextRenderer.h"

namespace {

using test_fonts::FontsInstalled;
using test_fonts::MakeFont;

constexpr const char* kPacks[] = {"menu/share.dat", "surface/tile.dat", "menu/pic.dat"};

// Relative luminance of an 0xRRGGBB colour (sRGB), 0..1.
double Luminance(uint32_t rgb) {
    const auto channel = [](uint32_t v) {
        const double c = double(v & 0xFF) / 255.0;
        return c <= 0.03928 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * channel(rgb >> 16) + 0.7152 * channel(rgb >> 8) + 0.0722 * channel(rgb);
}

double Contrast(uint32_t a, uint32_t b) {
    const double la = Luminance(a), lb = Luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

// The best contrast of a blue text pixel against the commonest colour of the box.
double BlueTextContrast(const RgbaImage& img, int x0, int y0, int w, int h) {
    std::map<uint32_t, int> counts;
    for (int y = y0; y < y0 + h; ++y)
        for (int x = x0; x < x0 + w; ++x) ++counts[img.Rgb(x, y)];
    const uint32_t ground =
        std::max_element(counts.begin(), counts.end(), [](auto& a, auto& b) { return a.second < b.second; })->first;
    double best = 0;
    for (const auto& [rgb, n] : counts) {
        const int r = int(rgb >> 16) & 0xFF, g = int(rgb >> 8) & 0xFF, b = int(rgb) & 0xFF;
        if (b > r + 40 && b > g) best = std::max(best, Contrast(rgb, ground));
    }
    return best;
}

class HudGoldenTest : public ControlFixture {
protected:
    void SetUp() override {
        ControlFixture::SetUp();
        if (!std::filesystem::exists(kDemoDir + "/menu/main.dat")) GTEST_SKIP() << "demo data not built";
        if (!FontsInstalled()) GTEST_SKIP() << "font packages not installed";
        InstallFakeClock(50000);
        WFile::SetBaseDir(kDemoDir);
        LoadTextTable((kDemoDir + "/menu/vl.dat").c_str());
        for (const char* p : kPacks) WFile::OpenDataFile(p);
        label_ = MakeFont(14, 7);
        wrapped_ = MakeFont(13, 6);
        plain_ = MakeFont(16, 8);
        g_hudText.label = label_.get();
        g_hudText.wrapped = wrapped_.get();
        g_hudText.plain = plain_.get();
        MakeGameObjects();
        ready_ = true;
    }
    void TearDown() override {
        if (ready_) {
            g_statusIconsBig[0].reset();
            FreeSceneObjects();
            g_hudText.label = g_hudText.wrapped = g_hudText.plain = nullptr;
            for (const char* p : kPacks) WFile::CloseDataFile(p);
            RemoveFakeClock();
        }
        ControlFixture::TearDown();
    }
    std::unique_ptr<WFont> label_, wrapped_, plain_;
    bool ready_ = false;
};

TEST_F(HudGoldenTest, PanelsOverTheDemoTown) {
    WinGame& game = *g_game;
    ASSERT_TRUE(game.map->Load("map/080"));
    game.map->SetViewCenter(40, 30);
    game.RebuildGroundNow();

    // The player: a wounded level-23 leader with vigour and two statuses.
    Person& hero = *g_hero;
    hero.id = 1001;
    hero.real_id = 1001;
    hero.x = 40;
    hero.y = 30;
    hero.cloth = 10001;
    hero.face = 1;  // the face chosen at creation, which the server sends at entry
    RoleAttr& role = *g_roleAttr;
    std::strcpy(role.name, "Wanderer");
    role.level = 23;
    role.vip_level = 23;  // the insignia row: the HUD copies it into the hero each frame
    role.max_hp = 100;
    role.hp = 30;
    role.max_mp = 100;
    role.mp = 70;
    role.next_level_exp = 1000;
    role.exp = 400;
    role.max_vigour = 10;
    role.vigour = 6;
    role.team_leader = 1;
    for (int code : {20, 22, 40}) game.UpdateRoleBars(code);
    game.orb_mode = 1;
    game.hud_state.orb_angle = 142;  // one step before the wipe of 6 of 10
    g_statusIconsBig[0] = std::make_unique<TcbImage>();
    ASSERT_EQ(g_statusIconsBig[0]->Load("menu/pic/state/def_big.tcb"), 0);
    for (int k = 0; k < 2; ++k) {
        PersonStatus& st = hero.statuses[hero.status_count++];
        st.status_slot = 0;
        st.top_row = uint8_t(k);
        st.duration = k == 0 ? 30 : 5;
    }

    // The target: a wolf at two fifths of its life.
    Person* wolf = SceneObjects().persons.Make(0);
    wolf->id = 2001;
    wolf->real_id = 2001;
    std::strcpy(wolf->charname, "Grey Wolf");
    wolf->cloth = 53;
    wolf->life_bar = 20;
    wolf->icon_level = 5;
    g_targetPerson = wolf;
    g_targetId = 2001;

    // A team of two: the player leads, a friend follows.
    TeamModel& team = *(game.window_set->team = std::make_unique<TeamModel>());
    team.member_ids[0] = 1001;
    team.member_ids[1] = 1002;
    TeamModel::Member& friendSlot = team.members[1];
    std::strcpy(friendSlot.name, "Mira");
    friendSlot.level = 19;
    friendSlot.max_life = 80;
    friendSlot.life = 60;
    friendSlot.max_energy = 50;
    friendSlot.energy = 20;
    friendSlot.portrait = 11001;
    game.in_team = 1;

    WCanvas back(992, 728);
    game.Draw(&back);
    back.Clear(0);
    const RgbaImage all = golden::FromCanvas(back);
    // The top of the game area, where the panels (the team under the role panel)
    // lie over the town.
    RgbaImage shown(520, 220);
    for (int y = 0; y < shown.h; ++y)
        for (int x = 0; x < shown.w; ++x) shown.Set(x, y, all.Rgb(x, y));
    // The level under the portrait is blue and readable on the dark panel.
    EXPECT_GE(BlueTextContrast(shown, 18, 82, 24, 16), 4.5);
    golden::Check(shown, "hud_panels", "tests/control/golden");
    // The insignia row beside the portrait (23 = 9 + 9 + 3 + 1 + 1) starts with
    // the icon worth 9: too few pixels for the golden's tolerance to miss.
    std::vector<uint16_t> icon;
    std::vector<uint8_t> alpha;
    const WSprite& nine = game.level_icons[2].sprite;
    ASSERT_TRUE(nine.Decode(icon, alpha)) << "the demo has no insignia picture";
    int opaque = 0, shownOpaque = 0;
    for (int r = 0; r < nine.GetH(); ++r)
        for (int c = 0; c < nine.GetW(); ++c) {
            const size_t i = size_t(r * nine.GetW() + c);
            if (alpha[i] != 255) continue;
            ++opaque;
            shownOpaque += back.Pixels()[size_t(47 + r) * size_t(back.GetW()) + size_t(108 + c)] == icon[i];
        }
    EXPECT_GT(opaque, 0);
    EXPECT_EQ(shownOpaque, opaque) << "no insignia beside the portrait";
}

// The role panel's bar labels (life, energy, vigour: the demo's "H", "M" and
// "V"; two letters would run into the life bar) read on the panel: no pixel of
// a whole life or energy bar lies in a label's box, so no bar runs through its
// letters.
TEST_F(HudGoldenTest, TheRolePanelsBarLabelsStandClearOfTheirBars) {
    struct Label {
        const char* text;
        int x, y;
        const char* sect;  // a sect whose second bar shows vigour, or none
    };
    const Label labels[] = {{"H", 80, 59, ""}, {"M", 53, 87, ""}, {"V", 51, 85, GetTextLine(92)}};
    for (int line : {2380, 2381, 2382}) EXPECT_STREQ(GetTextLine(line), labels[line - 2380].text);
    // The labels in the game's own plain font.
    plain_ = MakeFont(16, "隶书");
    g_hudText.plain = plain_.get();
    WinGame& game = *g_game;
    RoleAttr& role = *g_roleAttr;
    std::strcpy(role.name, "Wanderer");
    role.level = 23;
    role.max_hp = role.hp = 100;
    role.max_mp = role.mp = 100;
    role.max_vigour = role.vigour = 10;
    for (int code : {20, 22}) game.UpdateRoleBars(code);
    // Every colour of the two whole bars (life 0, energy 1) as the canvas holds it.
    std::set<uint16_t> barColours;
    for (int bar : {0, 1}) {
        const WAlphaBitmap& b = game.bar_images[bar];
        ASSERT_GT(b.GetW() * b.GetH(), 0);
        barColours.insert(b.Pixels(), b.Pixels() + b.GetW() * b.GetH());
    }
    for (const Label& label : labels) {
        SCOPED_TRACE(label.text);
        std::memset(role.sect, 0, sizeof role.sect);
        std::strncpy(role.sect, label.sect ? label.sect : "", sizeof role.sect - 1);
        WCanvas back(992, 728);
        game.redraw = 1;
        game.Draw(&back);
        back.Clear(0);
        const int w = TextRenderer::MeasureText(g_hudText.plain, label.text), h = g_hudText.plain->GetHeight();
        ASSERT_GT(w, 0);
        int onBar = 0;
        for (int y = label.y; y < label.y + h; ++y)
            for (int x = label.x; x < label.x + w; ++x) onBar += int(barColours.count(back.PixelAt(x, y)));
        EXPECT_EQ(onBar, 0) << "bar pixels in the box of " << label.text;
    }
}

// Each point of the role panel's two bars shows the tip of that bar: the red
// one its health (also where its lower part reaches the blue bar's place),
// the blue one its mana, with a readable gap after the word.
// The key strip at the bottom left shows its ten cells, each with its key's
// name, while nothing is bound to them: the game draws a key's name only over
// a bound skill or item, so the empty strip showed nothing at all and a player
// could not tell it was there, nor which keys it answers.
TEST_F(HudGoldenTest, TheKeyStripShowsItsTenCellsWithTheirKeysNames) {
    TcbImage& strip = g_game->hotkey_bar_picture;
    ASSERT_TRUE(strip.HasPicture());
    WCanvas canvas(strip.w, strip.h);
    canvas.Clear(0);
    DrawHudPicture(&canvas, strip, 0, 0);
    const RgbaImage img = golden::FromCanvas(canvas);
    constexpr int kCell = 32, kTop = 4, kPlainX = 600;  // the strip's plain ground right of the cells
    for (int k = 0; k < 10; ++k) {
        SCOPED_TRACE(k);
        const int left = 35 * k + 2;  // where the game draws key k's icon
        int marked = 0, light = 0;
        for (int y = kTop; y < kTop + kCell; ++y)
            for (int x = left; x < left + kCell; ++x) {
                const uint32_t c = img.Rgb(x, y);
                marked += c != img.Rgb(kPlainX, y) ? 1 : 0;
                light += (c >> 16 & 0xFF) > 180 && (c >> 8 & 0xFF) > 150 ? 1 : 0;
            }
        EXPECT_GT(marked, kCell * kCell * 3 / 4) << "no cell drawn";
        EXPECT_GT(light, 8) << "no key name in the cell";
    }
}

TEST_F(HudGoldenTest, EachBarsTipNamesTheBarUnderThePointer) {
    WinGame& game = *g_game;
    RoleAttr& role = *g_roleAttr;
    role.max_hp = 500;
    role.hp = 420;
    role.max_mp = 240;
    role.mp = 180;
    for (int code : {20, 22}) game.UpdateRoleBars(code);
    struct Bar {
        int picture, x, y;
        const char* tip;
    };
    const Bar bars[] = {{0, 72, 50, "Health: 420/500"}, {1, 44, 78, "Mana: 180/240"}};
    for (const Bar& bar : bars) {
        SCOPED_TRACE(bar.tip);
        const WAlphaBitmap& b = game.bar_images[bar.picture];
        ASSERT_GT(b.GetW() * b.GetH(), 0);
        int wrong = 0;
        for (int y = bar.y; y < bar.y + b.GetH(); ++y)
            for (int x = bar.x; x < bar.x + b.GetW(); ++x) {
                std::snprintf(game.desc_popup->text, sizeof game.desc_popup->text, "none");
                game.UpdateHudTooltip(x, y);
                wrong += std::strcmp(game.desc_popup->text, bar.tip) != 0;
            }
        EXPECT_EQ(wrong, 0) << "points of the bar whose tip is not " << bar.tip;
    }
}

}  // namespace
