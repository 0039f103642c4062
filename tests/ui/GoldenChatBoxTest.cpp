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
#include "PngFile.h"
#include "engine/FontFaces.h"
#include "engine/WCanvas.h"
#include "engine/WPixel.h"
#include "support/GlobalsFixture.h"
#include "ui/ChatBox.h"

namespace {

constexpr int kW = 340, kH = 140;
constexpr int kChannelTolerance = 24;
constexpr double kPixelShareTolerance = 0.01;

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

    WCanvas canvas(kW, kH);
    box.Draw(&canvas, 0, 0);
    canvas.Clear(0x0000);  // what nothing covered is black
    RgbaImage img(kW, kH);
    for (int py = 0; py < kH; ++py)
        for (int px = 0; px < kW; ++px) img.Set(px, py, PixelToRgb(canvas.PixelAt(px, py)));
    return img;
}

TEST_F(GoldenChatBoxTest, MixedLinesMatchTheCommittedPicture) {
    if (!std::filesystem::exists(FontFacePath(FindFontFace("Tahoma", 400))) ||
        !std::filesystem::exists(FontFacePath(FallbackFontFace())))
        GTEST_SKIP() << "font packages not installed";
    chat_test::TestEmotes emotes;
    const std::string golden = std::string(VD_SOURCE_DIR) + "/tests/ui/golden/chat_box.png";
    const std::string actualPath = std::string(VD_BINARY_DIR) + "/golden_chat_box.actual.png";
    const RgbaImage actual = RenderChatBox(emotes.set);

    const char* update = std::getenv("VD_UPDATE_GOLDEN");
    if (update && std::string(update) == "1") {
        std::string err;
        ASSERT_TRUE(PngWriteFile(golden, actual, &err)) << err;
        GTEST_SKIP() << "golden picture written to " << golden;
    }

    RgbaImage expected;
    std::string err;
    ASSERT_TRUE(PngReadFile(golden, expected, &err))
        << "missing golden picture " << golden << " (" << err << "); run with VD_UPDATE_GOLDEN=1 to make it";
    bool same = expected.w == actual.w && expected.h == actual.h;
    int off = 0;
    if (same) {
        for (int y = 0; y < actual.h; ++y)
            for (int x = 0; x < actual.w; ++x) {
                const uint8_t* a = actual.At(x, y);
                const uint8_t* e = expected.At(x, y);
                for (int k = 0; k < 3; ++k)
                    if (std::abs(int(a[k]) - int(e[k])) > kChannelTolerance) {
                        ++off;
                        break;
                    }
            }
        same = off <= int(kPixelShareTolerance * actual.w * actual.h);
    }
    if (!same) {
        PngWriteFile(actualPath, actual, nullptr);
        ADD_FAILURE() << "the chat box differs from " << golden << " in " << off << " pixels (size " << actual.w << "x"
                      << actual.h << " vs " << expected.w << "x" << expected.h << "); the drawn picture is "
                      << actualPath;
    }

    // The picture shows what the lines hold: yellow, cyan, white, the item
    // link's green and the black shadows.
    auto has = [&](uint32_t rgb) {
        for (int y = 0; y < actual.h; ++y)
            for (int x = 0; x < actual.w; ++x)
                if (actual.Rgb(x, y) == rgb) return true;
        return false;
    };
    EXPECT_TRUE(has(0xFFFF00));
    EXPECT_TRUE(has(0x00FFFF));
    EXPECT_TRUE(has(0xFFFFFF));
    EXPECT_TRUE(has(0x00FF00));
}

}  // namespace
