// The game screen's debug lines over the map read on its ground, as the frame
// checks judge every head-up text: the map test's red warning (as dark as the
// grass) reads on its black rim whatever the ground.
#include <gtest/gtest.h>

#include <string>

#include "engine/WCanvas.h"
#include "engine/WPixel.h"
#include "scene/DebugOverlay.h"
#include "support/FrameChecks.h"
#include "support/TestFonts.h"

namespace {

TEST(DebugLinesReadTest, TheMapTestWarningReadsOnAnyGround) {
    if (!test_fonts::FontsInstalled()) GTEST_SKIP() << "font packages not installed";
    auto font = test_fonts::MakeFont(14);
    struct Row {
        const char* what;
        bool blocking;
        uint32_t ground;
    };
    const Row rows[] = {
        {"the warning on the town's grass", true, 0x3C8C28},
        {"the warning on bare earth", true, 0x7A5A3A},
        {"the warning on light sand", true, 0xD8C8A0},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        DebugFrameValues v;
        v.blocking_unsaved = row.blocking;
        DebugLine lines[3];
        const int n = BuildFrameDebugLines(v, lines);
        ASSERT_EQ(n, 1);
        WCanvas canvas(800, 200);
        frame_checks::FrameChecks checks(false);  // the built-in (Chinese) text: no data table here
        checks.report = false;
        checks.BeginFrame();
        DrawDebugLines(canvas, font.get(), 0, 0, lines, n);
        for (int y = 0; y < 200; ++y) canvas.FillSpan(0, y, 800, RgbToPixel(row.ground));
        canvas.Clear(0);
        checks.EndFrame(canvas);
        EXPECT_TRUE(checks.Failures().empty()) << checks.Failures()[0];
    }
}

}  // namespace
