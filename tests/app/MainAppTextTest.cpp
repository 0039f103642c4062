// The application's text drawing: each operation draws on the current canvas
// with its own font of the application, exactly as the toolkit's renderer does
// with that font.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <functional>
#include <string>

#include "app/ClientObjects.h"
#include "app/MainApp.h"
#include "engine/FontFaces.h"
#include "engine/WCanvas.h"
#include "engine/WEngine.h"
#include "platform/MessageBox.h"
#include "support/GlobalsFixture.h"
#include "ui/TextDraw.h"
#include "ui/TextLayout.h"

namespace {

constexpr uint32_t kColour = 0xFFE040;
const char* const kText = "Hello \x1b[1;31mred\x1b[2;37;0m world, a longer line that wraps";

bool SameCanvas(const WCanvas& a, const WCanvas& b) {
    const size_t n = size_t(a.GetW()) * size_t(a.GetH());
    return a.GetW() == b.GetW() && a.GetH() == b.GetH() &&
           std::memcmp(a.Pixels(), b.Pixels(), n * sizeof(uint16_t)) == 0 &&
           std::memcmp(a.Remaining(), b.Remaining(), n) == 0;
}

// True when something was drawn in the band [y0, y0 + 40).
bool BandCovered(const WCanvas& c, int y0) {
    for (int y = y0; y < y0 + 40 && y < c.GetH(); ++y)
        for (int x = 0; x < c.GetW(); ++x)
            if (c.RemainingAt(x, y) != 255) return true;
    return false;
}

class MainAppTextTest : public GlobalsFixture {
protected:
    void SetUp() override {
        GlobalsFixture::SetUp();
        if (!std::filesystem::exists(FontFacePath(FindFontFace("Tahoma", 400))) ||
            !std::filesystem::exists(FontFacePath(FallbackFontFace())))
            GTEST_SKIP() << "font packages not installed";
        WEngine_SetHeadless(true);
        SetMessageBoxHeadless(true);
        app = Objects().app.Make(nullptr, 0, 0, MainApp::kCanvasW, MainApp::kCanvasH);
    }
    MainApp* app = nullptr;
};

TEST_F(MainAppTextTest, EachOperationDrawsWithItsFontOnTheCurrentCanvas) {
    app->cur_canvas = 1;  // the second back canvas is the current one
    WCanvas& canvas = *app->CurrentCanvas();
    ASSERT_EQ(&canvas, app->canvases[1].get());
    // The bands are read while the frame is drawn: every draw composed as it comes.
    canvas.SetDeferred(false);
    canvas.Reset();
    WCanvas expected(MainApp::kCanvasW, MainApp::kCanvasH);

    struct Case {
        const char* name;
        int y;  // top of the band the case draws in
        std::function<void()> through_app;
        std::function<void(WCanvas&)> direct;
    };
    MainApp& a = *app;
    const Case cases[] = {
        {"label", 0, [&] { a.DrawText(10, 0, kText, kColour, 200, 0); },
         [&](WCanvas& c) { DrawText(&c, a.font_14, 10, 0, kText, kColour, 200); }},
        {"bold label", 80, [&] { a.DrawText(10, 80, kText, kColour, 0, 1); },
         [&](WCanvas& c) { DrawText(&c, a.font_14_bold, 10, 80, kText, kColour, 0); }},
        {"paragraph", 120, [&] { a.DrawWrappedText(10, 120, kText, kColour, 150, 0, 0); },
         [&](WCanvas& c) { DrawWrappedText(&c, a.font_13, a.font_13, 10, 120, kText, kColour, 150, 0); }},
        {"bold paragraph", 220, [&] { a.DrawWrappedText(10, 220, kText, kColour, 150, 1, 14); },
         [&](WCanvas& c) { DrawWrappedText(&c, a.font_13_bold, a.font_13, 10, 220, kText, kColour, 150, 14); }},
        {"clipped", 320, [&] { a.DrawClippedText(10, 320, kText, kColour, 90, 0, 0); },
         [&](WCanvas& c) { DrawClippedText(&c, a.font_13, 10, 320, kText, kColour, 90, false); }},
        {"clipped lines", 360, [&] { a.DrawClippedText(10, 360, kText, kColour, 90, 1, 1); },
         [&](WCanvas& c) { DrawClippedText(&c, a.font_13_bold, 10, 360, kText, kColour, 90, true); }},
        {"plain", 460, [&] { a.DrawPlainText(10, 460, kText, kColour); },
         [&](WCanvas& c) { DrawPlainText(&c, a.font_16, 10, 460, kText, kColour); }},
        {"outlined", 500, [&] { a.DrawOutlinedText(a.CurrentCanvas(), "Name 123", 10, 500, 0xFFE0); },
         [&](WCanvas& c) { DrawOutlinedText(c, *a.font_13_c, *a.font_13_d, "Name 123", 10, 500, 0xFFE0); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.through_app();
        c.direct(expected);
        EXPECT_TRUE(BandCovered(canvas, c.y));
    }
    EXPECT_TRUE(SameCanvas(canvas, expected));
    // The other back canvas was not drawn on.
    EXPECT_FALSE(BandCovered(*app->canvases[0], 0));
}

// The comparison above tells the fonts apart: the bold face draws differently.
TEST_F(MainAppTextTest, RegularAndBoldDiffer) {
    WCanvas regular(200, 40), bold(200, 40);
    DrawText(&regular, app->font_14, 0, 0, "Hello", kColour, 0);
    DrawText(&bold, app->font_14_bold, 0, 0, "Hello", kColour, 0);
    EXPECT_FALSE(SameCanvas(regular, bold));
}

TEST_F(MainAppTextTest, NothingToDrawDrawsNothing) {
    WCanvas& canvas = *app->CurrentCanvas();
    canvas.Reset();
    app->DrawText(0, 0, nullptr, kColour, 0, 0);
    app->DrawWrappedText(0, 0, nullptr, kColour, 100, 0, 0);
    app->DrawClippedText(0, 0, nullptr, kColour, 100, 1, 0);
    app->DrawPlainText(0, 0, nullptr, kColour);
    app->DrawOutlinedText(&canvas, nullptr, 0, 0, 0xFFFF);
    app->DrawOutlinedText(nullptr, "x", 0, 0, 0xFFFF);
    EXPECT_FALSE(BandCovered(canvas, 0));
}

}  // namespace
