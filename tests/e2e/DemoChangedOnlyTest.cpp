// The frame composes only what changed, and the frame checks compose every
// frame whole beside it: in the world the two agree frame after frame, and a
// fault that leaves the figures' draws out of the changes is caught as soon as
// one of the town's people moves.
#include <gtest/gtest.h>

#include <string>

#include "DemoClientFixture.h"
#include "engine/WCanvas.h"

namespace {

using namespace demo_client;

class DemoChangedOnlyTest : public DemoClientFixture {
protected:
    void TearDown() override {
        WCanvas::PlantSkippedDraw(-1);
        DemoClientFixture::TearDown();
    }
};

TEST_F(DemoChangedOnlyTest, AFigureLeftOutOfTheChangesFailsTheWholeCheck) {
    ASSERT_NO_FATAL_FAILURE(EnterWorld());
    const WCanvas& canvas = *g_app->CurrentCanvas();
    ASSERT_TRUE(canvas.Deferred()) << "the game's canvas composes every draw as it comes";
    Frames(30);
    const uint64_t checked = canvas.LastWholeCheck().frames;
    EXPECT_GE(checked, 30u);
    EXPECT_EQ(canvas.LastWholeCheck().differing, 0u);

    checks.report = false;
    WCanvas::PlantSkippedDraw(WCanvas::kPlantSprites);
    Frames(90);  // the town's people step and breathe
    WCanvas::PlantSkippedDraw(-1);
    checks.report = true;
    EXPECT_GT(canvas.LastWholeCheck().differing, 0u);
    bool reported = false;
    for (const std::string& f : checks.Failures())
        reported = reported || f.find("differs from a whole recompose") != std::string::npos;
    EXPECT_TRUE(reported) << "the frame checks did not report the frames that differed";
}

}  // namespace
