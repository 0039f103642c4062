// The role-attribute record (type 61) through the dispatcher: the values it
// stores, the echo line it leaves in the buffer, the person codes and the
// records it drops.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "app/ClientObjects.h"
#include "records/DispatchServerMsg.h"
#include "records/HandleServerMsg.h"
#include "records/RoleAttrMsg.h"
#include "scene/Person.h"
#include "scene/PersonScene.h"
#include "scene/RoleAttr.h"
#include "scene/WalkDriver.h"
#include "scene/WinGame.h"
#include "support/GlobalsFixture.h"
#include "support/RecordBuilder.h"
#include "ui/EditBox.h"
#include "windows/GameWindows.h"
#include "windows/character/MenuSkill.h"
#include "windows/trade/MenuItemWnd.h"
#include "windows/trade/MenuSell.h"

namespace {

RecordBuilder Attr(uint8_t code) { return std::move(RecordBuilder::Short(61).U8(code)); }

class RoleAttrRecordTest : public GlobalsFixture {
protected:
    void SetUp() override {
        GlobalsFixture::SetUp();
        MakeGameObjects();
        g_hero->id = 1001;
        Objects().persons.Make(0)->id = 2001;
        sent_.clear();
        g_personScene.send_line = [this](char* line, int n) {
            sent_.emplace_back(line, size_t(n));
            return n;
        };
    }
    void TearDown() override {
        g_recordHooks.set_full_screen = nullptr;
        g_walkDriver.Reset();
        g_personScene.send_line = nullptr;
        g_personScene.walk_enabled = 1;
        FreeClientObjects();
        GlobalsFixture::TearDown();
    }
    // Dispatches the record and returns the text left at the buffer's start.
    static std::string Send(const RecordBuilder& b) {
        auto buf = b.Buffer(512);
        DispatchServerMsg(buf.data(), buf.size());
        return std::string(reinterpret_cast<const char*>(buf.data()), strnlen((const char*)buf.data(), buf.size()));
    }
    std::vector<std::string> sent_;
};

// Value codes: the stored field and the echo line written over the record.
TEST_F(RoleAttrRecordTest, ValueCodesStoreAndEcho) {
    struct Case {
        RecordBuilder rec;
        std::function<int32_t()> field;
        int32_t value;
        std::string echo;
    } cases[] = {
        {Attr(10).U16(14), [] { return g_roleAttr->constitution_talent; }, 14, "体魄天赋 14"},
        {Attr(24).U16(55).U16(60), [] { return g_roleAttr->attack_max; }, 60, "攻击力 55"},
        {Attr(41).U32(5200), [] { return g_roleAttr->potential; }, 5200, "潜能 5200"},
        {Attr(70).U32(1250), [] { return g_roleAttr->cash; }, 1250, "现金 1250"},
        {Attr(200).U8(3), [] { return g_roleAttr->troop_type; }, 3, "兵种 3"},
        {Attr(21).U16(500), [] { return g_roleAttr->max_hp; }, 500, "最大ＨＰ 500"},
        {Attr(20).U16(900), [] { return g_roleAttr->hp; }, 500, "ＨＰ 500"},
        {Attr(44).U16(12).U32(9000), [] { return g_roleAttr->level; }, 12, "等级 12"},
        {Attr(40).U16(0).U32(0).U32(5200), [] { return g_roleAttr->exp; }, 5200, "经验 5200"},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.echo);
        EXPECT_EQ(Send(c.rec), c.echo);
        EXPECT_EQ(c.field(), c.value);
    }
}

// The login blocks fill many fields at once and echo a summary.
TEST_F(RoleAttrRecordTest, InitBlocks) {
    EXPECT_EQ(Send(Attr(162).U16(12).U16(9).U16(14).U16(11).U16(13)),
              "初始化2:体魄 12, 灵性 9, 力量 14, 耐力 11, 速度 13");
    auto b161 = Attr(161).U8(1).Text("Wind", 16).Text("", 16).Text("Lantern Guild", 20).Text("Greenvale", 16);
    b161.Text("Ranger", 16).Text("A title of twenty ch", 20);
    EXPECT_EQ(Send(b161), "初始化1:性别:1, 国家:Greenvale, 职业:Ranger, 头衔:A title of twenty c");
    EXPECT_STREQ(g_roleAttr->title, "A title of twenty c");  // 19 characters kept
    Send(Attr(164).U16(0).U32(5200).U32(30).U32(4).U16(2).U16(12).U32(5200).U32(9000).U32(1250).U32(300));
    EXPECT_EQ(g_roleAttr->level, 12);
    EXPECT_EQ(g_roleAttr->next_level_exp, 9000);
    EXPECT_EQ(g_roleAttr->deposit, 300);
}

// Health while the player's figure is dying: nothing stored, the record stays.
TEST_F(RoleAttrRecordTest, HealthIgnoredWhileDying) {
    Send(Attr(21).U16(500));
    Send(Attr(20).U16(300));
    g_hero->if_die = 1;
    const std::string left = Send(Attr(20).U16(100));
    EXPECT_EQ(g_roleAttr->hp, 300);
    EXPECT_EQ(left.size(), 4u);  // the raw record: N, 61, 20, 100
}

// Task flags outside the bitmap are neither read nor written.
TEST_F(RoleAttrRecordTest, TaskFlagRange) {
    struct Case {
        int32_t flag;
        bool stored;
    } cases[] = {{0, true}, {7999, true}, {8000, false}, {-1, false}, {INT32_MIN, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.flag);
        Send(Attr(33).I32(c.flag).U8(1));
        EXPECT_EQ(g_roleAttr->TaskFlag(c.flag), c.stored);
    }
    uint8_t sum = 0;
    for (uint8_t b : g_roleAttr->task_flags) sum |= b;
    EXPECT_EQ(sum, 0x81);  // flags 0 and 7999 only
}

// Person codes: the person by id; death of the player's figure sends a line,
// another actor is only marked.
TEST_F(RoleAttrRecordTest, PersonCodes) {
    Person* other = g_persons[0];
    Send(Attr(1).I32(2001).U8(128));
    EXPECT_EQ(other->cType, 128);
    Send(Attr(2).I32(2001).U8(1));
    EXPECT_EQ(other->if_die, 1);
    EXPECT_EQ(other->status, 3);
    EXPECT_TRUE(sent_.empty());
    Send(Attr(2).I32(1001).U8(1));
    EXPECT_EQ(g_hero->if_die, 1);
    ASSERT_EQ(sent_.size(), 1u);
    EXPECT_EQ(sent_[0], "desc me\r\n");
    Send(Attr(2).I32(1001).U8(0));
    EXPECT_EQ(g_hero->if_die, 0);
    EXPECT_EQ(g_hero->status, 0);
    Send(Attr(5).I32(2001).Text("Tobin"));
    EXPECT_STREQ(other->charname, "Tobin");
    Send(Attr(81).I32(2001).Text("Fine goods for sale today!"));
    EXPECT_EQ(other->shopflag, 1);
    EXPECT_STREQ(other->shopname, "Fine goods for sale");
    Send(Attr(81).I32(2001).Text(""));
    EXPECT_EQ(other->shopflag, 0);
    EXPECT_STREQ(other->shopname, "");
    Send(Attr(245).I32(2001).U8(7));
    EXPECT_EQ(other->move_speed, 7);
    // An id that is not present changes nothing.
    Send(Attr(1).I32(5555).U8(9));
    EXPECT_EQ(other->cType, 128);
}

// Client switches: walking and the mirrored walk.
TEST_F(RoleAttrRecordTest, ClientSwitches) {
    Send(Attr(240).U8(0));
    EXPECT_EQ(g_personScene.walk_enabled, 0);
    Send(Attr(240).U8(2));
    EXPECT_EQ(g_personScene.walk_enabled, 1);
    Send(Attr(242).U8(1));
    EXPECT_EQ(g_roleAttr->walk_mirrored, 1);
    Send(Attr(242).U8(5));
    EXPECT_EQ(g_roleAttr->walk_mirrored, 1);
}

// Records too short for their code's fields are dropped whole.
TEST_F(RoleAttrRecordTest, ShortRecordsAreDropped) {
    struct Case {
        RecordBuilder rec;
        std::function<bool()> unchanged;
    } cases[] = {
        {Attr(24).U16(55), [] { return g_roleAttr->attack_min == 0; }},
        {Attr(41).U16(5), [] { return g_roleAttr->potential == 0; }},
        {Attr(163).Zeros(20), [] { return g_roleAttr->max_hp == 0; }},
        {Attr(1).I32(2001), [] { return g_persons[0]->cType == 0; }},
        {Attr(33).U16(3), [] { return !g_roleAttr->TaskFlag(3); }},
        {RecordBuilder::Short(61), [] { return g_roleAttr->hp == 0; }},
    };
    for (size_t i = 0; i < std::size(cases); ++i) {
        SCOPED_TRACE(i);
        Send(cases[i].rec);
        EXPECT_TRUE(cases[i].unchanged());
    }
}

// The player's death ends following; another actor's death does not.
TEST_F(RoleAttrRecordTest, DeathOfThePlayerEndsFollowing) {
    struct Case {
        int32_t id;
        uint8_t dying;
        bool ends;
    } cases[] = {{1001, 1, true}, {1001, 0, false}, {2001, 1, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.id << " " << int(c.dying));
        g_walkDriver.follow_id = 2001;
        g_walkDriver.follow_person = g_persons[0];
        g_roleAttr->follow_id = 2001;
        g_roleAttr->target_person = g_persons[0];
        Send(Attr(2).I32(c.id).U8(c.dying));
        EXPECT_EQ(g_walkDriver.follow_id, c.ends ? 0 : 2001);
        EXPECT_EQ(g_walkDriver.follow_person, c.ends ? nullptr : g_persons[0]);
        EXPECT_EQ(g_roleAttr->follow_id, c.ends ? 0 : 2001);
        EXPECT_EQ(g_roleAttr->target_person, c.ends ? nullptr : g_persons[0]);
    }
}

// Any attribute record makes the bag and the skill window, which keep what
// these records change.
TEST_F(RoleAttrRecordTest, RecordsMakeTheBagAndSkillWindows) {
    g_game->windows->item_wnd.reset();
    g_game->windows->skill.reset();
    Send(Attr(209));
    EXPECT_NE(g_game->windows->item_wnd, nullptr);
    EXPECT_NE(g_game->windows->skill, nullptr);
}

// Code 80 names the stall: the stall window (made when missing) shows it.
TEST_F(RoleAttrRecordTest, StallNameGoesToTheStallWindow) {
    g_game->windows->sell.reset();
    Send(Attr(80).Text("Herbs and roots"));
    ASSERT_NE(g_game->windows->sell, nullptr);
    EXPECT_STREQ(g_game->windows->sell->name_box->text, "Herbs and roots");
    // An empty name empties the box.
    Send(Attr(80).Text(""));
    EXPECT_STREQ(g_game->windows->sell->name_box->text, "");
}

// Code 144: 0 asks for windowed, 1 for full screen; other values and cut
// records ask nothing.
TEST_F(RoleAttrRecordTest, DisplayModeAsksTheApplication) {
    std::vector<bool> asked;
    g_recordHooks.set_full_screen = [&](bool full) { asked.push_back(full); };
    Send(Attr(144).U8(1));
    Send(Attr(144).U8(0));
    Send(Attr(144).U8(2));
    Send(Attr(144));
    EXPECT_EQ(asked, (std::vector<bool>{true, false}));
}

}  // namespace
