#include "windows/GameWindows.h"

#include <algorithm>

#include "scene/GameHooks.h"
#include "scene/ItemBag.h"
#include "scene/WinGame.h"
#include "scene/WindowStack.h"
#include "ui/HideableWindow.h"
#include "ui/MenuInputCount.h"
#include "ui/MenuMessageWnd.h"
#include "windows/character/MenuCompoundWnd.h"
#include "windows/character/MenuDecompoundWnd.h"
#include "windows/character/MenuEquipProficiency.h"
#include "windows/character/MenuHairChange.h"
#include "windows/character/MenuJSCompound.h"
#include "windows/character/MenuLearn.h"
#include "windows/character/MenuLook.h"
#include "windows/character/MenuMake.h"
#include "windows/character/MenuPerson.h"
#include "windows/character/MenuPetCmd.h"
#include "windows/character/MenuPetCompound.h"
#include "windows/character/MenuPetExchange.h"
#include "windows/character/MenuPetQuality.h"
#include "windows/character/MenuSkill.h"
#include "windows/character/MenuSparCompound.h"
#include "windows/info/MenuAnswer.h"
#include "windows/info/MenuAutoFight.h"
#include "windows/info/MenuBfList.h"
#include "windows/info/MenuBook.h"
#include "windows/info/MenuCompete.h"
#include "windows/info/MenuHelp.h"
#include "windows/info/MenuNotice.h"
#include "windows/info/MenuProgress.h"
#include "windows/info/MenuQuest.h"
#include "windows/info/MenuSetting.h"
#include "windows/info/MenuTakeTask.h"
#include "windows/info/MenuTalk.h"
#include "windows/info/MenuTips.h"
#include "windows/info/MenuToffHall.h"
#include "windows/info/MenuTutorial.h"
#include "windows/info/WorldMap.h"
#include "windows/social/MenuApplyJoinOrg.h"
#include "windows/social/MenuAuto.h"
#include "windows/social/MenuChannel.h"
#include "windows/social/MenuChatWnd.h"
#include "windows/social/MenuCheckOrgState.h"
#include "windows/social/MenuDak.h"
#include "windows/social/MenuFind.h"
#include "windows/social/MenuFindFriend.h"
#include "windows/social/MenuFriend.h"
#include "windows/social/MenuGourd.h"
#include "windows/social/MenuGourdChannel.h"
#include "windows/social/MenuGourdQuest.h"
#include "windows/social/MenuGroupMenu.h"
#include "windows/social/MenuLookOrg.h"
#include "windows/social/MenuOrg.h"
#include "windows/social/MenuOrgListSl.h"
#include "windows/social/MenuOrgListZz.h"
#include "windows/social/MenuOrgState.h"
#include "windows/social/MenuOthers.h"
#include "windows/social/MenuSysMsn.h"
#include "windows/trade/MenuArk.h"
#include "windows/trade/MenuBuy.h"
#include "windows/trade/MenuDianCard.h"
#include "windows/trade/MenuDistribute.h"
#include "windows/trade/MenuErnie.h"
#include "windows/trade/MenuExchange.h"
#include "windows/trade/MenuGive.h"
#include "windows/trade/MenuItemWnd.h"
#include "windows/trade/MenuPawn.h"
#include "windows/trade/MenuRepair.h"
#include "windows/trade/MenuSell.h"
#include "windows/trade/MenuShop.h"
#include "windows/trade/MenuSteal.h"
#include "windows/trade/MenuThrowSice.h"

GameWindows::GameWindows() = default;
GameWindows::~GameWindows() = default;

void InstallGameWindows() {
    GameWindowSet::make_set = []() -> std::unique_ptr<GameWindowSet> { return std::make_unique<GameWindows>(); };
    // What the game screen reads of its windows.
    GameHooks& h = g_gameHooks;
    h.chat_toolbar = []() -> MenuWindow* {
        return g_game && g_game->windows ? g_game->windows->others.get() : nullptr;
    };
    h.emote_panel = []() -> const EmotePanel* {
        return g_game && g_game->windows ? g_game->windows->others.get() : nullptr;
    };
    h.skill_book = []() -> SkillBook* { return g_game && g_game->windows ? g_game->windows->skill.get() : nullptr; };
    h.shift_pet_bar = [](int dy) {
        if (g_game && g_game->windows && g_game->windows->pet_cmd) g_game->windows->pet_cmd->ShiftY(dy);
    };
}

void RemoveGameWindows() {
    GameWindowSet::make_set = nullptr;
    GameHooks& h = g_gameHooks;
    h.chat_toolbar = nullptr;
    h.emote_panel = nullptr;
    h.skill_book = nullptr;
    h.shift_pet_bar = nullptr;
}

namespace {

template <class W>
void OpenIfMade(const std::unique_ptr<W>& window) {
    if (window) window->Open(0);
}

}  // namespace

MenuInputCount& GameWindows::CountDialog() {
    if (!input_count) {
        input_count = std::make_unique<MenuInputCount>(nullptr, 0, 0, 0, 0);
        input_count->on_show = [](MenuWindow* window) { UpdateWindowStack(window); };
    }
    return *input_count;
}

void GameWindows::KeepForNextPlay(ScreenShell::PlayKept& kept) {
    // The pet command bar and the sect map go whole (the reset has hidden
    // them, and put the bar back at its home); the bar's tooltip skill lies in
    // the character sheet, which goes.
    if (pet_cmd) pet_cmd->hover_skill = nullptr;
    kept.pet_cmd = std::move(pet_cmd);
    kept.dak = std::move(dak);
    kept.auto_reply_kept = auto_reply != nullptr;
    if (!auto_reply) return;
    kept.auto_reply_on = auto_reply->reply_on;
    kept.auto_reply_selected = auto_reply->selected;
    kept.auto_replied = auto_reply->replied;
}

void GameWindows::TakeUpKept(ScreenShell::PlayKept& kept) {
    if (kept.pet_cmd) pet_cmd.reset(static_cast<MenuPetCmd*>(kept.pet_cmd.release()));
    if (kept.dak) dak.reset(static_cast<MenuDak*>(kept.dak.release()));
    if (!kept.auto_reply_kept) return;
    if (!auto_reply) auto_reply = std::make_unique<MenuAuto>(nullptr, 0, 0, 0, 0);
    auto_reply->reply_on = kept.auto_reply_on ? 1 : 0;
    auto_reply->selected = std::clamp(kept.auto_reply_selected, 0, MenuAuto::kAnswers - 1);
    auto_reply->replied = std::move(kept.auto_replied);
    kept.auto_replied.clear();
}

void GameWindows::Reset() {
    if (world_map) world_map->Reset();
    ClearTeam();
    // Back to their start state, in the game's reset order.
    OpenIfMade(talk);
    OpenIfMade(pawn);
    OpenIfMade(answer);
    OpenIfMade(give);
    OpenIfMade(repair);
    OpenIfMade(friends);
    OpenIfMade(person);
    OpenIfMade(exchange);
    OpenIfMade(buy);
    OpenIfMade(sell);
    OpenIfMade(find);
    OpenIfMade(find_friend);
    // The automatic replies stay as they are (the next login keeps them).
    OpenIfMade(setting);
    OpenIfMade(quest);
    OpenIfMade(others);
    OpenIfMade(look);
    OpenIfMade(make);
    OpenIfMade(steal);
    OpenIfMade(org);
    OpenIfMade(notice);
    OpenIfMade(learn);
    OpenIfMade(channel);
    OpenIfMade(sys_msn);
    OpenIfMade(progress);
    OpenIfMade(tips);
    OpenIfMade(quit);
    OpenIfMade(input_count);
    OpenIfMade(item_wnd);
    OpenIfMade(message_box);
    OpenIfMade(chat_wnd);
    OpenIfMade(skill);
    OpenIfMade(take_task);
    OpenIfMade(compound);
    OpenIfMade(compete);
    OpenIfMade(decompound);
    OpenIfMade(apply_join_org);
    OpenIfMade(look_org);
    OpenIfMade(check_org_state);
    OpenIfMade(org_state);
    OpenIfMade(equip_proficiency);
    OpenIfMade(spar_compound);
    OpenIfMade(js_compound);
    OpenIfMade(hair_change);
    OpenIfMade(org_list_zz);
    OpenIfMade(org_list_sl);
    // Taken out of the window stack before it goes, so that hiding the open
    // windows afterwards never reaches a deleted one.
    if (bf_list) {
        RemoveFromWindowStack(bf_list.get());
        bf_list.reset();
    }
    OpenIfMade(shop);
    OpenIfMade(distribute);
    OpenIfMade(throw_sice);
    OpenIfMade(ark);
    OpenIfMade(gourd);
    OpenIfMade(gourd_channel);
    OpenIfMade(gourd_quest);
    OpenIfMade(dian_card);
    OpenIfMade(group_menu);
    OpenIfMade(book);
    OpenIfMade(ernie);
    OpenIfMade(toff_hall);
    OpenIfMade(help);
    OpenIfMade(auto_fight);
    // The pet windows.
    OpenIfMade(pet_cmd);
    OpenIfMade(pet_compound);
    OpenIfMade(pet_quality);
    OpenIfMade(pet_exchange);

    ClearScreenState();
    // The sect map is no stacked window: the game's hiding does not reach it.
    if (dak) dak->Reset();
}

void GameWindows::MakeToolbar(HINSTANCE instance) { others = std::make_unique<MenuOthers>(instance, 0, 0, 0, 0); }

void GameWindows::MakeStartWindows(HINSTANCE instance) {
    friends = std::make_unique<MenuFriend>(instance, 0, 0, 0, 0);
    chat_wnd = std::make_unique<MenuChatWnd>(instance, 0, 0, 0, 0);
    buy = std::make_unique<MenuBuy>(instance, 0, 0, 0, 0);
    setting = std::make_unique<MenuSetting>(instance, 0, 0, 0, 0);
}

void GameWindows::MakeTutorial(HINSTANCE instance) { tutorial = std::make_unique<MenuTutorial>(instance, 0, 0, 0, 0); }

int GameWindows::SavedSetting(int n) const { return setting ? setting->SavedOption(n) : 0; }

void GameWindows::DrawOverScene(WCanvas* canvas, bool redraw) {
    // The open world map covers the whole game area: drawn first, it stays on top.
    if (world_map && world_map->IsShown()) world_map->Draw(canvas);
    // The sect map lies under the world map, with the NPC dialogue and the
    // progress bar over it; it closes when a progress bar shown over it goes.
    if (dak) dak->DrawWithCompanions(canvas, talk.get(), progress.get(), redraw);
}

void GameWindows::DrawTips(WCanvas* canvas, int x, int y) {
    if (tips && tips->IsShown()) tips->DrawOffset(canvas, x, y);
}

void GameWindows::DrawUnstacked(WCanvas* canvas, int x, int y) {
    if (progress && progress->IsShown()) progress->DrawOffset(canvas, x, y);
}

void GameWindows::ShowToolbar() {
    if (others) others->Show(true);
}
