// The announcement marquee: announcements echoed to the chat box and queued (at
// most 512), each scrolling through the 420 x 14 strip one pixel per frame until
// it has left it, the next starting at the right edge, the scroll stopping when
// the queue is empty; glyphs stay inside the strip and the key colour never
// reaches the screen.
#include "scene/Marquee.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/WCanvas.h"
#include "engine/WFont.h"
#include "scene/HudText.h"
#include "scene/WinGame.h"
#include "support/FakeClock.h"
#include "support/SceneFixture.h"
#include "ui/ChatBox.h"
#include "ui/FontCache.h"

namespace {

class MarqueeTest : public SceneFixture {
protected:
    void SetUp() override {
        SceneFixture::SetUp();
        MakeGameObjects();
    }
    void TearDown() override {
        g_hudText.label = nullptr;
        SceneFixture::TearDown();
    }
    std::string LastChatLine() const {
        ChatBox::StoredLines lines(*g_game->chat_box);
        return lines.empty() ? std::string() : lines.back().text;
    }
    FakeClockScope clock{1000};
};

TEST_F(MarqueeTest, AnnouncementsAreEchoedAndQueuedUpTo512) {
    WinGame& game = *g_game;
    ASSERT_NE(game.marquee, nullptr);  // made with the game object, idle
    EXPECT_TRUE(game.marquee->queue.empty());
    EXPECT_EQ(game.marquee->running, 0);
    for (int i = 0; i < 512; ++i) game.AddAnnouncement(("news " + std::to_string(i)).c_str());
    ASSERT_NE(game.marquee, nullptr);
    EXPECT_EQ(game.marquee->queue.size(), 512u);
    EXPECT_NE(LastChatLine().find("news 511"), std::string::npos);
    struct Case {
        const char* text;
        size_t queued;
    } cases[] = {{"news 512", 512}, {"news 513", 512}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        game.AddAnnouncement(c.text);
        EXPECT_EQ(game.marquee->queue.size(), c.queued);
        EXPECT_EQ(LastChatLine().find(c.text), std::string::npos);  // not echoed either
        EXPECT_EQ(game.marquee->queue.back(), "news 511");
    }
    // Once the front text has gone, there is room again.
    game.marquee->queue.pop_front();
    game.AddAnnouncement("news 514");
    EXPECT_EQ(game.marquee->queue.back(), "news 514");
    EXPECT_NE(LastChatLine().find("news 514"), std::string::npos);
    game.AddAnnouncement(nullptr);
    EXPECT_EQ(game.marquee->queue.size(), 512u);
}

TEST_F(MarqueeTest, TextsScrollOneAfterTheOtherAndTheScrollStops) {
    WinGame& game = *g_game;
    WCanvas canvas(992, 728);
    const std::string twenty(20, 'a');
    game.AddAnnouncement(twenty.c_str());
    game.AddAnnouncement("bb");
    Marquee& m = *game.marquee;
    EXPECT_EQ(m.running, 1);
    EXPECT_EQ(m.pen_x, 420);
    // A 20-byte text leaves once pen_x + 140 < 0: after 561 frames.
    struct Step {
        int frames;  // frames drawn before the check
        int pen_x;
        size_t queued;
        int running;
    } steps[] = {
        // clang-format off
        {1, 419, 2, 1},
        {559, -140, 2, 1},      // still there at -140
        {1, 420, 1, 1},         // gone below -140: the next starts at the right edge
        {420 + 14, -14, 1, 1},
        {1, -15, 0, 0},         // "bb" left: the queue is empty, the scroll stops
        {5, -15, 0, 0},         // nothing moves while stopped
        // clang-format on
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.pen_x);
        for (int i = 0; i < s.frames; ++i) {
            canvas.Clear(0);
            game.DrawMarquee(&canvas, 180, 40);
        }
        EXPECT_EQ(m.pen_x, s.pen_x);
        EXPECT_EQ(m.queue.size(), s.queued);
        EXPECT_EQ(m.running, s.running);
    }
    // The next announcement starts the scroll again from the right edge.
    game.AddAnnouncement("cc");
    EXPECT_EQ(m.running, 1);
    EXPECT_EQ(m.pen_x, 420);
}

TEST_F(MarqueeTest, GlyphsStayInsideTheStripAndTheKeyIsNeverShown) {
    WFont* font = MenuTextFont(14);
    if (!font || !font->HasFace()) GTEST_SKIP() << "no font files";
    g_hudText.label = font;
    // Wide texts, multi-byte characters, escapes and a lone trailing ESC.
    std::string text;
    for (int i = 0; i < 300; ++i) text += "\xe4\xb8\x80W\x1b[1;31m";
    text += "\x1b";
    struct Case {
        int pen_x;
        int sx, sy;  // the strip's place on the canvas
    } cases[] = {{420, 10, 10}, {0, 10, 10}, {-30, -200, 5}, {200, 50, 30}, {-100000, 10, 10}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pen_x);
        WCanvas canvas(300, 40);
        Marquee m;
        m.Add(text);
        m.pen_x = c.pen_x;
        canvas.Clear(0x1234);
        m.Draw(canvas, c.sx, c.sy, font);
        int inked = 0;
        for (int y = 0; y < canvas.GetH(); ++y)
            for (int x = 0; x < canvas.GetW(); ++x) {
                const bool inStrip =
                    x >= c.sx && x < c.sx + Marquee::kWidth && y >= c.sy && y < c.sy + Marquee::kHeight;
                if (canvas.RemainingAt(x, y) != 255) {
                    ++inked;
                    EXPECT_TRUE(inStrip) << x << "," << y;
                    EXPECT_NE(canvas.PixelAt(x, y), Marquee::kKey);
                }
            }
        const bool visible = c.pen_x < Marquee::kWidth && c.pen_x > -100000 && c.sx + Marquee::kWidth > 0;
        EXPECT_EQ(inked > 0, visible);
    }
}

}  // namespace
