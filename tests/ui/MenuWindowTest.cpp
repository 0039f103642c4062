// The window base, the draw guard and a window built the usual way: its own pack
// and the shared pack, the background picture setting its size, drawing through
// the front-to-back canvas.
#include <gtest/gtest.h>

#include <memory>

#include "PictureWriter.h"
#include "engine/WCanvas.h"
#include "support/PictureFixtures.h"
#include "ui/ControlGeom.h"
#include "ui/DrawScope.h"
#include "ui/HideableWindow.h"
#include "ui/MenuWindow.h"
#include "ui/TcbImage.h"

using namespace picture_test;

TEST(MenuWindowTest, ConstructionValues) {
    MenuWindow w(10, 20, 30, 40);
    EXPECT_EQ(w.draw_depth, 0);
    EXPECT_EQ(w.dirty, 1);
    EXPECT_EQ(w.x, 10);
    EXPECT_EQ(w.y, 20);
    EXPECT_EQ(w.w, 30);
    EXPECT_EQ(w.h, 40);
    EXPECT_EQ(w.home_x, -1000);
    EXPECT_EQ(w.home_y, -1000);
    EXPECT_EQ(w.redraw, 1);
    EXPECT_EQ(w.movable, 1);
}

TEST(MenuWindowTest, BaseSwallowsEveryInputAndDrawsNothing) {
    MenuWindow w(0, 0, 100, 100);
    const LPARAM at = MakeMouseLParam(5, 5);
    EXPECT_TRUE(w.IsShown());
    EXPECT_EQ(w.OnLButtonDown(0, at), 1);
    EXPECT_EQ(w.OnLButtonUp(0, at), 1);
    EXPECT_EQ(w.OnMouseMove(0, at), 1);
    EXPECT_EQ(w.OnRButtonDown(0, at), 1);
    EXPECT_EQ(w.OnKeyDown(VK_RETURN, 0), 1);  // passes the key on
    EXPECT_EQ(w.OnHover(5, 5), 1);
    EXPECT_EQ(w.Open(0), 1);
    EXPECT_EQ(w.Reserved(0), 1);
    w.Show(false);
    EXPECT_TRUE(w.IsShown());

    WCanvas canvas(32, 32);
    canvas.change = 0;
    w.Draw(&canvas);
    w.Draw(nullptr);
    EXPECT_EQ(w.DrawOffset(&canvas, 3, 4), 1);
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 32; ++x) ASSERT_EQ(canvas.RemainingAt(x, y), 255) << x << "," << y;
    EXPECT_EQ(canvas.change, 0);
}

TEST(MenuWindowTest, HideableWindowShowsHidesAndResets) {
    struct Counting : HideableWindow {
        using HideableWindow::HideableWindow;
        void OnShownChanged() override {
            ++changes;
            seen_shown = IsShown();
            seen_redraw = redraw;
        }
        int changes = 0;
        bool seen_shown = false;
        int seen_redraw = -1;
    } w(0, 0, 10, 10);
    EXPECT_FALSE(w.IsShown());  // starts hidden
    w.redraw = 0;
    w.Show(true);
    EXPECT_TRUE(w.IsShown());
    EXPECT_EQ(w.changes, 1);
    EXPECT_TRUE(w.seen_shown);  // the hook sees the new flag, before the repaint is asked for
    EXPECT_EQ(w.seen_redraw, 0);
    EXPECT_EQ(w.redraw, 1);

    // The reset hides without the hook and without a repaint.
    w.redraw = 0;
    EXPECT_EQ(w.Open(0), 0);
    EXPECT_FALSE(w.IsShown());
    EXPECT_EQ(w.changes, 1);
    EXPECT_EQ(w.redraw, 0);
}

TEST(MenuWindowTest, HitTestIncludesAllFourEdges) {
    MenuWindow w(100, 50, 40, 30);
    struct Case {
        int x, y;
        bool inside;
    } cases[] = {
        {100, 50, true}, {140, 50, true},  {100, 80, true},  {140, 80, true},  {120, 65, true},
        {99, 60, false}, {141, 60, false}, {120, 49, false}, {120, 81, false}, {141, 81, false},
    };
    for (const Case& c : cases) EXPECT_EQ(w.HitTest(c.x, c.y), c.inside) << c.x << "," << c.y;
    MenuWindow edge(0x7FFFFFF0, 0, 0x7FFFFFFF, 10);  // no wrap at the int limit
    EXPECT_TRUE(edge.HitTest(0x7FFFFFFF, 5));
    EXPECT_FALSE(edge.HitTest(0, 5));
}

namespace {

// Remembers where it was when drawn.
class Probe : public MenuWindow {
public:
    using MenuWindow::MenuWindow;
    void Draw(WCanvas*) override {
        drawn_x = x;
        drawn_y = y;
        ++draws;
    }
    int drawn_x = 0, drawn_y = 0, draws = 0;
};

}  // namespace

TEST(MenuWindowTest, DrawOffsetShiftsOnlyForTheDraw) {
    Probe unset(10, 20, 5, 5);
    EXPECT_EQ(unset.DrawOffset(nullptr, 96, 64), 1);
    EXPECT_EQ(unset.draws, 1);
    EXPECT_EQ(unset.drawn_x, 106);
    EXPECT_EQ(unset.drawn_y, 84);
    EXPECT_EQ(unset.x, 10);
    EXPECT_EQ(unset.y, 20);
    EXPECT_EQ(unset.home_x, 106);  // the first position it was given
    EXPECT_EQ(unset.home_y, 84);

    Probe set(10, 20, 5, 5);
    set.SetPos(1, 2);
    set.DrawOffset(nullptr, 96, 64);
    EXPECT_EQ(set.x, 1);
    EXPECT_EQ(set.home_x, 1);
    EXPECT_EQ(set.home_y, 2);
    set.SetPos(300, 400);  // a later move keeps the home
    EXPECT_EQ(set.home_x, 1);
    EXPECT_EQ(set.home_y, 2);
}

TEST(DrawScopeTest, OutermostCloseClearsDirtyAndRestoresRedrawFlag) {
    WCanvas canvas(8, 8);
    ControlGeom geom;
    geom.Init(nullptr, 1, 2, 3, 4);
    EXPECT_EQ(geom.dirty, 1);
    canvas.change = 2;
    {
        DrawScope outer(&canvas, geom, geom.dirty);
        EXPECT_EQ(geom.draw_depth, 1);
        EXPECT_EQ(outer.saved_redraw, 2);
        canvas.change = 1;
        {
            DrawScope inner(&canvas, geom, geom.dirty);
            EXPECT_EQ(geom.draw_depth, 2);
            canvas.change = 0;
        }
        EXPECT_EQ(geom.draw_depth, 1);
        EXPECT_EQ(geom.dirty, 1);  // still inside the outer draw
        EXPECT_EQ(canvas.change, 1);
    }
    EXPECT_EQ(geom.draw_depth, 0);
    EXPECT_EQ(geom.dirty, 0);
    EXPECT_EQ(canvas.change, 2);

    // Without a canvas, and a window's own counters.
    MenuWindow w(0, 0, 1, 1);
    {
        DrawScope scope(nullptr, w.draw_depth, w.dirty);
        EXPECT_EQ(scope.saved_redraw, 0);
        EXPECT_EQ(w.draw_depth, 1);
    }
    EXPECT_EQ(w.dirty, 0);

    // A canvas-only scope restores the flag and touches nothing else.
    geom.SetDirty(true);
    canvas.change = 1;
    {
        DrawScope bare(&canvas);
        canvas.change = 0;
    }
    EXPECT_EQ(canvas.change, 1);
    EXPECT_EQ(geom.dirty, 1);
}

namespace {

constexpr char kOwnPack[] = "menu/testwin.dat";
constexpr char kSharePack[] = "menu/share.dat";
constexpr int kFallbackW = 40, kFallbackH = 30;  // the test window's controls' extent

// A window built the way every window is: own pack and shared pack opened, the
// background sets the size, the own pack closed again.
class TestWindow : public MenuWindow {
public:
    TestWindow(int px, int py) : MenuWindow(px, py, 0, 0) {
        WFile::OpenDataFile(kOwnPack);
        WFile::OpenDataFile(kSharePack);
        own_refs_while_building = WFile::DataFileRefCount(kOwnPack);
        back.Load("menu/testwin/back.tcb", 0, 0);
        SizeFromFrame(back, kFallbackW, kFallbackH);
        close.Load("menu/share/close.tcb", 0, 0);
        WFile::CloseDataFile(kOwnPack);
    }
    ~TestWindow() override { WFile::CloseDataFile(kSharePack); }
    bool IsShown() override { return shown != 0; }
    void Show(bool flag) override {
        shown = flag ? 1 : 0;
        redraw = 1;
    }
    void Draw(WCanvas* canvas) override {
        if (!canvas || !shown) return;
        canvas->change = 1;
        canvas->SetPos(x + 2, y + 2);  // the close button lies on the background
        if (close.HasPicture()) canvas->Draw(close.sprite, 0);
        canvas->SetPos(x, y);
        if (back.HasPicture()) canvas->Draw(back.sprite, 0);
        redraw = 0;
        if (!canvas->all_change) canvas->change = 0;
    }

    TcbImage back;
    TcbImage close;
    int shown = 0;
    int own_refs_while_building = 0;
};

}  // namespace

TEST(MenuWindowTest, WindowLoadsFromItsPacksAndDrawsFrontToBack) {
    RgbaImage red(20, 10), blue(4, 4);
    red.Fill(0xFF0000);
    blue.Fill(0x0000FF);
    MemoryPack own(kOwnPack, {{"menu/testwin/back.tcb", BuildTcb(red)}});
    MemoryPack share(kSharePack, {{"menu/share/close.tcb", BuildTcb(blue)}});
    ASSERT_EQ(WFile::DataFileRefCount(kOwnPack), 1);

    auto first = std::make_unique<TestWindow>(10, 10);
    auto second = std::make_unique<TestWindow>(15, 12);
    EXPECT_EQ(first->own_refs_while_building, 2);
    EXPECT_EQ(WFile::DataFileRefCount(kOwnPack), 1);  // closed again after building
    EXPECT_EQ(WFile::DataFileRefCount(kSharePack), 3);
    EXPECT_EQ(first->w, 20);
    EXPECT_EQ(first->h, 10);
    EXPECT_EQ(first->plain_frame, 0);
    EXPECT_TRUE(first->HitTest(30, 20));
    EXPECT_FALSE(first->HitTest(31, 20));

    WCanvas canvas(64, 64);
    canvas.Reset();
    first->Draw(&canvas);  // hidden: nothing
    EXPECT_EQ(canvas.RemainingAt(10, 10), 255);
    first->Show(true);
    second->Show(true);
    // The front window draws first and stays on top where they overlap.
    first->Draw(&canvas);
    second->Draw(&canvas);
    EXPECT_EQ(canvas.change, 0);
    EXPECT_EQ(first->redraw, 0);
    const uint16_t redPix = canvas.PixelAt(10, 10);
    const uint16_t bluePix = canvas.PixelAt(12, 12);
    EXPECT_NE(redPix, bluePix);
    EXPECT_EQ(canvas.PixelAt(16, 13), redPix);  // first's background covers second's button
    EXPECT_EQ(canvas.PixelAt(34, 21), redPix);  // second's background where first is not
    EXPECT_EQ(canvas.RemainingAt(9, 9), 255);
    EXPECT_EQ(canvas.RemainingAt(30, 19), 0);

    second.reset();
    first.reset();
    EXPECT_EQ(WFile::DataFileRefCount(kSharePack), 1);
}

// A data set without the window's frame picture: the window still takes its
// controls' extent, draws a plain frame there behind its own parts (nothing of
// the ground shows through, nothing is drawn outside) and takes the presses.
TEST(MenuWindowTest, AWindowWithoutItsFramePictureDrawsAPlainFrameAndTakesItsPresses) {
    RgbaImage blue(4, 4);
    blue.Fill(0x0000FF);
    MemoryPack own(kOwnPack, {{"menu/testwin/other.tcb", BuildTcb(blue)}});  // no back.tcb
    MemoryPack share(kSharePack, {{"menu/share/close.tcb", BuildTcb(blue)}});
    TestWindow window(10, 10);
    EXPECT_EQ(window.w, kFallbackW);
    EXPECT_EQ(window.h, kFallbackH);
    EXPECT_EQ(window.plain_frame, 1);
    EXPECT_TRUE(window.HitTest(10 + kFallbackW / 2, 10 + kFallbackH / 2));

    WCanvas canvas(80, 80);
    canvas.Reset();
    window.Show(true);
    window.DrawOffset(&canvas, 5, 5);
    const uint16_t button = canvas.PixelAt(17, 17);
    for (int y = 0; y < 80; ++y)
        for (int x = 0; x < 80; ++x) {
            const bool inside = x >= 15 && x < 15 + kFallbackW && y >= 15 && y < 15 + kFallbackH;
            ASSERT_EQ(canvas.RemainingAt(x, y), inside ? 0 : 255) << x << "," << y;
            if (inside && !(x >= 17 && x < 21 && y >= 17 && y < 21)) {
                ASSERT_NE(canvas.PixelAt(x, y), button);
            }
        }
    EXPECT_NE(canvas.PixelAt(15, 15), canvas.PixelAt(30, 30)) << "the frame has no rim";
}
