#include <gtest/gtest.h>

#include "engine/WClipboard.h"
#include "engine/WEngine.h"

namespace {

TEST(Clipboard, TextRoundTripWithoutADisplay) {
    bool was = WEngine_IsHeadless();
    WEngine_SetHeadless(true);
    for (const char* text : {"12345", "中文 text\twith tab", "line\nbreak", ""}) {
        EXPECT_TRUE(WClipboard_SetText(text));
        EXPECT_EQ(WClipboard_GetText(), text);
        EXPECT_EQ(WClipboard_HasText(), *text != 0);
    }
    EXPECT_TRUE(WClipboard_SetText("x"));
    EXPECT_TRUE(WClipboard_SetText(nullptr));
    EXPECT_EQ(WClipboard_GetText(), "");
    WEngine_SetHeadless(was);
}

}  // namespace
