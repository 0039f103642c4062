#include "windows/info/FirstTimeHints.h"

#include "core/Config.h"
#include "core/DisplayText.h"
#include "platform/Profile.h"
#include "scene/WinGame.h"
#include "windows/GameWindows.h"
#include "windows/info/MenuTutorial.h"

namespace {

struct Hint {
    int TutorialFlags::*flag;
    const char* key;
    int id;
    const char* title;
    const char* text;
};

#define ESC "\x1b"
constexpr const char* kTokenText = "点击" ESC "R门派信物" ESC
                                   "N或者使用基础技能里面的使用信物技能，就可以把你传送回新手村或者你所在的门派。"
                                   "使用信物会消耗你50金钱。";

constexpr Hint kMove{&TutorialFlags::first_move, "FirstMove", 2, "移动",
                     "用鼠标左键点击可移动的地面，就可以移动你的人物了。"};
constexpr Hint kLock{&TutorialFlags::first_lock, "FirstLock", 3, "锁定目标",
                     "你可以用鼠标右键点击一个目标以锁定该目标。"};
constexpr Hint kClickPlayer{&TutorialFlags::first_click_player, "FirstClickPlayer", 5, "选定玩家",
                            "锁定一个玩家后，右键点击屏幕" ESC "R正上方的玩家小头像" ESC
                            "N可以打开与该玩家的交互菜单。"};
constexpr Hint kSeeBugbear{&TutorialFlags::first_see_bugbear, "FirstSeeBugbear", 5, "战斗",
                           "把鼠标移到怪物身上点击左键，就可以对怪物发动攻击，同时自己进入战斗状态。"};
constexpr Hint kPersonWindow{&TutorialFlags::person_window, "PersonWindow", 39, "使用信物", kTokenText};
constexpr Hint kSkillWindow{&TutorialFlags::skill_window, "SkillWindow", 39, "使用信物", kTokenText};
#undef ESC

void Give(const Hint& hint) {
    if (!g_game) return;
    int& flag = g_game->tutorial.*hint.flag;
    if (flag != 0) return;
    flag = 1;
    WritePrivateProfileStringA("TUTORIAL", hint.key, "1", g_iniFileName.c_str());
    if (g_game->windows && g_game->windows->tutorial)
        g_game->windows->tutorial->AddTip(hint.id, DisplayText(hint.title), DisplayText(hint.text));
}

}  // namespace

void ShowFirstMoveHint() { Give(kMove); }
void ShowFirstLockHint() { Give(kLock); }
void ShowFirstClickPlayerHint() { Give(kClickPlayer); }
void ShowFirstSeeBugbearHint() { Give(kSeeBugbear); }
void ShowPersonWindowHint() { Give(kPersonWindow); }
void ShowSkillWindowHint() { Give(kSkillWindow); }
