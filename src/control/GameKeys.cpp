// The game screen's keyboard commands: the Alt letters and digits (windows,
// cursor commands, gestures) and the plain keys (Tab targeting, Enter and Esc,
// chat paging, the F-key strip, the map-test and character-test keys). Keys no
// command takes go to the chat line while it types, else to the shortcut bar.
#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <memory>

#include "control/AutoFight.h"
#include "control/ChatChannels.h"
#include "control/Companions.h"
#include "control/GameInput.h"
#include "control/MainBar.h"
#include "control/SkillUse.h"
#include "control/Walking.h"
#include "core/Config.h"
#include "core/DisplayText.h"
#include "core/EditFocus.h"
#include "core/InputState.h"
#include "platform/Clock.h"
#include "scene/DebugOverlay.h"
#include "scene/GameChecks.h"
#include "scene/GameCursor.h"
#include "scene/GameMap.h"
#include "scene/Person.h"
#include "scene/PersonPaint.h"
#include "scene/PersonScene.h"
#include "scene/RoleAttr.h"
#include "scene/TargetState.h"
#include "scene/WinGame.h"
#include "ui/ChatBox.h"
#include "ui/ChatInput.h"
#include "ui/MemoEdit.h"
#include "windows/GameWindows.h"
#include "windows/character/MenuPerson.h"
#include "windows/character/MenuPetCmd.h"
#include "windows/character/MenuSkill.h"
#include "windows/info/HelpTopic.h"
#include "windows/info/MenuQuest.h"
#include "windows/info/MenuSetting.h"
#include "windows/info/WorldMap.h"
#include "windows/social/MenuChatWnd.h"
#include "windows/social/MenuFriend.h"
#include "windows/social/MenuOthers.h"
#include "windows/trade/MenuArk.h"
#include "windows/trade/MenuExchange.h"
#include "windows/trade/MenuGive.h"
#include "windows/trade/MenuItemWnd.h"

using namespace game_input;

namespace {

constexpr uint32_t kActInterval = 1000;   // one gesture ("act N") a second
constexpr uint32_t kSlotInterval = 1000;  // one use of a key slot a second
constexpr int kTabRange = 8;              // cells from the player on either axis

// The window in slot `w`, made on first use with the game's default place.
template <class W>
W& Made(std::unique_ptr<W>& w) {
    if (!w) w = std::make_unique<W>(nullptr, 0, 0, 0, 0);
    return *w;
}

// Hidden when shown, else shown.
template <class W>
void Toggle(std::unique_ptr<W>& w) {
    W& window = Made(w);
    window.Show(!window.IsShown());
}

// Map test mode: the arrows and the numbers of the keypad move the player five
// cells at once; false for every other key.
bool TestMoveFor(int key, int* dx, int* dy) {
    struct Move {
        int key, dx, dy;
    };
    static constexpr Move kMoves[] = {
        {kVkLeft, -5, 0},         {kVkRight, 5, 0},        {kVkUp, 0, 5},           {kVkDown, 0, -5},
        {kVkNumpad0 + 4, -5, 0},  {kVkNumpad0 + 6, 5, 0},  {kVkNumpad0 + 8, 0, 5},  {kVkNumpad0 + 2, 0, -5},
        {kVkNumpad0 + 1, -5, -5}, {kVkNumpad0 + 3, 5, -5}, {kVkNumpad0 + 7, -5, 5}, {kVkNumpad0 + 9, 5, 5},
    };
    for (const Move& m : kMoves) {
        if (m.key != key) continue;
        *dx = m.dx;
        *dy = m.dy;
        return true;
    }
    return false;
}

// Moves the player's own figure to a cell without a walk line (map test mode):
// out of its old cells, into the new ones, the view and the ground follow.
void JumpHero(WinGame& game, int dx, int dy) {
    Person* hero = g_hero;
    if (!hero) return;
    GameMap* map = g_personScene.map;
    int nx = hero->x + dx, ny = hero->y + dy;
    if (map) {
        // Only cells inside the walking grid.
        nx = std::clamp(nx, 0, map->walk_w > 0 ? map->walk_w - 1 : 0);
        ny = std::clamp(ny, 0, map->walk_h > 0 ? map->walk_h - 1 : 0);
        map->RemoveFromCell(hero->x, hero->y, hero);
        map->RemoveFromCell(hero->end_x, hero->end_y, hero);
        map->RemoveFromDrawCell(hero->cur_x2, hero->cur_y2, hero);
    }
    hero->PlaceAt(nx, ny);
    hero->begin = hero->end;
    hero->ClearMagic();
    if (g_personScene.set_view_center) g_personScene.set_view_center(nx, ny);
    game.RebuildGroundNow();
    hero->LoadImages();
    g_pendingPathIndex = 0;
}

// The switches of map test mode on F1..F3, with the line each shows.
int MapTestSwitch(WinGame& game, int key) {
    const char* text = nullptr;
    if (key == kVkF1) {
        static const char* const kBrush[] = {"不显示阻档", "显示阻档/设置低层阻档", "显示全部阻档/设置高层阻档"};
        g_walker.block_brush = ((g_walker.block_brush % 3) + 4) % 3;
        text = DisplayText(kBrush[g_walker.block_brush]);
    } else if (key == kVkF1 + 1) {
        game.item_positions_shown = game.item_positions_shown ? 0 : 1;
        text = DisplayText(game.item_positions_shown ? "显示物品位置" : "不显示物品位置");
    } else {
        game.map_debug_flag = game.map_debug_flag ? 0 : 1;
        text = DisplayText(game.map_debug_flag ? "显示格子" : "不显示格子");
    }
    if (game.chat_box) game.chat_box->AddMessage(text, 0);
    return 0;
}

// Esc: the chat line's text, then the front window (with the channel list and
// the emote panel), then the selection, then the quit dialog; in a command
// cursor mode it leaves the mode. 0 when a window was closed, -1 when the key
// goes on to the tail.
// Shift+PageDown: a page newer; on the newest page the scroll-back ends, as
// the wheel's turn there does, so that its pane closes.
void PageChatDown(WinGame& game) {
    ChatBox& box = *game.chat_box;
    box.PageDown();
    if (box.scrolled_back && box.view == box.TopLineFor(box.shown_rows)) game.ScrollChat(kChatScrollNewest);
}

int Escape(WinGame& game) {
    GameCursor* cursor = game.cursor.get();
    const int mode = cursor ? cursor->mode : 0;
    if (mode == 0 || mode == 7 || mode == kModeWalkMarker || mode == 27) {
        if (game.chat_typing && game.chat_input && game.chat_input->text[0]) {
            game.chat_input->Clear();
            return -1;
        }
        // The channel list and the chat tool bar's emote panels close with the
        // front window; a key that closed one of them goes no further.
        MenuOthers* bar = game.windows->others.get();
        const bool overlay = game.channel_list_open || (bar && bar->panel_mode != 0);
        game.channel_list_open = 0;
        if (bar) bar->panel_mode = 0;
        for (int i = 0, n = StackCount(game); i < n; ++i) {
            MenuWindow* w = game.window_stack[i];
            if (!w || w == game.windows->others.get() || w == game.windows->ark.get()) continue;
            w->Show(false);
            return 0;
        }
        if (overlay) {
            game.redraw = 1;
            return 0;
        }
        Person* selected = g_selectedPerson;
        if (selected && g_selectedId >= 1 && selected->id == g_selectedId && !selected->if_die) {
            g_selectedPerson = nullptr;
            g_selectedId = 0;
            game.locked_person = nullptr;
        } else {
            if (HideableWindow* quit = game.windows->QuitDialog()) quit->Show(true);
        }
        return -1;
    }
    game.area_select.active = 0;
    if (cursor && IsBusyCursorMode(mode)) cursor->LeaveMode();
    return -1;
}

// The list entries that Tab offers, nearest first (see TabTarget).
bool TabCandidate(const Person* p, const Person& hero) {
    if (!p || p->id <= 0 || p->hidden2 || !g_personPaint.IsSelectable(*p) || !IsAttackTarget(p)) return false;
    if (std::abs(p->x - hero.x) > kTabRange || std::abs(p->y - hero.y) > kTabRange) return false;
    // The current live selection is not offered again.
    const bool selected = g_selectedPerson == p && p->id >= 1 && p->id == g_selectedId && !p->if_die;
    return !selected;
}

// Whether two neighbours of equal distance swap for the player's facing d.
bool FacingSwaps(const Person& a, const Person& b, const Person& hero, int d) {
    const int hx = hero.x, hy = hero.y;
    if (d == 1 || d == 5) {
        if (a.y < hy && b.y < hy) return a.x < b.x;
        if (a.y > hy && b.y > hy) return b.x < a.x;
        return (a.y < b.y && d == 1) || (b.y < a.y && d == 5);
    }
    if (d == 3 || d == 7) {
        if (a.x > hx && b.x > hx) return a.y < b.y;
        if (a.x < hx && b.x < hx) return b.y < a.y;
        return (a.x < b.x && d == 3) || (b.x < a.x && d == 7);
    }
    return false;
}

}  // namespace

// ---------------------------------------------------------------- Alt keys

int WinGame::HandleSysChar(int ch, LPARAM) {
    GameWindows& w = *windows;
    // The quit dialog stands over everything: no Alt key opens a window behind it.
    if (Shown(w.quit.get())) return 1;
    const uint32_t now = timeGetTime();
    if (ch >= '1' && ch <= '8') {
        if (!act_sent || Elapsed(now, last_act_time, kActInterval)) {
            SendFormatted("act %c\r\n", char(ch));
            last_act_time = now;
            act_sent = true;
        }
        return 1;
    }
    switch (std::toupper(ch & 0xFF)) {
        case 'A':
        case 'Z':
            if (std::toupper(ch & 0xFF) == 'A')
                PrevKeyPage();
            else
                NextKeyPage();
            break;
        case 'B':
            // The organisation page is chosen even when the sheet then hides.
            Made(w.person).SelectPage(2);
            Toggle(w.person);
            break;
        case 'C':
            // Each refuses while a slide runs.
            if (bar_lowered)
                ShowMainBar();
            else
                HideMainBar();
            break;
        case 'D':
        case 'M':
            if (!w.world_map) w.world_map = std::make_unique<WorldMap>();
            if (w.world_map->IsShown()) {
                w.world_map->Close();
            } else {
                w.world_map->SetWorldView(0);
                if (std::toupper(ch & 0xFF) == 'M') w.world_map->ShowWorld();
            }
            if (cursor) cursor->SetMode(0);
            break;
        case 'E': Toggle(w.item_wnd); break;
        case 'F': {
            MenuFriend& friends = Made(w.friends);
            friends.UpdateMailMark();
            // The mail button stays in the small button row: it also fetches
            // announced mail, which needs no pending chat.
            friends.Show(!friends.IsShown());
            break;
        }
        case 'G':
            if (!cursor) break;
            if (cursor->mode == kModeGive)
                cursor->SetMode(kModeLeaveGive);
            else if (Shown(w.give.get()))
                w.give->Show(false);
            else
                cursor->SetMode(kModeEnterGive, "");
            break;
        case 'H': ToggleHelpWindow(); break;
        case 'Q': {
            MenuQuest& quest = Made(w.quest);
            if (quest.IsShown()) {
                quest.Show(false);
            } else {
                SendFormatted("quest list\r\n");
                quest.Show(true);
            }
            break;
        }
        case 'R':
        case 'W': {
            MenuPerson& person = Made(w.person);
            if (person.IsShown()) {
                person.Show(false);
                break;
            }
            // R the pet page, W the attributes; each with its buttons.
            person.SelectPage(std::toupper(ch & 0xFF) == 'R' ? 1 : 0);
            person.Show(true);
            break;
        }
        case 'S': Toggle(w.setting); break;
        case 'T':
            if (!cursor) break;
            cursor->SetMode(cursor->mode == kModeInvite || cursor->mode == kModeEnterInvite ? kModeLeaveInvite
                                                                                            : kModeEnterInvite);
            // The team button stops asking for attention.
            w.screen.team_notice = 0;
            break;
        case 'V': Toggle(w.skill); break;
        case 'X':
            if (!cursor) break;
            if (cursor->mode == kModeCommand) {
                cursor->SetMode(kModeLeaveCommand);
            } else if (!Shown(w.exchange.get())) {
                cursor->SetMode(kModeEnterCommand, "exchange");
            } else {
                w.exchange->OnExchangeCancel();
            }
            break;
        default: break;
    }
    return 1;
}

// ---------------------------------------------------------------- plain keys

int WinGame::GameKeyDown(int key, LPARAM lParam) {
    if (g_checkMap && !chat_typing) {
        int dx = 0, dy = 0;
        if (TestMoveFor(key, &dx, &dy)) {
            JumpHero(*this, dx, dy);
            return 0;
        }
    }
    const bool shift = ShiftHeld(), ctrl = CtrlHeld();
    const bool charTest = g_debugConsole.new_char_test != 0;
    // While the chat line or a box takes the typing, Space is a blank and Home
    // the caret's, not the game's.
    const bool typing = chat_typing || g_focusEdit;
    switch (key) {
        case kVkTab: TabTarget(); break;
        case kVkSpace:
            // Picks up what lies around the player, then acts as Enter.
            if (!typing) PickUpAround();
            [[fallthrough]];
        case kVkEnter:
            if (key == kVkEnter && ctrl) {
                // Ctrl+Enter sends the private chat's text.
                if (windows->chat_wnd) windows->chat_wnd->OnSend();
                return 1;
            }
            if (key == kVkEnter && !shift && windows->chat_wnd && windows->chat_wnd->IsShown() &&
                g_focusEdit == windows->chat_wnd->input.get()) {
                // Enter in the private chat's input sends too (Shift+Enter starts a
                // new line there); its character must not land in the input.
                if (swallow_next_char) swallow_next_char();
                windows->chat_wnd->OnSend();
                return 1;
            }
            if (chat_first) break;
            if (!chat_typing && !g_focusEdit) {
                // The Enter (or blank) character that follows must not land in the line.
                if (swallow_next_char) swallow_next_char();
                chat_typing = 1;
                SyncChatFocus(*this);
            }
            return 0;
        case kVkCtrl: {
            Person* hover = g_personScene.hover_person;
            if (hover && hover->id >= 1 && hover->iFlag <= 2) {
                if (cursor && cursor->mode != kModeCtrlB && cursor->mode != kModeCtrlA) cursor->SetMode(kModeCtrlB);
                return 0;
            }
            break;
        }
        case kVkEscape: {
            const int r = Escape(*this);
            if (r >= 0) return r;
            break;
        }
        case kVkPageUp:
        case kVkPageDown:
        case kVkEnd:
            if (shift && chat_box) {
                if (key == kVkPageUp)
                    chat_box->PageUp();
                else if (key == kVkPageDown)
                    PageChatDown(*this);
                else
                    chat_box->ScrollToEnd();
                return 0;
            }
            break;
        case kVkHome:
            // Shift+Home is the chat pane's key: the settings would cover what it scrolled to.
            if (shift && chat_box) {
                chat_box->ScrollToTop();
                return 0;
            }
            if (!typing) OnAutoFightButton(AutoFightSettings());
            break;
        case kVkLeft:
        case kVkRight:
            if (charTest && g_hero) {
                test_cloth = (test_cloth + (key == kVkLeft ? 17 : 1)) % 18;
                // The test clothes have no codes in this client: only the index moves.
                g_hero->LoadImages();
            }
            break;
        case kVkUp:
        case kVkDown: {
            const bool up = key == kVkUp;
            if (charTest && g_hero) {
                if (shift) {
                    test_weapon_level = (test_weapon_level - 1 + (up ? 13 : 1)) % 14 + 1;
                    g_hero->weaponlevel = test_weapon_level;
                } else {
                    test_weapon = (test_weapon + (up ? 6 : 1)) % 7;
                    g_hero->weapon = test_weapon;
                }
                g_hero->LoadImages();
            }
            if (shift && chat_box) {
                if (up)
                    chat_box->LineUp();
                else
                    chat_box->LineDown();
                return 0;
            }
            if (chat_typing && chat_input && chat_input->text[0] == '/') return CycleWhisperTarget(up ? 0 : 1);
            break;
        }
        case '1':
        case '2':
        case '3':
            if (!ctrl) break;
            if (MenuPetCmd* pets = windows ? windows->pet_cmd.get() : nullptr) {
                if (key == '1') pets->OnPetCmdAttack();
                if (key == '2') pets->OnPetCmdFollow();
                if (key == '3') pets->OnPetCmdWait();
            }
            return 1;
        case 'R':
            if (!ctrl) break;
            if (g_roleAttr && g_roleAttr->whisper_id != 0 && chat_input) {
                char text[32];
                std::snprintf(text, sizeof text, "/tell %d ", int(g_roleAttr->whisper_id));
                chat_typing = 1;
                SyncChatFocus(*this);
                chat_input->Clear();
                chat_input->SetText(text);
                return 1;
            }
            break;
        case 'Z':
            if (!ctrl) break;
            // While a private chat is waiting, as the mail button.
            if (windows->screen.mail_kind) OnMailButton();
            return 1;
        case kVkAdd:
        case kVkSubtract:
            if (g_debugConsole.frame_count_test) {
                const int step = key == kVkAdd ? 1 : -1;
                if (shift)
                    test_anim_b = std::max(1, test_anim_b + step);
                else
                    test_anim_a = (test_anim_a - 1 + step + 11) % 11 + 1;
            }
            break;
        case kVkF11: OnPlayerVisibility(); return 1;
        case kVkF12:
            // Every open window back to where it first stood; a window that was
            // never moved has no home yet and stays.
            for (int i = 0, n = StackCount(*this); i < n; ++i) {
                MenuWindow* w = window_stack[i];
                if (!w) continue;
                if (w->home_x != MenuWindow::kHomeUnset) w->x = w->home_x;
                if (w->home_y != MenuWindow::kHomeUnset) w->y = w->home_y;
                w->redraw = 1;
            }
            break;
        default:
            if (key >= kVkF1 && key <= kVkF10) {
                if (g_checkMap && key <= kVkF1 + 2) return MapTestSwitch(*this, key);
                if (key == kVkF9 && shift) g_personPaint.overhead_flag = g_personPaint.overhead_flag ? 0 : 1;
                return UseFunctionKey(key);
            }
            break;
    }
    // The tail: the chat line while it types, else the shortcut bar's keys.
    if (chat_typing && chat_input) {
        SyncChatFocus(*this);
        chat_input->OnKeyDown(key, lParam);
    }
    SyncChatFocus(*this);
    if (!chat_first && !chat_typing && !g_focusEdit) {
        const int s = shortcut_bar.SlotForKey(key);
        if (s != -1) shortcut_bar.Activate(s);
    }
    return 0;
}

int WinGame::UseFunctionKey(int key) {
    MenuSkill* skills = windows->skill.get();
    if (!skills || key < kVkF1 || key > kVkF10) return 0;
    const int page = bound_number < 0 ? 0 : (bound_number >= kHotkeyPages ? kHotkeyPages - 1 : bound_number);
    const int k = (key - kVkF1) + kHotkeysPerPage * page;
    MenuSkill::KeySlot& slot = skills->key_slots[k];
    if (g_checkMap || (g_hero && g_hero->rush)) return 0;
    if (g_roleAttr && g_roleAttr->stall_open && slot.id != 12) return 0;
    if (!slot.HasItem() && slot.id > 0 && slot.pos > 0) return UseSkillKeySlot(*this, k, kSlotInterval) ? 1 : 0;
    const uint32_t now = timeGetTime();
    if (!Elapsed(now, slot.last_use, kSlotInterval)) return 0;
    slot.last_use = now;
    if (!slot.HasItem()) return 0;
    UseKeySlotItem(k);
    return 1;
}

// ---------------------------------------------------------------- Tab

void WinGame::TabTarget() {
    Person* hero = g_hero;
    if (!hero) return;
    if (tab_dir != hero->cur_dir || tab_next == 0) {
        tab_next = 0;
        tab_count = 0;
        for (TabEntry& e : tab_list) e = TabEntry{};
        for (Person* p : g_persons) {
            if (!TabCandidate(p, *hero) || tab_count >= kTabEntries) continue;
            const int dx = p->x - hero->x, dy = p->y - hero->y;
            tab_list[tab_count++] = TabEntry{p, dx * dx + dy * dy};
        }
        // Nearest first; equal distances keep their order.
        std::stable_sort(tab_list, tab_list + tab_count,
                         [](const TabEntry& a, const TabEntry& b) { return a.distance < b.distance; });
        // Runs of equal distance follow the facing, except a run that ends the list.
        const int d = hero->cur_dir;
        for (int start = 0; start < tab_count;) {
            int end = start;
            while (end < tab_count && tab_list[end].distance == tab_list[start].distance) ++end;
            // At most one pass per entry: the facing rule is no strict order
            // across the four quarters, and must not keep the passes going.
            for (int pass = 0; end < tab_count && pass < end - start; ++pass) {
                bool swapped = false;
                for (int i = start; i + 1 < end; ++i) {
                    if (FacingSwaps(*tab_list[i].person, *tab_list[i + 1].person, *hero, d)) {
                        std::swap(tab_list[i], tab_list[i + 1]);
                        swapped = true;
                    }
                }
                if (!swapped) break;
            }
            start = end;
        }
        tab_next = 0;
        tab_dir = hero->cur_dir;
    }
    if (tab_next < tab_count) {
        Person* p = tab_list[tab_next].person;
        if (p && p->id > 0 && g_personPaint.IsSelectable(*p) && p->iFlag < 3) SelectAndTarget(p);
    }
    if (++tab_next >= tab_count) {
        tab_dir = -1;
        tab_next = 0;
    }
}
