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
    }
    void TearDown() override {
        icons.reset();
        RemoveFakeClock();
        WindowFixture::TearDown();
    }
    std::unique_ptr<picture_test::MemoryPack> icons;
};

}  // namespace ringtest
