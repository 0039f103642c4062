// What MenuButton and PictureButton share: the state operations, the click at
// the press, the owner's hit test, hover and press steps, the tip and the end
// of the hover through the mouse-move routing. Every case runs on both.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/Audio.h"
#include "core/InputState.h"
#include "engine/WSound.h"
#include "support/UiFixture.h"
#include "ui/DescPopup.h"
#include "ui/MenuButton.h"
#include "ui/MenuWindow.h"
#include "ui/PictureButton.h"

namespace {

using Factory = std::function<std::unique_ptr<ImageButton>(MenuWindow*, int, int, int, int)>;

struct Kind {
    const char* name;
    Factory make;
};

const std::vector<Kind>& Kinds() {
    static const std::vector<Kind> kinds = {
        {"MenuButton",
         [](MenuWindow* o, int x, int y, int w, int h) { return std::make_unique<MenuButton>(o, x, y, w, h); }},
        {"PictureButton",
         [](MenuWindow* o, int x, int y, int w, int h) { return std::make_unique<PictureButton>(o, x, y, w, h, 2); }},
    };
    return kinds;
}

class ImageButtonTest : public UiFixture {
protected:
    void TearDown() override {
        FreeAudio();
        g_sound = nullptr;
        sound_.reset();
        UiFixture::TearDown();
    }
    std::unique_ptr<WSound> sound_;
};

enum class Op { Move, Leave, Down, Up };

}  // namespace

TEST_F(ImageButtonTest, StateOperationsFollowTheTable) {
    struct Case {
        Op op;
        int from, to;
        int clicks;  // handler runs
    } cases[] = {
        {Op::Move, 0, 0, 0},  {Op::Move, 1, 2, 0},  {Op::Move, 2, 2, 0},  {Op::Move, 3, 3, 0},
        {Op::Leave, 0, 0, 0}, {Op::Leave, 1, 1, 0}, {Op::Leave, 2, 1, 0}, {Op::Leave, 3, 1, 0},
        {Op::Down, 0, 0, 0},  {Op::Down, 1, 3, 1},  {Op::Down, 2, 3, 1},  {Op::Down, 3, 3, 1},
        {Op::Up, 0, 0, 0},    {Op::Up, 1, 2, 0},    {Op::Up, 2, 2, 0},    {Op::Up, 3, 2, 0},
    };
    for (const Kind& kind : Kinds()) {
        for (const Case& c : cases) {
            auto b = kind.make(nullptr, 0, 0, 10, 10);
            int clicks = 0;
            int stateAtClick = -1;
            ImageButton* raw = b.get();
            b->on_click = [&] {
                ++clicks;
                stateAtClick = raw->state;
            };
            b->state = c.from;
            b->geom.dirty = 0;
            int result = 0;
            switch (c.op) {
                case Op::Move: result = b->OnMouseMove(0, 0); break;
                case Op::Leave: b->OnMouseLeave(0, 0); break;
                case Op::Down: result = b->OnLButtonDown(0, 0); break;
                case Op::Up: result = b->OnLButtonUp(0, 0); break;
            }
            const std::string what =
                std::string(kind.name) + " op " + std::to_string(int(c.op)) + " from " + std::to_string(c.from);
            EXPECT_EQ(b->state, c.to) << what;
            EXPECT_EQ(clicks, c.clicks) << what;
            if (c.clicks) {
                EXPECT_EQ(stateAtClick, 3) << what;  // pressed before the handler runs
            }
            EXPECT_EQ(b->geom.dirty, 1) << what;
            EXPECT_EQ(result, 0) << what;
        }
        // Without a handler a press still presses.
        auto b = kind.make(nullptr, 0, 0, 10, 10);
        b->OnLButtonDown(0, 0);
        EXPECT_EQ(b->state, 3) << kind.name;
    }
}

TEST_F(ImageButtonTest, HandlerMayReplaceItselfOrDeleteTheButton) {
    for (const Kind& kind : Kinds()) {
        auto b = kind.make(nullptr, 0, 0, 10, 10);
        int first = 0, second = 0;
        ImageButton* raw = b.get();
        b->on_click = [&] {
            ++first;
            raw->on_click = [&] { ++second; };
        };
        b->OnLButtonDown(0, 0);
        b->OnLButtonDown(0, 0);
        EXPECT_EQ(first, 1) << kind.name;
        EXPECT_EQ(second, 1) << kind.name;

        std::unique_ptr<ImageButton> owned = kind.make(nullptr, 0, 0, 10, 10);
        owned->on_click = [&] { owned.reset(); };
        EXPECT_EQ(owned->Press(0, 0), 1) << kind.name;
        EXPECT_EQ(owned, nullptr) << kind.name;
    }
}

TEST_F(ImageButtonTest, HitTestExcludesAllFourEdges) {
    struct Case {
        int x, y;
        bool on;
    } cases[] = {
        {11, 21, true},  {15, 25, true},  {39, 49, true},                                     // inside
        {10, 25, false}, {40, 25, false}, {15, 20, false}, {15, 50, false}, {10, 20, false},  // edges
        {9, 25, false},  {41, 25, false}, {15, 51, false},
    };
    for (const Kind& kind : Kinds()) {
        auto b = kind.make(nullptr, 10, 20, 30, 30);
        for (const Case& c : cases) EXPECT_EQ(b->HitTest(c.x, c.y), c.on) << kind.name << " " << c.x << "," << c.y;
        auto far = kind.make(nullptr, 0x7FFFFFF0, 0, 0x7FFFFFFF, 10);  // no wrap at the int limit
        EXPECT_TRUE(far->HitTest(0x7FFFFFFE, 5)) << kind.name;
        EXPECT_FALSE(far->HitTest(5, 5)) << kind.name;
    }
}

TEST_F(ImageButtonTest, HoverRegistersAndAnchorsTheTipUnderTheButton) {
    MenuWindow window(100, 50, 200, 100);
    DescPopup popup(nullptr, 0, 0, 0, 0);
    for (const Kind& kind : Kinds()) {
        auto b = kind.make(&window, 10, 20, 31, 16);
        std::memset(popup.text, 'z', sizeof popup.text - 1);
        popup.SetAnchor(1, 2, 3, 0);
        b->Hover(0, 0, &popup);  // no tip: the popup stays as it was
        EXPECT_EQ(g_hoverButton, b.get()) << kind.name;
        EXPECT_EQ(b->state, 2) << kind.name;
        EXPECT_EQ(popup.top, 1) << kind.name;
        EXPECT_EQ(popup.text[0], 'z') << kind.name;

        b->SetTip("Close the window");
        b->state = 1;
        b->Hover(0, 0, &popup);
        EXPECT_EQ(popup.top, 50 + 20 + 16 + 22) << kind.name;
        EXPECT_EQ(popup.bottom, popup.top) << kind.name;
        EXPECT_EQ(popup.centre_x, 100 + 10 + 15) << kind.name;
        EXPECT_EQ(popup.anchored, 1) << kind.name;
        EXPECT_STREQ(popup.text, "Close the window") << kind.name;  // the rest of the old text cleared

        b->Hover(0, 0);  // no game screen: no popup, still registered
        EXPECT_EQ(g_hoverButton, b.get()) << kind.name;
        b.reset();
        EXPECT_EQ(g_hoverButton, nullptr) << kind.name;  // a deleted button is never left registered
    }
}

TEST_F(ImageButtonTest, MouseMoveRoutingEndsTheHoverOutsideTheButton) {
    MenuWindow window(100, 50, 200, 100);
    for (const Kind& kind : Kinds()) {
        auto b = kind.make(&window, 10, 20, 30, 10);
        int left = 0, top = 0, width = 0, height = 0;
        b->GetHoverRect(left, top, width, height);
        EXPECT_EQ(left, 110);
        EXPECT_EQ(top, 70);
        EXPECT_EQ(width, 30);
        EXPECT_EQ(height, 10);

        b->Hover(0, 0, nullptr);
        EndHoverOutside(125, 75, 0, 0);
        EXPECT_EQ(g_hoverButton, b.get()) << kind.name;
        EXPECT_EQ(b->state, 2) << kind.name;
        b->OnLButtonDown(0, 0);
        EndHoverOutside(110, 75, 0, 0);  // the left edge is outside
        EXPECT_EQ(g_hoverButton, nullptr) << kind.name;
        EXPECT_EQ(b->state, 1) << kind.name;

        b->state = 0;
        b->Hover(0, 0, nullptr);
        EndHoverOutside(0, 0, 0, 0);
        EXPECT_EQ(b->state, 0) << kind.name;  // a disabled button stays disabled

        auto loose = kind.make(nullptr, 7, 8, 5, 6);  // no owner: its own position
        loose->GetHoverRect(left, top, width, height);
        EXPECT_EQ(left, 7);
        EXPECT_EQ(top, 8);
    }
}

TEST_F(ImageButtonTest, PressPlaysTheClickAndPressesOnlyButtonsWithAHandler) {
    WriteFile("music/main/1000.mp3", "ID3");
    sound_ = std::make_unique<WSound>(nullptr, 1000000);
    g_sound = sound_.get();
    int plays = 0;
    for (const Kind& kind : Kinds()) {
        auto b = kind.make(nullptr, 0, 0, 10, 10);
        EXPECT_EQ(b->Press(0, 0), 1);
        EXPECT_EQ(g_sound->EffectCount(), ++plays) << kind.name;
        EXPECT_EQ(b->state, 1) << kind.name;  // no handler: left alone
        int clicks = 0;
        b->on_click = [&] { ++clicks; };
        b->Press(0, 0);
        EXPECT_EQ(g_sound->EffectCount(), ++plays) << kind.name;
        EXPECT_EQ(b->state, 3) << kind.name;
        EXPECT_EQ(clicks, 1) << kind.name;
        b->state = 0;
        b->Press(0, 0);  // disabled: the click sounds, the handler does not run
        EXPECT_EQ(g_sound->EffectCount(), ++plays) << kind.name;
        EXPECT_EQ(clicks, 1) << kind.name;
    }
}

TEST_F(ImageButtonTest, SetTipKeepsTheFirst99BytesWithoutSplittingACharacter) {
    for (const Kind& kind : Kinds()) {
        auto b = kind.make(nullptr, 0, 0, 10, 10);
        b->SetTip(std::string(150, 'x').c_str());
        EXPECT_EQ(std::string(b->tip), std::string(99, 'x')) << kind.name;
        b->SetTip("short");
        EXPECT_STREQ(b->tip, "short") << kind.name;
        EXPECT_EQ(b->tip[6], '\0') << kind.name;              // cleared before the copy
        const std::string cut = std::string(97, 'y') + "确";  // the character would end at byte 100
        b->SetTip(cut.c_str());
        EXPECT_EQ(std::string(b->tip), std::string(97, 'y')) << kind.name;
        b->SetTip(nullptr);
        EXPECT_STREQ(b->tip, "") << kind.name;
    }
}

TEST_F(ImageButtonTest, FrameForClampsToTheFramesThereAre) {
    auto b = Kinds()[0].make(nullptr, 0, 0, 10, 10);
    struct Case {
        int state, count, frame;
    } cases[] = {
        {1, 4, 0}, {2, 4, 1}, {3, 4, 2}, {0, 4, 3},  // normal, hover, pressed, disabled
        {0, 3, 2}, {3, 3, 2}, {2, 1, 0}, {0, 2, 1}, {1, 0, -1}, {-5, 4, 2}, {7, 4, 2},
    };
    for (const Case& c : cases) {
        b->state = c.state;
        EXPECT_EQ(b->FrameFor(c.count), c.frame) << c.state << " of " << c.count;
    }
}
