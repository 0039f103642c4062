// After InstallClientHooks each hook of the records and the scene reaches the
// part of the client that does the work: the headless sound device, the game's
// chat word list, the actors, the flying effects, the perform cache and the
// settings window.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/ClientHooks.h"
#include "app/ClientObjects.h"
#include "app/MainApp.h"
#include "control/ChatCommand.h"
#include "core/Audio.h"
#include "engine/WBackend.h"
#include "engine/WCanvas.h"
#include "engine/WEngine.h"
#include "engine/WSound.h"
#include "frontend/FrontEndHooks.h"
#include "net/BanFilter.h"
#include "platform/MessageBox.h"
#include "records/HandleServerMsg.h"
#include "records/PlayerStateMsg.h"
#include "scene/GameCursor.h"
#include "scene/GameMap.h"
#include "scene/ItemBag.h"
#include "scene/PerformCache.h"
#include "scene/Person.h"
#include "scene/PersonPaint.h"
#include "scene/PersonScene.h"
#include "scene/RoleAttr.h"
#include "scene/WalkDriver.h"
#include "scene/WinGame.h"
#include "support/GlobalsFixture.h"
#include "ui/NoticeBanner.h"
#include "windows/GameWindows.h"
#include "windows/character/MenuSkill.h"
#include "windows/info/MenuSetting.h"
#include "windows/trade/MenuItemWnd.h"

namespace {

class HookWiringTest : public GlobalsFixture {
protected:
    void SetUp() override {
        GlobalsFixture::SetUp();
        MakeGameObjects();
        InstallObjectHooks();
        Objects().sound.Make(nullptr, 1000000);
        g_game->windows->setting = std::make_unique<MenuSetting>(nullptr, 0, 0, 0, 0);
    }
    void TearDown() override {
        FreeAudio();
        GlobalsFixture::TearDown();
    }
    // A stack of `count` of the item "herb" in bag slot `slot`, bound to key slot 3.
    static void HerbInBag(int slot, int32_t id, int count) {
        ItemBag& bag = *g_game->item_bag;
        bag.id[slot] = id;
        bag.count[slot] = count;
        std::strcpy(bag.name[slot], "herb");
        if (!g_game->windows->skill) g_game->windows->skill = std::make_unique<MenuSkill>(nullptr, 0, 0, 0, 0);
        MenuSkill::KeySlot& k = g_game->windows->skill->key_slots[3];
        k.item_icon = 7;
        std::strcpy(k.item_name, "herb");
    }
    static MenuSetting& Settings() { return *g_game->windows->setting; }
    static Person* FlyingEffect() {
        for (Person* p : g_persons)
            if (p && p->iFlag == 4) return p;
        return nullptr;
    }
};

TEST_F(HookWiringTest, HooksReachTheirTargets) {
    struct Case {
        const char* name;
        std::function<void()> check;
    };
    const Case cases[] = {
        {"a mail sound plays on the sound device",
         [this] {
             WriteFile("music/main/1100.mp3", "ID3");
             g_recordHooks.play_sound(1100);
             EXPECT_EQ(g_sound->EffectCount(), 1);
             EXPECT_NE(g_sound->LastEffect().find("1100.mp3"), std::string::npos);
         }},
        {"a received text loses its banned words",
         [] {
             std::vector<uint8_t> list;
             for (char c : std::string("foo*bar")) list.push_back(uint8_t(~uint8_t(c)));
             g_game->ban_str_filter->SetList(list.data(), list.size());
             char text[] = "a foo and a bar";
             g_recordHooks.mask_words(text);
             EXPECT_STREQ(text, "a *** and a ***");
         }},
        {"a dodge record starts the dodge animation",
         [] {
             g_playerStateHooks.show_dodge(g_hero);
             EXPECT_EQ(g_hero->dodge_age[0], 1);
         }},
        {"a person effect record queues the action",
         [] {
             const uint16_t values[4] = {3, 4, 5, 6};
             const int before = g_hero->QueuedCount();
             g_playerStateHooks.push_action(g_hero, 33, 2, 0, values);
             ASSERT_EQ(g_hero->QueuedCount(), before + 1);
             const ActionEntry& e = g_hero->Entry(g_hero->end - 1);
             EXPECT_EQ(e.code, 33);
             EXPECT_EQ(e.mode, 2);
             EXPECT_EQ(e.from_x, 3);
             EXPECT_EQ(e.from_y, 4);
             EXPECT_EQ(e.to_x, 5);
             EXPECT_EQ(e.to_y, 6);
         }},
        {"a rush record launches a flying effect",
         [] {
             RushArgs a;
             a.source_id = 77;
             a.start_x = 10;
             a.start_y = 10;
             a.end_x = 14;
             a.end_y = 12;
             g_playerStateHooks.launch_rush(a);
             Person* p = FlyingEffect();
             ASSERT_NE(p, nullptr);
             EXPECT_EQ(p->iBusy, 77);
             EXPECT_EQ(p->rush_ex, 14);
             EXPECT_EQ(p->rush_ey, 12);
         }},
        {"the busy mark's perform takes a slot of the game's cache",
         [] {
             ASSERT_NE(g_personScene.perform, nullptr);
             const int slot = g_playerStateHooks.perform_slot(9002);
             EXPECT_GE(slot, 1);
             EXPECT_EQ(g_personScene.perform->PerformId(slot), 9002);
         }},
        {"the sound option gates the actors' sounds",
         [] {
             Settings().sound_option = 1;
             EXPECT_TRUE(g_personPaint.effect_sounds());
             EXPECT_TRUE(g_personScene.action_sounds());
             Settings().sound_option = 0;
             EXPECT_FALSE(g_personPaint.effect_sounds());
             EXPECT_FALSE(g_personScene.action_sounds());
         }},
        {"a follow walk routes over the game's map",
         [] {
             ASSERT_NE(g_personScene.map, nullptr);
             GameMap& map = *g_personScene.map;
             map.SetWalkSize(20, 20);
             EXPECT_EQ(g_walkDriver.hooks.find_path(2, 2, 6, 2).size(), 4u);
             EXPECT_EQ(g_walkDriver.hooks.find_path(2, 2, map.walk_w, 2), "");  // off the map
         }},
        {"a pick-up puts the game cursor into its leave mode",
         [] {
             g_walkDriver.hooks.set_cursor_mode(WalkDriver::kPickupCursorMode);
             EXPECT_EQ(g_game->cursor->CursorMode(), WalkDriver::kPickupCursorMode);
         }},
        {"the end of the player's rush shows the game screen",
         [] {
             g_game->Show(false);
             g_personScene.show_game();
             EXPECT_TRUE(g_game->IsShown());
         }},
        {"the player's view moves the game area on the back canvas",
         [] {
             Objects().app.Make(nullptr, 0, 0, MainApp::kCanvasW, MainApp::kCanvasH);
             ASSERT_NE(g_app->CurrentCanvas(), nullptr);
             g_personScene.move_origin(96, 64);
             EXPECT_EQ(g_app->game_x, 96);
             EXPECT_EQ(g_app->game_y_copy, 64);
             EXPECT_EQ(g_app->CurrentCanvas()->OriginX(), 96);
             g_personScene.clear_back();
         }},
        {"the worn weapon's level comes from bag slot 98",
         [] {
             g_game->item_bag->level_req[98] = 45;
             EXPECT_EQ(g_personScene.worn_weapon_level(), 45);
         }},
        {"a bag count change gives the key slot the same-name total",
         [] {
             HerbInBag(0, 501, 2);
             HerbInBag(1, 502, 3);
             g_game->item_bag->SetCount(501, 4);
             EXPECT_EQ(g_game->windows->skill->key_slots[3].item_count, 7);
         }},
        {"the last stack used up empties its key slot and tells the player",
         [] {
             g_game->item_bag->Reset();
             HerbInBag(5, 601, 1);
             g_game->item_bag->RemoveItem(601);
             EXPECT_TRUE(g_game->windows->skill->key_slots[3].Empty());
             EXPECT_NE(g_game->notice_banner->text.find("herb"), std::string::npos);
         }},
        {"a key binding record binds the key slot",
         [] {
             HerbInBag(2, 701, 4);
             g_game->item_bag->icon[2] = 12;
             uint8_t record[] = {7, 75, 9, 'h', 'e', 'r', 'b', 0};
             HandleServerMsg(record, sizeof record);
             EXPECT_STREQ(g_game->windows->skill->key_slots[8].item_name, "herb");
             EXPECT_EQ(g_game->windows->skill->key_slots[8].item_count, 4);
         }},
        {"a bag count reaches the shortcut bar",
         [] {
             HerbInBag(2, 701, 4);
             g_game->shortcut_bar.BindItemByName(3, "herb");
             g_game->item_bag->SetCount(701, 6);
             EXPECT_EQ(g_game->shortcut_bar.count[3], 6);
             g_game->item_bag->SwapSlots(3, 40);  // record positions: slots 2 and 39
             EXPECT_EQ(g_game->shortcut_bar.bag_slot[3], 39);
         }},
        {"role attribute 72 gives the item window its bag kinds",
         [] {
             g_game->item_bag->SetMoney(1234567);
             ASSERT_NE(g_game->windows->item_wnd, nullptr);
             ASSERT_NE(g_game->windows->repair, nullptr);
             EXPECT_EQ(g_game->windows->item_wnd->bag_kinds[0], 67);
         }},
        {"a new role number rebuilds the window title",
         [] {
             Objects().app.Make(nullptr, 0, 0, MainApp::kCanvasW, MainApp::kCanvasH);
             g_roleAttr->role_number = 4321;
             g_roleAttr->hooks.title_changed();
             EXPECT_NE(g_app->MainWindow().Title().find("4321"), std::string::npos) << g_app->MainWindow().Title();
         }},
        {"hiding marks the player's own figure",
         [] {
             g_roleAttr->hooks.hidden_changed(1);
             EXPECT_EQ(g_hero->hidden1, 1);
             g_roleAttr->hooks.hidden_changed(2);
             EXPECT_EQ(g_hero->hidden1, 0);
         }},
        {"the server's display setting switches the application only on a change",
         [] {
             Objects().app.Make(nullptr, 0, 0, MainApp::kCanvasW, MainApp::kCanvasH);
             ASSERT_EQ(g_app->windowed, 1);
             g_recordHooks.set_full_screen(true);
             EXPECT_EQ(g_app->windowed, 0);
             EXPECT_EQ(Settings().full_screen, 1);
             Settings().SetFullScreen(0);  // a second full-screen setting is no change
             g_recordHooks.set_full_screen(true);
             EXPECT_EQ(Settings().full_screen, 0);
             g_recordHooks.set_full_screen(false);
             EXPECT_EQ(g_app->windowed, 1);
         }},
        {"the quit dialog saves the current chat channel",
         [] {
             g_game->channel = 4;
             EXPECT_EQ(g_frontEndHooks.chat_channel(), 4);
         }},
        {"the console's reset starts the application's frame count again",
         [] {
             WEngine_SetHeadless(true);
             SetMessageBoxHeadless(true);
             WResetBackend();
             MainApp* app = Objects().app.Make(nullptr, 0, 0, MainApp::kCanvasW, MainApp::kCanvasH);
             app->frame_count = 9;
             ASSERT_TRUE(g_chatCommandHooks.reset_frame_count);
             g_chatCommandHooks.reset_frame_count();
             EXPECT_EQ(app->frame_count, 0);
             Objects().app.Reset();
             WResetBackend();
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.check();
    }
}

TEST_F(HookWiringTest, RemovedHooksAreEmpty) {
    RemoveClientHooks();
    EXPECT_FALSE(g_recordHooks.play_sound);
    EXPECT_FALSE(g_recordHooks.mask_words);
    EXPECT_FALSE(g_playerStateHooks.show_dodge);
    EXPECT_FALSE(g_playerStateHooks.push_action);
    EXPECT_FALSE(g_playerStateHooks.launch_rush);
    EXPECT_FALSE(g_playerStateHooks.perform_slot);
    EXPECT_FALSE(g_personPaint.effect_sounds);
    EXPECT_FALSE(g_personScene.action_sounds);
    EXPECT_FALSE(g_frontEndHooks.chat_channel);
    EXPECT_FALSE(g_walkDriver.hooks.find_path);
    EXPECT_FALSE(g_game->item_bag->hooks.set_key_total);
    EXPECT_FALSE(g_roleAttr->hooks.title_changed);
    EXPECT_FALSE(g_personScene.move_origin);
    EXPECT_FALSE(g_personScene.show_game);
    EXPECT_FALSE(g_walkDriver.hooks.set_cursor_mode);
    EXPECT_FALSE(g_personScene.clear_back);
    EXPECT_FALSE(g_personScene.worn_weapon_level);
    EXPECT_FALSE(g_chatCommandHooks.restart_replay);
    EXPECT_FALSE(g_chatCommandHooks.reset_frame_count);
}

}  // namespace
