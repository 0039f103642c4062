// World records through the dispatcher: persons appearing, walking, acting and
// going, map changes, and records too short for their fields.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "PictureWriter.h"
#include "app/ClientObjects.h"
#include "control/Companions.h"
#include "control/Walking.h"
#include "core/Config.h"
#include "frontend/LoginLines.h"
#include "net/NetLink.h"
#include "records/DispatchServerMsg.h"
#include "records/HandleWorldMsg.h"
#include "records/RecordText.h"
#include "records/SkillMsg.h"
#include "scene/AmbientCreatures.h"
#include "scene/GameCursor.h"
#include "scene/GameMap.h"
#include "scene/ItemIcons.h"
#include "scene/MapEffectList.h"
#include "scene/NpcTaskTable.h"
#include "scene/PerformCache.h"
#include "scene/Person.h"
#include "scene/PersonScene.h"
#include "scene/PictureCaches.h"
#include "scene/RoleAttr.h"
#include "scene/ScreenShell.h"
#include "scene/TargetState.h"
#include "scene/TeamModel.h"
#include "scene/WalkDriver.h"
#include "scene/WinGame.h"
#include "support/GlobalsFixture.h"
#include "support/PictureFixtures.h"
#include "support/RecordBuilder.h"
#include "ui/ChatBox.h"
#include "windows/GameWindows.h"
#include "windows/character/MenuPerson.h"

namespace {

bool Listed(const CellList* cell, const Person* p) {
    for (const CellNode* node = cell ? cell->first.get() : nullptr; node; node = node->next.get())
        if (node->person == p) return true;
    return false;
}

struct Look {
    uint32_t cloth = 10001;
    uint8_t weapon = 60;
    uint8_t status = 1;
    uint8_t cls = 1;
};

// A basic-form appear record (form 0).
RecordBuilder Appear(int32_t id, int x, int y, std::string_view name, Look l = {}, uint8_t dir = 2) {
    auto b = RecordBuilder::Short(105);
    b.U8(0).I32(id).I16(int16_t(x)).I16(int16_t(y)).U8(dir).U8(l.cls).U8(l.status);
    b.U32(l.cloth).U16(0).U8(l.weapon).U8(1).U8(100).U8(0).U8(50);
    b.U8(0).I32(id).Text(name, 16).Text("Second line");
    return b;
}

// A short-form appear record (monsters and NPC models, class 128).
RecordBuilder AppearNpc(int32_t id, int x, int y, std::string_view name) {
    auto b = RecordBuilder::Short(105);
    b.U8(128).I32(id).I16(int16_t(x)).I16(int16_t(y)).U8(3).U8(128).U8(1);
    b.I16(53).U8(50).U8(0).I32(id).Text(name);
    return b;
}

RecordBuilder Walk(int32_t id, int x, int y, int dx, int dy, std::string_view digits) {
    auto b = RecordBuilder::Short(71);
    b.I32(id).U32(0).I16(int16_t(x)).I16(int16_t(y)).I8(int8_t(dx)).I8(int8_t(dy)).U8(1).Text(digits);
    return b;
}

class WorldRecordTest : public GlobalsFixture {
protected:
    void SetUp() override {
        GlobalsFixture::SetUp();
        MakeGameObjects();
        map_ = std::make_unique<GameMap>();
        // Models without any sprite set leave the scene: the NPC model the
        // records use gets one.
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
        g_personScene.map = map_.get();
        // Effects are checked by their perform numbers, not by the cache's slots.
        g_personScene.perform = nullptr;
        g_npcTaskTable.Clear();
    }
    void TearDown() override {
        g_mapEffects.Clear();
        g_ambient.Reset();
        g_walkDriver.Reset();
        g_keyBindingHook = nullptr;
        g_personScene.perform = nullptr;
        FreeClientObjects();
        g_personScene.map = nullptr;
        g_personScene.walk_enabled = 1;
        g_personScene.persons_made = 0;
        map_.reset();
        pack_.reset();
        GlobalsFixture::TearDown();
    }

    static void Send(const RecordBuilder& b) {
        auto buf = b.Buffer(512);
        DispatchServerMsg(buf.data(), buf.size());
    }
    static void SendBytes(std::vector<uint8_t> rec) {
        rec.resize(rec.size() + 64, 0);
        DispatchServerMsg(rec.data(), rec.size());
    }
    static int PoolCount() {
        int n = 0;
        for (Person* p : g_persons)
            if (p && p->id != -1) ++n;
        return n;
    }
    static int SlotOf(int32_t id) {
        for (int i = 0; i < kPersonPoolSize; ++i)
            if (g_persons[i] && g_persons[i]->id == id) return i;
        return -1;
    }
    void EnterWorld() {
        Send(Appear(1001, 20, 20, "Ayla"));
        ASSERT_EQ(g_hero->id, 1001);
    }

    std::unique_ptr<GameMap> map_;
    std::unique_ptr<picture_test::MemoryPack> pack_;
};

// A replayed piece of play: the figure enters, others appear, walk, act and go.
TEST_F(WorldRecordTest, ReplayedSessionChangesThePool) {
    Send(Appear(1001, 20, 20, "Ayla"));
    EXPECT_EQ(g_hero->id, 1001);
    EXPECT_EQ(g_hero->iFlag, 1);
    EXPECT_EQ(g_hero->is_player, 2);
    EXPECT_STREQ(g_hero->charname, "Ayla");
    EXPECT_STREQ(g_hero->title, "Second line");
    EXPECT_EQ(PoolCount(), 0);

    Send(Appear(2001, 24, 18, "Tobin"));
    Send(AppearNpc(3001, 22, 24, "Old Mira||||Innkeeper"));
    ASSERT_EQ(PoolCount(), 2);
    Person* tobin = Person::Find(2001);
    Person* mira = Person::Find(3001);
    ASSERT_TRUE(tobin && mira);
    EXPECT_EQ(tobin->is_player, 1);
    EXPECT_EQ(tobin->iFlag, 2);
    EXPECT_TRUE(Listed(map_->Cell(24, 18), tobin));
    EXPECT_STREQ(mira->charname, "Old Mira");
    EXPECT_STREQ(mira->title, "Innkeeper");
    EXPECT_EQ(mira->is_player, 0);
    EXPECT_EQ(mira->cloth, 99);
    EXPECT_EQ(mira->weapon, 60);
    EXPECT_EQ(map_->GetBlock(22, 24), 1);
    EXPECT_EQ(g_personScene.persons_made, 2);

    Send(Walk(2001, 24, 18, 4, 0, "1111"));
    EXPECT_EQ(tobin->end_x, 28);
    EXPECT_EQ(tobin->end_y, 18);
    EXPECT_EQ(tobin->QueuedCount(), 4);
    EXPECT_TRUE(Listed(map_->Cell(28, 18), tobin));

    // An action code queues an action and sets the status.
    Send(std::move(RecordBuilder::Short(64).I32(3001).U32(7).U8(1)));
    EXPECT_EQ(mira->status, 1);
    EXPECT_EQ(mira->QueuedCount(), 1);

    // The NPC goes at once (length 6); the courier is removed as an object.
    Send(std::move(RecordBuilder::Short(120).I32(3001).SetN(6)));
    EXPECT_EQ(mira->id, -1);
    EXPECT_EQ(g_personScene.persons_made, 1);
    Send(std::move(RecordBuilder::Short(47).I32(2001)));
    EXPECT_EQ(tobin->id, -1);
    EXPECT_FALSE(Listed(map_->Cell(28, 18), tobin));
    EXPECT_EQ(PoolCount(), 0);
    // The player's own figure is never removed as an object.
    Send(std::move(RecordBuilder::Short(47).I32(1001)));
    EXPECT_EQ(g_hero->id, 1001);
}

// The first appear record after login is the player's figure whatever its id;
// a later one for the hero starts the scene again and frees every other actor.
TEST_F(WorldRecordTest, HeroRecordStartsTheScene) {
    std::snprintf(g_loginPassword, sizeof g_loginPassword, "%s", "secret");
    std::snprintf(g_screenShell->account_name, sizeof g_screenShell->account_name, "%s", "ayla");
    Send(Appear(77, 5, 6, "Anyone"));
    EXPECT_EQ(g_hero->id, 77);
    // Entering the world wipes the login's secrets.
    EXPECT_STREQ(g_loginPassword, "");
    EXPECT_STREQ(g_screenShell->account_name, "");
    Send(Appear(2001, 8, 8, "Other"));
    EXPECT_EQ(PoolCount(), 1);
    Send(Appear(77, 9, 9, "Anyone"));
    EXPECT_EQ(PoolCount(), 0);
    EXPECT_EQ(g_hero->x, 9);
    EXPECT_EQ(g_personScene.persons_made, 0);
}

// A second record for a present actor refreshes it in the same slot.
TEST_F(WorldRecordTest, AppearForPresentActorRefreshesInPlace) {
    EnterWorld();
    Send(Appear(2001, 24, 18, "Tobin"));
    const int slot = SlotOf(2001);
    Send(Appear(2001, 30, 31, "Tobin"));
    EXPECT_EQ(SlotOf(2001), slot);
    EXPECT_EQ(PoolCount(), 1);
    EXPECT_EQ(g_persons[slot]->x, 30);
    EXPECT_EQ(g_personScene.persons_made, 1);
}

// Weapon 50 chooses the set from the hundreds digit of the cloth; status 154
// is a dying figure.
TEST_F(WorldRecordTest, AppearLookRules) {
    struct Case {
        Look look;
        int weapon, status, action, if_die;
    } cases[] = {
        {{10101, 50, 1, 1}, 70, 1, 1, 0},   {{10201, 50, 1, 1}, 60, 1, 1, 0}, {{10001, 80, 1, 1}, 80, 1, 1, 0},
        {{10001, 60, 154, 1}, 60, 3, 3, 1}, {{10001, 60, 3, 1}, 60, 3, 3, 0},
    };
    EnterWorld();
    int32_t id = 5000;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.look.cloth * 1000 + c.look.status);
        Send(Appear(++id, 10, 10, "X", c.look));
        Person* p = Person::Find(id);
        ASSERT_NE(p, nullptr);
        EXPECT_EQ(p->weapon, c.weapon);
        EXPECT_EQ(p->status, c.status);
        EXPECT_EQ(p->action, c.action);
        EXPECT_EQ(p->if_die, c.if_die);
    }
}

// A negative cell is refused with a chat line.
TEST_F(WorldRecordTest, NegativeCellIsRefused) {
    EnterWorld();
    const int before = g_game->chat_box->LineCount();
    Send(Appear(2001, -1, 5, "Bad"));
    EXPECT_EQ(Person::Find(2001), nullptr);
    EXPECT_EQ(g_game->chat_box->LineCount(), before + 1);
}

// A cell beyond the map is not blocked (a clamped write would block another).
TEST_F(WorldRecordTest, AMonsterAtFullHealthGivesItsFirstTimeHint) {
    EnterWorld();
    g_game->tutorial.first_see_bugbear = 0;
    Send(Appear(2001, 24, 18, "Tobin"));  // a player is no monster
    EXPECT_EQ(g_game->tutorial.first_see_bugbear, 0);
    Send(AppearNpc(3001, 22, 22, "Wolf"));
    EXPECT_EQ(g_game->tutorial.first_see_bugbear, 1);
}

TEST_F(WorldRecordTest, NpcOutsideTheMapBlocksNothing) {
    EnterWorld();
    Send(AppearNpc(3001, map_->walk_w + 5, 3, "Far"));
    EXPECT_EQ(map_->GetBlock(map_->walk_w - 1, 3), 0);
}

// Every prefix of a record is dropped without a change (the terminating 0 is
// put right after the prefix).
TEST_F(WorldRecordTest, ShortRecordsAreDropped) {
    EnterWorld();
    Send(Appear(2001, 24, 18, "Tobin"));
    const std::vector<std::vector<uint8_t>> full = {
        Appear(2002, 3, 3, "New").Build(),
        AppearNpc(3002, 3, 3, "Npc").Build(),
        Walk(2001, 24, 18, 2, 0, "11").Build(),
        RecordBuilder::Short(64).I32(2001).U32(0).U8(4).Build(),
        RecordBuilder::Short(72).I32(2001).I16(5).U8(0).I32(1001).U16(9072).U8(1).Build(),
        RecordBuilder::Short(95).I32(2001).U8(3).I32(1001).Build(),
        RecordBuilder::Short(46).I32(9).I16(4).I16(4).I16(3).U8(1).Text("Herb").Build(),
        RecordBuilder::Short(136)
            .I16(1)
            .I16(1)
            .Zeros(4)
            .I16(5)
            .I16(5)
            .U8(4)
            .U32(10001)
            .U8(60)
            .U8(1)
            .U8(0)
            .U8(0)
            .U8(0)
            .Build(),
    };
    // The fields each record needs end before these lengths: only the full
    // record changes anything.
    const size_t needed[] = {30, 22, 17, 11, 16, 11, 13, 24};
    for (size_t r = 0; r < full.size(); ++r) {
        for (size_t n = 2; n < needed[r]; ++n) {
            SCOPED_TRACE(testing::Message() << "type " << int(full[r][1]) << " N " << n);
            std::vector<uint8_t> rec(full[r].begin(), full[r].begin() + n);
            rec[0] = uint8_t(n);
            rec.push_back(0);
            Person* tobin = Person::Find(2001);
            const int queued = tobin->QueuedCount();
            const int floats = tobin->float_value[0];
            SendBytes(rec);
            EXPECT_EQ(PoolCount(), 1);
            EXPECT_EQ(tobin->QueuedCount(), queued);
            EXPECT_EQ(tobin->float_value[0], floats);
            EXPECT_EQ(tobin->end_x, 24);
        }
    }
}

// The one-step walk: the direction table, and any other character a walk of
// zero length.
TEST_F(WorldRecordTest, ShortWalkDirections) {
    struct Case {
        char dir;
        int dx, dy;
    } cases[] = {{'1', 1, 0},  {'2', 1, -1}, {'3', 0, -1}, {'4', -1, -1}, {'5', -1, 0},
                 {'6', -1, 1}, {'7', 0, 1},  {'8', 1, 1},  {'x', 0, 0},   {'0', 0, 0}};
    EnterWorld();
    int32_t id = 2000;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.dir);
        Send(Appear(++id, 30, 30, "W"));
        Send(std::move(RecordBuilder::Short(103).I32(id).U32(0).I16(30).I16(30).U8(uint8_t(c.dir))));
        Person* p = Person::Find(id);
        ASSERT_NE(p, nullptr);
        EXPECT_EQ(p->end_x, 30 + c.dx);
        EXPECT_EQ(p->end_y, 30 + c.dy);
    }
}

// The player's own walk record moves the figure only while walking is enabled.
TEST_F(WorldRecordTest, HeroWalkFollowsTheWalkSwitch) {
    EnterWorld();
    g_roleAttr->walk_pending = 1;
    g_personScene.walk_enabled = 0;
    Send(Walk(1001, 20, 20, 2, 0, "11"));
    EXPECT_EQ(g_roleAttr->walk_pending, 0);
    EXPECT_EQ(g_hero->end_x, 20);
    g_personScene.walk_enabled = 1;
    Send(Walk(1001, 20, 20, 2, 0, "11"));
    EXPECT_EQ(g_hero->end_x, 22);
}

// The after-image steps its goal back one cell against its direction.
TEST_F(WorldRecordTest, AfterImageGoalAndFacing) {
    struct Case {
        uint8_t dir;
        int x, y, last_dir;
    } cases[] = {{4, 11, 11, 3}, {8, 9, 9, 7}, {1, 9, 10, 0}};
    EnterWorld();
    for (const Case& c : cases) {
        SCOPED_TRACE(int(c.dir));
        for (Person* p : g_persons)
            if (p) p->id = -1;
        Send(std::move(RecordBuilder::Short(136)
                           .I16(1)
                           .I16(1)
                           .Zeros(4)
                           .I16(10)
                           .I16(10)
                           .U8(c.dir)
                           .U32(10001)
                           .U8(60)
                           .U8(1)
                           .U8(2)
                           .U8(0)
                           .U8(0)));
        Person* p = Person::Find(0);
        ASSERT_NE(p, nullptr);
        EXPECT_EQ(p->x, c.x);
        EXPECT_EQ(p->y, c.y);
        EXPECT_EQ(p->LastDir, c.last_dir);
        EXPECT_EQ(p->cType, 64);
        EXPECT_EQ(p->action, 6);
    }
}

// Attacks: a record shorter than 15 has no target and is dropped; 15 bytes is an
// attack without hits that still turns toward the target.
TEST_F(WorldRecordTest, AttackLengths) {
    EnterWorld();
    Send(Appear(2001, 24, 18, "Tobin"));
    Person* t = Person::Find(2001);
    for (uint8_t n = 2; n < 15; ++n) {
        SCOPED_TRACE(int(n));
        auto b = RecordBuilder::Short(65).I32(2001).U32(5).U8(3).I32(1001);
        b.SetN(n);
        Send(b);
        EXPECT_EQ(t->QueuedCount(), 0);
    }
    Send(std::move(RecordBuilder::Short(65).I32(2001).U32(5).U8(3).I32(1001)));
    EXPECT_EQ(t->QueuedCount(), 1);
    Send(std::move(RecordBuilder::Short(66).I32(2001).U32(5).U8(1).U8(0).U8(3).I32(1001)));
    EXPECT_EQ(t->QueuedCount(), 3);
}

// The directional hit effect chosen from where the attacker stands.
TEST_F(WorldRecordTest, HitEffectFollowsTheAttacker) {
    struct Case {
        int ax, ay, effect, layer;
    } cases[] = {
        {20, 20, 9072, 2}, {20, 22, 7077, 1}, {20, 18, 7073, 2}, {22, 20, 7071, 2}, {22, 22, 7078, 1},
        {22, 18, 7072, 2}, {21, 24, 7077, 1}, {18, 20, 7075, 2}, {18, 22, 7076, 1}, {18, 18, 7074, 2},
    };
    EnterWorld();
    Send(Appear(2001, 20, 20, "Target"));
    Send(Appear(2002, 0, 0, "Attacker"));
    Person* t = Person::Find(2001);
    Person* a = Person::Find(2002);
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.ax << "," << c.ay);
        for (int i = 0; i < Person::kMagicSlots; ++i) t->magic[i] = 0;
        t->cur_x = 20;
        t->cur_y = 20;
        a->cur_x = c.ax;
        a->cur_y = c.ay;
        Send(std::move(RecordBuilder::Short(72).I32(2001).I16(12).U8(0).I32(2002).U16(9072).U8(2)));
        EXPECT_EQ(t->magic[0], c.effect);
        EXPECT_EQ(t->magic_layer[0], c.layer);
        EXPECT_EQ(t->mcount[0], 2);
        EXPECT_EQ(t->float_value[0], 12);
    }
}

// Looping effects: off for one not shown changes nothing; 9000 hides without a
// slot; a full set of slots drops a new effect.
TEST_F(WorldRecordTest, LoopingEffects) {
    EnterWorld();
    Send(Appear(2001, 20, 20, "P"));
    Person* p = Person::Find(2001);
    auto magic = [](int id, uint8_t flag) {
        return RecordBuilder::Short(111).I32(2001).U16(uint16_t(id)).U8(1).U8(2).U8(flag);
    };
    Send(magic(500, 0));
    for (int i = 0; i < Person::kMagicSlots; ++i) EXPECT_EQ(p->magic[i], 0);
    Send(magic(9000, 1));
    EXPECT_EQ(p->hidden1, 1);
    EXPECT_EQ(p->magic[0], 0);
    for (int i = 0; i < Person::kMagicSlots; ++i) Send(magic(600 + i, 1));
    Send(magic(700, 1));
    EXPECT_EQ(p->magic[9], 609);
    Send(magic(603, 0));
    EXPECT_EQ(p->magic[3], 0);
}

// NPC task records: more than 30 codes keep the first 30; records beyond 30 are
// dropped.
TEST_F(WorldRecordTest, NpcTaskRecords) {
    EnterWorld();
    Send(AppearNpc(3001, 22, 24, "Mira"));
    Person* m = Person::Find(3001);
    auto b = RecordBuilder::Short(113).I32(3001).U8(1);
    for (int i = 1; i <= 40; ++i) b.I16(int16_t(i));
    Send(b);
    EXPECT_EQ(m->task_count, 1);
    EXPECT_EQ(m->tasks[0].codes[29], 30);
    for (int r = 0; r < 35; ++r) Send(std::move(RecordBuilder::Short(113).I32(3001).U8(uint8_t(r + 2)).I16(7)));
    EXPECT_EQ(m->task_count, Person::kTaskRecords);
    // The table keeps records for an NPC not on the map.
    Send(std::move(RecordBuilder::Short(114).I32(4444).U8(3).I16(9)));
    EXPECT_EQ(g_npcTaskTable.entries[0].npc_id, 4444);
    EXPECT_EQ(g_npcTaskTable.entries[0].records[0].codes[0], 9);
}

// Ground items: an icon number outside the table shows the fallback icon; a
// second record moves the item.
TEST_F(WorldRecordTest, GroundItems) {
    EnterWorld();
    Send(std::move(RecordBuilder::Short(46).I32(9).I16(4).I16(5).I16(-3).U8(1).Text("Herb")));
    Person* item = Person::Find(9);
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(item->iFlag, 3);
    EXPECT_EQ(item->item_icon, -3);
    ASSERT_NE(g_itemIconFallback, nullptr);  // loaded with the record, not when drawn
    EXPECT_EQ(FindItemIcon(item->item_icon), g_itemIconFallback.get());
    EXPECT_STREQ(item->charname, "Herb");
    Send(std::move(RecordBuilder::Short(46).I32(9).I16(6).I16(7).I16(12000).U8(1).Text("Herb")));
    EXPECT_EQ(Person::Find(9), item);
    EXPECT_EQ(item->x, 6);
    EXPECT_EQ(PoolCount(), 1);
}

// Map change: the name (from byte 12 on an instance map) and the map number.
TEST_F(WorldRecordTest, MapChangeNames) {
    EnterWorld();
    Send(std::move(RecordBuilder::Short(60).I16(3).I16(20).I16(20).Text("Greenvale")));
    EXPECT_EQ(g_roleAttr->map_id, 3);
    EXPECT_STREQ(g_roleAttr->map_name, "Greenvale");
    EXPECT_EQ(g_roleAttr->in_instance, 0);
    Send(std::move(RecordBuilder::Short(60).I16(4).I16(20).I16(20).Raw("\xB8\xB1\xB1\xBE").Text("Cave")));
    EXPECT_EQ(g_roleAttr->in_instance, 1);
    EXPECT_STREQ(g_roleAttr->map_name, "Cave");
    // A map name for another map only reloads its portals.
    Send(std::move(RecordBuilder::Short(30).I16(5).Text("Elsewhere")));
    EXPECT_STREQ(g_roleAttr->map_name, "Cave");
    Send(std::move(RecordBuilder::Short(30).I16(4).Text("Deep Cave")));
    EXPECT_STREQ(g_roleAttr->map_name, "Deep Cave");
}

// Falling: an idle figure falls at once; the player's figure with a walk line
// unanswered goes back to its walk start first.
TEST_F(WorldRecordTest, FallRewindsAnUnansweredWalk) {
    EnterWorld();
    g_roleAttr->walk_start_x = 20;
    g_roleAttr->walk_start_y = 20;
    g_roleAttr->walk_ring_index = 0;
    g_roleAttr->walk_pending = 1;
    Send(Walk(1001, 20, 20, 3, 0, "111"));
    g_roleAttr->walk_pending = 1;
    g_hero->CountDir = 0;  // stepping
    Send(std::move(RecordBuilder::Short(95).I32(1001).U8(5).I32(2001)));
    EXPECT_EQ(g_hero->x, 20);
    EXPECT_EQ(g_hero->action, 6);
    EXPECT_EQ(g_hero->LastDir, 4);
    EXPECT_EQ(g_hero->turned, 1);

    Send(Appear(2001, 24, 18, "Tobin"));
    Send(std::move(RecordBuilder::Short(95).I32(2001).U8(2).I32(1001)));
    Person* t = Person::Find(2001);
    EXPECT_EQ(t->action, 3);
    EXPECT_EQ(t->status, 3);
    EXPECT_EQ(t->LastDir, 1);
}

// A fall that arrives while a monster still swings its blow waits for the
// blow, then ends as a fall at rest does: lying dead, facing the record's way.
TEST_F(WorldRecordTest, AFallBehindABlowEndsAsAFallAtRest) {
    EnterWorld();
    int32_t id = 2000;
    for (const bool busy : {false, true}) {
        SCOPED_TRACE(busy ? "mid-blow" : "at rest");
        Send(AppearNpc(++id, 24, 18, "Goblin"));
        Person* t = Person::Find(id);
        ASSERT_NE(t, nullptr);
        if (busy) {
            Send(std::move(RecordBuilder::Short(65).I32(id).U32(5).U8(1).U8(0).U8(3).I32(1001)));
            t->Process(nullptr, 0);
            ASSERT_EQ(t->action, 6);
            ASSERT_EQ(t->status, 11);
        }
        Send(std::move(RecordBuilder::Short(95).I32(id).U8(2).I32(1001)));
        for (int i = 0; i < 1000 && !(t->action == 3 && t->RingEmpty()); ++i) t->Process(nullptr, 0);
        EXPECT_EQ(t->action, 3);
        EXPECT_TRUE(t->RingEmpty());
        EXPECT_EQ(t->status, 3);
        EXPECT_EQ(t->LastDir, 1);
    }
}

// Look records change the figure's look fields; life and health bar need no
// sprite reload.
TEST_F(WorldRecordTest, LookRecords) {
    struct Case {
        RecordBuilder rec;
        std::function<int32_t(const Person&)> field;
        int32_t value;
    } cases[] = {
        {RecordBuilder::Short(35).I32(2001).U32(10301).U16(0xF800), [](const Person& p) { return p.cloth; }, 10301},
        {RecordBuilder::Short(35).I32(2001).U32(10301).U16(0xF800), [](const Person& p) { return p.tint[1]; },
         0xFF0000},
        {RecordBuilder::Short(36).I32(2001).U8(77), [](const Person& p) { return p.iLife; }, 77},
        {RecordBuilder::Short(42).I32(2001).U8(20), [](const Person& p) { return p.life_bar; }, 20},
        {RecordBuilder::Short(98).I32(2001).U32(4), [](const Person& p) { return p.mount; }, 4},
        {RecordBuilder::Short(124).I32(2001).U8(70).U8(3), [](const Person& p) { return p.weapon; }, 70},
        {RecordBuilder::Short(126).I32(2001).U16(12).U16(0x001F).U16(0x07E0), [](const Person& p) { return p.hair; },
         12},
        {RecordBuilder::Short(126).I32(2001).U16(12).U16(0x001F).U16(0x07E0), [](const Person& p) { return p.tint[2]; },
         0x00FF00},
    };
    EnterWorld();
    Send(Appear(2001, 24, 18, "Tobin"));
    const Person& t = *Person::Find(2001);
    for (size_t i = 0; i < std::size(cases); ++i) {
        SCOPED_TRACE(i);
        Send(cases[i].rec);
        EXPECT_EQ(cases[i].field(t), cases[i].value);
    }
}

// The character sheet's figure of the player dresses as the player, again when
// a look record changes the player (and not when it changes someone else).
TEST_F(WorldRecordTest, PlayersLookReachesTheSheetsFigure) {
    EnterWorld();
    Send(Appear(2001, 24, 18, "Tobin"));
    GameWindows* w = records::Windows();
    ASSERT_NE(w, nullptr);
    MenuPerson& sheet = *records::Ensure(w->person);
    Send(RecordBuilder::Short(35).I32(1001).U32(10301).U16(0xF800));
    EXPECT_EQ(sheet.figure->cloth, 10301);
    Send(RecordBuilder::Short(35).I32(2001).U32(10402).U16(0xF800));
    EXPECT_EQ(sheet.figure->cloth, 10301);
    Send(RecordBuilder::Short(126).I32(1001).U16(12).U16(0x001F).U16(0x07E0));
    EXPECT_EQ(sheet.figure->hair, 12);
    Send(Appear(1001, 21, 20, "Ayla", Look{10505}));
    EXPECT_EQ(sheet.figure->cloth, 10505);
}

// Action codes: 90 and 94 count raises, 154 only sets the status, the status
// codes stamp the status, every other code queues an action.
TEST_F(WorldRecordTest, ActionCodes) {
    struct Case {
        uint8_t code;
        int status, raise, queued;
    } cases[] = {{90, 1, -1, 0}, {94, 1, 1, 1}, {154, 3, 0, 0}, {4, 4, 0, 1}, {7, 11, 0, 1}, {20, 1, 0, 1}};
    EnterWorld();
    int32_t id = 4000;
    for (const Case& c : cases) {
        SCOPED_TRACE(int(c.code));
        Send(Appear(++id, 10, 10, "A"));
        Send(RecordBuilder::Short(64).I32(id).U32(0).U8(c.code));
        const Person* p = Person::Find(id);
        EXPECT_EQ(p->status, c.status);
        EXPECT_EQ(p->raise_count, c.raise);
        EXPECT_EQ(p->QueuedCount(), c.queued);
    }
}

// Leaving: at once (length 6), or after a death effect; the person with an
// effect keeps its id until the effect ends.
TEST_F(WorldRecordTest, PersonGoneForms) {
    EnterWorld();
    Send(Appear(2001, 24, 18, "A"));
    Send(Appear(2002, 25, 18, "B"));
    Send(RecordBuilder::Short(120).I32(2002).U16(3).U8(1).U8(0));
    const Person* b = Person::Find(2002);
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(b->if_die, 1);
    EXPECT_EQ(b->next_magic[0], 3);
    EXPECT_EQ(b->next_magic[1], 65535);
    // Lengths between the forms name no full entry: dropped.
    Send(RecordBuilder::Short(120).I32(2001).U8(1).U8(2));
    EXPECT_EQ(Person::Find(2001)->if_die, 0);
    Send(RecordBuilder::Short(120).I32(2001).SetN(6));
    EXPECT_EQ(Person::Find(2001), nullptr);
}

// A new scene frees every actor: the effect and creature lists that name pool
// entries are emptied, nobody is followed any more and the pointer shows its
// entering mode.
TEST_F(WorldRecordTest, NewSceneDropsEffectsFollowAndPointerMode) {
    EnterWorld();
    Send(Appear(2001, 24, 18, "Tobin"));
    Person* tobin = Person::Find(2001);
    g_mapEffects.AddBody(tobin);
    g_ambient.list.Insert(MapEffect{});
    g_ambient.count = 2;
    g_walkDriver.follow_id = 2001;
    g_walkDriver.follow_person = tobin;
    g_roleAttr->follow_id = 2001;
    g_game->cursor->SetMode(18);

    Send(Appear(1001, 21, 21, "Ayla"));
    EXPECT_TRUE(g_mapEffects.Empty());
    EXPECT_TRUE(g_ambient.list.Empty());
    EXPECT_EQ(g_ambient.count, 0);
    EXPECT_EQ(g_walkDriver.follow_id, 0);
    EXPECT_EQ(g_walkDriver.follow_person, nullptr);
    EXPECT_EQ(g_roleAttr->follow_id, 0);
    EXPECT_EQ(g_game->cursor->mode, 50);

    // The freed entry serves the next actor; no old body node may free it again.
    Send(Appear(2002, 25, 18, "Bryn"));
    EXPECT_EQ(Person::Find(2002), tobin);
}

// Players of the player's team are marked as such; other players and NPCs not.
TEST_F(WorldRecordTest, TeamMembersAppearAsTeamPlayers) {
    struct Case {
        int32_t id;
        bool npc;
        int is_player;
    } cases[] = {{2001, false, 2}, {2002, false, 1}, {2003, true, 0}, {2004, true, 0}};
    EnterWorld();
    g_game->windows->team = std::make_unique<TeamModel>();
    g_game->windows->team->member_ids[0] = 1001;
    g_game->windows->team->member_ids[3] = 2001;
    g_game->windows->team->member_ids[5] = 2004;  // an NPC never counts as a team player
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        Send(c.npc ? AppearNpc(c.id, 10, 10, "N") : Appear(c.id, 10, 10, "P"));
        const Person* p = Person::Find(c.id);
        ASSERT_NE(p, nullptr);
        EXPECT_EQ(p->is_player, c.is_player);
    }
    // Without a team, or with a real id of 0 (an empty slot holds 0), none is.
    g_game->windows->team.reset();
    Send(Appear(2001, 10, 10, "P"));
    EXPECT_EQ(Person::Find(2001)->is_player, 1);
    g_game->windows->team = std::make_unique<TeamModel>();
    Send(Appear(0, 10, 10, "Zero"));
    EXPECT_EQ(Person::Find(0)->is_player, 1);
}

// Map effects: every entry of the record starts at the record's cell with its
// ticks and layer; the off byte stops only the named performs there.
TEST_F(WorldRecordTest, MapEffectsStartAndStopAtTheCell) {
    EnterWorld();
    std::vector<RgbaImage> frames = {picture_test::MakeFrame(3, 3, 0), picture_test::MakeFrame(3, 3, 1)};
    std::string err;
    const std::vector<uint8_t> anim = BuildTca(frames, false, 0, 0, &err);
    picture_test::MemoryPack pack("perform/1.dat", {{"perform/1/123.tca", anim}, {"perform/1/124.tca", anim}});
    PerformCache cache;
    g_personScene.perform = &cache;

    Send(std::move(RecordBuilder::Short(79).I16(30).I16(31).U16(123).U8(2).U8(1).U16(124).U8(3).U8(2).U8(2)));
    ASSERT_EQ(g_mapEffects.Size(), 2u);
    for (const MapEffect& n : g_mapEffects.Nodes()) {
        EXPECT_EQ(n.cell_x, 30);
        EXPECT_EQ(n.cell_y, 31);
        EXPECT_EQ(n.play_mode, 2);
    }
    const MapEffect& first = g_mapEffects.Nodes().front();
    EXPECT_EQ(first.effect_slot, cache.GetPerformSlot(123));
    EXPECT_EQ(first.frame_ticks, 2);
    EXPECT_EQ(first.draw_layer, 1);
    EXPECT_EQ(g_mapEffects.Nodes().back().frame_ticks, 3);
    EXPECT_EQ(g_mapEffects.Nodes().back().draw_layer, 2);

    // A stop at another cell changes nothing; at the cell it ends 123 only.
    Send(std::move(RecordBuilder::Short(79).I16(5).I16(31).U16(123).U8(0).U8(0).U8(0)));
    EXPECT_EQ(first.play_mode, 2);
    Send(std::move(RecordBuilder::Short(79).I16(30).I16(31).U16(123).U8(0).U8(0).U8(0)));
    EXPECT_EQ(first.play_mode, 1);
    EXPECT_EQ(first.tick, MapEffect::kStoppedTick);
    EXPECT_EQ(g_mapEffects.Nodes().back().play_mode, 2);

    // A record without a whole entry, or cut before its switch, starts nothing.
    Send(std::move(RecordBuilder::Short(79).I16(30).I16(31).U8(1)));
    Send(std::move(RecordBuilder::Short(79).I16(30).I16(31).U16(123).U8(1).SetN(9)));
    EXPECT_EQ(g_mapEffects.Size(), 2u);
}

// An actor that attacks the player becomes the player's target and selection
// unless a living target is already chosen.
TEST_F(WorldRecordTest, AttackerOfThePlayerBecomesTheTarget) {
    EnterWorld();
    ResetTargetState();
    Send(Appear(2001, 24, 18, "Wolf"));
    Send(Appear(2002, 25, 18, "Bear"));
    Person* wolf = Person::Find(2001);
    Person* bear = Person::Find(2002);
    Send(std::move(RecordBuilder::Short(65).I32(2001).U32(5).U8(3).I32(1001)));
    EXPECT_EQ(g_targetPerson, wolf);
    EXPECT_EQ(g_targetId, 2001);
    EXPECT_EQ(g_selectedPerson, wolf);
    EXPECT_EQ(g_selectedId, 2001);
    Send(std::move(RecordBuilder::Short(65).I32(2002).U32(5).U8(3).I32(1001)));
    EXPECT_EQ(g_targetPerson, wolf);  // the living target stays
    wolf->if_die = 1;
    Send(std::move(RecordBuilder::Short(65).I32(2002).U32(5).U8(3).I32(1001)));
    EXPECT_EQ(g_targetPerson, bear);
    EXPECT_EQ(g_selectedPerson, bear);
    ResetTargetState();
}

// The player's own attack ends following but keeps an attack order on its target.
TEST_F(WorldRecordTest, PlayersAttackEndsFollowingOnly) {
    EnterWorld();
    Send(Appear(2001, 24, 18, "Wolf"));
    Person* wolf = Person::Find(2001);
    g_walkDriver.follow_id = 2001;
    g_walkDriver.attack_on = 1;
    g_walkDriver.follow_person = wolf;
    g_roleAttr->follow_id = 2001;
    Send(std::move(RecordBuilder::Short(65).I32(1001).U32(5).U8(3).I32(2001)));
    EXPECT_EQ(g_walkDriver.follow_id, 0);
    EXPECT_EQ(g_roleAttr->follow_id, 0);
    EXPECT_EQ(g_walkDriver.attack_on, 1);
    EXPECT_EQ(g_walkDriver.follow_person, wolf);
}

// Effect 9002 makes a figure busy; the player's busy figure stops following and
// attacking (its automatic walk goes on). Switching it off changes none of that.
TEST_F(WorldRecordTest, BusyPlayerStopsFollowingAndAttacking) {
    struct Case {
        int32_t id;
        uint8_t flag;
        bool ends;
    } cases[] = {{1001, 1, true}, {1001, 0, false}, {2001, 1, false}};
    EnterWorld();
    Send(Appear(2001, 24, 18, "Wolf"));
    Person* wolf = Person::Find(2001);
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.id << " " << int(c.flag));
        g_walkDriver.follow_id = 2001;
        g_walkDriver.attack_on = 1;
        g_walkDriver.follow_person = wolf;
        g_walkDriver.StartAutoWalk("1122");
        Send(std::move(RecordBuilder::Short(111).I32(c.id).U16(9002).U8(1).U8(2).U8(c.flag)));
        EXPECT_EQ(Person::Find(c.id)->iBusy, c.flag);
        EXPECT_EQ(g_walkDriver.follow_id, c.ends ? 0 : 2001);
        EXPECT_EQ(g_walkDriver.attack_on, c.ends ? 0 : 1);
        EXPECT_EQ(g_walkDriver.follow_person, c.ends ? nullptr : wolf);
        EXPECT_TRUE(g_walkDriver.AutoWalkActive());
    }
}

// An actor locked by the right button is dropped once it hides; others stay.
TEST_F(WorldRecordTest, HidingActorLeavesTheRightButtonLock) {
    struct Case {
        int32_t hiding;
        uint8_t flag;
        bool dropped;
    } cases[] = {{2001, 1, true}, {2001, 0, false}, {2002, 1, false}};
    EnterWorld();
    Send(Appear(2001, 24, 18, "Wolf"));
    Send(Appear(2002, 25, 18, "Bear"));
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.hiding << " " << int(c.flag));
        g_game->locked_person = Person::Find(2001);
        g_game->locked_id = 2001;
        Send(std::move(RecordBuilder::Short(111).I32(c.hiding).U16(9000).U8(1).U8(2).U8(c.flag)));
        EXPECT_EQ(g_game->locked_person, c.dropped ? nullptr : Person::Find(2001));
    }
}

// A revived player whose walk line was never answered goes back to its walk
// start; nothing of that walk may still be sent.
TEST_F(WorldRecordTest, WalkStartResetDropsThePendingWalk) {
    EnterWorld();
    g_hero->if_die = 1;
    g_roleAttr->walk_pending = 1;
    g_roleAttr->walk_start_x = 20;
    g_roleAttr->walk_start_y = 20;
    g_walker.SetPendingWalk("1111", 4);
    g_walkDriver.StartAutoWalk("2222");
    ASSERT_GT(g_pendingPathIndex, 0);
    Send(std::move(RecordBuilder::Short(61).U8(2).I32(1001).U8(0)));
    EXPECT_EQ(g_hero->if_die, 0);
    EXPECT_EQ(g_pendingPathIndex, 0);
    EXPECT_EQ(g_pendingPath[1], 0);
    EXPECT_FALSE(g_walkDriver.AutoWalkActive());
    EXPECT_EQ(g_walkDriver.auto_walk_path[1], 0);
    EXPECT_EQ(g_personScene.auto_walk_active, 0);
}

// A map change takes the companions in state 2 along; others keep their map.
TEST_F(WorldRecordTest, MapChangeTakesTheWalkingCompanions) {
    struct Case {
        int32_t id, state, map_after;
    } cases[] = {{31, 2, 7}, {32, 1, 3}, {0, 2, 3}};
    EnterWorld();
    for (int i = 0; i < 3; ++i) {
        g_roleAttr->pets[i][companion::kId] = cases[i].id;
        g_roleAttr->pets[i][companion::kState] = cases[i].state;
        g_roleAttr->pets[i][companion::kMap] = 3;
    }
    Send(std::move(RecordBuilder::Short(60).I16(7).I16(20).I16(20).Text("Greenvale")));
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(g_roleAttr->pets[i][companion::kMap], cases[i].map_after);
    }
}

// The figures of the map left behind are gone: a walk still to be sent, a
// route, a followed figure or an attack on one of them ends with the map
// change (the pool entry it pointed to is free for the next map's figures).
TEST_F(WorldRecordTest, MapChangeDropsTheWalkAndTheFiguresOfTheOldMap) {
    EnterWorld();
    Send(Appear(2001, 24, 18, "Tobin"));
    Person* tobin = Person::Find(2001);
    ASSERT_NE(tobin, nullptr);
    g_walker.SetPendingWalk("7777", 4);
    g_walkDriver.StartAutoWalk("2222");
    g_walkDriver.follow_person = tobin;
    g_walkDriver.follow_id = g_walker.follow_id = g_roleAttr->follow_id = 2001;
    g_roleAttr->target_person = tobin;
    g_roleAttr->target_id = 2001;
    g_walkDriver.attack_on = 1;
    Send(std::move(RecordBuilder::Short(60).I16(2).I16(47).I16(22).Text("North Meadow")));
    EXPECT_EQ(g_pendingPathIndex, 0);
    EXPECT_EQ(g_pendingPath[1], 0);
    EXPECT_FALSE(g_walkDriver.AutoWalkActive());
    EXPECT_EQ(g_walkDriver.follow_person, nullptr);
    EXPECT_EQ(g_walkDriver.follow_id, 0);
    EXPECT_EQ(g_roleAttr->target_person, nullptr);
    EXPECT_EQ(g_roleAttr->target_id, 0);
    EXPECT_EQ(g_walkDriver.attack_on, 0);
}

// A new character's first map entry binds its first two keys, once.
TEST_F(WorldRecordTest, NewCharacterBindsItsFirstKeysOnce) {
    EnterWorld();
    Objects().net.Make();
    std::vector<std::pair<int, std::string>> bound;
    g_keyBindingHook = [&](int key, const char* text) { bound.emplace_back(key, text); };
    g_screenShell->login_flag = 1;
    Send(std::move(RecordBuilder::Short(60).I16(3).I16(20).I16(20).Text("Greenvale")));
    Send(std::move(RecordBuilder::Short(60).I16(4).I16(20).I16(20).Text("Hills")));
    EXPECT_EQ(g_screenShell->login_flag, 0);
    const std::vector<std::pair<int, std::string>> expected = {{1, "行军散"}, {2, "回城符"}};
    EXPECT_EQ(bound, expected);
    std::vector<std::string> sent;
    char cmd[4096];
    for (int n; (n = g_net->PopCommand(cmd)) > 2;) sent.emplace_back(cmd + 2, cmd + n);
    EXPECT_EQ(sent, (std::vector<std::string>{"key 1 行军散\r\n", "key 2 回城符\r\n"}));
}

}  // namespace
