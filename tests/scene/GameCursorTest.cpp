// The game's mouse pointer: its modes, the enter and leave animations, where it
// draws (and what with it), and how it copes with missing or broken pictures.
// The pointer animations are small solid squares whose colour names the
// animation and the frame, so a pixel of the canvas tells what was drawn there.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "PictureWriter.h"
#include "core/MissingData.h"
#include "engine/WCanvas.h"
#include "engine/WEngine.h"
#include "engine/WFile.h"
#include "scene/GameCursor.h"
#include "scene/Person.h"
#include "scene/PictureCaches.h"
#include "scene/WinGame.h"
#include "support/PictureFixtures.h"
#include "support/SceneFixture.h"
#include "ui/TcaAnimation.h"
#include "ui/TcbImage.h"
#include "ui/ViewOrigin.h"

using namespace picture_test;

namespace {

constexpr int kSide = 4;  // pointer frames are 4 x 4, anchored at their corner
constexpr int kIconSide = 8;

// Colour of frame f of animation a (exact in RGB565: red and blue name the
// animation, green the frame).
uint32_t AnimColour(int a, int f) {
    return (uint32_t(a % 32) << 19) | (uint32_t(f & 63) << 10) | (uint32_t(a / 32 + 1) << 3);
}
constexpr uint16_t kIconPixel = 0x07E0;  // pure green

std::vector<uint8_t> AnimFile(int a, int frameCount) {
    std::vector<RgbaImage> frames;
    for (int f = 0; f < frameCount; ++f) frames.push_back(Solid(kSide, kSide, AnimColour(a, f)));
    std::string err;
    std::vector<uint8_t> bytes = BuildTca(frames, false, 0, 0, &err);
    EXPECT_FALSE(bytes.empty()) << err;
    return bytes;
}

std::string AnimPath(int a) {
    char path[32];
    std::snprintf(path, sizeof path, "cursor/%02d.tca", a);
    return path;
}

// What a canvas pixel shows: the animation and frame drawn there, -1 / -1 when
// nothing covers it, -2 for the dragged item icon.
struct Shown {
    int anim = -1, frame = -1;
    bool operator==(const Shown& o) const { return anim == o.anim && frame == o.frame; }
};
std::ostream& operator<<(std::ostream& os, const Shown& s) { return os << "anim " << s.anim << " frame " << s.frame; }

Shown At(const WCanvas& c, int x, int y) {
    if (c.RemainingAt(x, y) == 255) return {};
    const uint16_t p = c.PixelAt(x, y);
    if (p == kIconPixel) return {-2, 0};
    return {(p >> 11) + 32 * ((p & 31) - 1), (p >> 5) & 63};
}

class GameCursorTest : public SceneFixture {
protected:
    // Frame counts of the animations in the pack.
    std::map<int, int> counts = {{0, 2}, {1, 2}, {2, 2}, {4, 2}, {14, 3}, {16, 2}, {18, 3}, {57, 3}, {58, 2}, {31, 4}};

    void SetUp() override {
        SceneFixture::SetUp();
        WEngine_SetHeadless(true);
        // The application's view origin as it hands it down: the game area at
        // (10, 20) on its back canvas, the map view drawn at (5, 7).
        g_viewOrigin = [this] { return view; };
        canvas = std::make_unique<WCanvas>(WinGame::kOverlayW, WinGame::kOverlayH);
    }
    void TearDown() override {
        cursor.reset();
        pack.reset();
        g_viewOrigin = nullptr;
        SceneFixture::TearDown();
    }

    // Mounts "cursor.dat" with the animations of `counts` (plus `extra` members)
    // and makes the cursor from it.
    void MakeCursor(const MemoryPack::Members& extra = {}) {
        MemoryPack::Members members = extra;
        for (const auto& [a, n] : counts) members[AnimPath(a)] = AnimFile(a, n);
        pack = std::make_unique<MemoryPack>("cursor.dat", members);
        cursor = std::make_unique<GameCursor>();
    }

    // One loop frame: a fresh canvas frame, then the pointer for (x, y).
    void Frame(int x = 100, int y = 100) {
        canvas->Clear(0);
        cursor->Draw(canvas.get(), x, y);
    }
    // What the pointer's top-left pixel shows for a pointer drawn at (100, 100).
    Shown Pointer() const { return At(*canvas, 110, 120); }

    ViewOrigin view{10, 20, 5, 7, false};
    std::unique_ptr<MemoryPack> pack;
    std::unique_ptr<GameCursor> cursor;
    std::unique_ptr<WCanvas> canvas;
};

TEST_F(GameCursorTest, LoadsEachAnimationWhenFirstShownAndClosesThePack) {
    RgbaImage pic = Solid(3, 3, 0xFF0000);
    MemoryPack::Members extra = {{"cursor/01.tcb", BuildTcb(pic)}, {"cursor/70.tca", {'T', 'C', 'A', ' ', 9, 0}}};
    counts[79] = 1;
    ClearMissingDataReport();
    MakeCursor(extra);
    EXPECT_EQ(WFile::DataFileRefCount("cursor.dat"), 1);  // only the test's own mount
    EXPECT_TRUE(cursor->picture.HasPicture());
    EXPECT_EQ(cursor->mode, 0);
    EXPECT_STREQ(cursor->command, "");
    const int expectNext[GameCursor::kTransitionCount] = {24, 0, 31, 0,  7, 0,  25, 0,  15, 0,  29, 0, 1, 0, 8,
                                                          0,  4, 0,  30, 0, 27, 0,  28, 0,  26, 0,  5, 0, 3, 0};
    for (int k = 0; k < GameCursor::kTransitionCount; ++k) EXPECT_EQ(cursor->next_mode[k], expectNext[k]) << k + 41;
    // The plain pointer is read with the picture; no other animation is read
    // before it is shown.
    ASSERT_NE(cursor->anims[0], nullptr);
    for (int i = 1; i < GameCursor::kAnimCount; ++i) EXPECT_EQ(cursor->anims[i], nullptr) << i;
    Frame();
    EXPECT_EQ(Pointer(), (Shown{0, 0}));
    for (int i = 1; i < GameCursor::kAnimCount; ++i) EXPECT_EQ(cursor->anims[i], nullptr) << i;
    EXPECT_EQ(WFile::DataFileRefCount("cursor.dat"), 1);
    EXPECT_EQ(MissingDataReport().size(), 0u);

    // Each animation as first asked for: loaded, missing or broken (reported
    // once, by the pointer), or out of the range.
    struct Case {
        int anim, frames;
    };
    for (const Case& c : {Case{57, 3}, Case{79, 1}, Case{3, 0}, Case{70, 0}, Case{80, 0}, Case{-1, 0}}) {
        EXPECT_EQ(cursor->FrameCount(c.anim), c.frames) << c.anim;
        if (c.anim >= 0 && c.anim < GameCursor::kAnimCount) {
            EXPECT_NE(cursor->anims[c.anim], nullptr) << c.anim;
        }
    }
    std::vector<MissingDataEntry> report = MissingDataReport();
    ASSERT_EQ(report.size(), 2u);
    EXPECT_EQ(report[0].file, "cursor/03.tca");
    EXPECT_EQ(report[1].file, "cursor/70.tca");
    for (const MissingDataEntry& e : report) EXPECT_EQ(e.asker, "GameCursor") << e.file;
    EXPECT_EQ(WFile::DataFileRefCount("cursor.dat"), 1);

    // What was read once is not read again: the pack gone, animation 0 still
    // draws from what it holds, and a file that failed stays without frames
    // even when a pack that has it comes.
    const TcaAnimation* first = cursor->anims[0].get();
    pack.reset();
    MemoryPack other("cursor.dat", {{AnimPath(3), AnimFile(3, 2)}});
    Frame();
    EXPECT_EQ(cursor->anims[0].get(), first);
    EXPECT_EQ(Pointer().anim, 0);
    EXPECT_EQ(cursor->FrameCount(3), 0);
    cursor->SetMode(3);
    Frame();
    EXPECT_EQ(Pointer().anim, 0);  // the pointer at rest in its place
}

TEST_F(GameCursorTest, TeamInvitationEntersLoopsAndLeaves) {
    MakeCursor();
    cursor->SetMode(57);
    // The enter animation shows one frame per loop frame, then mode 4 loops at
    // one frame per six.
    const std::vector<Shown> expect = {
        {57, 0}, {57, 1}, {57, 2},                                  // enter
        {4, 0},  {4, 1},  {4, 1},  {4, 1}, {4, 1}, {4, 1}, {4, 1},  // steady
        {4, 0},  {4, 0},  {4, 0},  {4, 0}, {4, 0}, {4, 0}, {4, 1},
    };
    for (size_t i = 0; i < expect.size(); ++i) {
        Frame();
        EXPECT_EQ(Pointer(), expect[i]) << "loop frame " << i;
    }
    EXPECT_EQ(cursor->mode, 4);
    // The team button again: the leave animation, then the normal pointer.
    cursor->LeaveMode();
    EXPECT_EQ(cursor->mode, 58);
    Frame();
    EXPECT_EQ(Pointer(), (Shown{58, 0}));
    Frame();
    EXPECT_EQ(Pointer(), (Shown{58, 1}));
    EXPECT_EQ(cursor->mode, 0);
    Frame();
    EXPECT_EQ(Pointer().anim, 0);
}

TEST_F(GameCursorTest, LeaveModeFollowsTheModeTable) {
    MakeCursor();
    struct Case {
        int from, to;
    } cases[] = {
        {1, 54},
        {53, 54},
        {3, 70},
        {69, 70},
        {4, 58},
        {57, 58},
        {5, 68},
        {67, 68},
        {7, 46},
        {45, 46},
        {8, 56},
        {55, 56},
        {15, 50},
        {24, 42},
        {41, 42},
        {25, 48},
        {47, 48},
        {26, 66},
        {65, 66},
        {27, 62},
        {61, 62},
        {28, 64},
        {63, 64},
        {29, 52},
        {51, 52},
        {31, 44},
        {43, 44},
        // straight to the normal pointer
        {2, 0},
        {6, 0},
        {9, 0},
        {14, 0},
        {16, 0},
        {17, 0},
        {19, 0},
        {23, 0},
        {32, 0},
        {40, 0},
        {49, 0},
        // unchanged
        {0, 0},
        {18, 18},
        {30, 30},
        {59, 59},
        {42, 42},
        {56, 56},
        {70, 70},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.from);
        cursor->mode = c.from;
        for (int& f : cursor->frames) f = 1;
        cursor->LeaveMode();
        EXPECT_EQ(cursor->mode, c.to);
        // A new mode starts at its first frame; an unchanged one keeps running.
        EXPECT_EQ(cursor->frames[c.to], c.to == c.from ? 1 : 0);
    }
    for (int bad : {-1, -1000, 71, 79, 1000}) {
        cursor->mode = bad;
        cursor->LeaveMode();
        EXPECT_EQ(cursor->mode, 0) << bad;
    }
}

TEST_F(GameCursorTest, SetModeRestartsTheAnimationAndCopiesTheCommand) {
    MakeCursor();
    cursor->frames[5] = 3;
    cursor->SetMode(5, "exchange");
    EXPECT_EQ(cursor->mode, 5);
    EXPECT_EQ(cursor->frames[5], 0);
    EXPECT_STREQ(cursor->command, "exchange");
    cursor->SetMode(67);  // no text: the command stays
    EXPECT_STREQ(cursor->command, "exchange");

    const std::string longText(300, 'x');
    cursor->SetMode(2, longText.c_str());
    EXPECT_EQ(std::strlen(cursor->command), 99u);
    EXPECT_EQ(std::string(cursor->command), longText.substr(0, 99));

    for (int bad : {-1, 71, 80, 100000}) {
        cursor->SetMode(bad);
        EXPECT_EQ(cursor->mode, 0) << bad;
    }
}

TEST_F(GameCursorTest, DrawPlacesThePointerAndWhatItDrags) {
    RgbaImage icon = Solid(kIconSide, kIconSide, 0x00FF00);
    MemoryPack items("item.dat", {{"item/5.tcb", BuildTcb(icon)}});
    g_itemIcons[5] = std::make_unique<TcbImage>();
    ASSERT_EQ(g_itemIcons[5]->Load("item/5.tcb"), 0);
    g_itemIcons[5]->sprite.SetUserData(7);
    MakeCursor();

    // P = (100 + 10, 100 + 20). "low" = drawn 2 pixels lower.
    struct Case {
        int mode, dragId, variant;
        bool held;
        int anim;   // the pointer animation drawn
        bool low;   // pointer 2 pixels lower
        bool icon;  // the item icon drawn with it
    } cases[] =
        {
            {0, 0, 0, false, 0, false, false},
            {0, 0, 0, true, 0, true, false},
            {2, 0, 0, true, 2, true, false},
            {3, 0, 0, false, 0, false, false},  // no animation 3: the normal pointer instead
            {16, 5, 0, false, 16, false, true},
            {23, 5, 0, true, 16, true, true},    // the icon moves with the pointer
            {19, 0, 0, false, 0, false, false},  // nothing dragged: its own (missing) animation, so 0
            {16, 0, 0, true, 16, true, false},
            {32, 20000, 0, false, 16, false, false},  // no such icon: the pointer alone
            {32, 6, 0, false, 16, false, false},      // an icon never loaded
            {17, 101, 0, true, 0, true, false},       // a skill with no picture: the pointer alone
            {22, 3, 0, false, 0, false, false},
            {33, 1, 0, true, 0, true, false},    // the shortcut bar gives no icon
            {14, 0, 1, true, 14, false, false},  // mode 14 never moves down
            {14, 0, 0, true, 1, false, false},
        };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "mode " << c.mode << " drag " << c.dragId << " held " << c.held);
        cursor->SetMode(c.mode);
        cursor->drag_id = c.dragId;
        cursor->variant = c.variant;
        view.button_held = c.held;
        canvas->all_change = 0;
        Frame(100, 100);
        EXPECT_EQ(cursor->mouse_x, 100);
        EXPECT_EQ(cursor->mouse_y, 100);
        const int top = c.low ? 122 : 120;
        EXPECT_EQ(At(*canvas, 110, top).anim, c.anim);
        EXPECT_EQ(At(*canvas, 110 + kSide - 1, top + kSide - 1).anim, c.anim);
        EXPECT_EQ(At(*canvas, 110 + kSide, top).anim, c.icon ? -2 : -1);
        EXPECT_EQ(At(*canvas, 110 + kIconSide - 1, top + kIconSide - 1).anim, c.icon ? -2 : -1);
        EXPECT_EQ(At(*canvas, 110 + kIconSide, top + kIconSide).anim, -1);
        if (c.low) {
            EXPECT_EQ(At(*canvas, 110 + kIconSide - 1, 120).anim, -1);  // nothing above
        }
        if (c.icon) {
            EXPECT_EQ(g_itemIcons[5]->sprite.GetUserData(), 255);
        }
        EXPECT_EQ(canvas->change, 0);  // the redraw flag is lowered afterwards
    }
    // The redraw flag stays raised while the whole canvas is being redrawn.
    canvas->all_change = 1;
    Frame();
    EXPECT_EQ(canvas->change, 1);
    g_itemIcons[5].reset();
}

TEST_F(GameCursorTest, WalkMarkerPlaysOnTheTargetCellThenEnds) {
    MakeCursor();
    SceneObjects().hero.Make();
    g_hero->x = 100;
    g_hero->y = 100;
    cursor->SetMode(18);
    cursor->cell_x = 98;
    cursor->cell_y = 103;
    // ((98 - 100) * 48 + 430 + 5, (100 - 103) * 32 + 302 + 7): map y grows upwards.
    const int mx = 339, my = 213;
    // The marker shows each frame for two loop frames; it ends on its last frame.
    const std::vector<int> markerFrames = {0, 1, 1, 2};
    const std::vector<int> pointerFrames = {0, 1, 1, 0};  // animation 0 runs along
    for (size_t i = 0; i < markerFrames.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(cursor->mode, 18);
        Frame();
        EXPECT_EQ(At(*canvas, mx, my), (Shown{18, markerFrames[i]}));
        EXPECT_EQ(Pointer(), (Shown{0, pointerFrames[i]}));
    }
    EXPECT_EQ(cursor->mode, 0);
    Frame();
    EXPECT_EQ(At(*canvas, mx, my).anim, -1);

    // Leaving the mode does not stop the marker.
    cursor->SetMode(18);
    cursor->LeaveMode();
    EXPECT_EQ(cursor->mode, 18);
}

TEST_F(GameCursorTest, FrozenAndTransitionModesTick) {
    MakeCursor();
    cursor->SetMode(31);
    cursor->frames[31] = 2;
    for (int i = 0; i < 20; ++i) Frame();
    EXPECT_EQ(cursor->mode, 31);
    EXPECT_EQ(cursor->frames[31], 2);
    EXPECT_EQ(cursor->tick, 0);

    // Steady modes step every sixth tick, whatever the frame count.
    cursor->SetMode(14);
    cursor->tick = 0;
    std::vector<int> seen;
    for (int i = 0; i < 13; ++i) {
        cursor->Tick();
        seen.push_back(cursor->frames[14]);
    }
    EXPECT_EQ(seen, (std::vector<int>{1, 1, 1, 1, 1, 1, 2, 2, 2, 2, 2, 2, 0}));

    // A transition ticks every call and ignores the divider.
    cursor->tick = 3;
    cursor->SetMode(57);
    cursor->Tick();
    cursor->Tick();
    EXPECT_EQ(cursor->mode, 57);
    EXPECT_EQ(cursor->frames[57], 2);
    cursor->Tick();
    EXPECT_EQ(cursor->mode, 4);
    EXPECT_EQ(cursor->frames[4], 0);
    EXPECT_EQ(cursor->tick, 3);
}

TEST_F(GameCursorTest, MissingPicturesNeverStopTheCursor) {
    // No pack at all: every animation is empty.
    cursor = std::make_unique<GameCursor>();
    SceneObjects().hero.Make();
    for (int m = 0; m <= GameCursor::kLastMode; ++m) {
        cursor->SetMode(m);
        cursor->drag_id = 1;
        Frame();
        EXPECT_EQ(Pointer().anim, -1) << m;
    }
    // An enter animation that is missing is over at once; so is a leave
    // animation, and the walk marker.
    cursor->SetMode(57);
    Frame();
    EXPECT_EQ(cursor->mode, 4);
    cursor->LeaveMode();
    Frame();
    EXPECT_EQ(cursor->mode, 0);
    cursor->SetMode(18);
    Frame();
    EXPECT_EQ(cursor->mode, 0);
    // Modes written from outside the range are put back to the pointer.
    cursor->mode = 75;
    Frame();
    EXPECT_EQ(cursor->mode, 0);
    cursor->mode = -3;
    cursor->Tick();
    EXPECT_EQ(cursor->mode, 0);
    // No canvas: the animations still move.
    cursor->SetMode(57);
    cursor->Draw(nullptr, 1, 2);
    EXPECT_EQ(cursor->mode, 4);
    EXPECT_EQ(cursor->mouse_x, 1);
}

TEST_F(GameCursorTest, WorksWithoutTheApplication) {
    MakeCursor();
    g_viewOrigin = nullptr;  // no application to hand its origin down
    Frame(30, 40);
    EXPECT_EQ(At(*canvas, 30, 40).anim, 0);
}

}  // namespace
