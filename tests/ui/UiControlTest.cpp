// The control base: construction, positions through the parent chain, hit
// tests with their edges, the enabled and visible rules, style, alpha and the
// callback.
#include <gtest/gtest.h>

#include <vector>

#include "engine/WTypes.h"
#include "ui/MenuWindow.h"
#include "ui/UiControl.h"

namespace {

class TestControl : public UiControl {
public:
    using UiControl::UiControl;
    int Draw(WCanvas* canvas) override {
        if (!visible) return 0;
        return Render(canvas, draw_mode, alpha);
    }
    int Render(WCanvas*, int mode, int a) override {
        ++renders;
        last_mode = mode;
        last_alpha = a;
        return 1;
    }
    int renders = 0;
    int last_mode = -1;
    int last_alpha = -1;
};

class Recorder {
public:
    int OnEvent(int a, int b) {
        calls.push_back({a, b});
        return 1;
    }
    std::vector<std::pair<int, int>> calls;
};

}  // namespace

TEST(UiControlTest, ConstructionDefaultsAndMinimumSize) {
    MenuWindow win(100, 50, 300, 200);
    const struct {
        int w, h, ew, eh;
    } cases[] = {{0, 5, 1, 5}, {-5, 7, 1, 7}, {20, 0, 20, 1}, {20, -3, 20, 1}, {20, 10, 20, 10}};
    for (const auto& c : cases) {
        TestControl ctl(&win, 3, 4, c.w, c.h, 0x11);
        EXPECT_EQ(ctl.geom.w, c.ew);
        EXPECT_EQ(ctl.geom.h, c.eh);
        EXPECT_EQ(ctl.geom.dirty, 1);
        EXPECT_EQ(ctl.geom.draw_depth, 0);
        EXPECT_EQ(ctl.GetOwner(), &win);
        EXPECT_EQ(ctl.GetStyle(), 0x11u);
        EXPECT_TRUE(ctl.IsVisible());
        EXPECT_TRUE(ctl.IsEnabled());
        EXPECT_FALSE(ctl.IsPressed());
        EXPECT_FALSE(ctl.IsHover());
        EXPECT_EQ(ctl.GetAlpha(), 255);
        EXPECT_EQ(ctl.GetDrawMode(), 0);
        EXPECT_FALSE(ctl.GetCallback());
        EXPECT_EQ(ctl.GetParent(), nullptr);
    }
}

TEST(UiControlTest, PositionsAddUpTheParentChain) {
    MenuWindow win(100, 50, 300, 200);
    TestControl panel(&win, 10, 20, 200, 100);
    TestControl inner(&win, 5, 6, 100, 50, 0, &panel);
    TestControl leaf(&win, 1, 2, 10, 10, 0, &inner);
    EXPECT_EQ(panel.GetX(), 10);
    EXPECT_EQ(panel.GetScreenX(), 110);
    EXPECT_EQ(panel.GetScreenY(), 70);
    EXPECT_EQ(leaf.GetX(), 16);
    EXPECT_EQ(leaf.GetY(), 28);
    EXPECT_EQ(leaf.GetScreenX(), 116);
    EXPECT_EQ(leaf.GetScreenY(), 78);
    win.x = 0;  // the window moved
    EXPECT_EQ(leaf.GetScreenX(), 16);

    leaf.SetParent(nullptr);  // ignored
    EXPECT_EQ(leaf.GetParent(), &inner);
    leaf.SetParent(&panel);
    EXPECT_EQ(leaf.GetParent(), &panel);
    EXPECT_EQ(leaf.GetX(), 11);
}

TEST(UiControlTest, HitLocalIncludesEdgesAndClearsHoverOnMiss) {
    MenuWindow win(0, 0, 300, 200);
    TestControl ctl(&win, 0, 0, 20, 10);
    const struct {
        int x, y, hit;
    } cases[] = {{0, 0, 1}, {20, 10, 1}, {10, 5, 1}, {-1, 0, 0}, {21, 0, 0}, {0, -1, 0}, {0, 11, 0}};
    for (const auto& c : cases) {
        ctl.SetHover(true);
        ctl.geom.dirty = 0;
        EXPECT_EQ(ctl.HitLocal(c.x, c.y), c.hit) << c.x << "," << c.y;
        EXPECT_EQ(ctl.IsHover(), c.hit == 1);
        EXPECT_EQ(ctl.geom.dirty, c.hit);
    }
}

TEST(UiControlTest, DisabledControlIsDrawnButTakesNoInput) {
    MenuWindow win(100, 50, 300, 200);
    TestControl ctl(&win, 10, 10, 20, 20);
    ctl.SetEnabled(false);
    const LPARAM on = MakeMouseLParam(115, 65);
    EXPECT_EQ(ctl.OnMouseMove(0, on), 0);
    EXPECT_EQ(ctl.HitScreen(0, on), 0);
    EXPECT_FALSE(ctl.IsHover());
    ctl.pressed = 1;
    EXPECT_EQ(ctl.OnLButtonUp(0, on), 0);
    EXPECT_TRUE(ctl.IsPressed());  // a disabled control keeps its state
    EXPECT_EQ(ctl.OnLButtonDown(0, on), 0);
    EXPECT_EQ(ctl.OnChar('a', 0), 0);
    EXPECT_EQ(ctl.OnKeyDown(VK_RETURN, 0), 0);
    EXPECT_EQ(ctl.Draw(nullptr), 1);
    EXPECT_EQ(ctl.renders, 1);
}

TEST(UiControlTest, HiddenControlIsNotDrawnButHitScreenStillTests) {
    MenuWindow win(100, 50, 300, 200);
    TestControl ctl(&win, 10, 10, 20, 20);
    ctl.SetVisible(false);
    const LPARAM on = MakeMouseLParam(115, 65);
    EXPECT_EQ(ctl.Draw(nullptr), 0);
    EXPECT_EQ(ctl.renders, 0);
    EXPECT_EQ(ctl.OnMouseMove(0, on), 0);
    EXPECT_EQ(ctl.HitScreen(0, on), 1);
    EXPECT_TRUE(ctl.IsHover());
    ctl.pressed = 1;
    ctl.OnLButtonUp(0, on);
    EXPECT_TRUE(ctl.IsPressed());

    ctl.SetVisible(true);
    EXPECT_EQ(ctl.OnMouseMove(0, on), 1);
    EXPECT_EQ(ctl.OnMouseMove(0, MakeMouseLParam(131, 65)), 0);  // one past the right edge
    EXPECT_EQ(ctl.OnLButtonUp(0, on), 0);
    EXPECT_FALSE(ctl.IsPressed());
}

TEST(UiControlTest, ModifyStyleOperations) {
    MenuWindow win(0, 0, 10, 10);
    const struct {
        uint32_t start, bits;
        int op;
        uint32_t style, result;
    } cases[] = {
        {3, 6, 1, 6, 6}, {3, 4, 2, 7, 7}, {3, 6, 4, 2, 6}, {3, 0xFF, 3, 3, 0xFF}, {3, 1, 0, 3, 1},
    };
    for (const auto& c : cases) {
        TestControl ctl(&win, 0, 0, 5, 5, c.start);
        EXPECT_EQ(ctl.ModifyStyle(c.bits, c.op), c.result);
        EXPECT_EQ(ctl.GetStyle(), c.style);
    }
}

TEST(UiControlTest, SetAlphaWrapsModulo255) {
    MenuWindow win(0, 0, 10, 10);
    TestControl ctl(&win, 0, 0, 5, 5);
    const struct {
        int in, stored;
    } cases[] = {{0, 0}, {128, 128}, {255, 255}, {-1, 254}, {-255, 0}, {-256, 254}, {256, 1}, {510, 0}, {511, 1}};
    for (const auto& c : cases) {
        ctl.SetAlpha(c.in);
        EXPECT_EQ(ctl.GetAlpha(), c.stored) << c.in;
    }
    ctl.SetAlpha(INT32_MIN);
    EXPECT_GE(ctl.GetAlpha(), 0);
    EXPECT_LE(ctl.GetAlpha(), 254);
}

TEST(UiControlTest, DrawModeMarksDirtyAndReachesRender) {
    MenuWindow win(0, 0, 10, 10);
    TestControl ctl(&win, 0, 0, 5, 5);
    ctl.geom.dirty = 0;
    ctl.SetDrawMode(3);
    EXPECT_EQ(ctl.geom.dirty, 1);
    ctl.SetAlpha(100);
    ctl.Draw(nullptr);
    EXPECT_EQ(ctl.last_mode, 3);
    EXPECT_EQ(ctl.last_alpha, 100);
}

TEST(UiControlTest, SetCallbackIgnoresEmptyAndCallsTheBoundMember) {
    MenuWindow win(0, 0, 10, 10);
    TestControl ctl(&win, 0, 0, 5, 5);
    Recorder rec;
    ctl.SetCallback(BindMember(&rec, &Recorder::OnEvent));
    ctl.SetCallback(nullptr);
    ctl.SetCallback(BindMember<Recorder, int>(nullptr, &Recorder::OnEvent));
    ASSERT_TRUE(ctl.GetCallback());
    ctl.GetCallback()(3, 4);
    ASSERT_EQ(rec.calls.size(), 1u);
    EXPECT_EQ(rec.calls[0], std::make_pair(3, 4));
}
