// The button: left and right clicks with their callbacks and parent
// notifications, the cancelled click, the enabled and visible rules, the tip and
// the tooltip hook, and key bindings.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "core/InputState.h"
#include "engine/WTypes.h"
#include "ui/DescPopup.h"
#include "ui/MenuWindow.h"
#include "ui/UiButton.h"
#include "ui/UiHotKey.h"

namespace {

class TestButton : public UiButton {
public:
    using UiButton::UiButton;
    int Render(WCanvas*, int, int) override { return 0; }
};

class Holder : public UiControl {
public:
    using UiControl::UiControl;
    int Render(WCanvas*, int, int) override { return 0; }
};

std::vector<std::string> g_calls;
ControlCallback Logger(const char* name) {
    return [name](int a, int b) {
        g_calls.push_back(std::string(name) + "(" + std::to_string(a) + "," + std::to_string(b) + ")");
    };
}

std::vector<std::pair<std::string, LPARAM>> g_tips;
void RecordTip(const char* text, LPARAM point) { g_tips.emplace_back(text, point); }

class UiButtonTest : public ::testing::Test {
protected:
    void SetUp() override {
        g_calls.clear();
        g_tips.clear();
        saved_mods = g_keyMods;
        g_keyMods = &mods;
        saved_hook = g_tooltipHook;
    }
    void TearDown() override {
        g_keyMods = saved_mods;
        g_tooltipHook = saved_hook;
    }
    // A button at (20, 30) 40 x 20 inside a holder at (5, 5) of a window at (100, 200).
    void Wire(UiButton& b) {
        b.CallbackSlot::Set(Logger("click"));
        b.NotifySlot::Set(Logger("notify"));
        b.ClickHandler::SetCallback(Logger("rclick"));
        b.ClickHandler::SetNotify(Logger("rnotify"));
        b.UiControl::SetCallback(Logger("own"));
    }
    MenuWindow win{100, 200, 300, 300};
    Holder holder{&win, 5, 5, 200, 200};
    KeyModifiers mods;
    KeyModifiers* saved_mods = nullptr;
    TooltipHook saved_hook = nullptr;
    const LPARAM on = MakeMouseLParam(130, 240);   // inside the button
    const LPARAM off = MakeMouseLParam(180, 240);  // beside it
};

}  // namespace

TEST_F(UiButtonTest, ClickRunsTheCallbackBeforeTheParentNotification) {
    TestButton b(&win, 20, 30, 40, 20, 0, &holder);
    Wire(b);
    EXPECT_EQ(b.OnLButtonDown(0, off), 0);
    EXPECT_FALSE(b.IsPressed());
    EXPECT_EQ(b.OnLButtonDown(0, on), 1);
    EXPECT_TRUE(b.IsPressed());
    EXPECT_EQ(b.IsDown(), 1);
    EXPECT_EQ(b.OnLButtonUp(0, on), 1);
    EXPECT_EQ(g_calls, (std::vector<std::string>{"click(0,0)", "notify(0,0)"}));
    EXPECT_FALSE(b.IsPressed());
    EXPECT_EQ(b.IsDown(), 0);
    // A release without a press does nothing but still reports the hit.
    EXPECT_EQ(b.OnLButtonUp(0, on), 1);
    EXPECT_EQ(g_calls.size(), 2u);
}

TEST_F(UiButtonTest, ReleaseOffTheButtonCancelsTheClick) {
    TestButton b(&win, 20, 30, 40, 20, 0, &holder);
    Wire(b);
    b.OnLButtonDown(0, on);
    EXPECT_EQ(b.OnMouseMove(0, off), 0);
    EXPECT_EQ(b.OnLButtonUp(0, off), 0);
    EXPECT_TRUE(g_calls.empty());
    EXPECT_FALSE(b.IsPressed());
    EXPECT_EQ(b.IsDown(), 0);
}

TEST_F(UiButtonTest, NotificationNeedsAParentAndCallbackNeedsAnOwner) {
    TestButton top(&win, 25, 35, 40, 20);  // on the window itself: same screen rectangle
    Wire(top);
    top.OnLButtonDown(0, on);
    top.OnLButtonUp(0, on);
    EXPECT_EQ(g_calls, std::vector<std::string>{"click(0,0)"});
    g_calls.clear();
    TestButton orphan(nullptr, 125, 235, 40, 20, 0, nullptr);
    Wire(orphan);
    orphan.OnLButtonDown(0, on);
    EXPECT_EQ(orphan.OnLButtonUp(0, on), 1);
    EXPECT_TRUE(g_calls.empty());
}

TEST_F(UiButtonTest, EnabledAndVisibleRules) {
    TestButton b(&win, 20, 30, 40, 20, 0, &holder);
    Wire(b);
    b.SetEnabled(false);
    EXPECT_EQ(b.OnLButtonDown(0, on), 0);
    EXPECT_EQ(b.RightPress(0, on), 0);
    EXPECT_EQ(b.OnMouseMove(0, on), 0);
    EXPECT_EQ(b.IsDown(), 0);
    // Hidden but enabled: still clicks.
    b.SetEnabled(true);
    b.SetVisible(false);
    EXPECT_EQ(b.OnLButtonDown(0, on), 1);
    EXPECT_EQ(b.OnLButtonUp(0, on), 1);
    EXPECT_EQ(g_calls, (std::vector<std::string>{"click(0,0)", "notify(0,0)"}));
}

TEST_F(UiButtonTest, RightClickUsesTheClickHandlerPart) {
    TestButton b(&win, 20, 30, 40, 20, 0, &holder);
    Wire(b);
    EXPECT_EQ(b.RightRelease(0, on), 1);  // no press before it
    EXPECT_EQ(b.RightRelease(0, off), 0);
    EXPECT_TRUE(g_calls.empty());
    EXPECT_EQ(b.RightPress(0, on), 1);
    EXPECT_EQ(b.armed, 1);
    EXPECT_EQ(b.IsDown(), 1);
    EXPECT_FALSE(b.IsPressed());
    EXPECT_EQ(b.RightRelease(0, on), 1);
    EXPECT_EQ(g_calls, (std::vector<std::string>{"rclick(0,0)", "rnotify(0,0)"}));
    EXPECT_EQ(b.armed, 0);
    EXPECT_EQ(b.IsDown(), 0);
    g_calls.clear();
    b.RightPress(0, on);
    EXPECT_EQ(b.RightRelease(0, off), 0);  // released elsewhere: cancelled
    EXPECT_TRUE(g_calls.empty());
    EXPECT_EQ(b.armed, 0);
}

TEST_F(UiButtonTest, TipIsCutAndShownAtTheButtonsCorner) {
    TestButton b(&win, 20, 30, 40, 20);
    const struct {
        const char* text;
        const char* kept;
    } cases[] = {
        {"abcdefghijklmnopqrstuvwxyz0123", "abcdefghijklmnopqrstuvw"},
        {"short", "short"},
        {"", ""},
        {"aaaaaaaaaaaaaaaaaaaaa\xc3\xa9z", "aaaaaaaaaaaaaaaaaaaaa\xc3\xa9"},
        {"aaaaaaaaaaaaaaaaaaaaaa\xc3\xa9z", "aaaaaaaaaaaaaaaaaaaaaa"},  // no half character
    };
    for (const auto& c : cases) {
        b.SetTooltip(c.text);
        EXPECT_STREQ(b.GetTooltip(), c.kept);
    }
    b.SetTooltip("Close");
    b.OnMouseMove(0, MakeMouseLParam(130, 240));  // no hook: nothing to call
    g_tooltipHook = &RecordTip;
    EXPECT_EQ(b.OnMouseMove(0, MakeMouseLParam(310, 240)), 0);
    EXPECT_TRUE(g_tips.empty());
    EXPECT_EQ(b.OnMouseMove(0, MakeMouseLParam(135, 245)), 1);
    ASSERT_EQ(g_tips.size(), 1u);
    EXPECT_EQ(g_tips[0].first, "Close");
    EXPECT_EQ(g_tips[0].second, MakeMouseLParam(120, 230));  // the corner, not the pointer
    EXPECT_TRUE(b.IsHover());
}

TEST_F(UiButtonTest, KeyBindingClicksFromACharacterWithTheSameModifiers) {
    TestButton b(&win, 20, 30, 40, 20, 0, &holder);
    EXPECT_EQ(b.OnChar('k', 0), 0);  // no binding
    EXPECT_EQ(b.GetHotKey(), nullptr);

    mods.ctrl = 1;
    UiHotKey key = UiHotKey::Create('k', KF_ALTDOWN_LPARAM);
    EXPECT_EQ(key.key, uint32_t('k'));
    EXPECT_EQ(key.mods, UiHotKey::kLeftCtrl | UiHotKey::kRightCtrlOrAlt);
    EXPECT_EQ(key.owner, nullptr);
    EXPECT_EQ(key.target, nullptr);
    key.owner = &win;
    key.target = &holder;
    key.CallbackSlot::Set(Logger("key-click"));
    key.NotifySlot::Set(Logger("key-notify"));
    b.SetHotKey(&key);
    ASSERT_NE(b.GetHotKey(), nullptr);
    EXPECT_NE(b.GetHotKey(), &key);  // a copy
    EXPECT_TRUE(b.GetHotKey()->Equals(key));

    const struct {
        WPARAM ch;
        uint8_t ctrl, shift;
        LPARAM lParam;
        int result;
    } cases[] = {
        {'k', 1, 0, KF_ALTDOWN_LPARAM, 1}, {'k', 1, 0, 0, 0},  // Alt missing
        {'k', 0, 0, KF_ALTDOWN_LPARAM, 0},                     // Ctrl missing
        {'k', 1, 1, KF_ALTDOWN_LPARAM, 0},                     // Shift extra
        {'j', 1, 0, KF_ALTDOWN_LPARAM, 0},                     // another key
    };
    for (const auto& c : cases) {
        g_calls.clear();
        mods.ctrl = c.ctrl;
        mods.shift = c.shift;
        EXPECT_EQ(b.OnChar(c.ch, c.lParam), c.result) << char(c.ch);
        if (c.result)
            EXPECT_EQ(g_calls, (std::vector<std::string>{"key-notify(0,0)", "key-click(0,0)"}));
        else
            EXPECT_TRUE(g_calls.empty());
    }

    // A matching key whose actions have no object runs nothing.
    UiHotKey bare = UiHotKey::Create('z', 0);
    bare.CallbackSlot::Set(Logger("x"));
    mods.ctrl = 0;
    mods.shift = 0;
    g_calls.clear();
    EXPECT_EQ(bare.Dispatch('z', 0), 0);
    EXPECT_TRUE(g_calls.empty());
    g_keyMods = nullptr;  // no key state yet: no modifiers
    EXPECT_EQ(UiHotKey::ReadMods(0), 0u);
    b.SetHotKey(nullptr);
    EXPECT_EQ(b.GetHotKey(), nullptr);
}

TEST_F(UiButtonTest, SetDownMarksDirtyAndTheOwnCallbackIsNotAClick) {
    TestButton b(&win, 20, 30, 40, 20, 0, &holder);
    Wire(b);
    b.geom.dirty = 0;
    b.SetDown(1);
    EXPECT_EQ(b.IsDown(), 1);
    EXPECT_EQ(b.geom.dirty, 1);
    EXPECT_TRUE(b.UiControl::GetCallback());
    EXPECT_TRUE(b.ClickHandler::GetCallback());
    b.OnLButtonDown(0, on);
    b.OnLButtonUp(0, on);
    for (const std::string& c : g_calls) EXPECT_NE(c, "own(0,0)");
}
