// TextButton: the text it keeps (CR bytes and colour escapes taken out), its
// font, its state operations (a press runs the handler in every state) and the
// colour and place of each state's drawing.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "ImageButtonFixtures.h"
#include "core/Config.h"
#include "core/InputState.h"
#include "engine/WCanvas.h"
#include "engine/WFont.h"
#include "support/UiFixture.h"
#include "ui/MenuWindow.h"
#include "ui/TextButton.h"

using namespace button_test;

namespace {

class TextButtonTest : public UiFixture {};

}  // namespace

TEST_F(TextButtonTest, ConstructionValuesAndFont) {
    TextButton b(nullptr, 1, 2, 100, 20);
    EXPECT_EQ(b.state, 1);
    EXPECT_STREQ(b.text, "");
    EXPECT_FALSE(b.on_click);
    EXPECT_EQ(b.state_colors[0], 0xA0A0A0u);
    EXPECT_EQ(b.state_colors[1], 0xFFFFFFu);
    EXPECT_EQ(b.state_colors[2], 0xFF0000u);
    EXPECT_EQ(b.state_colors[3], 0x000000u);
    ASSERT_NE(b.hfont, nullptr);
    ASSERT_NE(b.font, nullptr);
    EXPECT_TRUE(b.font->IsValid());
    EXPECT_EQ(b.hfont->height, 13);
    EXPECT_EQ(b.hfont->weight, 400);
    EXPECT_EQ(b.hfont->quality, 2u);
    EXPECT_STREQ(b.hfont->face, "Tahoma");

    g_systemCodePage = 1;  // Big5 display
    TextButton big5(nullptr, 0, 0, 10, 10);
    EXPECT_EQ(big5.hfont->height, 12);
    EXPECT_STREQ(big5.hfont->face, "細明體");
}

TEST_F(TextButtonTest, SetTextDropsCrAndEscapesAndTakesTheNormalColour) {
    const std::string escAt127 = std::string(126, 'a') + "\x1b" + "Rzz";
    const std::string long200(200, 'b');
    struct Case {
        std::string in;
        std::string kept;
        uint32_t normal;
    } cases[] = {
        {"\x1bRYes", "Yes", 0xFF0000},
        {"Go\r\non", "Go\non", 0xFFFFFF},
        {"a\x1bpb\x1b"
         "Gc",
         "abc", 0x00FF00},  // the last escape wins
        {"x\x1b"
         "1y",
         "xy", 0xFFFFFF},  // not a letter: both bytes dropped
        {"x\x1b"
         "Ay",
         "xy", 0xFFFFFF},          // a letter without a colour
        {"x\x1b", "x", 0xFFFFFF},  // ESC as the last byte ends the text
        {"\x1bw\x1bk", "", 0x000000},
        {escAt127, std::string(126, 'a'), 0xFFFFFF},
        {long200, std::string(127, 'b'), 0xFFFFFF},
        {std::string(126, 'c') + "确", std::string(126, 'c'), 0xFFFFFF},  // no half character kept
    };
    TextButton b(nullptr, 0, 0, 100, 20);
    for (const Case& c : cases) {
        b.state_colors[1] = 0x123456;  // every call starts from white
        b.geom.dirty = 0;
        b.SetText(c.in.c_str());
        EXPECT_EQ(std::string(b.text), c.kept) << c.in;
        EXPECT_EQ(b.state_colors[1], c.normal) << c.in;
        EXPECT_EQ(b.geom.dirty, 1);
        EXPECT_EQ(b.state_colors[2], 0xFF0000u);
    }
    b.SetText(nullptr);
    EXPECT_STREQ(b.text, "");
}

TEST_F(TextButtonTest, StateOperationsAndThePressInEveryState) {
    enum Op { Move, Leave, Down, Up };
    struct Case {
        Op op;
        int from, to, clicks;
    } cases[] = {
        {Move, 0, 0, 0}, {Move, 1, 2, 0}, {Move, 3, 3, 0}, {Leave, 0, 0, 0}, {Leave, 2, 1, 0}, {Leave, 3, 1, 0},
        {Down, 0, 0, 1}, {Down, 1, 3, 1}, {Down, 2, 3, 1}, {Up, 0, 0, 0},    {Up, 3, 2, 0},    {Up, 1, 2, 0},
    };
    for (const Case& c : cases) {
        TextButton b(nullptr, 0, 0, 10, 10);
        int clicks = 0;
        b.on_click = [&] { ++clicks; };
        b.state = c.from;
        b.geom.dirty = 0;
        int result = 0;
        switch (c.op) {
            case Move: result = b.OnMouseMove(0, 0); break;
            case Leave: b.OnMouseLeave(0, 0); break;
            case Down: result = b.OnLButtonDown(0, 0); break;
            case Up: result = b.OnLButtonUp(0, 0); break;
        }
        EXPECT_EQ(b.state, c.to) << c.op << " from " << c.from;
        EXPECT_EQ(clicks, c.clicks) << c.op << " from " << c.from;
        EXPECT_EQ(b.geom.dirty, 1);
        EXPECT_EQ(result, 0);
    }
}

TEST_F(TextButtonTest, HoverIsTrackedAsTheTextButtonAndEndsOutside) {
    MenuWindow window(200, 100, 300, 200);
    auto b = std::make_unique<TextButton>(&window, 20, 30, 100, 16);
    EXPECT_FALSE(b->HitTest(20, 35));
    EXPECT_TRUE(b->HitTest(21, 31));
    EXPECT_FALSE(b->HitTest(120, 35));
    EXPECT_FALSE(b->HitTest(50, 46));
    b->Hover(0, 0);
    EXPECT_EQ(g_hoverTextButton, b.get());
    EXPECT_EQ(g_hoverButton, nullptr);
    EXPECT_EQ(b->state, 2);
    EndHoverOutside(250, 140, 0, 0);  // inside: 200 + 20 < 250 < 320, 130 < 140 < 146
    EXPECT_EQ(g_hoverTextButton, b.get());
    EndHoverOutside(250, 146, 0, 0);
    EXPECT_EQ(g_hoverTextButton, nullptr);
    EXPECT_EQ(b->state, 1);
    b->Hover(0, 0);
    b.reset();
    EXPECT_EQ(g_hoverTextButton, nullptr);

    TextButton quiet(nullptr, 0, 0, 10, 10);
    EXPECT_EQ(quiet.Press(0, 0), 1);
    EXPECT_EQ(quiet.state, 1);  // no handler: not pressed
}

TEST_F(TextButtonTest, DrawUsesTheStateColourCentredAndShiftedWhenPressed) {
    if (!FontsInstalled()) GTEST_SKIP() << "font packages not installed";
    TextButton b(nullptr, 10, 4, 120, 30);
    b.SetText("\x1bRYes");
    WFont& f = *b.font;
    const int y0 = 6 + 4 + (30 - f.GetHeight()) / 2;
    const int x0 = 3 + 10;
    const int ye = Advance(f, 'Y'), e = Advance(f, 'e');
    struct Case {
        int state;
        uint32_t colour;
        int shift;
    } cases[] = {{1, 0xFF0000, 0}, {2, 0xFF0000, 0}, {3, 0x000000, 1}, {0, 0xA0A0A0, 0}};
    for (const Case& c : cases) {
        b.state = c.state;
        WCanvas canvas(160, 50);
        EXPECT_EQ(b.Draw(&canvas, 3, 6), 0);
        const int x = x0 + c.shift, y = y0 + c.shift;
        auto want = PlaceGlyphs(160, 50, f, {{'Y', x, y}, {'e', x + ye, y}, {'s', x + ye + e, y}}, c.colour);
        EXPECT_TRUE(AnyInk(canvas));
        EXPECT_TRUE(SameCanvas(canvas, *want)) << "state " << c.state;
    }
    b.state = 9;  // a stray state draws in the normal colour
    WCanvas canvas(160, 50);
    b.Draw(&canvas, 3, 6);
    auto want = PlaceGlyphs(160, 50, f, {{'Y', x0, y0}, {'e', x0 + ye, y0}, {'s', x0 + ye + e, y0}}, 0xFF0000);
    EXPECT_TRUE(SameCanvas(canvas, *want));
    EXPECT_EQ(b.geom.dirty, 0);
    EXPECT_EQ(b.geom.last_x, 3);
    EXPECT_EQ(b.Draw(nullptr, 0, 0), 0);
}
