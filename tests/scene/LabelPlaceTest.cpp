// Placing one frame's labels: every label goes up the least that clears the
// labels placed before it, exactly where the plain way (push it over each label
// it meets, again until nothing moves) puts it, in crowds of every shape; and
// the look-ups by owner find what was placed.
#include <gtest/gtest.h>

#include <random>
#include <vector>

#include "scene/PersonPaint.h"

namespace {

// The plain way, the reference the index must match.
std::vector<LabelBox> PlacePlainly(const std::vector<LabelBox>& boxes) {
    std::vector<LabelBox> placed;
    for (LabelBox box : boxes) {
        std::erase_if(placed, [&](const LabelBox& o) { return o.owner == box.owner; });
        int lift = 0;
        for (bool moved = true; moved;) {
            moved = false;
            for (const LabelBox& o : placed)
                if (box.Meets(o)) {
                    const int up = box.bottom - o.top;
                    box.top -= up;
                    box.bottom -= up;
                    lift += up;
                    moved = true;
                }
        }
        box.lift = lift;
        placed.push_back(box);
    }
    return placed;
}

struct Crowd {
    const char* what;
    int count;
    int spread_x, spread_y;  // where the boxes' corners fall
    int max_w, max_h;
    int owners;  // distinct owners: fewer than count places some again
};

TEST(LabelPlaceTest, EveryLabelStandsWhereThePlainWayPutsIt) {
    const Crowd crowds[] = {
        {"a town square", 120, 800, 600, 90, 30, 120},
        {"a crowd on one spot", 400, 40, 40, 80, 30, 400},
        {"the full pool over the view", 395, 800, 600, 90, 30, 395},
        {"past the columns' ends", 150, 4000, 600, 300, 30, 150},
        {"thin and empty boxes", 200, 400, 300, 3, 3, 200},
        {"labels placed again in the frame", 300, 300, 200, 90, 30, 60},
    };
    std::mt19937 random(7);
    static char owners[400];
    for (const Crowd& c : crowds) {
        SCOPED_TRACE(c.what);
        std::vector<LabelBox> boxes;
        for (int k = 0; k < c.count; ++k) {
            LabelBox b;
            b.left = int(random() % unsigned(c.spread_x)) - c.spread_x / 4;
            b.top = int(random() % unsigned(c.spread_y));
            b.right = b.left + int(random() % unsigned(c.max_w + 1));
            b.bottom = b.top + int(random() % unsigned(c.max_h + 1));
            b.owner = &owners[k % c.owners];
            boxes.push_back(b);
        }
        const std::vector<LabelBox> want = PlacePlainly(boxes);
        PersonPaint pp;
        for (const LabelBox& b : boxes) pp.PlaceLabel(b);
        ASSERT_EQ(pp.labels_placed.size(), want.size());
        for (size_t k = 0; k < want.size(); ++k) {
            SCOPED_TRACE(k);
            EXPECT_EQ(pp.labels_placed[k].top, want[k].top);
            EXPECT_EQ(pp.labels_placed[k].lift, want[k].lift);
            EXPECT_EQ(pp.LiftOf(want[k].owner, false), want[k].lift);
        }
        // The frame after: the labels are the frame before's, found by owner.
        pp.NewLabelFrame();
        EXPECT_EQ(pp.PlacedOf(want.front().owner, false), nullptr);
        for (const LabelBox& w : want) {
            const LabelBox* b = pp.PlacedOf(w.owner, true);
            ASSERT_NE(b, nullptr);
            EXPECT_EQ(b->top, w.top);
        }
    }
}

// Tests and tools may fill or empty the list by hand: placing and looking up
// still go by what the list holds.
TEST(LabelPlaceTest, AListChangedByHandIsReadAsItStands) {
    PersonPaint pp;
    char a = 0, b = 0, c = 0;
    pp.PlaceLabel({0, 100, 50, 114, &a});
    pp.PlaceLabel({0, 100, 50, 114, &b});
    pp.labels_placed.clear();
    EXPECT_EQ(pp.PlacedOf(&a, false), nullptr);
    EXPECT_EQ(pp.PlaceLabel({0, 100, 50, 114, &c}), 0) << "nothing left to go over";
    pp.labels_placed.push_back({0, 80, 50, 94, &a});
    ASSERT_NE(pp.PlacedOf(&a, false), nullptr);
    EXPECT_EQ(pp.PlacedOf(&a, false)->top, 80);
    EXPECT_EQ(pp.PlaceLabel({0, 100, 50, 114, &b}), 114 - 80) << "over c, then over a";
}

}  // namespace
