// The panel: mouse events go to the children in order and fall back to the
// panel's own hit test, keys only with the focus, drawing only when visible.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/WTypes.h"
#include "ui/MenuWindow.h"
#include "ui/UiPanel.h"

namespace {

std::vector<std::string> g_log;

// A child that logs every event and answers with a set result.
class ProbeChild : public UiControl {
public:
    ProbeChild(MenuWindow* w, const char* name, UiElement* parent) : UiControl(w, 0, 0, 5, 5, 0, parent), name(name) {}
    int Log(const char* what) {
        g_log.push_back(name + ":" + what);
        return result;
    }
    int OnMouseMove(WPARAM, LPARAM) override { return Log("move"); }
    int OnLButtonUp(WPARAM, LPARAM) override { return Log("up"); }
    int OnLButtonDown(WPARAM, LPARAM) override { return Log("down"); }
    int OnChar(WPARAM, LPARAM) override { return Log("char"); }
    int OnKeyDown(WPARAM, LPARAM) override { return Log("key"); }
    int Render(WCanvas*, int mode, int a) override {
        last_mode = mode;
        last_alpha = a;
        return Log("render");
    }
    std::string name;
    int result = 0;
    int last_mode = -1;
    int last_alpha = -1;
};

class TestPanel : public UiPanel {
public:
    TestPanel(MenuWindow* w) : UiPanel(w, 10, 20, 50, 40), a(w, "a", this), b(w, "b", this) {
        children = {&a, nullptr, &b};
    }
    int Sync(bool) override { return 0; }
    ProbeChild a, b;
};

class UiPanelTest : public ::testing::Test {
protected:
    void SetUp() override { g_log.clear(); }
    MenuWindow win{100, 100, 300, 300};
};

}  // namespace

TEST_F(UiPanelTest, MouseEventsGoToChildrenInOrderThenThePanelsOwnHit) {
    TestPanel p(&win);
    EXPECT_EQ(p.GetChildCount(), 3);
    const LPARAM inside = MakeMouseLParam(115, 125), outside = MakeMouseLParam(10, 10);
    using Slot = int (UiControl::*)(WPARAM, LPARAM);
    const struct {
        Slot slot;
        const char* name;
    } slots[] = {
        {&UiControl::OnMouseMove, "move"}, {&UiControl::OnLButtonUp, "up"}, {&UiControl::OnLButtonDown, "down"}};
    for (const auto& s : slots) {
        SCOPED_TRACE(s.name);
        // No child takes it: the panel's own hit test decides.
        g_log.clear();
        p.a.result = p.b.result = 0;
        EXPECT_EQ((p.*s.slot)(0, inside), 1);
        EXPECT_TRUE(p.IsHover());
        EXPECT_EQ((p.*s.slot)(0, outside), 0);
        EXPECT_FALSE(p.IsHover());
        EXPECT_EQ(g_log.size(), 4u);  // both children asked each time
        // The first child that takes it ends the offering with its result.
        g_log.clear();
        p.a.result = 7;
        p.b.result = 9;
        EXPECT_EQ((p.*s.slot)(0, outside), 7);
        EXPECT_EQ(g_log, std::vector<std::string>{std::string("a:") + s.name});
        p.a.result = 0;
        g_log.clear();
        EXPECT_EQ((p.*s.slot)(0, outside), 9);
        EXPECT_EQ(g_log.size(), 2u);
    }
}

TEST_F(UiPanelTest, DisabledOrHiddenPanelForwardsNothing) {
    TestPanel p(&win);
    p.a.result = 1;
    p.SetFocus(true);
    const LPARAM inside = MakeMouseLParam(115, 125);
    for (int hidden = 0; hidden < 2; ++hidden) {
        p.SetEnabled(hidden != 0);
        p.SetVisible(hidden == 0);
        EXPECT_EQ(p.OnMouseMove(0, inside), 0);
        EXPECT_EQ(p.OnLButtonDown(0, inside), 0);
        EXPECT_EQ(p.OnLButtonUp(0, inside), 0);
        EXPECT_EQ(p.OnChar('x', 0), 0);
        EXPECT_EQ(p.OnKeyDown(VK_RETURN, 0), 0);
    }
    EXPECT_TRUE(g_log.empty());
}

TEST_F(UiPanelTest, KeysReachTheChildrenOnlyWithTheFocus) {
    TestPanel p(&win);
    EXPECT_FALSE(p.HasFocus());
    p.b.result = 3;
    EXPECT_EQ(p.OnChar('x', 0), 0);
    EXPECT_EQ(p.OnKeyDown(VK_LEFT, 0), 0);
    EXPECT_TRUE(g_log.empty());
    p.SetFocus(true);
    EXPECT_TRUE(p.HasFocus());
    EXPECT_EQ(p.OnChar('x', 0), 3);
    EXPECT_EQ(p.OnKeyDown(VK_LEFT, 0), 3);
    EXPECT_EQ(g_log, (std::vector<std::string>{"a:char", "b:char", "a:key", "b:key"}));
    // No child takes it: no hit test of its own.
    p.b.result = 0;
    EXPECT_EQ(p.OnChar('x', MakeMouseLParam(115, 125)), 0);
    p.SetFocus(false);
    EXPECT_FALSE(p.HasFocus());
}

TEST_F(UiPanelTest, RenderPassesItsArgumentsOnlyWhenVisible) {
    TestPanel p(&win);
    p.a.SetDrawMode(4);
    p.a.SetAlpha(10);
    EXPECT_EQ(p.Render(nullptr, 3, 128), 0);
    EXPECT_EQ(g_log, (std::vector<std::string>{"a:render", "b:render"}));
    EXPECT_EQ(p.a.last_mode, 3);  // the panel's arguments, not the child's own
    EXPECT_EQ(p.a.last_alpha, 128);
    EXPECT_EQ(p.Draw(nullptr), 0);  // the base draw does not render
    p.SetVisible(false);
    g_log.clear();
    EXPECT_EQ(p.Render(nullptr, 0, 255), 0);
    EXPECT_TRUE(g_log.empty());
    EXPECT_EQ(p.OnChanged(1, 2), 1);
}
