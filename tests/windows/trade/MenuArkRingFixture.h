// What the mall, prize-ring, dice and loot window tests share: the game objects,
// a fake clock, an item pack whose icons load, and payloads built as records.
#pragma once
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "PictureWriter.h"
#include "support/FakeClock.h"
#include "support/PictureFixtures.h"
#include "support/RecordBuilder.h"
#include "windows/character/WindowTestSupport.h"

namespace ringtest {

using wintest::At;
using wintest::Payload;
using wintest::Sent;

inline std::vector<uint8_t> IconBytes(int w, int h) {
    RgbaImage img(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) img.Set(x, y, 0x3366CC, 255);
    std::string err;
    std::vector<uint8_t> bytes = BuildTcb(img, true, 0, 0, &err);
    EXPECT_FALSE(bytes.empty()) << err;
    return bytes;
}

// A payload built after the type byte of a long record of `type`.
inline RecordBuilder P(uint8_t type) { return RecordBuilder::Long(type); }

class RingFixture : public wintest::WindowFixture {
protected:
    static constexpr uint32_t kStart = 100000;
    void SetUp() override {
        WindowFixture::SetUp();
        InstallFakeClock(kStart);
        // The fallback icon and one numbered icon of a different size.
        icons = std::make_unique<picture_test::MemoryPack>(
            "item.dat", picture_test::MemoryPack::Members{{"item/bag/01.tcb", IconBytes(8, 8)},
                                                          {"item/bag/0512.tcb", IconBytes(12, 10)},
                                                          {"item/bag/12345.tcb", IconBytes(14, 6)}});
        std::string err;
        share = std::make_unique<picture_test::MemoryPack>(
            "menu/share.dat", picture_test::MemoryPack::Members{
                                  {"menu/share/close.tca", BuildTca({RgbaImage(14, 14)}, false, 0, 0, &err)}});
    }
    void TearDown() override {
        share.reset();
        icons.reset();
        RemoveFakeClock();
        WindowFixture::TearDown();
    }
    // A press and release on the middle of a window's button.
    template <class Window, class Button>
    static void PressButton(Window& window, const Button& b) {
        const LPARAM at = At(window.x + b.geom.x + b.geom.w / 2, window.y + b.geom.y + b.geom.h / 2);
        window.OnLButtonDown(0, at);
        window.OnLButtonUp(0, at);
    }
    std::unique_ptr<picture_test::MemoryPack> icons, share;
};

}  // namespace ringtest
