// The frame composes only what changed, and the frame checks compose every
// frame whole beside it: in the world the two agree frame after frame. (That
// the check catches a draw wrongly left out is shown on the canvas itself, in
// CanvasDeferTest: in the town a figure's name and shadow move with it and mark
// its tiles, so a planted fault on the figures alone goes unseen here.)
#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "DemoClientFixture.h"
#include "engine/WCanvas.h"
#include "engine/WScreenshot.h"
#include "scene/GameMap.h"
#include "scene/GameWindowSet.h"
#include "scene/Person.h"
#include "scene/RoleAttr.h"
#include "scene/SceneryCache.h"
#include "scene/WinGame.h"
#include "ui/ChatBox.h"
#include "ui/TcbImage.h"
#include "ui/TcpSpriteSet.h"
#include "ui/ViewOrigin.h"
#include "windows/GameWindows.h"
#include "windows/character/MenuPerson.h"

namespace {

using namespace demo_client;

class DemoChangedOnlyTest : public DemoClientFixture {};

// While it lives, the kept parts are compared (drawn in the check's copy of
// the process) at every `every`-th frame that follows one that kept a part,
// not only at the tours' cadence: a part left stale by the input or change
// of a step shows within the step. Not under the address sanitizer, where a
// copy costs up to a second and the release run compares the same frames
// (the planted keeps are copied there too).
constexpr bool kCopiesAsked = frame_checks::FrameChecks::kWholeCheckCopyEvery > 0;
class CopiesEvery {
public:
    explicit CopiesEvery(int every) {
        if (kCopiesAsked) WCanvas::SetWholeCheckCopyEvery(every);
    }
    ~CopiesEvery() { WCanvas::SetWholeCheckCopyEvery(frame_checks::FrameChecks::kWholeCheckCopyEvery); }
    CopiesEvery(const CopiesEvery&) = delete;
    CopiesEvery& operator=(const CopiesEvery&) = delete;
};

TEST_F(DemoChangedOnlyTest, TheWorldComposedFromItsChangesEqualsAWholeRecompose) {
    ASSERT_NO_FATAL_FAILURE(EnterWorld());
    const WCanvas& canvas = *g_app->CurrentCanvas();
    // The entry's whole frames make the canvas compose directly for a second;
    // the plaza, where few tiles change, is composed from its changes again.
    Frames(90);  // the town's people step and breathe
    EXPECT_TRUE(canvas.Deferred()) << "the plaza's frames are composed whole";
    EXPECT_GE(canvas.LastWholeCheck().frames, 30u);
    EXPECT_EQ(canvas.LastWholeCheck().differing, 0u);
}

// The window after each present shows what a whole recompose of the frame
// holds, walking across the plaza and back and standing after it (the frame
// checks read the window back every frame); a rectangle that changed left out
// of the present (planted) is found.
TEST_F(DemoChangedOnlyTest, TheWindowShowsAWholeRecomposeWhileWalkingAndAPartLeftOutOfThePresentIsFound) {
    ASSERT_NO_FATAL_FAILURE(EnterWorld());
    const int x0 = g_hero->x, y0 = g_hero->y;
    Frames(60);
    ASSERT_NO_FATAL_FAILURE(WalkTo(x0 + 4, y0 + 1, "across the plaza"));
    ASSERT_NO_FATAL_FAILURE(WalkTo(x0, y0, "back"));
    Frames(45);  // the view settles and the frames are composed from their changes again
    EXPECT_TRUE(g_app->CurrentCanvas()->Deferred());
    for (const std::string& f : checks.Failures()) ASSERT_EQ(f.find("window after the present"), std::string::npos);

    checks.report = false;  // the planted fault is looked for here
    WPlantPresentOmission(true);
    ASSERT_NO_FATAL_FAILURE(WalkTo(x0 + 2, y0, "a few steps"));
    Frames(10);
    WPlantPresentOmission(false);
    checks.report = true;
    bool found = false;
    for (const std::string& f : checks.Failures())
        found = found || f.find("window after the present") != std::string::npos;
    EXPECT_TRUE(found) << "the checks do not find the part left out of the present";
}

// The character sheet's hero figure plays its stand animation while the
// player stands (its drawing advances it, so the page around it is kept
// without it). Here the figure's stand frames differ (each direction's later
// frames are the opposite direction's first): the window shows the figure
// change from frame to frame, in the player's frames (none compared) as in the
// compared ones, and the compare finds nothing. A part kept though its drawing
// animates (planted: every part kept whatever its key) is found.
TEST_F(DemoChangedOnlyTest, TheSheetsFigureAnimatesWhileStandingAndAKeptPartThatAnimatesIsFound) {
    ASSERT_NO_FATAL_FAILURE(EnterWorld());
    Frames(60);
    AltKey('W');
    Frames(10);
    MenuPerson* sheet = g_game->windows->person.get();
    ASSERT_TRUE(sheet && sheet->IsShown() && sheet->CurrentPage() == 0);
    Person& figure = *sheet->figure;
    struct Swapped {
        TcpSpriteSet* set;
        std::vector<FrameSprite> frames;
    };
    std::vector<Swapped> swapped;
    for (int layer = 0; layer < Person::kLayers; ++layer) {
        auto* set = const_cast<TcpSpriteSet*>(figure.LayerSet(layer));
        if (figure.counts[layer] == 0 || !set || !set->frames || set->dirs < 2 || set->frames_per_dir < 2) continue;
        Swapped& s = swapped.emplace_back(Swapped{set, {}});
        const int per = set->frames_per_dir;
        s.frames.assign(set->frames.get(), set->frames.get() + set->count);
        for (int d = 0; d < set->dirs; ++d)
            for (int f = 1; f < per; ++f)
                set->frames[size_t(d * per + f)] = s.frames[size_t((d + set->dirs / 2) % set->dirs * per)];
    }
    ASSERT_FALSE(swapped.empty()) << "the figure has no frames";
    // The sheet's pictures in the window over twelve frames.
    const auto pictures = [&] {
        std::set<std::vector<uint16_t>> seen;
        std::vector<uint16_t> shown;
        for (int i = 0; i < 12; ++i) {
            Frames(1);
            EXPECT_TRUE(WReadShownFrame(shown));
            std::vector<uint16_t> window;
            for (int y = sheet->y; y < std::min(sheet->y + sheet->h, 600); ++y)
                window.insert(window.end(), shown.begin() + y * 800 + sheet->x,
                              shown.begin() + y * 800 + std::min(sheet->x + sheet->w, 800));
            seen.insert(window);
        }
        return seen.size();
    };
    WCanvas::SetWholeCheckEvery(0);
    EXPECT_GE(pictures(), 2u) << "the figure stands still in the player's frames";
    WCanvas::SetWholeCheckEvery(frame_checks::FrameChecks::kWholeCheckEvery);
    EXPECT_GE(pictures(), 2u) << "the figure stands still in the compared frames";

    checks.report = false;  // the planted fault is looked for here
    WCanvas::PlantKeptParts(true);
    Frames(4);
    WCanvas::PlantKeptParts(false);
    checks.report = true;
    bool found = false;
    for (const std::string& f : checks.Failures()) found = found || f.find("moved by itself") != std::string::npos;
    EXPECT_TRUE(found) << "the checks do not find the kept part that animates";
    for (const Swapped& s : swapped) std::copy(s.frames.begin(), s.frames.end(), s.set->frames.get());
}

// Standing on the plaza, the chat's lines and the location panel's texts
// are kept from frame to frame (their draws taken from the last frame) and
// still agree with the whole recompose, which draws them in its copy of the
// process; a part kept though it changed (planted: every part kept whatever
// its key) is found.
TEST_F(DemoChangedOnlyTest, PartsKeptWhileStandingAgreeAndOneWronglyKeptIsFound) {
    ASSERT_NO_FATAL_FAILURE(EnterWorld());
    const WCanvas& canvas = *g_app->CurrentCanvas();
    Frames(90);
    const uint64_t kept = canvas.PartsKept();
    Frames(30);
    EXPECT_GE(canvas.PartsKept() - kept, 30u) << "the chat and the location panel are drawn anew every frame";
    {
        CopiesEvery every(1);
        const uint64_t copies = canvas.LastWholeCheck().copies;
        Frames(3);
        if (kCopiesAsked) {
            EXPECT_GT(canvas.LastWholeCheck().copies, copies) << "the kept parts are not drawn in a copy";
        }
    }
    EXPECT_EQ(canvas.LastWholeCheck().differing, 0u);

    checks.report = false;  // the planted fault is looked for below
    WCanvas::PlantKeptParts(true);
    g_game->chat_box->AddMessage("A line the kept lines lack", 0);
    Frames(2);
    WCanvas::PlantKeptParts(false);
    checks.report = true;
    EXPECT_GT(canvas.LastWholeCheck().differing, 0u);
    bool found = false;
    for (const std::string& f : checks.Failures()) found = found || f.find("whole recompose") != std::string::npos;
    EXPECT_TRUE(found) << "the checks do not report the part kept wrongly";
}

// Standing on the plaza, the rows of the scene that hold no figure keep
// their drawing from frame to frame (their scenery is not drawn again); a
// picture taken off a kept row's cell, and one put back, are drawn at once:
// the whole recompose of every frame (the rows drawn in its copy of the
// process) agrees, and the changed tiles show it.
TEST_F(DemoChangedOnlyTest, SceneRowsKeptWhileStandingAreDrawnAnewWhenTheirSceneryChanges) {
    ASSERT_NO_FATAL_FAILURE(EnterWorld());
    const WCanvas& canvas = *g_app->CurrentCanvas();
    Frames(60);
    const uint64_t kept = canvas.PartsKept();
    Frames(20);
    EXPECT_GE(canvas.PartsKept() - kept, 20u * 60u) << "the scene's rows are drawn anew every frame";

    // A standing picture in view, away from the figures' cells.
    GameMap& map = *g_game->map;
    SceneryCache& scenery = *g_game->scenery;
    int ti = -1, tj = -1;
    for (int c = 2; c < 10 && ti < 0; ++c)
        for (int r = 10; r < 40 && ti < 0; ++r) {
            const int x = map.view_tx + c + r / 2 + r % 2, y = map.view_ty + c - r / 2;
            const uint32_t word = map.GetObjWord(x, y);
            const int group = GameMap::ObjectGroup(word), image = GameMap::ObjectImage(word);
            if (group == 0 || image == 0 || scenery.IsFlat(group, image)) continue;
            if (const CellList* list = map.DrawCell(x, y); list && list->first) continue;
            ti = x;
            tj = y;
        }
    ASSERT_GE(ti, 0) << "no standing picture in view";
    const uint32_t word = map.GetObjWord(ti, tj);
    const auto changed_tiles = [&] {
        const WCanvas::ChangedTiles t = canvas.LastChanged();
        int n = 0;
        for (int k = 0; t.known && k < t.tiles_x * t.tiles_y; ++k) n += t.dirty[k];
        return n;
    };
    CopiesEvery every(1);
    for (const uint32_t now : {word & 0xFFFF0000u, word}) {
        SCOPED_TRACE(now == word ? "put back" : "taken off");
        map.SetObjWord(ti, tj, now);
        Frames(1);
        EXPECT_GT(changed_tiles(), 0) << "the row kept its old drawing";
        Frames(3);
        EXPECT_EQ(canvas.LastWholeCheck().differing, 0u);
    }
}

// The minimap's mark pulses every tenth frame while the player stands: its
// tiles are recomposed then. Under the character sheet, whose background
// hides the minimap whole, nothing of it shows: no tile there is recomposed
// for it (the pulse is not taken while it is hidden, and a draw wholly under
// an opaque picture in front is not signed). Once the sheet closes it pulses
// again. The whole recompose agrees throughout.
TEST_F(DemoChangedOnlyTest, TheMinimapPulsesWhereItShowsAndRecomposesNothingUnderTheSheet) {
    ASSERT_NO_FATAL_FAILURE(EnterWorld());
    const WCanvas& canvas = *g_app->CurrentCanvas();
    WinGame& game = *g_game;
    ASSERT_TRUE(game.mask_round.IsValid()) << "no minimap window";
    // The round window's box on the canvas, as the location panel places it.
    const ViewOrigin origin = CurrentViewOrigin();
    const int circle_w = game.map_circle.HasPicture() ? game.map_circle.sprite.GetW() : game.mask_round.GetW() + 12;
    const int wx0 = origin.x + 806 - circle_w, wy0 = origin.y + 34;
    const int wx1 = wx0 + game.mask_round.GetW(), wy1 = wy0 + game.mask_round.GetH();
    // Frames of n whose recomposed tiles reach into the window's box.
    const auto pulsing_frames = [&](int n) {
        int frames = 0;
        for (int i = 0; i < n; ++i) {
            Frames(1);
            const WCanvas::ChangedTiles t = canvas.LastChanged();
            bool under = !t.known;
            for (int ty = wy0 / WCanvas::kTile; t.known && ty <= (wy1 - 1) / WCanvas::kTile; ++ty)
                for (int tx = wx0 / WCanvas::kTile; tx <= (wx1 - 1) / WCanvas::kTile; ++tx)
                    under = under || t.dirty[size_t(ty) * size_t(t.tiles_x) + size_t(tx)] != 0;
            frames += under;
        }
        return frames;
    };
    Frames(60);
    EXPECT_GE(pulsing_frames(30), 2) << "the minimap does not pulse while it shows";

    AltKey('W');
    Frames(10);
    MenuPerson* sheet = game.windows->person.get();
    ASSERT_TRUE(sheet && sheet->IsShown());
    ASSERT_TRUE(sheet->x + origin.x <= wx0 && sheet->y + origin.y <= wy0 && sheet->x + sheet->w + origin.x >= wx1 &&
                sheet->y + sheet->h + origin.y >= wy1)
        << "the sheet does not lie over the minimap";
    const uint64_t paints = game.minimap_window_paints;
    EXPECT_EQ(pulsing_frames(30), 0) << "tiles under the sheet are recomposed for the minimap";
    EXPECT_EQ(game.minimap_window_paints, paints) << "the minimap under the sheet is painted anew";
    EXPECT_EQ(canvas.LastWholeCheck().differing, 0u);

    AltKey('W');
    Frames(5);
    ASSERT_FALSE(sheet->IsShown());
    EXPECT_GE(pulsing_frames(30), 2) << "the minimap does not pulse again once the sheet closed";
    EXPECT_EQ(canvas.LastWholeCheck().differing, 0u);
}

// Each window that keeps its drawing, open and standing, is kept from frame
// to frame; the input that changes what it shows (the mouse over it, resting
// there, a press inside it, a key) must make it drawn anew: the whole
// recompose, which draws it in its copy of the process every third frame
// here, finds one kept stale.
TEST_F(DemoChangedOnlyTest, WindowsKeptWhileStandingAreDrawnAnewWhenInputChangesThem) {
    ASSERT_NO_FATAL_FAILURE(EnterWorld());
    const WCanvas& canvas = *g_app->CurrentCanvas();
    GameWindows& w = *g_game->windows;
    struct Case {
        const char* name;
        char key;
        MenuWindow* (*window)(GameWindows&);
    };
    const Case cases[] = {
        {"sheet", 'W', [](GameWindows& g) -> MenuWindow* { return g.person.get(); }},
    };
    Frames(60);
    // Parts kept in twenty standing frames: the HUD's own (chat box, location
    // texts, hotkey bar: not every one in every frame), and with the window
    // open, its own besides.
    const auto kept_in_twenty = [&] {
        const uint64_t kept = canvas.PartsKept();
        Frames(20);
        return canvas.PartsKept() - kept;
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const uint64_t hud = kept_in_twenty();
        CopiesEvery every(3);
        AltKey(c.key);
        Frames(10);
        MenuWindow* win = c.window(w);
        ASSERT_TRUE(win && win->IsShown());
        const uint64_t with_window = kept_in_twenty();
        EXPECT_GE(with_window, hud + 15) << "the window is drawn anew while it stands (" << hud
                                         << " parts kept without it, " << with_window << " with it)";
        // Across the window in steps, resting at each (the hover comes after a pause).
        for (int i = 1; i < 6; ++i) {
            Move(win->x + win->w * i / 6, win->y + win->h * i / 6);
            Frames(9);
        }
        Click(win->x + win->w / 3, win->y + win->h / 4, 6);
        Click(win->x + win->w * 2 / 3, win->y + win->h * 3 / 4, 6);
        Key(0x28, 0);  // down
        Frames(5);
        EXPECT_EQ(canvas.LastWholeCheck().differing, 0u);
        Move(5, 300);
        Frames(5);
        if (win->IsShown()) AltKey(c.key);
        Frames(5);
    }
    EXPECT_EQ(canvas.LastWholeCheck().differing, 0u);
}

// Each part of the HUD kept while the player stands makes no drawing from
// frame to frame (the minimap's pulse, taken every tenth frame, aside); a
// change to what it shows, made here by neither input nor record, must draw it
// anew, else the whole recompose finds it stale, as it does when the part is
// kept whatever its key (planted).
TEST_F(DemoChangedOnlyTest, HudPartsKeptWhileStandingAreDrawnAnewWhenWhatTheyShowChanges) {
    ASSERT_NO_FATAL_FAILURE(EnterWorld());
    const WCanvas& canvas = *g_app->CurrentCanvas();
    WinGame& game = *g_game;
    struct Case {
        const char* name;
        KeptDrawMemo& memo;
        int standing_draws;               // drawings made in 30 standing frames, at most
        std::function<void(int)> change;  // 1, 2: two changes to what it shows; 0: as it was
        int frames;                       // frames that show the change
    };
    const int max_hp = g_roleAttr->max_hp, hp = g_roleAttr->hp;
    const int rows = game.chat_shown_rows;
    const int x0 = g_hero->x, y0 = g_hero->y;
    char label[sizeof game.channel_label];
    std::snprintf(label, sizeof label, "%s", game.channel_label);
    char title[sizeof game.window_set->screen.map_title];
    std::snprintf(title, sizeof title, "%s", game.window_set->screen.map_title);
    // The chat backings' square as it was (a bitmap written in place).
    WBitmap& square = game.hud_bitmaps[1];
    const std::vector<uint16_t> square_pixels(square.Pixels(),
                                              square.Pixels() + size_t(square.GetW()) * size_t(square.GetH()));
    const Case cases[] = {
        {"chat backing: its square's pixels written", game.chat_backing_memo, 0,
         [&](int step) {
             for (int y = 0; y < square.GetH(); ++y)
                 for (int x = 0; x < square.GetW(); ++x)
                     square.Row(y)[x] = step == 0   ? square_pixels[size_t(y) * size_t(square.GetW()) + size_t(x)]
                                        : step == 1 ? uint16_t(0x1000)
                                                    : uint16_t(0x0100);
         },
         2},
        {"role panel: the hit points", game.role_panels_memo, 0,
         [&](int step) {
             g_roleAttr->hp = step == 0 ? hp : max_hp * (10 - step) / 10;
             game.UpdateRoleBars(20);
         },
         2},
        {"minimap: its pulse every tenth frame", game.minimap_memo, 4, [](int) {}, 12},
        {"map title", game.map_title_memo, 0,
         [&](int step) {
             std::snprintf(game.window_set->screen.map_title, sizeof title, "%s",
                           step == 0   ? title
                           : step == 1 ? "Greenvale"
                                       : "Greenvale Fair");
         },
         2},
        {"chat backing: shown or not", game.chat_backing_memo, 0,
         [&](int step) { game.chat_shown_rows = step == 0 ? rows : step - 1; }, 2},
        {"channel name", game.chat_bar_memo, 0,
         [&](int step) {
             std::snprintf(game.channel_label, sizeof label, "%s", step == 0 ? label : step == 1 ? "World" : "Team");
         },
         2},
        // Last: the view follows the walk for a while after it.
        {"minimap: its view moves (a step)", game.minimap_memo, 4,
         [&](int step) { WalkTo(x0 + step, y0, "a step on the plaza"); }, 2},
    };
    Frames(60);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // (Nothing compared: the copies draw every part.)
        WCanvas::SetWholeCheckEvery(0);
        const uint64_t draws = c.memo.draws;
        Frames(30);
        EXPECT_LE(c.memo.draws - draws, uint64_t(c.standing_draws)) << "drawn anew while nothing it shows changed";
        WCanvas::SetWholeCheckEvery(frame_checks::FrameChecks::kWholeCheckEvery);

        const uint64_t differing = canvas.LastWholeCheck().differing;
        checks.report = false;  // the planted fault is looked for here
        WCanvas::PlantKeptParts(true);
        c.change(1);
        Frames(c.frames);
        WCanvas::PlantKeptParts(false);
        Frames(2);
        checks.report = true;
        const uint64_t planted = canvas.LastWholeCheck().differing;
        EXPECT_GT(planted, differing) << "the change does not show in the part";

        CopiesEvery every(1);
        const uint64_t before = c.memo.draws;
        c.change(2);
        Frames(c.frames);
        EXPECT_GT(c.memo.draws, before) << "not drawn anew";
        c.change(0);
        Frames(2);
        EXPECT_EQ(canvas.LastWholeCheck().differing, planted) << "kept though what it shows changed";
    }
}

}  // namespace
