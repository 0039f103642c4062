// What the trade window tests share: the game with its objects and a fake
// clock, bag items put into slots, window points and the game's cell marks.
#pragma once
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "PictureWriter.h"
#include "engine/WCanvas.h"
#include "engine/WPixel.h"
#include "scene/GameCursor.h"
#include "scene/ItemBag.h"
#include "scene/WinGame.h"
#include "support/FakeClock.h"
#include "support/PictureFixtures.h"
#include "windows/GameWindows.h"
#include "windows/character/WindowTestSupport.h"

namespace tradetest {

using Lines = std::vector<std::string>;

// On the rank fixture `Base`: the windows' own (TradeFixture), or the
// controls' for a test that reaches them (TradeFixtureOn<ControlFixture>).
template <class Base>
class TradeFixtureOn : public wintest::WindowFixtureOn<Base> {
protected:
    using TradeFixture = TradeFixtureOn;
    void SetUp() override {
        wintest::WindowFixtureOn<Base>::SetUp();
        InstallFakeClock(100000);
    }
    void TearDown() override {
        RemoveFakeClock();
        wintest::WindowFixtureOn<Base>::TearDown();
    }
    static ItemBag& Bag() { return *g_game->item_bag; }
    static GameCursor& Cursor() { return *g_game->cursor; }
    // An item in bag slot `slot` (0..95; 96..105 worn).
    static void Put(int slot, int32_t id, int kind, int count = 1, const char* name = "item", int icon = 1) {
        ItemBag::ItemRecord r;
        r.icon = int16_t(icon);
        r.count = int16_t(count);
        r.kind = int8_t(kind);
        r.name = name;
        Bag().SetSlot(id, slot < ItemBag::kBagSlots ? slot + 1 : slot + 5, r);
    }
};
using TradeFixture = TradeFixtureOn<WindowsFixture>;

// An opaque w x h picture file of one colour.
inline std::vector<uint8_t> SolidPicture(int w, int h, uint32_t rgb) {
    RgbaImage img(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) img.Set(x, y, rgb, 255);
    std::string err;
    std::vector<uint8_t> bytes = BuildTcb(img, false, 0, 0, &err);
    EXPECT_FALSE(bytes.empty()) << err;
    return bytes;
}

// The game's cell marks of the item grids as small plain squares: the
// blocked cell and the hovered cell.
constexpr uint32_t kBlockedRgb = 0xFF0000, kHoverRgb = 0x00FF00;
inline void LoadCellMarks() {
    picture_test::MemoryPack pack("menu.dat", {{"menu/main/forbit.tcb", SolidPicture(4, 4, kBlockedRgb)},
                                               {"menu/share/select2.tcb", SolidPicture(4, 4, kHoverRgb)}});
    EXPECT_EQ(g_game->forbid_icon.Load("menu/main/forbit.tcb"), 0);
    EXPECT_EQ(g_game->select_ring2.Load("menu/share/select2.tcb"), 0);
}
inline bool Painted(const WCanvas& canvas, int x, int y, uint32_t rgb) {
    return canvas.PixelAt(x, y) == RgbToPixel(rgb);
}

}  // namespace tradetest
