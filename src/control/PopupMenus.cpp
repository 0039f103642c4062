// The right button on the game screen and the popup command menus: the menus of
// the selected player's portrait, a team member's row, the own portrait (with
// the team leader's loot submenus) and a player named in a chat link. A menu is
// refilled every time it opens, so it always shows the current team, friends
// and organisation rights; every item carries a command number that
// WinGame::OnPopupCommand turns into a line for the server.
#include "control/PopupMenus.h"
#include "control/GameInput.h"
#include "control/SkillUse.h"
#include "platform/Clock.h"

#include <cstdio>
#include <cstring>
#include <memory>

#include "control/Walking.h"
#include "core/Config.h"
#include "core/InputState.h"
#include "core/TextTable.h"
#include "net/SendLine.h"
#include "scene/GameChecks.h"
#include "scene/GameCursor.h"
#include "scene/HudCommon.h"
#include "scene/Person.h"
#include "scene/PersonScene.h"
#include "scene/RoleAttr.h"
#include "scene/TargetState.h"
#include "scene/TeamModel.h"
#include "scene/WalkDriver.h"
#include "scene/WinGame.h"
#include "ui/ChatBox.h"
#include "ui/ChatInput.h"
#include "ui/ControlHolders.h"
#include "ui/PopupMenu.h"
#include "ui/ViewOrigin.h"
#include "windows/GameWindows.h"
#include "windows/character/MenuSkill.h"
#include "windows/info/FirstTimeHints.h"
#include "windows/info/MenuTalk.h"
#include "windows/info/MenuTutorial.h"
#include "windows/info/WorldMap.h"
#include "windows/social/MenuChatWnd.h"
#include "windows/social/MenuDak.h"
#include "windows/social/MenuFind.h"
#include "windows/social/MenuFriend.h"
#include "windows/trade/MenuGive.h"
#include "windows/trade/MenuItemWnd.h"
#include "windows/trade/MenuPawn.h"

namespace {

// Cursor modes a right press ends (giving, inviting, trading, dragging).
constexpr int kLeftByRightPress[] = {3, 4, 5, 16, 17, 19, 20, 21, 22, 23, 32, 57, 67, 69};
constexpr int kCursorCellCommand = 14;  // a command waiting for a cell
constexpr int kCursorWalkMarker = 18;
constexpr int kSkillStall = 12;  // the one skill a player with an open stall may automate

// The key-slot strip and the own portrait keep their places; only the bottom
// bar moves down with the main bar's slide (bar_drop).
constexpr int kKeybarY = 0, kPortraitY = 0;

int MouseX(LPARAM lParam) { return int(uint32_t(lParam) & 0xFFFF); }
int MouseY(LPARAM lParam) { return int((uint32_t(lParam) >> 16) & 0xFFFF); }
bool Shown(MenuWindow* w) { return w && w->IsShown(); }

// Sends one command line built from a format of this file (ending in CR LF).
template <class... Args>
void SendFormatted(const char* format, Args... args) {
    SendLineF(format, args...);
}

int32_t OwnId() { return g_hero ? g_hero->real_id : 0; }
bool LeadsTeam() { return g_roleAttr && g_roleAttr->team_leader; }

// The team's member ids; the scan stops at the first empty entry.
bool IsTeamMember(const WinGame& game, int32_t id) {
    const TeamModel* team = game.windows ? game.windows->team.get() : nullptr;
    if (!team) return false;
    for (int i = 0; i < TeamModel::kMembers && team->member_ids[i] != 0; ++i)
        if (team->member_ids[i] == id) return true;
    return false;
}

bool IsFriend(const WinGame& game, int32_t id) {
    MenuFriend* f = game.windows ? game.windows->friends.get() : nullptr;
    return f && f->IsFriend(id);
}

bool IsBlacklisted(const WinGame& game, int32_t id) {
    MenuFriend* f = game.windows ? game.windows->friends.get() : nullptr;
    return f && f->IsBlacklisted(id);
}

template <class W>
W* Made(std::unique_ptr<W>& slot) {
    if (!slot) slot = std::make_unique<W>(nullptr, 0, 0, 0, 0);
    return slot.get();
}

// A name for a command line: up to its first control character, so that a
// name taken from the chat box can never end the line and start another.
void CommandName(char* dst, size_t size, const char* src) {
    size_t n = 0;
    while (src && n + 1 < size && uint8_t(src[n]) >= 0x20) {
        dst[n] = src[n];
        ++n;
    }
    dst[n] = '\0';
}

// The first pool person, in view, who is the player `realId`.
Person* PersonByRealId(int32_t realId) {
    for (Person* p : g_persons)
        if (p && p->id != -1 && p->real_id == realId) return p;
    return nullptr;
}

// The target of the target menu's commands: the selected target while it is
// still the player the menu was opened for.
Person* MenuTarget(const WinGame& game) {
    if (!IsTargetValid()) return nullptr;
    if (g_targetId != game.target_menu_id || g_targetPerson->real_id != game.target_menu_real_id) return nullptr;
    return g_targetPerson;
}

void Follow(Person* person, int32_t realId) { FollowPerson(person, realId); }

// A private chat with a player.
void OpenChat(WinGame& game, int32_t realId, const char* name) {
    if (!game.windows) return;
    MenuChatWnd* chat = Made(game.windows->chat_wnd);
    chat->SetPartner(realId, name);
    chat->Show(true);
}

// Ends a held walk: the walk driver no longer follows the pointer.
void EndHoldWalk() {
    g_walker.hold_walk = 0;
    g_personScene.hold_to_walk = 0;
}

}  // namespace

PopupMenu* WinGame::PopupMenuAt(int slot) {
    if (slot < 0 || slot >= kPopupMenus) return nullptr;
    if (!popup_host) popup_host = std::make_unique<MenuWindow>(0, 0, 0, 0);
    if (!popup_menus[slot]) {
        popup_menus[slot] = std::make_unique<PopupMenu>(popup_host.get(), 1);
        popup_menus[slot]->SetCursor(cursor.get());
    }
    return popup_menus[slot].get();
}

namespace {

// Adds item `command` with display-text line `line` to a menu of the game.
void Add(WinGame& game, PopupMenu& menu, int command, int line, bool arrow = false) {
    menu.AddItem(
        GetTextLine(line), command, [&game](int c) { game.OnPopupCommand(c); }, arrow);
}

void AddText(WinGame& game, PopupMenu& menu, int command, const char* text, bool arrow = false) {
    menu.AddItem(
        text, command, [&game](int c) { game.OnPopupCommand(c); }, arrow);
}

}  // namespace

void WinGame::BuildTargetMenu(int32_t p) {
    PopupMenu* m = PopupMenuAt(kTargetMenu);
    m->Clear();
    const bool other = p != OwnId();
    if (other && RoleLevelCheck()) Add(*this, *m, 19, 1812);
    if (other) Add(*this, *m, 20, 1813);
    Add(*this, *m, 21, 1814);
    if (other) {
        Add(*this, *m, 22, 1815);
        Add(*this, *m, 23, 1816);
        Add(*this, *m, 24, 1817);
    }
    if (other && !IsFriend(*this, p)) Add(*this, *m, 25, 1818);
    if (!IsTeamMember(*this, p)) Add(*this, *m, 26, 1819);
    if (other && CanInviteToOrg()) Add(*this, *m, 27, 1820);
    Add(*this, *m, 28, 1821);
}

void WinGame::BuildMemberMenu(int32_t member) {
    PopupMenu* m = PopupMenuAt(kMemberMenu);
    m->Clear();
    const bool friendOf = IsFriend(*this, member);
    if (LeadsTeam()) {
        static constexpr int kLeader[][2] = {{10, 1822}, {11, 1823}, {12, 1824}, {50, 1825},
                                             {51, 1826}, {52, 1827}, {53, 1828}, {54, 1829}};
        for (const auto& item : kLeader) Add(*this, *m, item[0], item[1]);
        if (!friendOf) Add(*this, *m, 55, 1830);
        Add(*this, *m, 13, 1833);
        return;
    }
    Add(*this, *m, 50, 1834);
    Add(*this, *m, 51, 1835);
    Add(*this, *m, 52, 1836);
    Add(*this, *m, 58, FollowsLeader() ? 1838 : 1837);
    Add(*this, *m, 53, 1839);
    Add(*this, *m, 54, 1840);
    if (!friendOf) Add(*this, *m, 55, 1841);
    Add(*this, *m, 13, 1844);
}

void WinGame::BuildSelfMenu() {
    PopupMenu* m = PopupMenuAt(kSelfMenu);
    m->Clear();
    if (!in_team) {
        Add(*this, *m, 18, 1861);
        Add(*this, *m, 41, 1862);
    } else if (LeadsTeam()) {
        // The first two rows open the loot submenus beside them.
        AddText(*this, *m, 0, loot_mode_text, true);
        Add(*this, *m, 1, 1853, true);
        Add(*this, *m, 40, 1854);
        Add(*this, *m, 2, 1855);
        Add(*this, *m, 3, 1856);
    } else {
        AddText(*this, *m, 4, loot_mode_text);
        AddText(*this, *m, 16, loot_type_text);
        Add(*this, *m, 58, FollowsLeader() ? 1858 : 1857);
        Add(*this, *m, 14, 1855);
        Add(*this, *m, 15, 1856);
    }
}

void WinGame::BuildLootModeMenu() {
    PopupMenu* m = PopupMenuAt(kLootModeMenu);
    m->Clear();
    for (int c = 4; c <= 8; ++c) Add(*this, *m, c, 1845 + (c - 4));
}

void WinGame::BuildLootTypeMenu() {
    PopupMenu* m = PopupMenuAt(kLootTypeMenu);
    m->Clear();
    Add(*this, *m, 16, 1850);
    Add(*this, *m, 17, 1851);
}

void WinGame::BuildLinkMenu(int32_t p) {
    PopupMenu* m = PopupMenuAt(kLinkMenu);
    m->Clear();
    Add(*this, *m, 30, 1863);
    if (!IsTeamMember(*this, p)) Add(*this, *m, 31, 1864);
    if (!IsFriend(*this, p)) Add(*this, *m, 32, 1865);
    Add(*this, *m, 33, 1866);
    if (!IsBlacklisted(*this, p)) Add(*this, *m, 34, 1867);
    if (p != OwnId() && CanInviteToOrg()) Add(*this, *m, 35, 1868);
}

bool WinGame::FollowsLeader() const { return windows && windows->screen.follow_on != 0; }

void WinGame::OnPopupCommand(int c) {
    if ((c == 4 || c == 16) && !LeadsTeam()) return;
    const auto close = [this](int slot) {
        if (popup_menus[slot]) popup_menus[slot]->open = 0;
    };
    switch (c) {
        case 2:
        case 14: SendFormatted("team - %d\r\n", OwnId()); return;
        case 4:
        case 5:
        case 6:
        case 7:
        case 8:
            SendFormatted("team gain mode %d\r\n", c - 4);
            close(kSelfMenu);
            close(kLootModeMenu);
            return;
        case 10: SendFormatted("team = %d\r\n", menu_target_id); return;
        case 12: SendFormatted("team - %d\r\n", menu_target_id); return;
        case 16:
        case 17:
            SendFormatted("team gain type %d\r\n", c - 15);
            close(kSelfMenu);
            close(kLootTypeMenu);
            return;
        case 18: SendFormatted("team + %d\r\n", OwnId()); return;
        case 30:
            if (chat_input) {
                char text[32];
                std::snprintf(text, sizeof text, "/tell %d ", link_id);
                chat_input->Clear();
                chat_input->SetText(text);
                chat_typing = 1;
            }
            return;
        case 31: SendFormatted("team + %d\r\n", link_id); return;
        case 32: SendFormatted("friend + %d\r\n", link_id); return;
        case 33: SendFormatted("desc char %d\r\n", link_id); return;
        case 34: {
            char name[sizeof link_name];
            CommandName(name, sizeof name, link_name);
            SendFormatted("black + %d %s\r\n", link_id, name);
            return;
        }
        case 35: SendFormatted("org invite %d\r\n", link_id); return;
        case 40:
            if (windows) {
                // From the own menu the search invites to the team.
                MenuFind* find = Made(windows->find);
                find->mode = MenuFind::kTeamMode;
                find->Show(true);
            }
            return;
        case 50: OpenChat(*this, menu_target_id, menu_target_name); return;
        case 51: SendFormatted("desc char %d\r\n", menu_target_id); return;
        case 52:
            if (menu_target_id > 0) {
                Person* p = menu_target_id == OwnId() ? g_hero : PersonByRealId(menu_target_id);
                if (p) Follow(p, menu_target_id);
            }
            return;
        case 53: SendFormatted("exchange %d\r\n", menu_target_id); return;
        case 55: SendFormatted("friend + %d\r\n", menu_target_id); return;
        case 56: SendFormatted("team + %d\r\n", menu_target_id); return;
        case 58: {
            const TeamModel* team = windows ? windows->team.get() : nullptr;
            if (team && team->member_ids[0] != 0) SendFormatted("team follow %d\r\n", team->member_ids[0]);
            return;
        }
        case 59:
        case 60:
        case 61:
        case 62: ChooseAttackMode(c); return;
        default: break;
    }
    // The commands on the selected player.
    Person* t = nullptr;
    if (c >= 20 && c <= 27) t = MenuTarget(*this);
    if (!t) return;
    switch (c) {
        case 20: OpenChat(*this, t->real_id, t->charname); return;
        case 21: SendFormatted("desc char %d\r\n", t->real_id); return;
        case 22: Follow(t, t->real_id); return;
        case 23: SendFormatted("exchange %d\r\n", t->real_id); return;
        case 24:
            if (windows) {
                Made(windows->give)->OpenFor(t);
                Made(windows->item_wnd)->Show(true);
            }
            return;
        case 25: SendFormatted("friend + %d\r\n", t->real_id); return;
        case 26: SendFormatted("team + %d\r\n", t->real_id); return;
        case 27: SendFormatted("org invite %d\r\n", t->real_id); return;
        default: return;
    }
}

namespace {

// The key-slot strip under the pointer: slot 0..39, or -1.
int KeySlotAt(const WinGame& game, int x, int y) {
    if (x < 2 || x > 351 || y < kKeybarY + 563) return -1;
    int page = game.bound_number;
    if (page < 0 || page >= WinGame::kHotkeyPages) page = 0;
    return (x - 2) / 35 + WinGame::kHotkeysPerPage * page;
}

// A right press on key slot s of the strip. An item slot is used; Ctrl on a
// skill slot makes it the automatic slot (or ends that); anything else uses
// the slot.
int RightPressKeySlot(WinGame& game, int s) {
    MenuSkill* skills = game.windows ? game.windows->skill.get() : nullptr;
    const MenuSkill::KeySlot* slot = skills ? &skills->key_slots[s] : nullptr;
    if (slot && slot->HasItem()) {
        game.UseKeySlotItem(s);
        return 1;
    }
    const bool ctrl = g_keyMods && g_keyMods->ctrl;
    if (ctrl && slot && slot->id != 0) {
        if (s == game.auto_slot) {
            game.auto_slot_on = 0;
            game.auto_slot = -1;
            game.auto_slot_mark = 0;
            return 0;
        }
        const bool rushing = g_hero && g_hero->rush != 0;
        const bool stall = g_roleAttr && g_roleAttr->stall_open && slot->id != kSkillStall;
        if (!g_checkMap && !rushing && !stall) {
            game.auto_slot_on = 1;
            game.auto_slot = s;
            game.auto_slot_mark = 1;
        }
        return 1;
    }
    if (!skills) return 0;
    // At most once per 1,000 ms since the slot's last use.
    UseSkillKeySlot(game, s, 999);
    return 0;
}

}  // namespace

int WinGame::RightButtonDown(WPARAM wParam, LPARAM lParam) {
    const int x = MouseX(lParam), y = MouseY(lParam);
    GameWindows* w = windows;
    // A storage entry being dragged shows in its place again.
    if (w && w->pawn) w->pawn->EndEntryDrag();

    // The modal screens first.
    if (w && Shown(w->quit.get())) return w->quit->OnRButtonDown(wParam, lParam);
    if (WorldMap* m = w ? w->world_map.get() : nullptr; m && m->IsShown()) return m->OnRButtonDown(x, y);
    if (w && Shown(w->dak.get())) {
        if (Shown(w->talk.get())) {
            w->talk->Show(false);
            return 1;
        }
        return w->dak->OnRButtonDown(wParam, lParam);
    }

    if (cursor) {
        for (int mode : kLeftByRightPress)
            if (cursor->mode == mode) {
                cursor->LeaveMode();
                return 1;
            }
    }
    // The tutorial assistant, when not hidden, takes a press on its figure.
    if (MenuTutorial* t = w ? w->tutorial.get() : nullptr; t && t->state != 3 && t->OnFigure(x, y)) {
        t->OnRButtonDown(wParam, lParam);
        return 1;
    }

    if (OnProgressBar(x, y)) return 1;
    // The open windows, front first.
    for (int i = 0; i < window_count && i < kWindowStackSize; ++i) {
        MenuWindow* win = window_stack[i];
        if (Shown(win) && win->HitTest(x, y)) {
            win->OnRButtonDown(wParam, lParam);
            return 1;
        }
    }

    const bool ctrl = g_keyMods && g_keyMods->ctrl;
    const bool shift = g_keyMods && g_keyMods->shift;
    if (shift && chat_box) {
        int id = 0;
        char name[sizeof link_name] = {};
        if (chat_box->HitTestPlayerLink(x, y, &id, name, int(sizeof name))) {
            link_id = id;
            std::memcpy(link_name, name, sizeof link_name);
            BuildLinkMenu(link_id);
            PopupMenu* m = PopupMenuAt(kLinkMenu);
            if (m->GetCount() > 0) m->ShowAt(x, y);
            return 1;
        }
    }
    if (shortcut_bar.OnRButtonDown(wParam, lParam)) return 1;

    const int slot = KeySlotAt(*this, x, y);
    if (slot >= 0) return RightPressKeySlot(*this, slot);

    Person* hover = g_personScene.hover_person;
    if (ctrl && !g_checkMap && hover && hover->id > 0 && hover->is_trans > 0) {
        if (hover->is_player > 0)
            SendFormatted("desc char %d\r\n", hover->real_id);
        else
            SendFormatted("desc npc %x#\r\n", unsigned(hover->id));
        return 0;
    }

    // Own portrait.
    if (x >= 16 && x <= 66 && y >= 14 - kPortraitY && y <= 63 - kPortraitY) {
        BuildSelfMenu();
        PopupMenu* m = PopupMenuAt(kSelfMenu);
        if (m->GetCount() > 0) {
            if (in_team && LeadsTeam()) {
                BuildLootModeMenu();
                BuildLootTypeMenu();
            }
            m->ShowAt(x, y);
        }
        return 0;
    }
    // The selected player's portrait.
    if (IsTargetValid() && x >= 330 && x <= 442 && y >= 2 && y <= 34) {
        if (g_targetPerson->is_player != 0) {
            target_menu_id = g_targetId;
            target_menu_real_id = g_targetPerson->real_id;
            BuildTargetMenu(g_targetPerson->real_id);
            PopupMenu* m = PopupMenuAt(kTargetMenu);
            if (m->GetCount() > 0) m->ShowAt(x, y);
        }
        return 0;
    }
    // A team member's row opens the member menu; the press goes on.
    if (const int r = TeamRowAt(x, y); r >= 0 && windows && windows->team) {
        const TeamModel& team = *windows->team;
        const int32_t member = team.member_ids[r];
        BuildMemberMenu(member);
        PopupMenu* m = PopupMenuAt(kMemberMenu);
        if (m->GetCount() > 0) {
            m->ShowAt(x, y);
            menu_target_id = member;
            std::snprintf(menu_target_name, sizeof menu_target_name, "%.19s", team.members[r].name);
        }
    }

    if (!g_hero || g_hero->if_die || g_hero->iBusy) return 0;
    const int hudbarY = bar_drop;
    if ((y > kKeybarY + 526 && x < 360) || (y > hudbarY + 521 && x > 727) || y > hudbarY + 550) return 0;
    // The press on the map acts on what lies under it now (see PressMap).
    HoverMapPoint(x, y);
    hover = g_personScene.hover_person;

    Person* selected = g_selectedPerson;
    if (selected && selected->if_die) target_locked = 0;
    const int row = TeamRowAt(x, y);

    if (g_walker.mouse_swap == 0 && auto_slot_on) {
        const bool hovering = hover && hover->id > 0;
        const bool targetFree = row == -1 && target_locked && !hovering && selected && selected != g_hero;
        const AutoSlotUse use = UseAutoSlot(*this, targetFree, false);
        if (use == AutoSlotUse::kWalkSkill || use == AutoSlotUse::kThrottled) return 0;
    }

    if (cursor && cursor->mode == kCursorCellCommand && game_input::WaitsForCell(cursor.get())) {
        cursor->SetMode(0);
        return 0;
    }

    if (g_walker.mouse_swap == 1) {
        g_rightDown = 1;
        // What lies under the pointer is acted on first; only a press it does
        // not take walks.
        if (ClickMap(x, y)) {
            if (g_walker.hold_walk == 1) EndHoldWalk();
            return 0;
        }
        ShowFirstMoveHint();
        if (!g_walker.PressToWalk(1, x, y)) return 0;
        if (cursor) {
            cursor->SetMode(kCursorWalkMarker);
            g_walker.ScreenToCell(x, y, &cursor->cell_x, &cursor->cell_y);
        }
        if (g_walker.hold_walk == 1) EndHoldWalk();
        // A walk is a map action: 0, as every map action returns.
        return 0;
    }

    g_rightDown = 1;
    // The lock is for the automatic slot's strikes: one's own pet is not locked.
    if (hover && hover->id > 0 && !IsOwnPet(hover)) {
        if (hover->iFlag < 3) {
            g_selectedPerson = g_targetPerson = hover;
            g_selectedId = g_targetId = hover->id;
        }
        locked_person = hover;
        locked_id = hover->id;
        target_locked = 1;
        ShowFirstLockHint();
    }
    ShowFirstMoveHint();
    return 0;
}
