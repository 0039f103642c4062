// The look, steal and mixing windows on a data set without their background
// pictures: each takes its fallback size, holds every part it places (buttons,
// item cells, the figure) inside it, draws a plain frame over exactly that
// rectangle and takes a press on it.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/WCanvas.h"
#include "support/WindowsFixture.h"  // the game objects (also picks the test program's libraries)
#include "ui/MenuButton.h"
#include "windows/character/MenuEquipProficiency.h"
#include "windows/character/MenuJSCompound.h"
#include "windows/character/MenuLook.h"
#include "windows/character/MenuSparCompound.h"
#include "windows/character/WindowTestSupport.h"
#include "windows/trade/MenuSteal.h"

namespace {

struct Part {
    int x, y, w, h;  // window coordinates
};

std::vector<Part> MixParts(const MixWindow::Layout& l) {
    std::vector<Part> parts;
    for (int i = 0; i < l.slot_count; ++i) parts.push_back({l.boxes[i].x, l.boxes[i].y, l.box_w, l.box_h});
    return parts;
}

template <size_t N>
std::vector<Part> WornParts(const LookWindow::WornCell (&cells)[N], int figureX, int figureY) {
    std::vector<Part> parts{{figureX, figureY, 1, 1}};  // the figure's feet
    for (const LookWindow::WornCell& c : cells)
        parts.push_back({c.x, c.y, LookWindow::kWornCellSize, LookWindow::kWornCellSize});
    return parts;
}

class FramelessLookAndMixTest : public wintest::WindowFixture {};

TEST_F(FramelessLookAndMixTest, EachDrawsAPlainFrameHoldingItsParts) {
    struct Case {
        const char* name;
        std::function<std::unique_ptr<GameWindow>()> make;
        std::vector<MenuButton*> (*buttons)(GameWindow&);
        std::vector<Part> parts;
    };
    const auto look = [](GameWindow& w) {
        auto& l = static_cast<LookWindow&>(w);
        return std::vector<MenuButton*>(std::begin(l.buttons), std::end(l.buttons));
    };
    const auto mix = [](GameWindow& w) {
        auto& m = static_cast<MixWindow&>(w);
        return std::vector<MenuButton*>{m.close_button.get(), m.mix_button.get()};
    };
    const Case cases[] = {
        {"look", [] { return std::make_unique<MenuLook>(nullptr, 0, 0, 0, 0); }, look,
         WornParts(MenuLook::kCells, MenuLook::kFigureX, MenuLook::kFigureY)},
        {"steal", [] { return std::make_unique<MenuSteal>(nullptr, 0, 0, 0, 0); }, look,
         WornParts(MenuSteal::kWorn, MenuSteal::kFigureX, MenuSteal::kFigureY)},
        {"five-slot mixing", [] { return std::make_unique<MenuJSCompound>(nullptr, 0, 0, 0, 0); }, mix,
         MixParts(MenuJSCompound::kLayout)},
        {"two-slot mixing", [] { return std::make_unique<MenuSparCompound>(nullptr, 0, 0, 0, 0); }, mix,
         MixParts(MenuSparCompound::kLayout)},
        {"proficiency", [] { return std::make_unique<MenuEquipProficiency>(nullptr, 0, 0, 0, 0); }, mix,
         MixParts(MenuEquipProficiency::kLayout)},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        std::unique_ptr<GameWindow> window = k.make();
        ASSERT_EQ(window->plain_frame, 1);
        ASSERT_GT(window->w, 0);
        ASSERT_GT(window->h, 0);
        const auto inside = [&](int x, int y, int w, int h) {
            return x >= 0 && y >= 0 && x + w <= window->w && y + h <= window->h;
        };
        for (const Part& p : k.parts) EXPECT_TRUE(inside(p.x, p.y, p.w, p.h)) << "a part at " << p.x << "," << p.y;
        for (MenuButton* b : k.buttons(*window)) {
            ASSERT_NE(b, nullptr);
            int left = 0, top = 0, width = 0, height = 0;
            b->GetHoverRect(left, top, width, height);
            EXPECT_TRUE(inside(left - window->x, top - window->y, width, height))
                << "a button at " << left - window->x << "," << top - window->y;
        }

        window->SetPos(10, 10);
        window->Show(true);
        ASSERT_TRUE(window->IsShown());
        WCanvas canvas(800, 600);
        canvas.Reset();
        window->DrawOffset(&canvas, 0, 0);
        int empty = 0, outside = 0;
        for (int y = 0; y < 600; ++y)
            for (int x = 0; x < 800; ++x) {
                const bool in = x >= 10 && x < 10 + window->w && y >= 10 && y < 10 + window->h;
                const bool drawn = canvas.RemainingAt(x, y) == 0;
                if (in && !drawn) ++empty;
                if (!in && drawn) ++outside;
            }
        EXPECT_EQ(empty, 0) << "pixels of the " << window->w << " x " << window->h << " frame left empty";
        EXPECT_EQ(outside, 0) << "pixels drawn outside the window";
        EXPECT_NE(canvas.PixelAt(10, 10), canvas.PixelAt(10 + window->w / 2, 10 + window->h - 2))
            << "the frame has no rim";
        EXPECT_TRUE(window->HitTest(10 + window->w / 2, 10 + window->h / 2));
    }
}

}  // namespace
