// Scenery cache: the index files, loading on demand, the on-screen test, the
// least-recently-used slots under the frame stamp and the frame clock.
#include <gtest/gtest.h>
#include <unistd.h>

#include <map>
#include <memory>
#include <string>
#include <thread>

#include "MapBuilder.h"
#include "PictureWriter.h"
#include "ZipWriter.h"
#include "core/MissingData.h"
#include "engine/WFile.h"
#include "scene/SceneryCache.h"
#include "support/PictureFixtures.h"
#include "support/SceneFixture.h"
#include "ui/FrameSprite.h"
#include "ui/TcaAnimation.h"

namespace {

Bytes Animation(int frames) {
    std::vector<RgbaImage> images;
    for (int i = 0; i < frames; ++i) {
        RgbaImage img(4 + i, 4);
        for (int y = 0; y < 4; ++y)
            for (int x = 0; x < 4 + i; ++x) img.Set(x, y, 0x406080);
        images.push_back(img);
    }
    return BuildTca(images);
}

std::string Name(const char* format, int a, int b = 0) {
    char s[40];
    std::snprintf(s, sizeof s, format, a, b);
    return s;
}

class SceneryCacheTest : public SceneFixture {
protected:
    struct Record {
        int ax = 0, ay = 0, w = 0, h = 0;
    };
    void SetUp() override {
        SceneFixture::SetUp();
        // Groups 1..10: 64 one-frame images each, 10 x 10 anchored at (2, 3).
        const Bytes one = Animation(1);
        for (int g = 1; g <= 10; ++g) {
            std::map<std::string, Bytes> members;
            for (int n = 1; n <= 64; ++n) {
                members[Name("object/%02d/%02d.tca", g, n)] = one;
                records_[{g, n}] = {2, 3, 10, 10};
            }
            if (g == 1) members["object/01/02.tca"] = Animation(3);
            Mount(Name("object/%02d.dat", g), members);
        }
        Mount("object/11.dat", {{"object/11/01.tca", one}});
        records_[{11, 1}] = {0, 0, 10, 10};
        records_[{12, 1}] = {0, 0, 10, 10};  // no file
        WriteIndex();
        WriteFile(SceneryCache::kFlatFile, "3 4\n0 63\n256 1\n-1 2\n7 8");
    }
    void TearDown() override {
        cache_.reset();
        WFile::CloseAll();
        SceneFixture::TearDown();
    }
    void Mount(const std::string& pack, const std::map<std::string, Bytes>& members) {
        ASSERT_TRUE(picture_test::MountMemoryPack(pack, members)) << pack;
    }
    void WriteIndex() {
        Bytes b;
        for (int g = 1; g <= 256; ++g)
            for (int n = 1; n <= 64; ++n) {
                auto it = records_.find({g, n});
                const Record r = it == records_.end() ? Record{} : it->second;
                for (int v : {r.ax, r.ay, r.w, r.h}) MapBuilder::PutU32(b, uint32_t(v));
            }
        WriteFile(SceneryCache::kIndexFile, std::string(b.begin(), b.end()));
    }
    SceneryCache& Cache() {
        if (!cache_) cache_ = std::make_unique<SceneryCache>();
        return *cache_;
    }

    std::map<std::pair<int, int>, Record> records_;
    std::unique_ptr<SceneryCache> cache_;
};

TEST_F(SceneryCacheTest, IndexFilesGiveSizesAndFlatFlags) {
    SceneryCache& c = Cache();
    ASSERT_NE(c.Find(10, 64), nullptr);
    EXPECT_EQ(c.Find(10, 64)->width, 10);
    EXPECT_EQ(c.Find(1, 1)->anchor_y, 3);
    EXPECT_EQ(c.Find(0, 1), nullptr);
    EXPECT_EQ(c.Find(1, 65), nullptr);
    EXPECT_TRUE(c.IsFlat(3, 4));
    EXPECT_TRUE(c.IsFlat(0, 63));
    EXPECT_TRUE(c.IsFlat(7, 8));  // the last pair, without a line end
    EXPECT_FALSE(c.IsFlat(1, 256));
    EXPECT_FALSE(c.IsFlat(4, 3));
}

TEST_F(SceneryCacheTest, PrepareResultsByModeAndPlace) {
    SceneryCache& c = Cache();
    struct Case {
        const char* name;
        int group, image, x, y, mode, result;
    } cases[] = {
        {"group 0", 0, 1, 100, 100, 2, 0},
        {"image 65", 1, 65, 100, 100, 2, 0},
        {"size 0 never loads", 20, 1, 100, 100, 2, 0},
        {"mode 1 does not load", 1, 5, 100, 100, 1, 0},
        {"mode 2 loads", 1, 5, 100, 100, 2, 1},
        {"mode 1 once cached", 1, 5, 100, 100, 1, 1},
        {"mode 1 off screen", 1, 5, -20, 100, 1, 0},
        {"mode 2 off screen", 1, 5, -20, 100, 2, 1},
        {"mode 1 past the right edge", 1, 5, 994, 100, 1, 0},
        {"mode 1 partly on screen", 1, 5, 993, 100, 1, 1},
        {"mode 0 off screen", 1, 6, 5000, 5000, 0, 1},
        {"image file missing", 12, 1, 100, 100, 2, -2},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        EXPECT_EQ(c.Prepare(k.group, k.image, 100, k.x, k.y, k.mode), k.result);
    }
    EXPECT_EQ(c.Find(1, 6)->slot, 0);  // flat images use the first 60 slots
    EXPECT_EQ(c.Find(1, 5)->slot, 60);
    EXPECT_EQ(c.Find(12, 1)->slot, 61);
    EXPECT_EQ(c.SlotAt(61).stamp, 0);
    EXPECT_EQ(c.SlotAt(61).animation, nullptr);
}

// A pack the cache mounts itself (from the disk) is closed when the cache goes;
// one mounted before it stays.
TEST_F(SceneryCacheTest, PacksItMountedCloseWithIt) {
    ZipWriter zip;
    ASSERT_TRUE(zip.Add("object/13/01.tca", Animation(1), ZipWriter::Method::Store));
    const std::vector<uint8_t> archive = zip.Finish();
    WriteFile("object/13.dat", std::string(archive.begin(), archive.end()));
    records_[{13, 1}] = {0, 0, 10, 10};
    WriteIndex();
    ASSERT_FALSE(WFile::IsDataFileOpen("object/13.dat"));
    EXPECT_EQ(Cache().Prepare(13, 1, 100, 100, 100, 2), 1);
    EXPECT_EQ(Cache().Prepare(1, 1, 100, 100, 100, 2), 1);
    EXPECT_TRUE(WFile::IsDataFileOpen("object/13.dat"));
    cache_.reset();
    EXPECT_FALSE(WFile::IsDataFileOpen("object/13.dat"));
    EXPECT_TRUE(WFile::IsDataFileOpen("object/01.dat"));
    // A new cache mounts it again.
    EXPECT_EQ(Cache().Prepare(13, 1, 100, 100, 100, 2), 1);
    EXPECT_TRUE(WFile::IsDataFileOpen("object/13.dat"));
}

TEST_F(SceneryCacheTest, RecentlyUsedSlotsAreNotReplaced) {
    SceneryCache& c = Cache();
    for (int g = 1; g <= 10; ++g)
        for (int n = 1; n <= 64; ++n) ASSERT_EQ(c.Prepare(g, n, 100, 100, 100, 2), 1);
    EXPECT_EQ(c.Prepare(11, 1, 100, 100, 100, 2), -1);
    EXPECT_EQ(c.Prepare(11, 1, 131, 100, 100, 2), -1);
    EXPECT_EQ(c.Prepare(11, 1, 132, 100, 100, 2), 1);
    EXPECT_EQ(c.Find(11, 1)->slot, 60);
    EXPECT_EQ(c.Prepare(1, 1, 132, 100, 100, 1), 0);  // its slot went to (11, 1)
    EXPECT_EQ(c.Prepare(1, 2, 132, 100, 100, 1), 1);
}

TEST_F(SceneryCacheTest, FrameClockShowsEachFrameForThreeTicks) {
    SceneryCache& c = Cache();
    ASSERT_EQ(c.Prepare(1, 2, 1, 100, 100, 2), 1);
    const int widths[] = {4, 4, 4, 5, 5, 5, 6, 6, 6, 4};
    for (int w : widths) {
        const FrameSprite* f = c.CurrentFrame(1, 2);
        ASSERT_NE(f, nullptr);
        EXPECT_EQ(f->GetW(), w);
        c.AdvanceFrameClock();
    }
    EXPECT_EQ(c.CurrentFrame(1, 3), nullptr);
}

// An image whose slot went to another one keeps its clock where it stood, and
// goes on from there once it is loaded again; the image in its old slot runs
// its own clock.
TEST_F(SceneryCacheTest, FrameClockMovesOnlyTheImagesCached) {
    SceneryCache& c = Cache();
    const auto width = [&c](int g, int n) {
        const FrameSprite* f = c.CurrentFrame(g, n);
        return f ? f->GetW() : 0;
    };
    ASSERT_EQ(c.Prepare(1, 2, 1, 100, 100, 2), 1);  // the three-frame image, slot 60
    for (int i = 0; i < 3; ++i) c.AdvanceFrameClock();
    EXPECT_EQ(width(1, 2), 5);
    for (int g = 1; g <= 10; ++g)
        for (int n = 1; n <= 64; ++n)
            if (g != 1 || n != 2) {
                ASSERT_EQ(c.Prepare(g, n, 100, 100, 100, 2), 1);
            }
    ASSERT_EQ(c.Prepare(11, 1, 132, 100, 100, 2), 1);  // takes slot 60, the oldest
    ASSERT_EQ(c.Find(11, 1)->slot, 60);
    for (int i = 0; i < 3; ++i) c.AdvanceFrameClock();
    EXPECT_EQ(width(1, 2), 0);
    EXPECT_EQ(c.Find(1, 2)->frame_counter, 3);
    EXPECT_EQ(c.Find(11, 1)->frame_counter, 0);  // one frame: stays at 0
    ASSERT_EQ(c.Prepare(1, 2, 200, 100, 100, 2), 1);
    EXPECT_EQ(width(1, 2), 5);
    for (int i = 0; i < 3; ++i) c.AdvanceFrameClock();
    EXPECT_EQ(width(1, 2), 6);
}

TEST_F(SceneryCacheTest, CheckFileIsRebuiltFromThePacks) {
    std::remove((dir() + "/" + SceneryCache::kIndexFile).c_str());
    SceneryCache& c = Cache();
    EXPECT_EQ(c.Find(1, 1)->width, 0);
    ASSERT_TRUE(c.WriteCheckFile());
    cache_.reset();
    SceneryCache& fresh = Cache();
    EXPECT_EQ(fresh.Find(1, 1)->width, 4);
    EXPECT_EQ(fresh.Find(1, 1)->height, 4);
    EXPECT_EQ(fresh.Find(11, 1)->width, 4);
    EXPECT_EQ(fresh.Find(12, 1)->width, 0);
}

TEST_F(SceneryCacheTest, ShortIndexFileKeepsTheWholeRecords) {
    WriteFile(SceneryCache::kIndexFile, ReadFile(SceneryCache::kIndexFile).substr(0, 16 * 65 + 5));
    ClearMissingDataReport();
    testing::internal::CaptureStderr();
    SceneryCache& c = Cache();
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_EQ(c.Find(2, 1)->width, 10);  // record 64
    EXPECT_EQ(c.Find(2, 2)->width, 0);   // cut short
    // The client goes on without the rest, and names the file.
    EXPECT_NE(err.find(std::string(SceneryCache::kIndexFile) + ": cut short"), std::string::npos) << err;
    EXPECT_NE(MissingDataReportText().find(SceneryCache::kIndexFile), std::string::npos);
    ClearMissingDataReport();
}

TEST_F(SceneryCacheTest, UnreadableIndexFileIsNamed) {
    const std::string path = dir() + "/" + SceneryCache::kIndexFile;
    std::remove(path.c_str());
    ASSERT_EQ(symlink("/proc/self/mem", path.c_str()), 0);  // opens as a regular file; every read fails
    ClearMissingDataReport();
    testing::internal::CaptureStderr();
    EXPECT_EQ(Cache().Find(1, 1)->width, 0);
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_NE(err.find(SceneryCache::kIndexFile), std::string::npos) << err;
    EXPECT_NE(MissingDataReportText().find(SceneryCache::kIndexFile), std::string::npos);
    ClearMissingDataReport();
}

}  // namespace

namespace {

// The render thread preloads (mode 2, replacing old slots) while the main
// thread draws (mode 1) under the cache's lock: a drawn frame is never freed
// under it.
TEST_F(SceneryCacheTest, PreloadAndDrawMayRunAtOnce) {
    SceneryCache& c = Cache();
    std::thread render([&c] {
        for (int stamp = 1; stamp < 200; ++stamp)
            for (int n = 1; n <= 64; n += 7) c.Prepare(1 + stamp % 10, n, stamp * 40, 100, 100, 2);
    });
    int drawn = 0;
    for (int i = 0; i < 4000; ++i) {
        std::lock_guard<std::recursive_mutex> lock(c.Lock());
        const int g = 1 + i % 10, n = 1 + (i * 7) % 64;
        if (c.Prepare(g, n, 1 + i * 2, 100, 100, 1) == 1) {
            const FrameSprite* f = c.CurrentFrame(g, n);
            ASSERT_NE(f, nullptr);
            drawn += f->GetW() > 0;
        }
    }
    render.join();
    SUCCEED() << drawn << " frames drawn";
}

}  // namespace
