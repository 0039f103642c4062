// Golden picture of the chat box: Chinese and Latin lines with a channel icon,
// a big emote on a double-height line, colour escapes, an item link and a
// player link, drawn on a small canvas and compared with the committed picture
// tests/ui/golden/chat_box.png.
//
// The fonts are the Debian packages' (fonts-dejavu-core, fonts-wqy-zenhei);
// without them the test is skipped. A few pixels may differ between FreeType
// versions, so the comparison allows a small difference on a small share of
// the pixels. On a mismatch the picture drawn is written next to the build as
// golden_chat_box.actual.png for inspection.
//
// To regenerate the committed picture after an intended change of the chat
// drawing, run the test with VD_UPDATE_GOLDEN=1 in the environment:
//   VD_UPDATE_GOLDEN=1 ./test_ui --gtest_filter='GoldenChatBoxTest.*'
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "ChatFixtures.h"
#include "PictureTypes.h"
#include "engine/FontFaces.h"
#include "engine/WCanvas.h"
#include "engine/WPixel.h"
#include "support/GlobalsFixture.h"
#include "support/GoldenPicture.h"
#include "ui/ChatBox.h"

namespace {

constexpr int kCanvasW = 340, kCanvasH = 140;

class GoldenChatBoxTest : public GlobalsFixture {};

RgbaImage RenderChatBox(EmoteIconSet& emotes) {
    // The normal pane starts four gap rows and 15 pixels below the box's top:
    // the box is placed above the canvas so that its rows fill the picture.
    ChatBox box(nullptr, 4, -56, 322, 170, &emotes);
    box.clock = [] { return int64_t(0); };
    box.SetCapacity(300, 300);
    box.SetShownLines(6);
    box.AddMessage("#89\x1bY[世界]\x1b]Kim: 你好 hello!", 1001);
    box.AddMessage("#12 笑一个 smile", 1001);
    box.AddMessage("看这个 \t*65280,[青铜剑]=5,6,7\t/ nice", 0);
    box.AddMessage("\x1b[1;36m系统: server restarts in 5 min\x1b[2;37;0m ok", 0);
    box.AddMessage("\t+16776960,小明Kim=1001\t- 说: #7 hi", 7);

    WCanvas canvas(kCanvasW, kCanvasH);
    box.Draw(&canvas, 0, 0);
    canvas.Clear(0x0000);  // what nothing covered is black
    return golden::FromCanvas(canvas);
}

TEST_F(GoldenChatBoxTest, MixedLinesMatchTheCommittedPicture) {
    if (!std::filesystem::exists(FontFacePath(FindFontFace("Tahoma", 400))) ||
        !std::filesystem::exists(FontFacePath(FallbackFontFace())))
        GTEST_SKIP() << "font packages not installed";
    chat_test::TestEmotes emotes;
    const RgbaImage actual = RenderChatBox(emotes.set);
    golden::Check(actual, "chat_box");

    // The picture shows what the lines hold: yellow, cyan, white, the item
    // link's green and the black shadows.
    EXPECT_TRUE(golden::Has(actual, 0xFFFF00));
    EXPECT_TRUE(golden::Has(actual, 0x00FFFF));
    EXPECT_TRUE(golden::Has(actual, 0xFFFFFF));
    EXPECT_TRUE(golden::Has(actual, 0x00FF00));
}

}  // namespace
