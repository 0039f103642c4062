// The frame checks that the tours and the window table run over every frame,
// each shown on the fault it is built for: a window drawing Chinese in the
// English data, a text that cannot be read on what lies under it (in a window
// or on the head-up display), a text running out of its window or out of the
// list that holds it.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <utility>

#include "core/TextTable.h"
#include "engine/WCanvas.h"
#include "engine/WPixel.h"
#include "support/DemoSet.h"
#include "support/FrameChecks.h"
#include "support/TestFonts.h"
#include "ui/DrawingWindow.h"
#include "ui/LinkToken.h"
#include "ui/MenuMessageWnd.h"
#include "ui/MenuWindow.h"
#include "ui/TextDraw.h"
#include "ui/TextLayout.h"

namespace {

// A window of 200 x 40 at (100, 100) that draws one text on a flat background,
// in a list of 120 x 24 at (10, 8) of the window when it has one.
class TextWindow : public MenuWindow {
public:
    TextWindow(WFont& f, std::string t, uint32_t c, uint32_t b, int tx = 10, bool in_list = false)
        : MenuWindow(100, 100, 200, 40), font(f), text(std::move(t)), colour(c), back(b), text_x(tx), list(in_list) {}
    void Draw(WCanvas* canvas) override {
        if (list) {
            const TextHolderScope holder(x + 10, y + 8, 120, 24, "list");
            ::DrawText(canvas, &font, x + text_x, y + 10, text.c_str(), colour, 0);
        } else {
            ::DrawText(canvas, &font, x + text_x, y + 10, text.c_str(), colour, 0);
        }
        if (shadow) ::DrawText(canvas, &font, x + text_x + 1, y + 11, text.c_str(), 0x000000, 0);
        for (int row = 0; row < h; ++row) canvas->FillSpan(x, y + row, w, RgbToPixel(back));
    }
    WFont& font;
    std::string text;
    uint32_t colour, back;
    int text_x;
    bool list;
    bool shadow = false;
};

// A window of 200 x 40 at (100, 100) drawing "Cancel" at (110, 110), as a
// button's caption when `holder` is "button", on a ground light in its top
// rows and dark from the text's middle down.
class CaptionWindow : public MenuWindow {
public:
    CaptionWindow(WFont& f, uint32_t c, uint32_t t, uint32_t b, const char* h)
        : MenuWindow(100, 100, 200, 40), font(f), colour(c), top(t), foot(b), holder(h) {}
    void Draw(WCanvas* canvas) override {
        if (holder) {
            const TextHolderScope on(x, y, w, h, holder);
            ::DrawText(canvas, &font, x + 10, y + 10, "Cancel", colour, 0);
        } else {
            ::DrawText(canvas, &font, x + 10, y + 10, "Cancel", colour, 0);
        }
        for (int row = 0; row < h; ++row) canvas->FillSpan(x, y + row, w, RgbToPixel(row < 18 ? top : foot));
    }
    WFont& font;
    uint32_t colour, top, foot;
    const char* holder;
};

// No failure when `failure` is empty; else exactly one, which holds it.
void ExpectOnly(const frame_checks::FrameChecks& checks, const char* failure) {
    if (*failure == 0) {
        EXPECT_TRUE(checks.Failures().empty()) << checks.Failures()[0];
        return;
    }
    ASSERT_EQ(checks.Failures().size(), 1u);
    EXPECT_NE(checks.Failures()[0].find(failure), std::string::npos) << checks.Failures()[0];
}

// One frame of the window judged by checks that only collect: no failure
// when `failure` is empty, else exactly one, which holds it.
void ExpectFromOneFrame(MenuWindow& w, const char* failure) {
    WCanvas canvas(400, 300);
    frame_checks::FrameChecks checks;
    checks.report = false;
    checks.BeginFrame();
    w.DrawNamed(&canvas);
    canvas.Clear(0);
    checks.EndFrame(canvas);
    ExpectOnly(checks, failure);
}

TEST(FrameChecksTest, ContrastFollowsTheWcagRatio) {
    EXPECT_NEAR(frame_checks::ContrastRatio(0x000000, 0xFFFFFF), 21.0, 0.01);
    EXPECT_NEAR(frame_checks::ContrastRatio(0xFFFFFF, 0xFFFFFF), 1.0, 0.01);
    EXPECT_NEAR(frame_checks::ContrastRatio(0x777777, 0xFFFFFF), 4.48, 0.02);
    EXPECT_TRUE(frame_checks::IsCjk(0x91D1));  // 金
    EXPECT_TRUE(frame_checks::IsCjk(0xFF28));  // a full-width letter
    EXPECT_TRUE(frame_checks::IsCjk(0x3002));  // the ideographic full stop
    EXPECT_FALSE(frame_checks::IsCjk('G'));
    EXPECT_FALSE(frame_checks::IsCjk(0x00E9));  // é
}

TEST(FrameChecksTest, EachCheckFailsOnItsFault) {
    if (!test_fonts::FontsInstalled()) GTEST_SKIP() << "font packages not installed";
    auto font = test_fonts::MakeFont(14);
    struct Case {
        const char* name;
        const char* text;
        uint32_t colour, back;
        int text_x;
        bool in_list;
        const char* failure;  // a piece of the failure, or "" for none
    } cases[] = {
        {"dark on cream reads", "Gold", 0x202020, 0xF4ECD8, 10, false, ""},
        {"white on dark reads", "Gold", 0xFFFFFF, 0x1C1624, 10, false, ""},
        {"white on cream cannot be read", "Gold", 0xFFFFFF, 0xF4ECD8, 10, false, "\"Gold\" in #FFFFFF cannot be read"},
        {"light grey on cream cannot be read", "12", 0xB0B0B0, 0xF4ECD8, 10, false, "cannot be read"},
        {"a text past the right edge", "Whetstone Oil", 0xFFFFFF, 0x1C1624, 170, false, "runs outside its window"},
        {"Chinese in the English data", "\xE9\x87\x91", 0x202020, 0xF4ECD8, 10, false, "draws Chinese text"},
        {"a text inside its list", "Whetstone", 0xFFFFFF, 0x1C1624, 14, true, ""},
        {"a text past its list's edge", "Whetstone Oil", 0xFFFFFF, 0x1C1624, 70, true,
         "\"Whetstone Oil\" runs outside the list that holds it"},
        {"the data's placeholder for a line", "-", 0x202020, 0xF4ECD8, 10, false, "shows the text \"-\""},
        {"a dash inside a text", "3 - 5", 0x202020, 0xF4ECD8, 10, false, ""},
        {"a name slot left unfilled", "Ban xxx?", 0x202020, 0xF4ECD8, 10, false, "with its \"xxx\" unfilled"},
        {"a printf slot left unfilled", "Ban %s?", 0x202020, 0xF4ECD8, 10, false, "with its \"%s\" unfilled"},
        {"a word with three x in it", "Foxxxy", 0x202020, 0xF4ECD8, 10, false, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        WCanvas canvas(400, 300);
        frame_checks::FrameChecks checks;
        checks.report = false;
        TextWindow w(*font, c.text, c.colour, c.back, c.text_x, c.in_list);
        for (int frame = 0; frame < 3; ++frame) {
            checks.BeginFrame();
            w.DrawNamed(&canvas);
            canvas.Clear(0);
            checks.EndFrame(canvas);
        }
        // Once, whatever the number of frames, naming the window.
        ExpectOnly(checks, c.failure);
        if (*c.failure && !checks.Failures().empty()) {
            EXPECT_NE(checks.Failures()[0].find("TextWindow"), std::string::npos) << checks.Failures()[0];
        }
    }
}

// The checks keep the room a frame's glyphs took for the next frame while the
// frames are as busy (a tour's frames draw hundreds of letters: grown again
// letter by letter each frame, under the sanitizers that was a tenth of a
// tour's time), and give it back once the frames get lighter.
TEST(FrameChecksTest, TheRoomForAFramesGlyphsIsKeptWhileFramesAreAsBusy) {
    if (!test_fonts::FontsInstalled()) GTEST_SKIP() << "font packages not installed";
    auto font = test_fonts::MakeFont(14);
    WCanvas canvas(400, 300);
    frame_checks::FrameChecks checks;
    checks.report = false;
    TextWindow busy(*font, std::string(100, 'a'), 0x202020, 0xF4ECD8), light(*font, "ok", 0x202020, 0xF4ECD8);
    for (MenuWindow* w : {static_cast<MenuWindow*>(&busy), static_cast<MenuWindow*>(&busy)}) {
        checks.BeginFrame();
        w->DrawNamed(&canvas);
        canvas.Clear(0);
        checks.EndFrame(canvas);
    }
    checks.BeginFrame();
    EXPECT_GE(checks.GlyphRoom(), 100u) << "the room of the last frame's 100 letters";
    light.DrawNamed(&canvas);
    canvas.Clear(0);
    checks.EndFrame(canvas);
    checks.BeginFrame();
    EXPECT_LE(checks.GlyphRoom(), 2u * 2u + 64u) << "after a frame of 2 letters";
    checks.EndFrame(canvas);
}

// A message box whose question the data left unwritten ("-" or nothing)
// fails like a missing picture; the demo's questions are written: the quest
// log's give-up question (line 2212) among them.
TEST(FrameChecksTest, AMessageBoxWithoutItsQuestionFails) {
    struct TableScope {
        ~TableScope() { FreeTextTable(); }
    } table;
    ASSERT_GT(LoadTextTable((kDemoDir + "/menu/vl.dat").c_str()), 2212) << "the demo's text table";
    constexpr int kGiveUpQuestion = 2212;
    struct Case {
        const char* name;
        std::string text;
        const char* failure;
    } cases[] = {
        {"no text", "", "the message box asks \"\""},
        {"the placeholder", "-", "the message box asks \"-\""},
        {"the member's name left unfilled", "Banish xxx from the guild?", "with its \"xxx\" unfilled"},
        {"the demo's give-up question", GetTextLine(kGiveUpQuestion), ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MenuMessageWnd box(nullptr, 0, 0, 0, 0);
        box.SetText(c.text.c_str());
        box.Show(true);
        WCanvas canvas(800, 600);
        frame_checks::FrameChecks checks(true, false);  // the box has no frame picture here
        checks.report = false;
        checks.BeginFrame();
        box.DrawNamed(&canvas);
        checks.EndFrame(canvas);
        if (!*c.failure) {
            EXPECT_TRUE(checks.Failures().empty()) << checks.Failures()[0];
            continue;
        }
        ASSERT_FALSE(checks.Failures().empty()) << "the unwritten question passed";
        EXPECT_NE(checks.Failures()[0].find(c.failure), std::string::npos) << checks.Failures()[0];
    }
}

// The view check: the 800 x 600 area presented at the canvas's origin lies
// on the canvas; each way past an edge fails, once however many frames.
TEST(FrameChecksTest, TheViewStaysOnItsCanvas) {
    struct Case {
        int x, y;
        const char* failure;
    } cases[] = {
        {0, 0, ""},
        {224, 168, ""},  // the far corner on the edge
        {-1, 0, "the view at (-1, 0) shows past the edge of its 1024 x 768 canvas"},
        {0, -48, "shows past the edge"},
        {225, 0, "shows past the edge"},
        {0, 169, "shows past the edge"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.x) + ", " + std::to_string(c.y));
        WCanvas canvas(1024, 768);
        canvas.MoveTo(c.x, c.y);
        frame_checks::FrameChecks checks;
        checks.report = false;
        for (int frame = 0; frame < 3; ++frame) checks.CheckPresented(canvas);
        ExpectOnly(checks, c.failure);
    }
}

// The head-up display's texts in a pane of their own (drawn outside any
// window) are judged for contrast too: a chat line's player link with its
// shadows reads on the chat pane's dark backing, a dim text does not.
TEST(FrameChecksTest, HeadUpTextsAreJudgedForContrast) {
    if (!test_fonts::FontsInstalled()) GTEST_SKIP() << "font packages not installed";
    auto font = test_fonts::MakeFont(14);
    auto rim = test_fonts::MakeFont(14);  // the outline's own font
    constexpr uint32_t kGrass = 0x3C8C28;
    struct Case {
        const char* name;
        std::function<void(WCanvas&)> draw;
        uint32_t ground;
        const char* failure;  // a piece of the failure, or "" for none
        bool in_pane = true;  // drawn in the chat pane, else on the ground
    };
    const Case cases[] = {
        {"a shadowed player link on the chat pane",
         [&](WCanvas& c) {
             int x = 20;
             DrawLinkToken("\t+16767072,Tobin=2001\t- : hello", font.get(), &c, &x, 200, nullptr, true);
         },
         0x1C1624, ""},
        {"white on the dark pane", [&](WCanvas& c) { ::DrawText(&c, font.get(), 20, 200, "Local", 0xFFFFFF, 0); },
         0x1C1624, ""},
        {"dim grey on the dark pane", [&](WCanvas& c) { ::DrawText(&c, font.get(), 20, 200, "Local", 0x404040, 0); },
         0x1C1624, "the game screen: the text \"Local\" in #424142 cannot be read"},
        {"a text with a shadow and a second, deeper one",
         [&](WCanvas& c) {
             ::DrawText(&c, font.get(), 20, 200, "X: 20 Y: 20", 0xFFFFFF, 0);
             ::DrawText(&c, font.get(), 21, 201, "X: 20 Y: 20", 0x000000, 0);
             ::DrawText(&c, font.get(), 20, 201, "X: 20 Y: 20", 0x000000, 0);
         },
         0x1C1624, ""},
        // Names over figures, on the ground, outside any pane.
        {"a green name rimmed whole by its dark outline on grass",
         [&](WCanvas& c) { DrawOutlinedText(c, *font, *rim, "Tobin", 20, 100, RgbToPixel(0x39D339)); }, kGrass, "",
         false},
        {"a green name rimmed whole, the pointer in front crossing its rim",
         [&](WCanvas& c) {
             for (int row = 96; row < 120; ++row) c.FillSpan(16, row, 4, RgbToPixel(0xFFFFFF));
             DrawOutlinedText(c, *font, *rim, "Tobin", 20, 100, RgbToPixel(0x39D339));
         },
         kGrass, "", false},
        // In front of the name's first letter, a picture that shows the letter
        // as it is and a light ground all round it (a glow drawn over the name):
        // the letter is read on that picture, not on its own outline.
        {"a green name rimmed whole, a light picture in front all round its first letter",
         [&](WCanvas& c) {
             WCanvas alone(400, 300);
             DrawOutlinedText(alone, *font, *rim, "Tobin", 20, 100, RgbToPixel(0x39D339));
             for (int row = 0; row < 300; ++row) alone.FillSpan(0, row, 400, RgbToPixel(kGrass));
             for (int y = 96; y < 120; ++y)
                 for (int x = 16; x < 29; ++x) {
                     const uint16_t p = alone.PixelAt(x, y);
                     const bool ink = p != RgbToPixel(kGrass) && p != RgbToPixel(0x000000);
                     c.FillSpan(x, y, 1, ink ? p : RgbToPixel(0xE0E0E0));
                 }
             DrawOutlinedText(c, *font, *rim, "Tobin", 20, 100, RgbToPixel(0x39D339));
         },
         kGrass, "", false},
        {"a green name with only a shadow on grass",
         [&](WCanvas& c) {
             ::DrawText(&c, font.get(), 20, 100, "Tobin", 0x39D339, 0);
             ::DrawText(&c, font.get(), 21, 101, "Tobin", 0x000000, 0);
         },
         kGrass, "the text \"Tobin\" in #39D339 cannot be read", false},
        {"a green name whose outline leaves the letters' corners open on grass",
         [&](WCanvas& c) {
             ::DrawText(&c, font.get(), 20, 100, "Tobin", 0x39D339, 0);
             for (const auto& [dx, dy] : {std::pair{-1, 0}, {1, 0}, {0, -1}, {0, 1}})
                 ::DrawText(&c, font.get(), 20 + dx, 100 + dy, "Tobin", 0x000000, 0);
         },
         kGrass, "the text \"Tobin\" in #39D339 cannot be read", false},
        {"a green name whose outline leaves the corners open, the pointer in front of it",
         [&](WCanvas& c) {
             for (int row = 96; row < 120; ++row) c.FillSpan(16, row, 4, RgbToPixel(0xFFFFFF));
             ::DrawText(&c, font.get(), 20, 100, "Tobin", 0x39D339, 0);
             for (const auto& [dx, dy] : {std::pair{-1, 0}, {1, 0}, {0, -1}, {0, 1}})
                 ::DrawText(&c, font.get(), 20 + dx, 100 + dy, "Tobin", 0x000000, 0);
         },
         kGrass, "the text \"Tobin\" in #39D339 cannot be read", false},
        {"a green name with no outline on grass",
         [&](WCanvas& c) { ::DrawText(&c, font.get(), 20, 100, "Tobin", 0x39D339, 0); }, kGrass,
         "the text \"Tobin\" in #39D339 cannot be read", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        WCanvas canvas(400, 300);
        frame_checks::FrameChecks checks;
        checks.report = false;
        checks.BeginFrame();
        if (c.in_pane) {
            const TextHolderScope pane(10, 180, 380, 60, "chat pane");
            c.draw(canvas);
        } else {
            c.draw(canvas);
        }
        for (int row = 0; row < 300; ++row) canvas.FillSpan(0, row, 400, RgbToPixel(c.ground));
        canvas.Clear(0);
        checks.EndFrame(canvas);
        ExpectOnly(checks, c.failure);
    }
}

// A button's caption is read on the button's own picture, which shades from a
// light top to a dark foot: black on the dark foot cannot be read though the
// whole ground's median (lifted by the light top) reads, nor white on the
// light top; white reads on dark art, and black on a light face. A plain
// label is judged on the median alone.
TEST(FrameChecksTest, ButtonCaptionsAreReadOnTheirPicturesFoot) {
    if (!test_fonts::FontsInstalled()) GTEST_SKIP() << "font packages not installed";
    auto font = test_fonts::MakeFont(14);
    struct Case {
        const char* name;
        uint32_t colour, top, foot;
        const char* holder;   // "button" for a caption
        const char* failure;  // a piece of the failure, or "" for none
    } cases[] = {
        {"black caption on dark art", 0x000000, 0xA09880, 0x3A2C18, "button", "\"Cancel\" in #000000 cannot be read"},
        {"white caption on dark art", 0xFFFFFF, 0x5A4A30, 0x2A2010, "button", ""},
        {"white caption on a light top", 0xFFFFFF, 0xE0D0B0, 0x2A2010, "button",
         "\"Cancel\" in #FFFFFF cannot be read"},
        {"black caption on a light face", 0x000000, 0xE0D0B0, 0xB0A080, "button", ""},
        {"black label on the same ground", 0x000000, 0xA09880, 0x3A2C18, nullptr, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CaptionWindow w(*font, c.colour, c.top, c.foot, c.holder);
        ExpectFromOneFrame(w, c.failure);
    }
}

// A text covered by what was drawn in front of it is not seen, so not judged,
// nor is a text's shadow; a text drawn outside any window that reads passes.
TEST(FrameChecksTest, HiddenTextsAndShadowsAreNotJudged) {
    if (!test_fonts::FontsInstalled()) GTEST_SKIP() << "font packages not installed";
    auto font = test_fonts::MakeFont(14);
    WCanvas canvas(400, 300);
    frame_checks::FrameChecks checks;
    checks.report = false;
    TextWindow w(*font, "Gold", 0xFFFFFF, 0xF4ECD8);
    checks.BeginFrame();
    canvas.SetPos(100, 100);
    canvas.SetOvlRect(200, 40);  // a window in front covers it whole
    w.DrawNamed(&canvas);
    ::DrawText(&canvas, font.get(), 10, 250, "white on black", 0xFFFFFF, 0);
    canvas.Clear(0);
    checks.EndFrame(canvas);
    EXPECT_TRUE(checks.Failures().empty()) << checks.Failures()[0];
    // White text with its black shadow a pixel down and right, on a dark
    // ground: the text reads; its shadow is no text of its own.
    TextWindow shadowed(*font, "Gold", 0xFFFFFF, 0x2A2238);
    shadowed.shadow = true;
    checks.BeginFrame();
    shadowed.DrawNamed(&canvas);
    canvas.Clear(0);
    checks.EndFrame(canvas);
    EXPECT_TRUE(checks.Failures().empty()) << checks.Failures()[0];
    checks.BeginFrame();
    ::DrawText(&canvas, font.get(), 10, 250, "\xE9\x87\x91", 0xFFFFFF, 0);
    canvas.Clear(0);
    checks.EndFrame(canvas);
    ASSERT_EQ(checks.Failures().size(), 1u);
    EXPECT_NE(checks.Failures()[0].find("the game screen draws Chinese text"), std::string::npos);
}

}  // namespace

namespace {

// A window of 200 x 40 at (100, 100) that draws what its case draws, at
// window coordinates, front to back, on a dark panel.
class DrawnWindow : public MenuWindow {
public:
    explicit DrawnWindow(std::function<void(WCanvas&, int, int)> d)
        : MenuWindow(100, 100, 200, 40), draw(std::move(d)) {}
    void Draw(WCanvas* canvas) override {
        draw(*canvas, x, y);
        for (int row = 0; row < h; ++row) canvas->FillSpan(x, y + row, w, RgbToPixel(0x2A2238));
    }
    std::function<void(WCanvas&, int, int)> draw;
};

void Fill(WCanvas& c, int x, int y, int w, int h, uint32_t rgb) {
    for (int row = y; row < y + h; ++row) c.FillSpan(x, row, w, RgbToPixel(rgb));
}

}  // namespace

// A text is read on the ground right beside its ink, not on all of its
// letters' cells: a light band behind the letters alone is their ground
// though the cells reach over the dark panel round it; a tab's caption is
// read on the upper and the lower half of its letters like a button's. A text
// mostly under something drawn in front of it is not judged, and what is
// drawn in front of a letter, or along its feet, is no part of its ground.
TEST(FrameChecksTest, TheGroundIsWhatLiesBesideTheInk) {
    if (!test_fonts::FontsInstalled()) GTEST_SKIP() << "font packages not installed";
    auto font = test_fonts::MakeFont(14);
    auto text = [&](WCanvas& c, int x, int y, uint32_t rgb) { ::DrawText(&c, font.get(), x, y, "Good", rgb, 0); };
    // "Class" in the 13-pixel face, whose foot row is full ink, and the row
    // right below the lowest it covers at all (drawn at row 0).
    auto small = test_fonts::MakeFont(13);
    auto caption = [&](WCanvas& c, int x, int y) { ::DrawText(&c, small.get(), x, y, "Class", 0x000000, 0); };
    const int below = [&] {
        WCanvas scratch(100, 40);
        caption(scratch, 0, 0);
        int last = 0;
        for (int y = 0; y < 40; ++y)
            for (int x = 0; x < 100; ++x)
                if (scratch.RemainingAt(x, y) < 255) last = y;
        return last + 1;
    }();
    struct Case {
        const char* name;
        std::function<void(WCanvas&, int, int)> draw;
        const char* failure;  // a piece of the failure, or "" for none
    };
    const Case cases[] = {
        {"green on a light band behind the letters alone",
         [&](WCanvas& c, int x, int y) {
             text(c, x + 10, y + 10, 0x36F229);
             Fill(c, x + 8, y + 12, 44, 12, 0x947563);
         },
         "DrawnWindow: the text \"Good\" in #3"},
        {"green on the dark panel", [&](WCanvas& c, int x, int y) { text(c, x + 10, y + 10, 0x36F229); }, ""},
        {"black on a tab whose foot is dark",
         [&](WCanvas& c, int x, int y) {
             {
                 const TextHolderScope tab(x + 8, y + 8, 44, 20, "tab");
                 text(c, x + 10, y + 10, 0x000000);
             }
             Fill(c, x + 8, y + 8, 44, 8, 0xE0D0B0);
             Fill(c, x + 8, y + 16, 44, 12, 0x3A2C18);
         },
         "\"Good\" in #000000 cannot be read"},
        {"black on a tab with a light face",
         [&](WCanvas& c, int x, int y) {
             {
                 const TextHolderScope tab(x + 8, y + 8, 44, 20, "tab");
                 text(c, x + 10, y + 10, 0x000000);
             }
             Fill(c, x + 8, y + 8, 44, 20, 0xC8B080);
         },
         ""},
        {"black on a light tab, a window in front running its dark edge along the letters' feet",
         [&](WCanvas& c, int x, int y) {
             Fill(c, x + 4, y + 10 + below, 60, 3, 0x211C18);
             Fill(c, x + 4, y + 13 + below, 60, 10, 0xD8C8A0);
             {
                 const TextHolderScope tab(x + 8, y + 8, 44, 20, "tab");
                 caption(c, x + 10, y + 10);
             }
             Fill(c, x + 8, y + 8, 44, 20, 0xF4ECD8);
         },
         ""},
        {"dark grey mostly under a window in front",
         [&](WCanvas& c, int x, int y) {
             Fill(c, x + 8, y + 4, 30, 30, 0xE0D0B0);
             text(c, x + 10, y + 10, 0x404040);
         },
         ""},
        {"white with a bright spark in front of its last letter",
         [&](WCanvas& c, int x, int y) {
             Fill(c, x + 33, y + 10, 8, 18, 0xFFE060);
             text(c, x + 10, y + 10, 0xFFFFFF);
         },
         ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        DrawnWindow w(c.draw);
        ExpectFromOneFrame(w, c.failure);
    }
}
