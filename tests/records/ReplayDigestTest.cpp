// The demo's bundled recording played through the dispatcher ends with the
// expected actors and role attributes (compared as a small digest): the hero
// on the demo town's plaza, where the demo server enters him.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "PictureWriter.h"
#include "app/ClientObjects.h"
#include "net/TrafficReplay.h"
#include "platform/Clock.h"
#include "records/DispatchServerMsg.h"
#include "scene/GameMap.h"
#include "scene/Person.h"
#include "scene/PersonScene.h"
#include "scene/RoleAttr.h"
#include "scene/WinGame.h"
#include "support/FakeClock.h"
#include "support/GlobalsFixture.h"
#include "support/PictureFixtures.h"

namespace {

class ReplayDigestTest : public GlobalsFixture {
protected:
    void SetUp() override {
        GlobalsFixture::SetUp();
        MakeGameObjects();
        map_ = std::make_unique<GameMap>();
        g_personScene.map = map_.get();
        // The NPC model of the recording (without a sprite set it would leave).
        std::vector<RgbaImage> frames;
        for (int i = 0; i < 8; ++i) frames.push_back(picture_test::MakeFrame(3, 3, i));
        std::string err;
        const std::vector<uint8_t> set = BuildTcp(frames, 8, 1, false, 0, 0, &err);
        picture_test::MemoryPack::Members members;
        char name[40];
        for (int a = 0; a <= 30; ++a) {
            std::snprintf(name, sizeof name, "char/99/0053/%02d.tcp", a);
            members[name] = set;
        }
        pack_ = std::make_unique<picture_test::MemoryPack>("char/99.dat", members);
    }
    void TearDown() override {
        SetClockSource(nullptr);
        FreeClientObjects();
        g_personScene.map = nullptr;
        g_personScene.walk_enabled = 1;
        g_personScene.persons_made = 0;
        map_.reset();
        pack_.reset();
        GlobalsFixture::TearDown();
    }

    // The player's figure, every actor in the pool (by id) and the role values.
    static std::string Digest() {
        std::string out;
        char line[160];
        std::snprintf(line, sizeof line, "hero %d %s (%d,%d)\n", g_hero->id, g_hero->charname, g_hero->x, g_hero->y);
        out += line;
        std::vector<std::string> actors;
        for (const Person* p : g_persons) {
            if (!p || p->id == -1) continue;
            std::snprintf(line, sizeof line, "%d %s flag %d goal (%d,%d) queued %d\n", p->id, p->charname, p->iFlag,
                          p->end_x, p->end_y, p->QueuedCount());
            actors.push_back(line);
        }
        std::sort(actors.begin(), actors.end());
        for (const std::string& a : actors) out += a;
        const RoleAttr& r = *g_roleAttr;
        std::snprintf(line, sizeof line, "role %d %s %s map %d %s level %d hp %d/%d mp %d/%d cash %d exp %d/%d\n",
                      r.role_number, r.name, r.title, r.map_id, r.map_name, r.level, r.hp, r.max_hp, r.mp, r.max_mp,
                      r.cash, r.exp, r.next_level_exp);
        out += line;
        return out;
    }

    std::unique_ptr<GameMap> map_;
    std::unique_ptr<picture_test::MemoryPack> pack_;
};

TEST_F(ReplayDigestTest, BundledRecordingEndsInTheDemoTown) {
    SetClockSource(&FakeClock);
    g_fakeNow = 100000;
    TrafficReplay::Hooks hooks;
    hooks.dispatch = [](uint8_t* record, size_t capacity) { DispatchServerMsg(record, capacity); };
    TrafficReplay replay(hooks, std::string(VD_SOURCE_DIR) + "/data/demo/replay/record.txt");
    int playMode = 1;
    for (int frame = 0; frame < 200 && playMode >= 1; ++frame) {
        replay.Step(playMode);
        g_fakeNow += 100;
    }
    EXPECT_EQ(playMode, -10);
    EXPECT_EQ(Digest(),
              "hero 1001 Ayla (55,39)\n"
              "2001 Tobin flag 2 goal (48,37) queued 16\n"
              "2002 Lina flag 2 goal (57,41) queued 8\n"
              "3001 Old Mira flag 2 goal (50,40) queued 0\n"
              "3002 Garrick flag 2 goal (60,38) queued 0\n"
              "3003 Edda flag 2 goal (68,30) queued 0\n"
              "role 1001 Ayla Pathfinder map 1 Greenvale level 12 hp 420/500 mp 180/240 cash 1250 exp 5200/9000\n");
}

}  // namespace
