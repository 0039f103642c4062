// The item icon table: each number loaded once from the item pack and kept,
// missing files and numbers outside the table showing the fallback icon, and the
// bag and the ground items taking their pictures from it.
#include "scene/ItemIcons.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstdint>
#include <memory>
#include <vector>

#include "PictureWriter.h"
#include "engine/WFile.h"
#include "scene/ItemBag.h"
#include "scene/PictureCaches.h"
#include "support/PictureFixtures.h"
#include "support/RecordBuilder.h"
#include "support/SceneFixture.h"
#include "ui/TcbImage.h"

using namespace picture_test;

namespace {

// Icons are solid squares whose side names the file: 1234 -> 5, fallback -> 3.
RgbaImage Square(int side) {
    RgbaImage img(side, side);
    for (int y = 0; y < side; ++y)
        for (int x = 0; x < side; ++x) img.Set(x, y, 0x00FF00, 255);
    return img;
}

class ItemIconsTest : public SceneFixture {
protected:
    void SetUp() override {
        SceneFixture::SetUp();
        ClearPictureCaches();
    }
    void TearDown() override {
        pack.reset();
        ClearPictureCaches();
        SceneFixture::TearDown();
    }
    void Mount(bool withFallback) {
        MemoryPack::Members m = {{"item/bag/1234.tcb", BuildTcb(Square(5))},
                                 {"item/bag/0007.tcb", BuildTcb(Square(6))},
                                 {"item/bag/0008.tcb", {'T', 'C', 'B', ' ', 1, 2}}};  // broken
        if (withFallback) m["item/bag/01.tcb"] = BuildTcb(Square(3));
        pack = std::make_unique<MemoryPack>("item/bag.dat", m);
    }
    std::unique_ptr<MemoryPack> pack;
};

int Side(const TcbImage* t) { return t && t->HasPicture() ? t->sprite.GetW() : 0; }

TEST_F(ItemIconsTest, LoadsEachNumberOnceAndKeepsIt) {
    Mount(true);
    TcbImage* first = LoadItemIcon(1234);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(g_itemIcons[1234].get(), first);
    EXPECT_EQ(Side(first), 5);
    // The pack is gone: a second request still gives the same loaded picture.
    pack.reset();
    EXPECT_FALSE(WFile::IsDataFileOpen("item/bag.dat"));
    EXPECT_EQ(LoadItemIcon(1234), first);
    EXPECT_EQ(Side(first), 5);
    EXPECT_EQ(FindItemIcon(1234), first);
}

TEST_F(ItemIconsTest, MissingBrokenAndOutOfRangeNumbersShowTheFallback) {
    Mount(true);
    struct Case {
        int icon;
        int side;        // picture shown
        bool own_entry;  // kept in the table under its number
    } cases[] = {
        {7, 6, true},       {0, 3, true},      {9999, 3, true},   {8, 3, true},        {-1, 3, false},
        {-32768, 3, false}, {10000, 3, false}, {32767, 3, false}, {INT_MIN, 3, false}, {INT_MAX, 3, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.icon);
        EXPECT_EQ(FindItemIcon(c.icon) != nullptr, !c.own_entry && g_itemIconFallback != nullptr);
        TcbImage* t = LoadItemIcon(c.icon);
        ASSERT_NE(t, nullptr);
        EXPECT_EQ(Side(t), c.side);
        EXPECT_EQ(FindItemIcon(c.icon), t);
        if (c.own_entry)
            EXPECT_EQ(g_itemIcons[c.icon].get(), t);
        else
            EXPECT_EQ(t, g_itemIconFallback.get());
    }
}

TEST_F(ItemIconsTest, WithoutTheFallbackTheEntryStaysEmpty) {
    Mount(false);
    for (int icon : {3, -4}) {
        SCOPED_TRACE(icon);
        TcbImage* t = LoadItemIcon(icon);
        ASSERT_NE(t, nullptr);
        EXPECT_FALSE(t->HasPicture());
        EXPECT_EQ(LoadItemIcon(icon), t);  // not read again
    }
}

TEST_F(ItemIconsTest, BagSlotsTakeTheirPicturesFromTheTable) {
    Mount(true);
    ItemBag bag;
    ItemBag::ItemRecord rec;
    rec.name = "Herb";
    for (int16_t icon : {int16_t(1234), int16_t(-7)}) {
        SCOPED_TRACE(icon);
        rec.icon = icon;
        bag.SetSlot(40 + icon % 5, 1, rec);
        EXPECT_EQ(bag.GetIcon(0), LoadItemIcon(icon));
        EXPECT_EQ(Side(bag.GetIcon(0)), icon == 1234 ? 5 : 3);
    }
    EXPECT_EQ(bag.GetIcon(-1), nullptr);
    EXPECT_EQ(bag.GetIcon(ItemBag::kSlotCount), nullptr);
}

}  // namespace
