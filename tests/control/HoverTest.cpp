// Hover on the game screen: the cursor shape over each kind of actor, the
// hovered actor's highlight, the status descriptions asked for at most once a
// second (fake clock), and the key slots' item tips.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "control/HeroOnMapFixture.h"
#include "control/MapActions.h"
#include "control/Walking.h"
#include "core/Config.h"
#include "core/InputState.h"
#include "net/NetLink.h"
#include "scene/GameCursor.h"
#include "scene/GameMap.h"
#include "scene/Hover.h"
#include "scene/Person.h"
#include "scene/PersonScene.h"
#include "scene/PictureCaches.h"
#include "scene/RoleAttr.h"
#include "scene/TargetState.h"
#include "scene/WinGame.h"
#include "support/ControlFixture.h"
#include "support/FakeClock.h"
#include "support/MousePoint.h"
#include "ui/ChatBox.h"
#include "ui/DescPopup.h"
#include "windows/GameWindows.h"
#include "windows/character/MenuSkill.h"

namespace {

using input_test::Point;

class HoverTest : public HeroOnMapFixture {
protected:
    Person* Spawn(int index, int cx, int cy, int8_t isPlayer, uint8_t type, int flag = 2) {
        Person* p = SceneObjects().persons.Make(index);
        p->id = 0x1a2b;
        p->real_id = 555;
        p->is_player = isPlayer;
        p->cType = type;
        p->iFlag = flag;
        if (flag == 3) {
            p->x = p->end_x = cx;
            p->y = p->end_y = cy;
            map->AddToCell(cx, cy, p, 2);
        } else {
            p->PlaceAt(cx, cy);
        }
        return p;
    }
    void AddStatus(Person& p, int slot, int32_t statusId, bool topRow, const char* text = "") {
        g_statusIconIds[slot] = statusId;
        PersonStatus& s = p.statuses[p.status_count++];
        s.status_slot = slot;
        s.top_row = topRow ? 1 : 0;
        std::strcpy(s.text, text);
    }
};

TEST_F(HoverTest, CursorShapeOverEachKind) {
    struct Case {
        const char* name;
        int8_t is_player;
        uint8_t type;
        int flag;
        bool ctrl;
        uint8_t click_players;
        int mode_before, mode_after;
        int attack_mode = WinGame::kPeacefulAttackMode;  // the main bar's choice
        bool own_pet = false;                            // one of the player's own pets
    };
    const Case cases[] = {
        {"monster", 0, 0, 2, false, 1, 0, 53},
        {"monster, already attacking", 0, 0, 2, false, 1, 1, 1},
        {"npc", 0, 128, 2, false, 1, 0, 47},
        {"ground item", 0, 0, 3, false, 1, 0, 45},
        {"player while peaceful", 1, 0, 2, false, 1, 0, 0},
        {"player while peaceful, the sword left from a monster", 1, 0, 2, false, 1, 53, 0},
        {"player while sparing the team", 1, 0, 2, false, 1, 0, 53, 1},
        {"player while attacking all", 1, 0, 2, false, 1, 0, 53, 3},
        {"player with Ctrl", 1, 0, 2, true, 1, 0, 51},
        {"team mate is no target", 2, 0, 2, false, 1, 53, 0, 3},
        {"players passed through", 1, 0, 2, false, 0, 53, 54, 3},
        {"monster while players are passed through", 0, 0, 2, false, 0, 0, 53},
        {"trade request keeps its mode", 0, 0, 2, false, 1, 67, 67},
        {"skill cursor keeps its mode", 0, 0, 2, false, 1, 2, 2},
        {"own pet is no target", 0, 0, 2, false, 1, 0, 0, WinGame::kPeacefulAttackMode, true},
        {"own pet, the sword left from a monster", 0, 0, 2, false, 1, 53, 0, 3, true},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        Person* p = Spawn(1, 23, 20, k.is_player, k.type, k.flag);
        mods.ctrl = k.ctrl;
        g_clickPlayers = k.click_players;
        g_game->attack_mode = k.attack_mode;
        g_roleAttr->pets[0][0] = k.own_pet ? p->id : 0;
        cursor->SetMode(k.mode_before);
        EXPECT_EQ(g_game->HoverGameScreen(BodyX(23), k.flag == 3 ? BodyY(20) + 26 : BodyY(20)), 0);
        EXPECT_EQ(cursor->mode, k.mode_after);
        const bool taken = k.click_players == 1 || k.is_player == 0;
        EXPECT_EQ(g_personScene.hover_person, taken ? p : nullptr);
        EXPECT_EQ(p->is_trans, taken ? 1 : 0);
        p->Leave();
        g_personScene.hover_person = nullptr;
    }
}

TEST_F(HoverTest, TheOwnFigureAndBlockedGround) {
    g_hero->if_die = 1;
    EXPECT_EQ(g_game->HoverGameScreen(430, 280), 0);
    EXPECT_EQ(cursor->mode, 41);
    mods.ctrl = 1;
    EXPECT_EQ(g_game->HoverGameScreen(430, 280), 0);
    EXPECT_EQ(cursor->mode, 51);
    mods.ctrl = 0;
    // Blocked ground shows its cursor above the bottom bars only.
    map->SetBlock(25, 20, 1);
    cursor->SetMode(0);
    g_game->HoverGameScreen(BodyX(25), 302);
    EXPECT_EQ(cursor->mode, 61);
    EXPECT_EQ(g_personScene.hover_person, nullptr);
    map->SetBlock(25, 12, 1);  // the cell under y 560
    g_game->HoverGameScreen(BodyX(25), 560);
    EXPECT_EQ(cursor->mode, 62);
}

TEST_F(HoverTest, LeavingAnActorEndsItsHighlight) {
    Person* a = Spawn(1, 23, 20, 0, 0);
    Person* b = Spawn(2, 17, 20, 0, 0);
    g_game->HoverGameScreen(BodyX(23), BodyY(20));
    EXPECT_EQ(a->is_trans, 1);
    g_game->HoverGameScreen(BodyX(17), BodyY(20));
    EXPECT_EQ(a->is_trans, 0);
    EXPECT_EQ(b->is_trans, 1);
    EXPECT_EQ(g_personScene.hover_person, b);
    // An actor the map does not draw is bare ground: the pointer leaves b.
    a->hidden2 = 1;
    g_game->HoverGameScreen(BodyX(23), BodyY(20));
    EXPECT_EQ(g_personScene.hover_person, nullptr);
    EXPECT_EQ(a->is_trans, 0);
    EXPECT_EQ(b->is_trans, 0);
}

TEST_F(HoverTest, TheGameScreenHandsUnclaimedMovesToHover) {
    Spawn(1, 23, 20, 0, 128);
    EXPECT_EQ(g_game->OnMouseMove(0, Point(BodyX(23), BodyY(20))), 0);
    EXPECT_EQ(cursor->mode, 47);
}

TEST_F(HoverTest, OwnStatusDescriptionsAtMostOnceASecond) {
    AddStatus(*g_hero, 0, 501, true);
    AddStatus(*g_hero, 6, 506, false);  // drawn on the second row: no place on the first
    AddStatus(*g_hero, 1, 502, true);
    AddStatus(*g_hero, 2, 503, true, "held text");
    EXPECT_EQ(g_game->HoverGameScreen(181, 10), 1);
    EXPECT_EQ(Sent(), Lines{"desc loop 77 501\r\n"});
    // Along the icons within the second: nothing more.
    EXPECT_EQ(g_game->HoverGameScreen(181 + 24, 10), 1);
    g_fakeNow += 1000;
    EXPECT_EQ(g_game->HoverGameScreen(181 + 24, 10), 1);
    EXPECT_EQ(Sent(), Lines{});
    g_fakeNow += 1;
    EXPECT_EQ(g_game->HoverGameScreen(181 + 24 + 23, 23), 1);
    EXPECT_EQ(Sent(), Lines{"desc loop 77 502\r\n"});
    // A description held is shown under its icon.
    EXPECT_EQ(g_game->HoverGameScreen(181 + 48, 2), 1);
    EXPECT_EQ(Sent(), Lines{});
    EXPECT_STREQ(g_game->desc_popup->text, "held text");
    EXPECT_EQ(g_game->desc_popup->centre_x, 24 * 2 + 191);
    EXPECT_EQ(g_game->desc_popup->top, 44);
    // Past the last entry: taken, nothing asked.
    g_fakeNow += 5000;
    EXPECT_EQ(g_game->HoverGameScreen(181 + 24 * 5, 10), 1);
    EXPECT_EQ(Sent(), Lines{});
}

TEST_F(HoverTest, TargetStatusDescriptions) {
    Person* target = Spawn(1, 23, 20, 0, 0);
    g_targetPerson = target;
    g_targetId = target->id;
    AddStatus(*target, 4, 604, true);
    AddStatus(*target, 5, 605, false);
    // The portrait area takes the move.
    EXPECT_EQ(g_game->HoverGameScreen(442, 34), 1);
    EXPECT_EQ(Sent(), Lines{});
    // The second row of icons (below the portrait area here, without a frame picture).
    EXPECT_EQ(g_game->HoverGameScreen(331, 36), 1);
    EXPECT_EQ(Sent(), Lines{"desc loop 1a2b# 605\r\n"});
    target->is_player = 1;
    g_fakeNow += 1001;
    EXPECT_EQ(g_game->HoverGameScreen(331, 36), 1);
    EXPECT_EQ(Sent(), Lines{"desc loop 555 605\r\n"});
    // A stale target: the pool entry holds another actor now.
    target->id = 0x77;
    g_fakeNow += 1001;
    g_game->HoverGameScreen(331, 36);
    EXPECT_EQ(Sent(), Lines{});
}

TEST_F(HoverTest, KeySlotItemTips) {
    g_game->windows->skill = std::make_unique<MenuSkill>(nullptr, 0, 0, 0, 0);
    MenuSkill::KeySlot& slot = g_game->windows->skill->key_slots[3];
    slot.item_icon = 9111;
    std::strcpy(slot.item_name, "Potion");
    MenuSkill::KeySlot& other = g_game->windows->skill->key_slots[14];
    other.item_icon = 500;
    std::strcpy(other.item_name, "Rope");
    cursor->SetMode(53);
    EXPECT_EQ(g_game->HoverGameScreen(2 + 35 * 3 + 1, 570), 1);
    EXPECT_STREQ(g_game->desc_popup->text, "Potion 加法力450");
    EXPECT_EQ(g_game->desc_popup->centre_x, 35 * 3 + 33);
    EXPECT_EQ(g_game->desc_popup->top, 540);
    EXPECT_EQ(cursor->mode, 54);  // the attack cursor ends over the bar
    g_game->bound_number = 1;
    EXPECT_EQ(g_game->HoverGameScreen(2 + 35 * 4, 563), 1);
    EXPECT_STREQ(g_game->desc_popup->text, "Rope");
    EXPECT_EQ(g_game->desc_popup->centre_x, 35 * 4 + 33);
}

TEST_F(HoverTest, PotionEffectTexts) {
    struct Case {
        int icon;
        const char* text;
    };
    const Case cases[] = {{9099, nullptr},      {9100, "加气血200"},    {9111, "加法力450"},
                          {9121, "加法力1500"}, {9125, "气血法力全满"}, {9126, nullptr}};
    for (const Case& k : cases) {
        SCOPED_TRACE(k.icon);
        const char* text = hover::PotionEffectText(k.icon);
        if (k.text)
            EXPECT_STREQ(text, k.text);
        else
            EXPECT_EQ(text, nullptr);
    }
}

TEST_F(HoverTest, MapTestModeClearsBlockingUnderTheDraggedRightButton) {
    map->SetBlock(25, 20, 2);
    g_checkMap = 1;
    g_walker.block_brush = 1;
    mods.ctrl = 1;
    EXPECT_EQ(g_game->HoverGameScreen(BodyX(25), 302), 0);
    EXPECT_EQ(map->GetBlock(25, 20), 2);
    g_rightDown = 1;
    EXPECT_EQ(g_game->HoverGameScreen(BodyX(25), 302), 1);
    EXPECT_EQ(map->GetBlock(25, 20), 0);
    EXPECT_EQ(g_walker.blocks_edited, 1);
    EXPECT_EQ(g_game->click_walk_flag, 1)
        << "the edit is not marked unsaved: no warning, and another map may open over it";
}

TEST_F(HoverTest, ChatBoxItemLinksAskOncePerItem) {
    ChatBox& box = *g_game->chat_box;
    box.measure = [](uint32_t code) { return code < 0x80 ? 7 : 13; };
    box.AddMessage("\t+255,Bob=88\t- and \t*65280,[Sword]=5,6,7\t/", 0);
    // Find a point on each link by its own hit tests.
    int itemX = -1, itemY = -1, playerX = -1, playerY = -1;
    for (int y = 150; y < 540 && itemX < 0; ++y)
        for (int x = 0; x < 400; ++x) {
            int a = 0, b = 0, c = 0, n = 0;
            if (playerX < 0 && box.HitTestPlayerLink(x, y, &n, nullptr, 0)) playerX = x, playerY = y;
            if (box.HitTestItemLink(x, y, &a, &b, &c)) {
                itemX = x, itemY = y;
                break;
            }
        }
    ASSERT_GE(itemX, 0);
    ASSERT_GE(playerX, 0);
    cursor->SetMode(53);
    EXPECT_EQ(g_game->HoverGameScreen(itemX, itemY), 1);
    EXPECT_EQ(Sent(), Lines{});
    EXPECT_EQ(cursor->mode, 54);
    mods.shift = 1;
    EXPECT_EQ(g_game->HoverGameScreen(itemX, itemY), 1);
    EXPECT_EQ(Sent(), Lines{"desc 5 6#\r\n"});
    EXPECT_EQ(g_game->desc_item, 6);
    EXPECT_EQ(g_game->hint_box.shown, 1);
    EXPECT_EQ(g_game->HoverGameScreen(itemX + 1, itemY), 1);
    EXPECT_EQ(Sent(), Lines{});
    EXPECT_EQ(g_game->HoverGameScreen(playerX, playerY), 1);
}

}  // namespace
