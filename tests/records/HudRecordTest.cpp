// The HUD's panels follow the records: the role-attribute record recuts the
// hero's bars, and a peer's life record moves the target panel's bar.
#include <gtest/gtest.h>

#include "engine/WCanvas.h"
#include "engine/WObject.h"
#include "records/RecordFixture.h"
#include "scene/HudPanels.h"
#include "scene/TargetState.h"

namespace {

RecordBuilder Attr(uint8_t code) { return std::move(RecordBuilder::Short(61).U8(code)); }

class HudRecordTest : public RecordFixture {
protected:
    void SetUp() override {
        RecordFixture::SetUp();
        g_hero->id = 1;
        g_hero->real_id = 1001;
        // Hero bars of 10 x 40 (life, energy), experience 200 x 6, target 120 x 8.
        const int size[6][2] = {{10, 40}, {10, 40}, {60, 6}, {60, 6}, {120, 8}, {200, 6}};
        for (int i = 0; i < 6; ++i) {
            g_game->bar_images[i].Create(size[i][0], size[i][1]);
            g_game->bar_images[i].ClearColor(0xF800);
        }
        const int work[6] = {0, 2, 4, 1, 3, 5};
        for (int i = 0; i < 6; ++i) g_game->bar_work[i] = g_game->bar_images[work[i]];
    }
    static const WAlphaBitmap& Life() { return g_game->bar_work[0]; }
    static const WAlphaBitmap& Energy() { return g_game->bar_work[3]; }
    static const WAlphaBitmap& Exp() { return g_game->bar_work[5]; }
};

TEST_F(HudRecordTest, LifeAndEnergyBarsFillFromTheBottom) {
    struct Step {
        RecordBuilder record;
        int life_h, energy_h;
    };
    Step steps[] = {
        {Attr(21).U16(200), 40, 40},  // no life yet: cut to nothing
        {Attr(20).U16(50), 10, 40},  {Attr(20).U16(200), 40, 40}, {Attr(23).U16(100), 40, 0},  // no energy yet
        {Attr(22).U16(25), 40, 10},  {Attr(21).U16(0), 40, 10},  // a maximum of 0 leaves the bar as it was
    };
    // Before any record the bars are whole.
    EXPECT_EQ(Life().GetH(), 40);
    int k = 0;
    for (Step& s : steps) {
        SCOPED_TRACE(k++);
        Feed(s.record);
        if (k == 1) {
            EXPECT_FALSE(Life().IsValid());
            continue;
        }
        EXPECT_EQ(Life().GetH(), s.life_h);
        EXPECT_EQ(Energy().GetH(), s.energy_h);
    }
}

TEST_F(HudRecordTest, ExperienceBarFillsFromTheLeft) {
    Feed(Attr(44).U16(12).U32(1000));
    EXPECT_FALSE(Exp().IsValid());  // no experience yet
    Feed(Attr(40).U16(0).U32(0).U32(250));
    EXPECT_EQ(Exp().GetW(), 50);
    Feed(Attr(40).U16(0).U32(0).U32(5000));
    EXPECT_EQ(Exp().GetW(), 200);  // past the next level: whole
    Feed(Attr(44).U16(13).U32(400000));
    Feed(Attr(40).U16(0).U32(0).U32(300000));
    EXPECT_EQ(Exp().GetW(), 150);
}

TEST_F(HudRecordTest, TheTargetBarFollowsThePeersLifeRecord) {
    Person* peer = AddPerson(0, 2001, 2001);
    g_targetPerson = peer;
    g_targetId = 2001;
    const struct {
        uint8_t value;
        int width;
    } cases[] = {{50, 120}, {20, 48}, {0, 0}, {255, 120}};
    for (const auto& c : cases) {
        SCOPED_TRACE(int(c.value));
        Feed(RecordBuilder::Short(42).I32(2001).U8(c.value));
        EXPECT_EQ(peer->life_bar, c.value);
        WCanvas canvas(800, 100);
        DrawTargetPanel(*g_game, g_game->hud_state, canvas);
        EXPECT_EQ(g_game->bar_work[2].GetW(), c.width);
    }
}

}  // namespace
