// The game's window slots: made on demand, put back by the reset when play
// ends (the battlefield list deleted), deleted once with the game.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "scene/TeamModel.h"
#include "scene/WinGame.h"
#include "support/WindowsFixture.h"
#include "ui/MenuMessageWnd.h"
#include "windows/GameWindows.h"
#include "windows/character/MenuLook.h"
#include "windows/character/MenuPerson.h"
#include "windows/character/MenuPetCmd.h"
#include "windows/character/MenuSkill.h"
#include "windows/info/MenuBfList.h"
#include "windows/info/MenuCompete.h"
#include "windows/info/MenuQuest.h"
#include "windows/info/MenuSetting.h"
#include "windows/info/MenuTalk.h"
#include "windows/info/WorldMap.h"
#include "windows/social/MenuApplyJoinOrg.h"
#include "windows/social/MenuChannel.h"
#include "windows/social/MenuDak.h"
#include "windows/social/MenuFind.h"
#include "windows/social/MenuFriend.h"
#include "windows/social/MenuLookOrg.h"
#include "windows/social/MenuOthers.h"
#include "windows/trade/MenuBuy.h"
#include "windows/trade/MenuExchange.h"
#include "windows/trade/MenuItemWnd.h"
#include "windows/trade/MenuShop.h"

namespace {

class WindowSlotsTest : public WindowsFixture {
protected:
    void SetUp() override {
        WindowsFixture::SetUp();
        game = SceneObjects().game.Make(nullptr, 0, 0, 800, 600);
    }
    // Fills a slot the way the code that needs a window does, and shows it.
    template <class W>
    W* Fill(std::unique_ptr<W>& slot) {
        if (!slot) slot = std::make_unique<W>(nullptr, 0, 0, 0, 0);
        slot->Show(true);
        shown.push_back(slot.get());
        return slot.get();
    }
    WinGame* game = nullptr;
    std::vector<MenuWindow*> shown;
};

TEST_F(WindowSlotsTest, ResetHidesEveryMadeWindowAndEmptiesTheBattlefieldList) {
    GameWindows& w = *game->windows;
    Fill(w.exchange);
    Fill(w.buy);
    Fill(w.shop);
    Fill(w.friends);
    Fill(w.find);
    Fill(w.quest);
    Fill(w.compete);
    Fill(w.skill);
    Fill(w.look);
    Fill(w.person);
    Fill(w.pet_cmd);  // left as it is by the reset, but hidden with the others
    Fill(w.dak);
    Fill(w.bf_list);
    Fill(w.talk);
    Fill(w.item_wnd);
    Fill(w.channel);
    Fill(w.look_org);
    Fill(w.apply_join_org);
    Fill(w.setting);  // made with the game object: the slot is not filled again
    w.team = std::make_unique<TeamModel>();
    w.team->member_ids[3] = 42;
    std::snprintf(w.team->member_texts[3], TeamModel::kTextSize, "%s", "mate");
    // The sect map is shown over the game without a place on the stack.
    ASSERT_EQ(game->window_count, int(shown.size()) - 1);

    MenuQuest* quest = w.quest.get();
    const MenuWindow* deleted = w.bf_list.get();
    game->Reset();

    EXPECT_EQ(w.bf_list, nullptr);
    EXPECT_EQ(w.quest.get(), quest);  // the others stay made
    for (MenuWindow* made : shown) {
        if (made != deleted) {
            EXPECT_FALSE(made->IsShown());
        }
    }
    EXPECT_EQ(w.team->member_ids[3], 0);
    EXPECT_STREQ(w.team->member_texts[3], "");
    ASSERT_EQ(game->window_count, 1);
    EXPECT_EQ(game->window_stack[0], game->windows->others.get());

    // Play again: a slot is reused, the list is made anew, the stack follows.
    Fill(w.quest);
    Fill(w.bf_list);
    EXPECT_EQ(w.quest.get(), quest);
    EXPECT_EQ(game->window_stack[0], w.bf_list.get());
    EXPECT_EQ(game->window_stack[1], quest);
    EXPECT_EQ(game->window_count, 3);
    // Teardown deletes every made window once (checked by the sanitizer run).
    SceneObjects().game.Reset();
}

TEST_F(WindowSlotsTest, FullStackClosesItsBackWindowForTheNextAndReshowMovesToFront) {
    std::vector<std::unique_ptr<MenuQuest>> many(WinGame::kWindowStackSize + 1);
    for (int i = 0; i < WinGame::kWindowStackSize; ++i) Fill(many[size_t(i)]);
    ASSERT_EQ(game->window_count, WinGame::kWindowStackSize);
    MenuWindow* oldest = game->window_stack[WinGame::kWindowStackSize - 1];
    MenuQuest* extra = Fill(many.back());
    // The new window is drawn and takes input: at the front. The oldest closes.
    EXPECT_TRUE(extra->IsShown());
    EXPECT_EQ(game->window_count, WinGame::kWindowStackSize);
    EXPECT_EQ(game->window_stack[0], extra);
    EXPECT_FALSE(oldest->IsShown());
    for (int i = 0; i < WinGame::kWindowStackSize; ++i) EXPECT_NE(game->window_stack[i], oldest);
    // Re-showing the bottom window brings it to the front, count unchanged.
    MenuWindow* bottom = game->window_stack[WinGame::kWindowStackSize - 1];
    bottom->Show(true);
    EXPECT_EQ(game->window_stack[0], bottom);
    EXPECT_EQ(game->window_count, WinGame::kWindowStackSize);
    // Windows deleted while listed leave the stack.
    many.clear();
    EXPECT_EQ(game->window_count, 0);
}

}  // namespace
