// The perform cache: special ids, loading from the pack of the id's leading
// digit with the fallback animation, the 100 slots and their rotating takeover.
#include "scene/PerformCache.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "PictureWriter.h"
#include "engine/WFile.h"
#include "support/PictureFixtures.h"
#include "support/SceneFixture.h"
#include "ui/TcaAnimation.h"

using namespace picture_test;

namespace {

std::vector<uint8_t> Anim(int frameCount) {
    std::vector<RgbaImage> frames;
    for (int f = 0; f < frameCount; ++f) frames.push_back(MakeFrame(4, 3, f));
    std::string err;
    std::vector<uint8_t> bytes = BuildTca(frames, false, 0, 0, &err);
    EXPECT_FALSE(bytes.empty()) << err;
    return bytes;
}

class PerformCacheTest : public SceneFixture {
protected:
    void SetUp() override {
        SceneFixture::SetUp();
        packs.push_back(std::make_unique<MemoryPack>("perform/1.dat", MemoryPack::Members{
                                                                          {"perform/1/1.tca", Anim(1)},
                                                                          {"perform/1/123.tca", Anim(2)},
                                                                      }));
        packs.push_back(
            std::make_unique<MemoryPack>("perform/9.dat", MemoryPack::Members{
                                                              {"perform/9/9901.tca", Anim(3)},
                                                              {"perform/9/950.tca", {'T', 'C', 'A', ' ', 0, 0}},
                                                          }));
        cache = std::make_unique<PerformCache>();
    }
    void TearDown() override {
        cache.reset();
        packs.clear();
        SceneFixture::TearDown();
    }
    int Frames(int slot) const {
        const TcaAnimation* a = cache->Animation(slot);
        return a ? a->count : -1;
    }

    std::vector<std::unique_ptr<MemoryPack>> packs;
    std::unique_ptr<PerformCache> cache;
};

TEST_F(PerformCacheTest, SpecialIdsAreNeverLoaded) {
    struct Case {
        int32_t id, slot;
    } cases[] = {{0, 0}, {1111, 1111}, {3113, 3113}, {3911, 3911}, {50, 10050}, {99, 10099}, {1, 10001}, {-5, 9995}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        EXPECT_EQ(cache->GetPerformSlot(c.id), c.slot);
        EXPECT_EQ(cache->Animation(c.slot), nullptr);
    }
    EXPECT_EQ(cache->PerformId(1), 0);  // no slot taken
    EXPECT_EQ(WFile::DataFileRefCount("perform/1.dat"), 1);
    EXPECT_EQ(cache->GetPerformSlot(100), 1);  // the first real id takes the first slot
}

TEST_F(PerformCacheTest, LeadingDigitNamesThePack) {
    struct Case {
        int32_t id;
        int digit;
    } cases[] = {{100, 1}, {123, 1}, {999, 9}, {9901, 9}, {12345, 1}, {2147483647, 2}};
    for (const Case& c : cases) EXPECT_EQ(PerformCache::LeadingDigit(c.id), c.digit) << c.id;

    EXPECT_EQ(cache->GetPerformSlot(9901), 1);
    EXPECT_EQ(Frames(1), 3);
    EXPECT_EQ(cache->PerformId(1), 9901);
    EXPECT_EQ(WFile::DataFileRefCount("perform/9.dat"), 2);  // opened by the cache, once
    EXPECT_EQ(cache->GetPerformSlot(123), 2);
    EXPECT_EQ(Frames(2), 2);
    EXPECT_EQ(WFile::DataFileRefCount("perform/1.dat"), 2);
    EXPECT_EQ(cache->GetPerformSlot(9902), 3);  // missing: the fallback
    EXPECT_EQ(Frames(3), 1);
    EXPECT_EQ(WFile::DataFileRefCount("perform/9.dat"), 2);
    EXPECT_EQ(WFile::DataFileRefCount("perform/1.dat"), 2);

    cache->Release();
    EXPECT_EQ(WFile::DataFileRefCount("perform/9.dat"), 1);
    EXPECT_EQ(WFile::DataFileRefCount("perform/1.dat"), 1);
    EXPECT_EQ(cache->Animation(1), nullptr);
    EXPECT_EQ(cache->PerformId(1), 0);
}

TEST_F(PerformCacheTest, AnAnimationWithoutFramesGetsTheFallback) {
    EXPECT_EQ(cache->GetPerformSlot(950), 1);
    EXPECT_EQ(Frames(1), 1);
}

TEST_F(PerformCacheTest, AMissingFallbackLeavesAnEmptyAnimation) {
    packs.erase(packs.begin());  // "perform/1.dat" gone
    EXPECT_EQ(cache->GetPerformSlot(9902), 1);
    ASSERT_NE(cache->Animation(1), nullptr);
    EXPECT_EQ(Frames(1), 0);
    EXPECT_EQ(cache->Animation(1)->Frame(0), nullptr);
}

TEST_F(PerformCacheTest, SlotsFillInOrderThenRotate) {
    for (int i = 0; i < PerformCache::kSlots; ++i) ASSERT_EQ(cache->GetPerformSlot(1000 + i), i + 1) << i;
    const TcaAnimation* first = cache->Animation(1);
    // Seen again: the same slot and animation, nothing loaded.
    EXPECT_EQ(cache->GetPerformSlot(1000), 1);
    EXPECT_EQ(cache->Animation(1), first);

    EXPECT_EQ(cache->GetPerformSlot(9901), 1);  // the 101st takes over slot 1
    EXPECT_EQ(cache->PerformId(1), 9901);
    EXPECT_EQ(Frames(1), 3);                    // holders of slot 1 now show the new animation
    EXPECT_EQ(cache->GetPerformSlot(123), 2);   // the 102nd slot 2
    EXPECT_EQ(cache->GetPerformSlot(1000), 3);  // replaced ids load again
    EXPECT_EQ(cache->GetPerformSlot(1050), 51);
    for (int i = 4; i <= PerformCache::kSlots; ++i) cache->GetPerformSlot(5000 + i);
    EXPECT_EQ(cache->GetPerformSlot(7777), 1);  // the cursor wraps from slot 100 to 1
}

TEST_F(PerformCacheTest, SlotsOutsideTheTableHoldNothing) {
    cache->GetPerformSlot(123);
    for (int slot : {-1, 0, 101, 10050, 1111}) {
        EXPECT_EQ(cache->Animation(slot), nullptr) << slot;
        EXPECT_EQ(cache->PerformId(slot), 0) << slot;
    }
}

}  // namespace
