// The frame composes only what changed, and the frame checks compose every
// frame whole beside it: in the world the two agree frame after frame. (That
// the check catches a draw wrongly left out is shown on the canvas itself, in
// CanvasDeferTest: in the town a figure's name and shadow move with it and mark
// its tiles, so a planted fault on the figures alone goes unseen here.)
#include <gtest/gtest.h>

#include <string>

#include "DemoClientFixture.h"
#include "engine/WCanvas.h"

namespace {

using namespace demo_client;

class DemoChangedOnlyTest : public DemoClientFixture {};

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

}  // namespace
