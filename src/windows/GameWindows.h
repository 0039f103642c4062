// GameWindows: the game's windows that server records open, each made on the
// first record that needs it and kept until the game goes. The game object
// owns one as its window set (scene/GameWindowSet.h: with the state of the game
// screen those records set, the party table and the quit dialog); the record
// handlers fill it. Made for each game object once InstallGameWindows has run.
#pragma once
#include <memory>

#include "engine/WTypes.h"
#include "scene/GameWindowSet.h"

class WCanvas;
class MenuWindow;
class MenuButton;
class MenuMessageWnd;
class MenuInputCount;
// The game screen's own windows.
class MenuTalk;
class MenuSetting;
class MenuOthers;
class MenuItemWnd;
class MenuTutorial;
// Trade and items.
class MenuExchange;
class MenuBuy;
class MenuShop;
class MenuPawn;
class MenuRepair;
class MenuDianCard;
class MenuSell;
class MenuGive;
class MenuArk;
class MenuErnie;
class MenuSteal;
class MenuThrowSice;
class MenuDistribute;
// Social life.
class MenuFriend;
class MenuFind;
class MenuFindFriend;
class MenuChatWnd;
class MenuSysMsn;
class MenuAuto;
class MenuOrg;
class MenuOrgListZz;
class MenuOrgListSl;
class MenuGourd;
class MenuGourdChannel;
class MenuGourdQuest;
class MenuGroupMenu;
class MenuDak;
class MenuChannel;
class MenuLookOrg;
class MenuApplyJoinOrg;
class MenuCheckOrgState;
class MenuOrgState;
// Quests and information.
class MenuTips;
class MenuAnswer;
class MenuQuest;
class MenuTakeTask;
class MenuProgress;
class MenuCompete;
class MenuBook;
class MenuToffHall;
class MenuNotice;
class MenuBfList;
class MenuHelp;
class WorldMap;
// Character, skills, pets and crafting.
class MenuSkill;
class MenuLearn;
class MenuLook;
class MenuPerson;
class MenuPetCmd;
class MenuPetCompound;
class MenuPetQuality;
class MenuPetExchange;
class MenuCompoundWnd;
class MenuMake;
class MenuDecompoundWnd;
class MenuEquipProficiency;
class MenuSparCompound;
class MenuHairChange;
class MenuJSCompound;
class MenuAutoFight;

// Every window slot of the game: null until the code that first needs the window
// makes it (a slot is filled only while it is null), then kept until the game
// goes; only the battlefield list is deleted by the reset. The game screen's
// always-present controls (chat line and boxes, cursor, banner, item bag,
// description popup) are members of the game object itself.
// Not made here: the organisation donation, the tutorial history and the
// compound-stone windows (no part of the client opens them yet); the gourd
// window makes the gourd quest window.
struct GameWindows final : GameWindowSet {
    GameWindows();
    ~GameWindows() override;

    // When play ends: every window made so far goes back to its start state
    // (Open with 0), the world map and the party table are cleared, the
    // battlefield list is deleted (the next record makes a new one) and the
    // screen state the next login must not see is cleared. Windows never made
    // are skipped. Hiding the open windows is the game object's step.
    void Reset() override;

    // The game object's steps over its windows (GameWindowSet).
    void MakeToolbar(HINSTANCE instance) override;
    void MakeStartWindows(HINSTANCE instance) override;
    void MakeTutorial(HINSTANCE instance) override;
    int SavedSetting(int n) const override;
    void KeepForNextPlay(ScreenShell::PlayKept& kept) override;
    void TakeUpKept(ScreenShell::PlayKept& kept) override;
    void DrawOverScene(WCanvas* canvas, bool redraw) override;
    void DrawTips(WCanvas* canvas, int x, int y) override;
    void DrawUnstacked(WCanvas* canvas, int x, int y) override;
    void ShowToolbar() override;
    void ClampOfferedCounts(WinGame& game) override;
    GameWindows* AsWindows() override { return this; }

    // The game screen's own windows.
    std::unique_ptr<MenuTalk> talk;               // the NPC dialogue
    std::unique_ptr<MenuSetting> setting;         // made with the game object
    std::unique_ptr<MenuOthers> others;           // the chat toolbar, made with the game object
    std::unique_ptr<MenuItemWnd> item_wnd;        // the character's items
    std::unique_ptr<MenuTutorial> tutorial;       // made with the game object
    std::unique_ptr<MenuInputCount> input_count;  // made on first use by CountDialog
    // The one count dialog, made on the first request; it joins the window
    // stack whenever it is shown or hidden, so it is drawn and takes input.
    MenuInputCount& CountDialog();
    std::unique_ptr<MenuMessageWnd> message_box;  // the server's message box

    std::unique_ptr<MenuExchange> exchange;
    std::unique_ptr<MenuBuy> buy;
    std::unique_ptr<MenuShop> shop;
    std::unique_ptr<MenuPawn> pawn;
    std::unique_ptr<MenuRepair> repair;
    std::unique_ptr<MenuDianCard> dian_card;
    std::unique_ptr<MenuSell> sell;
    std::unique_ptr<MenuGive> give;
    std::unique_ptr<MenuArk> ark;
    std::unique_ptr<MenuErnie> ernie;
    std::unique_ptr<MenuSteal> steal;
    std::unique_ptr<MenuThrowSice> throw_sice;
    std::unique_ptr<MenuDistribute> distribute;

    std::unique_ptr<MenuFriend> friends;
    std::unique_ptr<MenuFind> find;
    std::unique_ptr<MenuFindFriend> find_friend;
    std::unique_ptr<MenuChatWnd> chat_wnd;
    std::unique_ptr<MenuSysMsn> sys_msn;
    std::unique_ptr<MenuAuto> auto_reply;
    std::unique_ptr<MenuOrg> org;
    std::unique_ptr<MenuOrgListZz> org_list_zz;
    std::unique_ptr<MenuOrgListSl> org_list_sl;
    std::unique_ptr<MenuGourd> gourd;
    std::unique_ptr<MenuGourdChannel> gourd_channel;
    std::unique_ptr<MenuGourdQuest> gourd_quest;
    std::unique_ptr<MenuGroupMenu> group_menu;
    std::unique_ptr<MenuDak> dak;
    std::unique_ptr<MenuChannel> channel;
    std::unique_ptr<MenuLookOrg> look_org;
    std::unique_ptr<MenuApplyJoinOrg> apply_join_org;
    std::unique_ptr<MenuCheckOrgState> check_org_state;
    std::unique_ptr<MenuOrgState> org_state;

    std::unique_ptr<MenuTips> tips;
    std::unique_ptr<MenuAnswer> answer;
    std::unique_ptr<MenuQuest> quest;
    std::unique_ptr<MenuTakeTask> take_task;
    std::unique_ptr<MenuProgress> progress;
    std::unique_ptr<MenuCompete> compete;
    std::unique_ptr<MenuBook> book;
    std::unique_ptr<MenuToffHall> toff_hall;
    std::unique_ptr<MenuNotice> notice;
    std::unique_ptr<MenuBfList> bf_list;
    std::unique_ptr<MenuHelp> help;  // made by the first help button, Alt+H or the main bar
    std::unique_ptr<WorldMap> world_map;

    std::unique_ptr<MenuSkill> skill;
    std::unique_ptr<MenuLearn> learn;
    std::unique_ptr<MenuLook> look;
    std::unique_ptr<MenuPerson> person;
    std::unique_ptr<MenuPetCmd> pet_cmd;
    // Pet windows: fusion, quality, information panel.
    std::unique_ptr<MenuPetCompound> pet_compound;
    std::unique_ptr<MenuPetQuality> pet_quality;
    std::unique_ptr<MenuPetExchange> pet_exchange;
    std::unique_ptr<MenuCompoundWnd> compound;
    std::unique_ptr<MenuMake> make;
    std::unique_ptr<MenuDecompoundWnd> decompound;
    std::unique_ptr<MenuEquipProficiency> equip_proficiency;
    std::unique_ptr<MenuSparCompound> spar_compound;
    std::unique_ptr<MenuHairChange> hair_change;
    std::unique_ptr<MenuJSCompound> js_compound;  // the five-slot mixing window
    std::unique_ptr<MenuAutoFight> auto_fight;    // the auto-fight settings
};

// From now on each game object made gets the game's windows (GameWindows) as
// its window set, and the game screen's hooks reach them (the chat tool bar and
// its emote panel, the skill tables, the pet command bar); the app runs it at
// start-up. RemoveGameWindows undoes it.
void InstallGameWindows();
void RemoveGameWindows();
