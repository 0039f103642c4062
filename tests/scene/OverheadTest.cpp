// Over the head of an actor: floating numbers (rows, sizes, alpha, rise),
// rising labels, gain numbers, the speech bubble's escapes, emotes and rows,
// names and their colours, life and pet bars, label widths.
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "PaintFixtures.h"
#include "core/InputState.h"
#include "engine/FontFaces.h"
#include "engine/GlyphObserver.h"
#include "engine/WFont.h"
#include "support/TestFonts.h"
#include "ui/EmoteIconSet.h"

using namespace paint_test;

namespace {

using test_fonts::MakeFont;

class OverheadTest : public PaintFixture {
protected:
    // Anchor x 100; vertical bases: numbers 150, bubble 43, names 62.
    static constexpr int kX = 100, kNumberY = 150, kBubbleY = 43, kNameY = 62;
    static constexpr int kLower = 60;  // moves a speaker down: room for a tall bubble

    void SetUp() override {
        PaintFixture::SetUp();
        LoadShared();
        canvas_.Create(200, 200);
        g_personScene.view_base_x = kX - 430;
        g_personScene.view_base_y = kNumberY - 302;
        font13_ = MakeFont(13, 6);
        font14_ = MakeFont(14, 7);
        name_ = MakeFont(13, 6);
        outline_ = MakeFont(13, 6);
        PersonPaint& pp = g_personPaint;
        pp.text_font13 = font13_.get();
        pp.text_font14 = font14_.get();
        pp.name_font = name_.get();
        pp.name_outline_font = outline_.get();
        pp.critical_icon = LoadPicture<TcbImage>("fx/critical.tcb");
        pp.magic_icons[0] = LoadPicture<TcbImage>("fx/pet_frame.tcb");
        pp.magic_icons[1] = LoadPicture<TcbImage>("fx/pet_column.tcb");
        for (int k : {0, 2}) {
            g_personScene.bar_pictures[k] = LoadPicture<TcbImage>("fx/bar_frame.tcb");
            g_personScene.bar_pictures[k + 1] = LoadPicture<TcbImage>("fx/bar_column.tcb");
        }
        saved_mods_ = g_keyMods;
        g_keyMods = &mods_;
    }
    void TearDown() override {
        g_keyMods = saved_mods_;
        g_personPaint = PersonPaint{};
        font13_.reset();
        font14_.reset();
        name_.reset();
        outline_.reset();
        frame_pack_.reset();
        PaintFixture::TearDown();
    }
    // One frame with the actor alone on it.
    void Overhead(Person& p) {
        canvas_.Reset();
        g_personPaint.NewLabelFrame();
        p.DrawOverhead(&canvas_);
    }
    // Rightmost and leftmost covered column in rows [y0, y1), or -1.
    int Rightmost(int y0, int y1) const {
        int r = -1;
        for (int y = std::max(y0, 0); y < std::min(y1, canvas_.GetH()); ++y)
            for (int x = 0; x < canvas_.GetW(); ++x)
                if (Covered(x, y) && x > r) r = x;
        return r;
    }
    bool Ink(int x0, int x1, int y0, int y1) const {
        for (int y = std::max(y0, 0); y < std::min(y1, canvas_.GetH()); ++y)
            for (int x = std::max(x0, 0); x < std::min(x1, canvas_.GetW()); ++x)
                if (Covered(x, y)) return true;
        return false;
    }
    // The lowest row of a speech bubble: the first ink going up from row `from`
    // (above the labels over the head), or -1.
    int BubbleBottom(int from) const {
        for (int y = from; y >= 0; --y)
            if (Ink(0, 200, y, y + 1)) return y;
        return -1;
    }
    bool HasColour(uint32_t rgb) const {
        for (int y = 0; y < canvas_.GetH(); ++y)
            for (int x = 0; x < canvas_.GetW(); ++x)
                if (Covered(x, y) == 255 && Rgb(x, y) == rgb) return true;
        return false;
    }
    // The bubble's frame of solid pieces: a grey fill (a blue one is there
    // too), red corners and sides.
    void SolidFramePieces() {
        frame_pack_ = std::make_unique<picture_test::MemoryPack>(picture_test::MemoryPack::Members{
            {"word/fill.tcb", SolidTcb(8, 16, kGrey)},
            {"word/fill2.tcb", SolidTcb(8, 16, kBlue)},
            {"word/corner.tcb", SolidTcb(3, 3, kRed)},
            {"word/across.tcb", SolidTcb(8, 3, kRed)},
            {"word/down.tcb", SolidTcb(3, 16, kRed)},
        });
        PersonPaint& pp = g_personPaint;
        pp.text_frame[0] = LoadPicture<TcbImage>("word/fill.tcb");
        for (int k = 1; k <= 4; ++k) pp.text_frame[k] = LoadPicture<TcbImage>("word/corner.tcb");
        for (int k : {5, 6}) pp.text_frame[k] = LoadPicture<TcbImage>("word/across.tcb");
        for (int k : {7, 8}) pp.text_frame[k] = LoadPicture<TcbImage>("word/down.tcb");
    }
    Person& Speaker(const std::string& text) {
        Person& p = Make(7, 30, 30);
        p.charname[0] = 0;
        std::memcpy(p.speech, text.data(), std::min(text.size(), sizeof p.speech));
        p.LayoutSpeech();
        p.speech_timer = 1;
        return p;
    }

    std::unique_ptr<WFont> font13_, font14_, name_, outline_;
    std::unique_ptr<picture_test::MemoryPack> frame_pack_;
    KeyModifiers mods_;
    KeyModifiers* saved_mods_ = nullptr;
};

TEST(FloatCurve, AlphaAndSizeByAge) {
    struct Case {
        int age, alpha, size;
    };
    const Case cases[] = {{0, 255, 0},  {7, 255, 1},  {13, 255, 1}, {14, 255, 2}, {21, 255, 3},
                          {28, 255, 2}, {29, 251, 2}, {60, 127, 0}, {91, 3, 0},   {92, 0, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.age);
        EXPECT_EQ(FloatAlpha(c.age), c.alpha);
        EXPECT_EQ(FloatSize(c.age), c.size);
    }
}

TEST(RisingLabel, AlphaByAge) {
    struct Case {
        int age, alpha;
    };
    // Ten frames: rising from 100 while age < 35, fading from 98 on.
    for (const Case c : {Case{0, 100}, Case{34, 134}, Case{35, 255}, Case{97, 255}, Case{98, 59}, Case{100, 55}}) {
        SCOPED_TRACE(c.age);
        EXPECT_EQ(RisingAlpha(c.age, 10), c.alpha);
    }
    for (const Case c : {Case{0, 100}, Case{13, 113}, Case{14, 255}, Case{27, 255}, Case{28, 199}, Case{200, 0}}) {
        SCOPED_TRACE(c.age);
        EXPECT_EQ(GainAlpha(c.age), c.alpha);
    }
}

TEST_F(OverheadTest, RisingLabelRisesByItsDivisor) {
    const TcaAnimation* label = g_personPaint.level_up_anim.get();  // 6 x 2 frames
    for (const int age : {0, 40, 100}) {
        SCOPED_TRACE(age);
        canvas_.Reset();
        DrawRisingAnimation(canvas_, 50, 100, age, label, 2);
        EXPECT_TRUE(Ink(47, 53, 100 - age / 2, 101 - age / 2));
        EXPECT_FALSE(Ink(0, 200, 102 - age / 2, 200));
    }
    canvas_.Reset();
    DrawRisingAnimation(canvas_, 50, 100, 0, nullptr, 1);
    EXPECT_TRUE(Blank());
}

TEST_F(OverheadTest, FloatingNumberRows) {
    struct Case {
        int32_t value, kind, iFlag;
        int row;
    };
    const Case cases[] = {{1234, 0, 2, 1}, {1234, 0, 1, 0}, {-50, 0, 2, 6}, {-50, 1, 2, 6},
                          {10, 1, 2, 4},   {10, 2, 2, 5},   {10, 9, 1, 0},  {INT_MIN, 0, 2, 6}};
    PersonPaint& pp = g_personPaint;
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.value << " kind " << c.kind << " iFlag " << c.iFlag);
        for (int row = 0; row < PersonPaint::kNumberRows; ++row) {
            for (int r = 0; r < PersonPaint::kNumberRows; ++r)
                pp.number_fonts[r][0] = r == row ? LoadPicture<TcaAnimation>("fx/digits.tca") : nullptr;
            Person& p = Make(7, 30, 30);
            p.iFlag = c.iFlag;
            if (c.iFlag == 1) {
                g_personScene.view_x = g_personScene.view_base_x;
                g_personScene.view_y = g_personScene.view_base_y;
            }
            p.charname[0] = 0;
            p.float_value[3] = c.value;
            p.float_kind[3] = c.kind;
            Overhead(p);
            // Age 0: 90 pixels above the anchor, under the name and bar rows.
            EXPECT_EQ(Ink(0, 200, kNumberY - 90, kNumberY - 88), row == c.row) << "row " << row;
        }
    }
}

TEST_F(OverheadTest, FloatingNumberPlaceAndCriticalIcon) {
    Person& p = Make(7, 30, 30);
    p.float_value[0] = 1234;  // "-1234": five characters 3 apart, centred
    p.float_age[0] = 32;      // 50 pixels higher
    Overhead(p);
    const int x0 = kX - 15 / 2, y = kNumberY - 50 - 90;
    EXPECT_GT(Covered(x0, y), 0);
    EXPECT_EQ(Covered(x0 - 1, y), 0);
    EXPECT_EQ(Covered(x0, y - 1), 0);
    EXPECT_EQ(Rightmost(y, y + 4), x0 + 12 + 6);  // '4' (frame 4, 7 wide) stands at x0 + 12
    p.float_age[0] = 20;
    p.float_flag[0] = 1;
    Overhead(p);
    // The icon is centred over the digits and the width of '+' (13): under the
    // digits, it shows below them.
    const int y20 = kNumberY - 2000 / 64 - 90;
    EXPECT_EQ(Rgb(x0 + (5 * 3 + 13) / 2 - 2, y20 + 5), kGreen);
}

TEST_F(OverheadTest, GainNumberSigns) {
    struct Case {
        int value, rightmost;
    };
    // '+' (frame 10) is 13 wide, '-' (11) 14; digits step by 3.
    for (const Case c : {Case{-5, 50 + 13}, Case{0, 50 + 12}, Case{7, 50 + 12}, Case{123, 50 + 9 + 5}}) {
        SCOPED_TRACE(c.value);
        canvas_.Reset();
        DrawGainNumber(canvas_, 50, 100, 0, c.value);
        EXPECT_EQ(Rightmost(100, 104), c.rightmost);
    }
}

TEST(SpeechText, Escapes) {
    struct Case {
        std::string bytes;
        int skipped;
        uint32_t colour;
    };
    const Case cases[] = {
        {"\x1b[1;31mx", 7, 0xFF0000},
        {"\x1b[1;36mx", 7, 0x00FFFF},
        {"\x1b[1;38mx", 7, 0x123456},
        {"\x1b[2;37;0mx", 9, 0xFFFFFF},
        {"\x1b[35mx", 5, 0x7F007F},
        {"\x1b[39mx", 5, 0x123456},
        {"\x1bR", 2, 0xFF0000},
        {"\x1b:", 2, 0xEAEAEA},
        {"\x1bZ", 2, 0x123456},
        {"\x1b"
         "1",
         1, 0x123456},
        {"\x1b", 1, 0x123456},
        {"\x1b[1;3", 2, 0x123456},
        {"\x1b[1;31", 2, 0x123456},  // cut short: only ESC '[' is taken
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.bytes));
        uint32_t colour = 0x123456;
        EXPECT_EQ(SpeechEscape(c.bytes.data(), 0, int(c.bytes.size()), &colour), c.skipped);
        EXPECT_EQ(colour, c.colour);
    }
}

TEST(SpeechText, VipColour) {
    struct Case {
        std::string bytes;
        bool vip;
        uint32_t colour;
    };
    const Case cases[] = {{"^vip*Rxy", true, 0xFF0000},
                          {"^vip*Q", true, 0x123456},
                          {"^vip*1", false, 0x123456},
                          {"^vip*", false, 0x123456},
                          {"^vip-R", false, 0x123456}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.bytes);
        uint32_t colour = 0x123456;
        EXPECT_EQ(SpeechVipColour(c.bytes.data(), 0, int(c.bytes.size()), &colour), c.vip);
        EXPECT_EQ(colour, c.colour);
    }
}

TEST_F(OverheadTest, SpeechColours) {
    struct Case {
        std::string text;
        uint32_t shown, absent;
    };
    const Case cases[] = {{"xy", kWhite, kRed},
                          {"^vip*Rxy", kRed, kWhite},
                          {"\x1b[1;32mxy", kGreen, kWhite},
                          {"\x1b[1;32mx\x1b[2;37;0my", kWhite, kBlue}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.text));
        Person& p = Speaker(c.text);
        Overhead(p);
        EXPECT_TRUE(HasColour(c.shown));
        EXPECT_FALSE(HasColour(c.absent));
    }
}

TEST_F(OverheadTest, SpeechEmote) {
    EmoteIconSet emotes;
    emotes.icons[10] = LoadPicture<TcaAnimation>("fx/label.tca");  // 6 x 2 white
    EmoteIconSet* saved = g_emoteIcons;
    g_emoteIcons = &emotes;
    Person& p = Speaker("#100");
    Overhead(p);
    const int bx = kX - 7 * p.speech_width / 2, by = kBubbleY - 16 * p.speech_lines;
    EXPECT_EQ(Rgb(bx, by), kWhite);
    EXPECT_TRUE(Ink(bx + 70, bx + 80, by, by + 40));  // the '0' after emote 10
    // No such emote: the two characters are text on an ordinary line, in a
    // bubble one row high and two glyphs wide (not one sized for an emote).
    Person& q = Speaker("#5");
    Overhead(q);
    const int qy = kBubbleY - 16;
    EXPECT_TRUE(Ink(kX - 8, kX + 8, qy, qy + 16));
    EXPECT_FALSE(Ink(0, 200, 0, qy));
    EXPECT_FALSE(Ink(0, 200, qy + 16, kBubbleY + 16));
    EXPECT_LT(Rightmost(qy, qy + 16), kX + 8);
    g_emoteIcons = saved;
}

TEST_F(OverheadTest, SpeechStandsClearOfTheRolePanel) {
    Person& p = Speaker("hi");
    Overhead(p);
    const int by = kBubbleY - 16;
    ASSERT_TRUE(Ink(kX - 8, kX + 8, by, by + 16));
    // The role panel covers the top left 110 x 60: the bubble moves to its right.
    g_personPaint.hud_corner_w = 110;
    g_personPaint.hud_corner_h = 60;
    Overhead(p);
    EXPECT_FALSE(Ink(0, 110, 0, 60));
    EXPECT_TRUE(Ink(110, 200, by, by + 16));
    // Below the panel nothing moves.
    g_personPaint.hud_corner_h = 5;
    Overhead(p);
    EXPECT_TRUE(Ink(kX - 8, kX + 8, by, by + 16));
    g_personPaint.hud_corner_w = g_personPaint.hud_corner_h = 0;
}

// A speaker off the screen shows no bubble (pulled in at the edge it would
// stand over the panels there, away from him); one at the screen's edge keeps
// his, moved inside.
TEST_F(OverheadTest, SpeechOfASpeakerOffTheScreenIsNotShown) {
    struct Case {
        const char* where;
        int dx, dy;  // the speaker's shift on the screen
        bool shown;
    } cases[] = {
        {"in view", 0, 0, true},
        {"at the left edge", -kX + 2, 0, true},
        {"left of the screen", -kX - 60, 0, false},
        {"right of the screen", 200 - kX + 10, 0, false},
        {"above the screen", 0, -kNumberY - 10, false},
        {"below the screen", 0, 200 - kBubbleY + 10, false},
    };
    const int baseX = g_personScene.view_base_x, baseY = g_personScene.view_base_y;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.where);
        g_personScene.view_base_x = baseX + c.dx;
        g_personScene.view_base_y = baseY + c.dy;
        Overhead(Speaker("hi"));
        EXPECT_EQ(Ink(0, 200, 0, 200), c.shown);
    }
    g_personScene.view_base_x = baseX;
    g_personScene.view_base_y = baseY;
}

// The bubble's frame keeps a margin around its text and ends above the name,
// or above the title over the name.
TEST_F(OverheadTest, SpeechFrameHasAMarginAndEndsAboveTheNameAndTitle) {
    SolidFramePieces();
    g_personScene.view_base_y += kLower;
    const int nameY = kNameY + kLower;
    for (const char* title : {"", "Hero"}) {
        SCOPED_TRACE(title);
        Person& p = Speaker("hi");
        std::strcpy(p.charname, "Kim");
        std::strcpy(p.title, title);
        Overhead(p);
        const int labelTop = title[0] ? nameY - 28 : nameY - 14;  // the topmost line over the head
        // The boxes of the light text and of the red frame, the frame looked for down to the name.
        int textTop = 200, textBottom = -1, textLeft = 200, textRight = -1;
        int frameTop = 200, frameBottom = -1, frameLeft = 200, frameRight = -1;
        for (int y = 0; y < labelTop + 8; ++y)
            for (int x = 0; x < 200; ++x) {
                if (Covered(x, y) != 255) continue;
                int *top = nullptr, *bottom = nullptr, *left = nullptr, *right = nullptr;
                const uint32_t rgb = Rgb(x, y);  // the white glyphs' edges are blended with the fill
                const bool light = (rgb >> 16 & 0xFF) >= 0xC0 && (rgb >> 8 & 0xFF) >= 0xC0 && (rgb & 0xFF) >= 0xC0;
                if (light) top = &textTop, bottom = &textBottom, left = &textLeft, right = &textRight;
                if (Rgb(x, y) == kRed) top = &frameTop, bottom = &frameBottom, left = &frameLeft, right = &frameRight;
                if (!top) continue;
                *top = std::min(*top, y), *bottom = std::max(*bottom, y);
                *left = std::min(*left, x), *right = std::max(*right, x);
            }
        ASSERT_GE(textBottom, 0) << "no text";
        ASSERT_GE(frameBottom, 0) << "no frame";
        // At least four pixels of the fill between the text and the frame's sides.
        EXPECT_GE(textTop - (frameTop + 3), 4);
        EXPECT_GE(textLeft - (frameLeft + 3), 4);
        EXPECT_GE((frameRight - 2) - textRight, 4);
        EXPECT_GE((frameBottom - 2) - textBottom, 4);
        // The frame ends above the topmost line over the head.
        EXPECT_LT(frameBottom, labelTop - 1);
        EXPECT_FALSE(Ink(0, 200, frameBottom + 1, labelTop - 1)) << "something between the frame and the name";
    }
}

// A speaker whose name went up over a nearer neighbour's keeps its bubble over
// its name: the bubble goes up with it.
TEST_F(OverheadTest, SpeechBubbleGoesUpWithItsSpeakersName) {
    g_personScene.view_base_y += kLower;
    Person& speaker = Speaker("hi");
    std::strcpy(speaker.charname, "Innkeeper Mira");
    const int nameTop = kNameY + kLower - 14;
    Overhead(speaker);
    const int alone = BubbleBottom(nameTop - 2);
    ASSERT_GE(alone, 0) << "no bubble";

    Person& nearer = Make(9, 30, 30);
    std::strcpy(nearer.charname, "Wanderer Ayla");
    nearer.deltax = -30;  // half a cell to the right, drawn first
    canvas_.Reset();
    g_personPaint.NewLabelFrame();
    nearer.DrawOverhead(&canvas_);
    speaker.DrawOverhead(&canvas_);
    const int lift = g_personPaint.LiftOf(&speaker, false);
    ASSERT_GT(lift, 0);
    EXPECT_EQ(BubbleBottom(nameTop - lift - 2), alone - lift);
}

TEST_F(OverheadTest, SpeechStopsAtTheBubbleRows) {
    // Line feeds beyond the five rows a bubble has: the text ends with the
    // fifth row, whatever row count the layout fields claim.
    std::string text;
    for (int i = 0; i < 60; ++i) text += "a\n";
    Person& p = Speaker(text);
    p.speech_lines = 3;
    g_personScene.view_base_y += kLower;  // room for five rows above the head
    Overhead(p);
    const int by = kBubbleY + kLower - 16 * 5;
    EXPECT_TRUE(Ink(0, 200, by + 64, by + 80));
    EXPECT_FALSE(Ink(kX - 30, kX + 30, by + 80, 200));
    p.speech_lines = 500;                          // bogus counts change nothing
    std::memset(p.speech, '\n', sizeof p.speech);  // and no terminator: no read past the buffer
    Overhead(p);
}

TEST_F(OverheadTest, SpeechWrapsAtWordsAndStaysOnTheScreen) {
    // Each word is 56 pixels; two fit a 140-pixel line, a third does not: the
    // breaks fall between words, three lines of text.
    Person& p = Speaker("aaaaaaaa bbbbbbbb cccccccc dddddddd eeeeeeee");
    g_personScene.view_base_y += kLower;
    Overhead(p);
    const int by = kBubbleY + kLower - 16 * 3;
    EXPECT_FALSE(Ink(0, 200, 0, by));
    EXPECT_TRUE(Ink(0, 200, by + 32, by + 48));
    EXPECT_FALSE(Ink(0, 200, by + 48, 200));
    for (int row = 0; row < 2; ++row) {
        int left = 200;  // every line holds two whole words
        for (int x = 199; x >= 0; --x)
            if (Ink(x, x + 1, by + 16 * row, by + 16 * row + 16)) left = x;
        const int span = Rightmost(by + 16 * row, by + 16 * row + 16) - left;
        EXPECT_GE(span, 112) << row;
        EXPECT_LE(span, 122) << row;  // and no piece of the third
    }
    // A speaker at the screen's top: the bubble moves down into the screen
    // instead of losing its first lines above it.
    g_personScene.view_base_y -= kLower + 40;
    Overhead(p);
    EXPECT_TRUE(Ink(0, 200, 0, 16));
    EXPECT_TRUE(Ink(0, 200, 32, 48));
    // The shown part of the canvas starts at its origin: the bubble keeps
    // below and right of it, and inside the canvas's right edge.
    canvas_.MoveTo(30, 20);
    Overhead(p);
    EXPECT_FALSE(Ink(0, 200, 0, 20));
    EXPECT_TRUE(Ink(0, 200, 20, 36));
    g_personScene.view_base_x += 90;  // the speaker near the right edge
    Overhead(p);
    EXPECT_TRUE(Ink(150, 200, 20, 36));
    EXPECT_LE(Rightmost(0, 200), 199);
    EXPECT_FALSE(Ink(0, 200 - 140, 0, 200));  // moved in whole, not cut
    canvas_.MoveTo(0, 0);
}

TEST_F(OverheadTest, SpeechEndsWithDotsOnTheFifthRow) {
    std::string text;
    for (int i = 0; i < 6; ++i) text += "aaaaaaaaaa\n";
    Person& p = Speaker(text);
    ASSERT_EQ(p.speech_lines, 5);
    ASSERT_EQ(p.speech_width, 10);
    g_personScene.view_base_y += kLower;
    Overhead(p);
    const int bx = kX - 7 * p.speech_width / 2, by = kBubbleY + kLower - 16 * 5;
    const int last = Rightmost(by + 64, by + 78);
    EXPECT_GE(last, bx + 56 + 7);  // the pen reached bx + 56, then ".."
    EXPECT_LT(last, bx + 56 + 30);
}

namespace {
void NoGlyphWatch(WCanvas&, const WGlyph&, int, int, uint16_t) {}
}  // namespace

// A bubble drawn again unchanged is one picture (made at its second draw)
// placed whole where the canvas lets that give the same pixels: every frame
// shows what the bubble drawn afresh shows, at its place and moved, over
// pixels a translucent draw left partly covered, once its text, a font or a
// frame piece changes, and with an emote in it (which is drawn afresh).
TEST_F(OverheadTest, ABubbleDrawnAgainShowsWhatItShowsDrawnAfresh) {
    SolidFramePieces();
    PersonPaint& pp = g_personPaint;
    EmoteIconSet emotes;
    emotes.icons[10] = LoadPicture<TcaAnimation>("fx/label.tca");
    EmoteIconSet* saved = g_emoteIcons;
    g_emoteIcons = &emotes;
    g_personScene.view_base_y += kLower;
    bool partly = false;  // a few translucent pixels under the bubble's text first
    // The frame's pixels and shares, with something beneath the open ones.
    const auto shown = [&](Person& p, bool afresh) {
        canvas_.Reset();
        if (partly)
            for (int x = 60; x < 140; x += 11) canvas_.Plot(x, 80, 0x07E0, 90);
        g_personPaint.NewLabelFrame();
        g_glyphDrawObserver = afresh ? NoGlyphWatch : nullptr;  // (a watcher of glyphs sees every one drawn)
        p.DrawOverhead(&canvas_);
        g_glyphDrawObserver = nullptr;
        std::vector<uint8_t> out(canvas_.Remaining(), canvas_.Remaining() + canvas_.GetW() * canvas_.GetH());
        for (int y = 0; y < canvas_.GetH(); ++y)
            for (int x = 0; x < canvas_.GetW(); ++x) canvas_.Plot(x, y, uint16_t(x * 613 + y * 2111), 255);
        const uint8_t* pix = reinterpret_cast<const uint8_t*>(canvas_.Pixels());
        out.insert(out.end(), pix, pix + 2 * canvas_.GetW() * canvas_.GetH());
        return out;
    };
    Person& p = Speaker("Fresh bread and \x1b[1;32mwarm milk\x1b[2;37;0m, two coins a loaf!");
    const auto expectFrames = [&](const char* what) {
        SCOPED_TRACE(what);
        const auto want = shown(p, true);
        for (int frame = 0; frame < 4; ++frame) ASSERT_EQ(shown(p, false), want) << "frame " << frame;
    };
    expectFrames("kept");
    ASSERT_TRUE(p.kept_speech && !p.kept_speech->picture.Empty()) << "not kept as one picture";
    g_personScene.view_base_x -= 37;
    expectFrames("moved");
    g_personScene.view_base_x += 37;
    partly = true;
    expectFrames("over partly covered pixels");
    partly = false;
    std::strcpy(p.speech, "Another word");
    expectFrames("the text changed");
    font13_ = MakeFont(13, 6);
    pp.text_font13 = font13_.get();
    expectFrames("the font made again");
    pp.text_frame[0] = LoadPicture<TcbImage>("word/fill2.tcb");
    expectFrames("a frame piece changed");
    std::strcpy(p.speech, "#100 fresh");
    expectFrames("an emote in it");
    g_emoteIcons = saved;
}

TEST_F(OverheadTest, NameColours) {
    struct Case {
        uint8_t cType;
        int8_t is_player;
        uint8_t colored;
        uint32_t colour;
    };
    const Case cases[] = {{0, 0, 0, 0x96FFFF},   {128, 0, 0, 0x96FFFF}, {21, 1, 0, 0xFF0000}, {164, 0, 0, 0x2E3192},
                          {200, 0, 0, 0x000000}, {0, 2, 0, 0x4867C0},   {1, 2, 0, 0x00FF00},  {16, 2, 0, 0xD2D210},
                          {0, 2, 1, 0xABCDEF},   {200, 0, 1, 0xABCDEF}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << int(c.cType) << " " << int(c.is_player) << " " << int(c.colored));
        Person p;
        p.cType = c.cType;
        p.is_player = c.is_player;
        p.name_colored = c.colored;
        p.name_color = 0xABCDEF;
        EXPECT_EQ(NameColour(p), c.colour);
    }
}

TEST_F(OverheadTest, NamesTitlesAndBars) {
    struct Case {
        const char* what;
        int8_t is_player;
        uint8_t cType, alt;
        int cloth, hair, shopflag;
        bool name, bar;
    };
    const Case cases[] = {
        {"team member", 2, 0, 0, 0, 0, 0, true, true},
        {"other player", 1, 0, 0, 0, 0, 0, true, false},
        {"Alt held", 2, 0, 1, 0, 0, 0, false, false},
        {"hidden model", 2, 0, 0, 99, 2500, 0, false, false},
        {"NPC in the team list", 2, 128, 0, 0, 0, 0, true, false},
        {"keeping a stall", 2, 0, 0, 0, 0, 1, true, false},
        {"cloth 100 shows nothing", 2, 0, 0, 100, 0, 0, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        mods_.alt = c.alt;
        Person& p = Make(7, 30, 30);
        std::strcpy(p.charname, "Kim");
        std::strcpy(p.title, "Hero");
        p.is_player = c.is_player;
        p.cType = c.cType;
        p.cloth = c.cloth;
        p.hair = c.hair;
        p.shopflag = c.shopflag;
        p.life_bar = 0;
        Overhead(p);
        EXPECT_EQ(Ink(kX - 30, kX + 30, kNameY - 14, kNameY - 1), c.name);
        EXPECT_EQ(Ink(kX - 30, kX + 30, kNameY - 28, kNameY - 15), c.name);  // the title
        EXPECT_EQ(Covered(kX - 19 + 10, kNameY) == 255, c.bar);
        if (c.name) {
            EXPECT_GT(p.name_width, 0);
        }
    }
}

// Neighbours' names and titles stand over each other, never through each
// other: the nearer actor's label (drawn first) keeps its place and the next
// one that would run into it goes up above it. Labels that do not meet stay.
TEST_F(OverheadTest, NeighboursLabelsStandOverEachOtherNotThroughEachOther) {
    struct Case {
        const char* what;
        int left, up;  // the second actor's place from the first's, in pixels
        bool lifted;
    };
    const Case cases[] = {
        {"side by side on one row", 48, 0, true},
        {"half a cell apart", 24, 0, true},
        {"two cells apart", 96, 0, false},
        {"a row higher", 48, 32, false},
        {"a little lower in mid-step, drawn later", 48, -8, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        g_personPaint.labels_placed.clear();
        canvas_.Reset();
        Person& first = Make(7, 30, 30);
        Person& second = Make(8, 30, 30);
        for (Person* p : {&first, &second}) std::strcpy(p->charname, "Innkeeper");
        second.deltax = c.left;
        second.deltay = c.up;
        first.DrawOverhead(&canvas_);
        second.DrawOverhead(&canvas_);
        // The first label keeps its rows; the second's ink stays off them.
        ASSERT_LT(first.name_width, 96 - 2) << "names two cells apart would meet";
        ASSERT_GT(first.name_width, 48) << "names side by side would not meet";
        const int firstLeft = kX - first.name_width / 2;
        const int secondTop = kNameY - c.up - 14, secondBottom = kNameY - c.up;
        const bool inkInOwnRows = Ink(0, firstLeft - 1, secondTop, secondBottom);
        EXPECT_EQ(inkInOwnRows, !c.lifted);
        if (c.lifted) {
            // Right above the first label, nothing between.
            EXPECT_TRUE(Ink(0, firstLeft - 1, kNameY - 15 - 14, kNameY - 15));
        }
        EXPECT_TRUE(Ink(kX - 4, kX + 4, kNameY - 14, kNameY - 1)) << "the first name moved";
        // Drawn again in the same frame, a label keeps the place it had.
        const LabelBox before = g_personPaint.labels_placed.back();
        second.DrawOverhead(&canvas_);
        EXPECT_EQ(g_personPaint.labels_placed.back().top, before.top);
        EXPECT_EQ(g_personPaint.labels_placed.size(), 2u);
    }
}

// A stall keeper's name and title stand above the sign over her stall, as
// in the all-names view, not over its words; the sign keeps its place. A name
// alone stands under the words and stays. The sign's words are not drawn here
// (no label font), so any ink between its board and the name line is the
// name's or the title's.
TEST_F(OverheadTest, AStallKeepersNameAndTitleStandAboveTheStallSign) {
    PersonPaint& pp = g_personPaint;
    pp.stall[0][0] = LoadPicture<TcbImage>("fx/sell1.tcb");
    pp.stall[0][1] = LoadPicture<TcbImage>("fx/sell2.tcb");
    pp.stall[0][2] = LoadPicture<TcbImage>("fx/sell3.tcb");
    g_personScene.view_base_y += kLower;
    const int nameY = kNameY + kLower;
    const int signTop = nameY - 32 - 5, boardH = 6;  // the board stands 5 over the words' line
    struct Case {
        const char* what;
        const char* title;
        uint8_t names;  // names shown over actors
        bool lifted;    // above the sign, else on its own line
        bool inks[2];   // the lines over the sign with text: the name's, the title's
    };
    const Case cases[] = {
        {"name and title", "Herbalist", 1, true, {true, true}},
        {"title alone, names hidden", "Herbalist", 0, true, {false, true}},
        {"name alone", "", 1, false, {false, false}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        pp.overhead_flag = c.names;
        Person& p = Make(7, 30, 30);
        std::strcpy(p.charname, "Lina");
        std::strcpy(p.title, c.title);
        p.shopflag = 1;
        std::strcpy(p.shopname, "Lina's Herbs");
        Overhead(p);
        EXPECT_EQ(Rgb(kX, signTop), kGreen) << "the sign left its place over the stall";
        EXPECT_EQ(Ink(kX - 50, kX + 50, signTop + boardH, nameY - 15), false) << "text runs into the stall sign";
        EXPECT_EQ(Ink(kX - 30, kX + 30, nameY - 14, nameY), !c.lifted) << "the name's own line";
        for (int line = 0; line < 2; ++line)
            EXPECT_EQ(Ink(kX - 30, kX + 30, signTop - 14 * (line + 1) - 1, signTop - 14 * line), c.inks[line])
                << "line " << line << " over the sign";
    }
    pp.overhead_flag = 1;
}

// A stall keeper's speech bubble stands over her name and title, which stand
// over her sign: as close over them as without a stall.
TEST_F(OverheadTest, AStallKeepersSpeechStandsOverHerNameAboveTheSign) {
    PersonPaint& pp = g_personPaint;
    pp.stall[0][1] = LoadPicture<TcbImage>("fx/sell2.tcb");
    g_personScene.view_base_y += kLower;
    Person& p = Speaker("hi");
    std::strcpy(p.charname, "Lina");
    std::strcpy(p.title, "Herbalist");
    const int titleTop = kNameY + kLower - 28;
    Overhead(p);
    const int alone = BubbleBottom(titleTop - 2);
    ASSERT_GE(alone, 0) << "no bubble";

    p.shopflag = 1;
    std::strcpy(p.shopname, "Lina's Herbs");
    Overhead(p);
    const int lift = pp.LiftOf(&p, false);
    ASSERT_GT(lift, 0) << "the name did not go up over the sign";
    EXPECT_EQ(BubbleBottom(titleTop - lift - 2), alone - lift);
}

TEST_F(OverheadTest, LifeBarShare) {
    struct Case {
        int32_t life;
        uint32_t at10, at30;
    };
    const Case cases[] = {
        {50, kBlue, kBlue}, {0, kRed, kRed}, {20, kBlue, kRed}, {-40, kRed, kRed}, {900, kBlue, kBlue}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.life);
        Person& p = Make(7, 30, 30);
        p.is_player = 2;
        p.life_bar = c.life;
        Overhead(p);
        EXPECT_EQ(Rgb(kX - 19 + 10, kNameY), c.at10);
        EXPECT_EQ(Rgb(kX - 19 + 30, kNameY), c.at30);
    }
}

TEST_F(OverheadTest, PetBar) {
    struct Case {
        int32_t shown, share;
        int hook;
        uint32_t at5, at20;
    };
    const Case cases[] = {{0, 50, 0, kCyan, kMagenta},   {0, 0, 0, kMagenta, kMagenta},
                          {0, INT_MAX, 0, kCyan, kCyan}, {0, INT_MIN, 0, kMagenta, kMagenta},
                          {1, 0, 10, kCyan, kMagenta},   {1, 0, 999, kCyan, kCyan}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.shown << " " << c.share << " " << c.hook);
        role_.pets[0][0] = 7;
        role_.pets[0][21] = c.share;
        role_.pets[0][26] = c.shown;
        const int hook = c.hook;
        g_personPaint.pet_life_share = [hook](int32_t id) { return id == 7 ? hook : 0; };
        Person& p = Make(7, 30, 30);
        p.is_player = 0;
        p.cType = 128;  // no life bar in the way
        Overhead(p);
        EXPECT_EQ(Rgb(kX - 18 + 5, kNameY + 4), c.at5);
        EXPECT_EQ(Rgb(kX - 18 + 20, kNameY + 4), c.at20);
    }
}

TEST_F(OverheadTest, TextWidth) {
    WChar a(*name_, 'a', 0), b(*name_, 'b', 0), space(*name_, ' ', 0);
    EXPECT_EQ(Person::TextWidth("a b"), a.GetWidth() + b.GetWidth() + space.GetWidth() + 8);
    EXPECT_EQ(Person::TextWidth(""), 0);
    EXPECT_EQ(Person::TextWidth(nullptr), 0);
    g_personPaint.name_font = nullptr;
    EXPECT_EQ(Person::TextWidth("abc"), 0);
}

}  // namespace
