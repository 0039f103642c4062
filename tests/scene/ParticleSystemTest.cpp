// Particle systems: ring sizes by step, the ring's layout and its particles'
// lives and frames, the stride that draws every n-th particle in turn, bursts
// dealt to their images and placed around random spots, and the guards against
// one-frame animations and images of awkward widths.
#include "scene/ParticleSystem.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "PictureWriter.h"
#include "SolidWindow.h"
#include "engine/WCanvas.h"
#include "engine/WFile.h"
#include "engine/WObject.h"
#include "platform/Random.h"
#include "scene/WinGame.h"
#include "support/FakeClock.h"
#include "support/PictureFixtures.h"
#include "support/SceneFixture.h"
#include "ui/MenuWindow.h"
#include "ui/TcaAnimation.h"

using namespace picture_test;

namespace {

std::vector<uint8_t> Anim(int w, int h, int frames) {
    std::vector<RgbaImage> f;
    for (int i = 0; i < frames; ++i) f.push_back(Solid(w, h, 0xFFFFFF));
    return BuildTca(f);
}

std::vector<uint8_t> Bytes(const std::string& s) { return {s.begin(), s.end()}; }

class ParticleSystemTest : public SceneFixture {
protected:
    // Images: 0 a 2 x 2 four-frame particle, 1 a one-frame particle, 2 a 100 x 50
    // burst of 3 frames, 3 a 40-wide burst, 4 an 800-wide one, 5 missing.
    void SetUp() override {
        SceneFixture::SetUp();
        pack = std::make_unique<MemoryPack>("menu/particle.dat", MemoryPack::Members{
                                                                     {"menu/particle/file.dat", Bytes("6\r\n")},
                                                                     {"menu/particle/0000.tca", Anim(2, 2, 4)},
                                                                     {"menu/particle/0001.tca", Anim(2, 2, 1)},
                                                                     {"menu/particle/0002.tca", Anim(100, 50, 3)},
                                                                     {"menu/particle/0003.tca", Anim(40, 10, 2)},
                                                                     {"menu/particle/0004.tca", Anim(900, 700, 1)},
                                                                 });
        SRand(7);
    }
    void TearDown() override {
        pack.reset();
        SetRandomSource(nullptr);
        SceneFixture::TearDown();
    }
    // A system of `mode`, its image count read.
    std::unique_ptr<ParticleSystem> Make(int step, int mode) {
        auto ps = std::make_unique<ParticleSystem>();
        ps->Init(step, mode);
        ps->ReadFrameCount();
        return ps;
    }
    std::unique_ptr<MemoryPack> pack;
    FakeClockScope clock{5000};
};

int Covered(const WCanvas& c) {
    int n = 0;
    for (int y = 0; y < c.GetH(); ++y)
        for (int x = 0; x < c.GetW(); ++x) n += c.RemainingAt(x, y) != 255;
    return n;
}

TEST_F(ParticleSystemTest, InitSizesTheRingByStep) {
    struct Case {
        int step, mode, count, placement;
    } cases[] = {{0, 1, 36, 0},  {1, 1, 360, 0},  {7, 1, 51, 0},  {10, 1, 36, 0},
                 {360, 1, 1, 0}, {361, 1, 36, 0}, {-4, 1, 36, 0}, {1, 1000, 0, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.step << " " << c.mode);
        ParticleSystem ps;
        ps.placement = 0;
        ps.Init(c.step, c.mode);
        EXPECT_EQ(ps.particle_count, c.count);
        EXPECT_EQ(ps.mode, c.mode);
        EXPECT_EQ(ps.placement, c.placement);
    }
    auto ps = Make(10, 1);
    EXPECT_EQ(ps->image_count, 6);
    EXPECT_EQ(WFile::DataFileRefCount("menu/particle.dat"), 1);  // only the test's mount
}

TEST_F(ParticleSystemTest, SetLifeFrames) {
    TcaAnimation four, one, none;
    ASSERT_EQ(four.Load("menu/particle/0000.tca"), 0);
    ASSERT_EQ(one.Load("menu/particle/0001.tca"), 0);
    struct Case {
        TcaAnimation* anim;
        int n;
        uint32_t life, step;
    } cases
        [] =
            {
                {&four, 130, 133, 44}, {&four, -1, 3, 0},    {&four, 0, 3, 1},
                {&one, 130, 130, 130},  // one frame: no next frame, no division by zero
                {&one, -1, 0, 0},      {&none, 130, 130, 0}, {nullptr, 5, 5, 0},
                {nullptr, -1, 0, 0},   {&four, -50, 0, 0},
            };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.n << " frames " << (c.anim ? c.anim->count : -1));
        Particle p;
        p.animation = c.anim;
        p.frame = 2;
        p.SetLifeFrames(c.n);
        EXPECT_EQ(p.life, c.life);
        EXPECT_EQ(p.life_max, c.life);
        EXPECT_EQ(p.frame_step, c.step);
        EXPECT_EQ(p.next_frame_at, c.step);
        EXPECT_EQ(p.frame, 0u);
    }
}

TEST_F(ParticleSystemTest, RingParticlesPlayTheirFramesThenRetire) {
    auto ps = Make(1, 1);
    ps->LoadImages(1, 0);
    ASSERT_EQ(ps->particles.size(), 360u);
    ps->SetOrigin(400, 300, 100);
    ps->Start();
    // The heart: the first half right of the origin, the mirror left of it.
    for (int j = 0; j < 180; ++j) {
        SCOPED_TRACE(j);
        EXPECT_GE(ps->particles[j].x, 400.0f);
        EXPECT_FLOAT_EQ(ps->particles[180 + j].x, 800.0f - ps->particles[j].x);
        EXPECT_FLOAT_EQ(ps->particles[180 + j].y, ps->particles[j].y);
        EXPECT_EQ(ps->particles[j].life, 133u);
    }
    EXPECT_FLOAT_EQ(ps->particles[90].y, 300.0f);  // angle 0 lies on the origin's line
    // Frame 1 after 45 ticks, 2 after 89, 3 after 133; drawn in the frame in
    // which its life reaches 0 and never after.
    WCanvas canvas(800, 600);
    const Particle& p = ps->particles[0];
    for (int tick = 1; tick <= 136; ++tick) {
        SCOPED_TRACE(tick);
        g_fakeNow += 1;
        canvas.Clear(0);
        ps->Draw(canvas);
        const uint32_t frame = tick >= 133 ? 3 : tick >= 89 ? 2 : tick >= 45 ? 1 : 0;
        if (tick <= 133) {
            EXPECT_EQ(p.life, 133u - uint32_t(tick));
            EXPECT_EQ(p.frame, frame);
            EXPECT_GT(Covered(canvas), 0);
        } else {
            EXPECT_EQ(p.life, 0u);
            EXPECT_EQ(Covered(canvas), 0);  // every particle retired
        }
    }
}

TEST_F(ParticleSystemTest, AStrideDrawsEveryNthParticleInTurn) {
    auto ps = Make(18, 1);  // 20 particles
    ps->LoadImages(1, 0);
    ps->SetOrigin(400, 300, 100);
    ps->Start();
    // Put the particles in a row, 4 pixels apart, to see which were drawn.
    for (size_t k = 0; k < ps->particles.size(); ++k) {
        ps->particles[k].x = float(10 + 4 * k);
        ps->particles[k].y = 10;
        ps->particles[k].SetLifeFrames(130);
    }
    ps->draw_stride = 5;
    WCanvas canvas(100, 20);
    for (int f = 0; f < 12; ++f) {
        SCOPED_TRACE(f);
        const int phase = ps->draw_phase;
        EXPECT_EQ(phase, f % 5);
        g_fakeNow += 1;
        canvas.Clear(0);
        ps->Draw(canvas);
        for (size_t k = 0; k < ps->particles.size(); ++k) {
            EXPECT_EQ(canvas.RemainingAt(10 + 4 * int(k), 10) != 255, int(k % 5) == phase) << k;
            EXPECT_EQ(ps->particles[k].life, 133u - uint32_t(f + 1)) << k;  // every particle ticks
        }
    }
    // Stride 0 draws every particle, blended.
    ps->draw_stride = 0;
    g_fakeNow += 1;
    canvas.Clear(0);
    ps->Draw(canvas);
    for (size_t k = 0; k < ps->particles.size(); ++k) {
        const int share = canvas.RemainingAt(10 + 4 * int(k), 10);
        EXPECT_GT(share, 100) << k;
        EXPECT_LT(share, 200) << k;
    }
}

TEST_F(ParticleSystemTest, LoadsAreRefusedOutsideTheirConditions) {
    struct Case {
        int mode, count, first;
        bool loaded;
    } cases[] = {{1, 1, 0, true},  {1, 2, 4, true},   {1, 7, 0, false},   {1, 0, 0, false},
                 {1, 2, 5, false}, {1, 1, -1, false}, {1000, 1, 0, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.mode << " " << c.count << " " << c.first);
        auto ps = Make(10, c.mode);
        ps->LoadImages(c.count, c.first);
        EXPECT_EQ(!ps->animations.empty(), c.loaded);
        EXPECT_EQ(WFile::DataFileRefCount("menu/particle.dat"), 1);  // closed on every path
    }
    // A system whose image count was never read loads nothing.
    ParticleSystem plain;
    plain.Init(10, 1);
    plain.image_count = 0;
    plain.LoadImages(1, 0);
    EXPECT_TRUE(plain.animations.empty());
    // A one-frame image, and a missing one, in a ring: the guards hold.
    auto ps = Make(90, 1);
    ps->LoadImages(2, 4);  // images 4 (one frame) and 5 (missing)
    ps->SetOrigin(100, 100, 30);
    ps->Start();
    WCanvas canvas(800, 600);
    for (int f = 0; f < 3; ++f) {
        g_fakeNow += 1;
        ps->Draw(canvas);
    }
}

TEST_F(ParticleSystemTest, BurstsAreDealtToTheirImagesAndPlaced) {
    auto ps = Make(0, 1000);
    ps->LoadBurstImages(2, 2, 3);  // images 2 (100 x 50) and 3 (40 x 10)
    ASSERT_EQ(ps->bursts.size(), 6u);
    EXPECT_EQ(ps->burst_count, 6);
    EXPECT_EQ(ps->draw_stride, 3);
    for (int e = 0; e < 6; ++e) {
        SCOPED_TRACE(e);
        EXPECT_EQ(ps->bursts[e].animation, ps->burst_animations[e / 3].get());
        EXPECT_EQ(ps->bursts[e].frames, e < 3 ? 3 : 2);
    }
    struct Case {
        int placement, delay;
        int want_placement;
    } cases[] = {{1, 7, 1}, {0, 0, 0}, {2, -1, 2}, {9, 3, -1}, {-1, 2, -1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.placement << " delay " << c.delay);
        ps->PlaceBurst(c.placement, c.delay);
        EXPECT_EQ(ps->placement, c.want_placement);
        EXPECT_EQ(ps->burst_delay, c.delay);
        for (int g = 0; g < 2; ++g) {
            const BurstEntry& centre = ps->bursts[3 * g];
            const int w = g == 0 ? 100 : 40, h = g == 0 ? 50 : 10;
            EXPECT_GE(centre.x, w / 2);
            EXPECT_LT(centre.x, 800 - w / 2);
            EXPECT_GE(centre.y, h / 2);
            EXPECT_LT(centre.y, 600 - h / 2);
            for (int e = 3 * g; e < 3 * g + 3; ++e) {
                const BurstEntry& b = ps->bursts[e];
                if (c.delay == -1) {
                    EXPECT_GE(b.delay, 5);
                    EXPECT_LE(b.delay, 12);
                } else {
                    EXPECT_EQ(b.delay, c.delay);
                }
                if (e == 3 * g) continue;
                const double d = std::hypot(b.x - centre.x, b.y - centre.y);
                // The sign flips keep the distance; placement 0 with a 40-wide
                // image has no distance to draw from.
                double want = -1;
                if (c.want_placement == 1) want = w - 40;
                if (c.want_placement == -1 || (c.want_placement == 0 && w == 40)) want = 0;
                if (want >= 0) {
                    EXPECT_NEAR(d, want, 1.5) << e;
                }
            }
        }
    }
}

TEST_F(ParticleSystemTest, BurstEntriesPlayAfterTheirDelayAndRepeat) {
    auto ps = Make(0, 1000);
    ps->LoadBurstImages(1, 2, 1);  // one 100 x 50 entry of 3 frames
    ps->PlaceBurst(0, 2);
    BurstEntry& b = ps->bursts[0];
    b.x = 10;
    b.y = 20;
    b.repeats = 1;
    WCanvas canvas(800, 600);
    // frames: delay 2, 1 -> nothing; then frames 0, 1, 2; a repeat; frames 0..2; done.
    const bool shown[] = {false, false, true, true, true, false, true, true, true, false, false};
    for (int f = 0; f < int(std::size(shown)); ++f) {
        SCOPED_TRACE(f);
        canvas.Clear(0);
        ps->Draw(canvas);
        EXPECT_EQ(canvas.RemainingAt(20, 30) != 255, shown[f]);
    }
    EXPECT_EQ(b.repeats, 0);
}

TEST_F(ParticleSystemTest, AwkwardBurstImagesAndArgumentsAreGuarded) {
    struct Case {
        int images, first, per_image;
        size_t entries;
    } cases[] = {{1, 4, 3, 3}, {1, 3, 2, 2},  {0, 0, 3, 0},     {3, 4, 1, 0},
                 {1, 0, 0, 0}, {1, 0, -2, 0}, {1, 0, 20000, 0}, {2, 0, 2147483647, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.images << " " << c.first << " " << c.per_image);
        auto ps = Make(0, 1000);
        ps->LoadBurstImages(c.images, c.first, c.per_image);
        EXPECT_EQ(ps->bursts.size(), c.entries);
        EXPECT_EQ(WFile::DataFileRefCount("menu/particle.dat"), 1);
        // An image as wide as the screen (or a 40-wide one under placement 0)
        // places without dividing by zero.
        for (int placement : {0, 1, 2, -1}) ps->PlaceBurst(placement, -1);
        WCanvas canvas(800, 600);
        ps->Draw(canvas);
    }
    // Bursts in a ring system do nothing.
    auto ring = Make(10, 1);
    ring->LoadBurstImages(1, 2, 3);
    EXPECT_TRUE(ring->bursts.empty());
    ring->PlaceBurst(1, 1);
}

}  // namespace

namespace {

// The game frame draws its particle systems before the open windows, so they
// lie on top of them.
TEST_F(ParticleSystemTest, TheFrameDrawsEverySystemOverTheWindows) {
    MakeGameObjects();
    WinGame& game = *g_game;
    for (int i = 0; i < 2; ++i) {
        auto ps = Make(0, 1000);
        ps->LoadBurstImages(1, 2, 1);
        ps->PlaceBurst(-1, 0);
        ps->bursts[0].x = float(100 + 300 * i);
        ps->bursts[0].y = 100;
        game.particle_systems.push_back(std::move(ps));
    }
    SolidWindow w(90, 90, 20, 20, 0x001F);
    game.window_stack[0] = &w;
    game.window_count = 1;
    WCanvas canvas(992, 728);
    canvas.Clear(0);
    game.Draw(&canvas);
    canvas.Clear(0);
    EXPECT_EQ(canvas.PixelAt(105, 105), 0xFFFF);  // drawn before the windows: on top of them
    EXPECT_EQ(canvas.PixelAt(95, 95), 0x001F);
    EXPECT_EQ(canvas.PixelAt(150, 120), 0xFFFF);
    EXPECT_EQ(canvas.PixelAt(450, 120), 0xFFFF);
    EXPECT_EQ(game.particle_systems[1]->bursts[0].frame, 1);
    game.window_count = 0;
    game.window_stack[0] = nullptr;
}

}  // namespace
