// Input of the game screen: mouse, keys and characters on the game's windows.
// Every entry first lets an open modal screen (the sect map) take the event;
// then presses, moves and releases are offered to the open windows from the
// front (the first that takes one ends the offering), keys likewise, a window
// taking a key by returning 0 from its OnKeyDown. What is left acts on the game
// screen itself: the HUD, the cursor's pending command, and the map. A window
// grabbed by a press on its free area (g_dragWindow) follows the mouse while
// the left button is held.
#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <iterator>
#include <memory>
#include <vector>

#include "control/ChatChannels.h"
#include "control/GameInput.h"
#include "control/KeyBinding.h"
#include "control/MainBar.h"
#include "control/PopupMenus.h"
#include "control/SkillUse.h"
#include "control/Walking.h"
#include "core/Audio.h"
#include "core/Config.h"
#include "core/DisplayText.h"
#include "core/EditFocus.h"
#include "core/InputState.h"
#include "engine/WClipboard.h"
#include "net/SendLine.h"
#include "platform/Clock.h"
#include "scene/CellHover.h"
#include "scene/GameChecks.h"
#include "scene/GameCursor.h"
#include "scene/HeldItem.h"
#include "scene/Hover.h"
#include "scene/ItemBag.h"
#include "scene/Person.h"
#include "scene/PersonScene.h"
#include "scene/RoleAttr.h"
#include "scene/TargetState.h"
#include "scene/TeamModel.h"
#include "scene/WinGame.h"
#include "scene/WindowStack.h"
#include "ui/ChatBox.h"
#include "ui/ChatInput.h"
#include "ui/DescPopup.h"
#include "ui/EditBox.h"
#include "ui/EmoteIconSet.h"
#include "ui/MemoEdit.h"
#include "ui/MenuButton.h"
#include "ui/MenuInputCount.h"
#include "ui/PictureButton.h"
#include "ui/PopupMenu.h"
#include "ui/WheelScroll.h"
#include "windows/GameWindows.h"
#include "windows/character/MenuPetCmd.h"
#include "windows/character/MenuSkill.h"
#include "windows/info/FirstTimeHints.h"
#include "windows/info/MenuBook.h"
#include "windows/info/MenuProgress.h"
#include "windows/info/MenuTalk.h"
#include "windows/info/MenuTutorial.h"
#include "windows/info/WorldMap.h"
#include "windows/social/MenuDak.h"
#include "windows/social/MenuOthers.h"
#include "windows/trade/MenuBuy.h"
#include "windows/trade/MenuDianCard.h"
#include "windows/trade/MenuExchange.h"
#include "windows/trade/MenuGive.h"
#include "windows/trade/MenuItemWnd.h"
#include "windows/trade/MenuPawn.h"
#include "windows/trade/MenuSell.h"

using namespace game_input;

// ---------------------------------------------------------------- shared helpers

bool game_input::Shown(MenuWindow* w) { return w && w->IsShown(); }
bool game_input::ShiftHeld() { return g_keyMods && g_keyMods->shift; }
bool game_input::CtrlHeld() { return g_keyMods && g_keyMods->ctrl; }

int game_input::StackCount(const WinGame& game) {
    const int n = game.window_count;
    return n < 0 ? 0 : (n > WinGame::kWindowStackSize ? WinGame::kWindowStackSize : n);
}

MenuWindow* game_input::FrontWindow(const WinGame& game) {
    return StackCount(game) > 0 ? game.window_stack[0] : nullptr;
}

void game_input::SelectAndTarget(Person* p) {
    if (!p || p->iFlag >= 3) return;
    g_selectedPerson = p;
    g_selectedId = p->id;
    g_targetPerson = p;
    g_targetId = p->id;
}

void game_input::SendFormatted(const char* format, ...) {
    // A line too long to send is not sent cut (it would lose its CR LF): the
    // send path tells the player.
    va_list args;
    va_start(args, format);
    SendLineV("", format, args);
    va_end(args);
}

void game_input::SyncChatFocus(WinGame& game) {
    if (game.chat_input) game.chat_input->focused = game.chat_typing ? 1 : 0;
}

bool game_input::WaitsForCell(const GameCursor* cursor) {
    if (!cursor) return false;
    char word[GameCursor::kCommandSize] = {};
    int number = 0;
    return std::sscanf(cursor->command, "%99s %d", word, &number) == 2 && number != popup_cmd::kAutoWalkSkill;
}

bool game_input::Elapsed(uint32_t now, uint32_t last, uint32_t ms) {
    return last == 0 || int64_t(int32_t(now - last)) > int64_t(ms);
}

namespace {

// The sect map is a modal screen: while shown it takes every event (after the
// world map, ShownWorldMap).
MenuDak* OpenModal(const WinGame& game) {
    MenuDak* dak = game.windows ? game.windows->dak.get() : nullptr;
    return Shown(dak) ? dak : nullptr;
}

// The first shown window of the stack, from the front, that contains the point.
MenuWindow* WindowAt(const WinGame& game, int x, int y) {
    const int count = StackCount(game);
    for (int i = 0; i < count; ++i) {
        MenuWindow* w = game.window_stack[i];
        if (Shown(w) && w->HitTest(x, y)) return w;
    }
    return nullptr;
}

// The shown windows of the stack other than `kept` learn that the pointer is not
// on them, so that none keeps marking a cell the pointer has left.
void LeaveWindowsBut(const WinGame& game, MenuWindow* kept) {
    const int count = StackCount(game);
    for (int i = 0; i < count; ++i)
        if (MenuWindow* w = game.window_stack[i]; w != kept && Shown(w))
            if (auto* marks = dynamic_cast<CellHoverWindow*>(w)) marks->OnPointerLeave();
}

// A text picked from the chat tool bar's panel goes where the player types: the
// focused edit control while the chat line is not typing, else the chat line,
// which then types.
void InsertPicked(WinGame& game, const char* text) {
    const bool typing = game.chat_typing != 0;
    if (!typing && g_focusEdit) {
        if (g_focusEditKind == kEditKindBox)
            static_cast<EditBox*>(g_focusEdit)->InsertText(text);
        else if (g_focusEditKind == kEditKindMemo)
            static_cast<MemoEdit*>(g_focusEdit)->InsertText(text);
        return;
    }
    if (!game.chat_input) return;
    game.chat_input->InsertText(text);
    if (!typing) {
        game.chat_typing = 1;
        SyncChatFocus(game);
        if (game.cursor) game.cursor->SetMode(kModeChatPick);
    }
}

// A press on the chat tool bar's open panel: an emote code (panel 1), a VIP
// colour or a colour text (panel 2). The panel closes on a pick; true when the
// press was taken.
bool PressChatToolbarPanel(WinGame& game, int x, int y) {
    MenuOthers* bar = game.windows ? game.windows->others.get() : nullptr;
    if (!Shown(bar)) return false;
    if (bar->panel_mode == 1) {
        const int n = EmotePanel::GridPlaceAt(x, y);
        if (n < 0 || !g_emoteIcons || !g_emoteIcons->Icon(n)) return false;
        char code[8];
        std::snprintf(code, sizeof code, "#%02d", n);
        InsertPicked(game, code);
        bar->panel_mode = 0;
        return true;
    }
    if (bar->panel_mode == 2) {
        if (g_roleAttr && g_roleAttr->vip_flag && y >= 390 && y <= 403) {
            static constexpr char kLetters[] = "RGYBMCW";
            for (int i = 0; i < 7; ++i) {
                if (x >= 489 + 23 * i && x <= 502 + 23 * i) {
                    game.vip_letter = kLetters[i];
                    bar->panel_mode = 0;
                    return true;
                }
            }
        }
        if (x < 30 || x > 729 || y < 50 || y > 449) return false;
        const int col = (x - 30) / 70, row = (y - 50) / 20;
        if (col >= MenuOthers::kTextColumns || row >= MenuOthers::kTextRows) return false;
        const MenuOthers::PanelText& entry = bar->panel_texts[row][col];
        if (entry.code[0] == '\0') return false;
        char text[MenuOthers::kTextSize + 2];
        std::snprintf(text, sizeof text, "*%.*s", MenuOthers::kTextSize, entry.code);
        ClearEditFocus();
        if (game.chat_input) game.chat_input->InsertText(text);
        game.chat_typing = 1;
        SyncChatFocus(game);
        if (game.cursor) game.cursor->SetMode(kModeChatPick);
        bar->panel_mode = 0;
        return true;
    }
    return false;
}

// The open popup menus, newest first: the first open one whose owner is shown
// and that takes the click ends the press.
// Offers an event to the open menus of shown owners, newest first, until one
// reports an item under the pointer (a result of 1 or more).
template <class Offer>
bool OfferOpenMenus(Offer offer) {
    // A menu's callback may make or drop menus: walk a copy of the registry.
    const std::vector<PopupMenu*> menus = g_popupMenus;
    for (auto it = menus.rbegin(); it != menus.rend(); ++it) {
        PopupMenu* m = *it;
        if (m && Shown(m->owner) && m->IsOpen() && offer(*m) >= 1) return true;
    }
    return false;
}

// The own menu opens its loot submenus beside the row under the pointer (a
// team leader's first two rows); then the open menus, newest first, take the
// move when an item lies under the pointer.
bool HoverPopupMenus(WinGame& game, WPARAM wParam, LPARAM lParam) {
    PopupMenu* self = game.popup_menus[WinGame::kSelfMenu].get();
    if (self && self->IsOpen() && Shown(self->owner) && self->OnMouseMove(wParam, lParam) >= 1 && game.in_team &&
        g_roleAttr && g_roleAttr->team_leader && self->hovered <= 1) {
        const int row = self->hovered;
        PopupMenu* open = game.popup_menus[row == 0 ? WinGame::kLootModeMenu : WinGame::kLootTypeMenu].get();
        PopupMenu* shut = game.popup_menus[row == 0 ? WinGame::kLootTypeMenu : WinGame::kLootModeMenu].get();
        if (shut) shut->open = 0;
        if (open && open->GetCount() > 0 && !open->IsOpen())
            open->ShowAt(self->x + self->width, self->y + row * self->row_height);
    }
    return OfferOpenMenus([=](PopupMenu& m) { return m.OnMouseMove(wParam, lParam); });
}

// A window typed the character into its box: when that box also has the input
// focus the character is used (-1), or the application would type it again.
int TypedOnce(int result, const EditBox* box) { return box && g_focusEdit == box ? -1 : result; }

bool PressPopupMenus(WPARAM wParam, LPARAM lParam) {
    return OfferOpenMenus([=](PopupMenu& m) { return m.OnClick(wParam, lParam); });
}

// Strictly inside a box (all four edges excluded).
bool StrictlyInside(int x, int y, int left, int top, int w, int h) {
    return x > left && x < left + w && y > top && y < top + h;
}

// The amount dialog, made on first use.
MenuInputCount& InputCount(WinGame& game) { return game.windows->CountDialog(); }

// An item name from the server goes into a command line: only up to its first
// control byte, so that it cannot end the line early or start another.
void CopyLineSafe(char* out, size_t size, const char* text) {
    size_t n = 0;
    while (text && n + 1 < size && uint8_t(text[n]) >= 0x20) {
        out[n] = text[n];
        ++n;
    }
    out[n] = 0;
}

// Puts a text on the clipboard and prints it in the chat box; false (nothing
// printed) when the clipboard could not take it.
bool CopyAndPrint(WinGame& game, const char* clip, const char* shown) {
    if (!WClipboard_SetText(clip)) return false;
    if (game.chat_box) game.chat_box->AddMessage(shown, 0);
    return true;
}

// Ctrl+C: the id of the person under the pointer, of the item under the
// pointer in the item window, or the number of the chat line under it.
bool CopyIdUnderPointer(WinGame& game) {
    Person* hover = g_personScene.hover_person;
    if (hover && hover->id >= 1 && hover->is_trans >= 1) {
        char text[32];
        if (hover->is_player == 0)
            std::snprintf(text, sizeof text, "%x#", unsigned(hover->id));
        else
            std::snprintf(text, sizeof text, "%d", int(hover->real_id));
        return CopyAndPrint(game, text, text);
    }
    MenuItemWnd* items = game.windows->item_wnd.get();
    if (items && FrontWindow(game) == items && game.mouse_x >= items->x && game.mouse_x < items->x + items->w &&
        game.mouse_y >= items->y && game.mouse_y < items->y + items->h) {
        const int slot = items->hovered_slot;
        if (!game.item_bag || !game.item_bag->HasItem(slot)) return false;
        const int32_t id = game.item_bag->GetId(slot);
        char clip[32], shown[160];
        std::snprintf(clip, sizeof clip, "%x#", unsigned(id));
        std::snprintf(shown, sizeof shown, DisplayText("你复制了物品%.32s(%x#)的信息"), game.item_bag->GetName(slot),
                      unsigned(id));
        return CopyAndPrint(game, clip, shown);
    }
    ChatBox* box = game.chat_box.get();
    int line = 0, upper = 0;
    if (!box || !box->HitTestLine(game.mouse_x, game.mouse_y, &line, &upper)) return false;
    if (line < 0 || size_t(line) >= box->ring.value.size()) return false;
    const int value = box->ring.value[size_t(line)];
    if (value <= 0 || game.mouse_x - box->geom.x > box->GetTagWidth(line)) return false;
    char text[16];
    std::snprintf(text, sizeof text, "%d", value);
    return CopyAndPrint(game, text, text);
}

// The world map while it is open: it takes every input event first.
WorldMap* ShownWorldMap(WinGame& game) {
    WorldMap* m = game.windows ? game.windows->world_map.get() : nullptr;
    return m && m->IsShown() ? m : nullptr;
}

}  // namespace

// ---------------------------------------------------------------- mouse

namespace {

bool WaitsForCharacter(int mode) {
    switch (mode) {
        case kModeGive:
        case kModeInvite:
        case kModeCommand:
        case kModeCommand2:
        case kModeEnterCommand2:
        case kModeEnterInvite:
        case kModeEnterCommand:
        case kModeEnterGive: return true;
        default: return false;
    }
}

// A press the chat's scroll-back pane takes (a press on it, a drag of its
// button) turns the player to the chat: a pointer that waits for a character
// (the add-friend crosshair, give, invite, a command) ends with it, as Escape
// would end it, rather than staying armed over the HUD.
void EndCharacterPointer(WinGame& game) {
    if (game.cursor && WaitsForCharacter(game.cursor->mode)) game.cursor->LeaveMode();
}

// The first live person with that id (the player's own figure first), or null.
Person* PersonWithId(int32_t id) {
    if (g_hero && g_hero->id == id) return g_hero;
    for (Person* p : g_persons)
        if (p && p->id == id) return p;
    return nullptr;
}

// The first person whose real id is that team member's (own figure first).
Person* PersonWithRealId(int32_t realId) {
    if (g_hero && g_hero->real_id == realId) return g_hero;
    for (Person* p : g_persons)
        if (p && p->id != -1 && p->real_id == realId) return p;
    return nullptr;
}

// A skill that waits for a character (cursor mode 2) is aimed at `number`, the
// figure `found`, or told to be out of reach with `refusal`; the cursor is
// plain afterwards. A blow or a pet's strike passes over a figure that is no
// foe (the player's pets) as a press on that figure in the world does: it
// keeps waiting for another.
void FinishWaitingSkill(WinGame& game, const Person* found, int number, const char* refusal) {
    if (!game.cursor || game.cursor->mode != kModeSkillTarget) return;
    if (found && AimsAtFoesOnly(game.cursor->command) && !IsAttackTarget(found)) return;
    if (found) {
        char command[GameCursor::kCommandSize];
        CopyLineSafe(command, sizeof command, game.cursor->command);
        SendFormatted("%s %d\r\n", command, number);
    } else if (game.chat_box) {
        game.chat_box->AddMessage(refusal, 0);
    }
    game.cursor->SetMode(0);
}

// The team panel's rows and the pet icons select their figure and finish a
// skill waiting for a target; true when the press is taken.
bool PressTeamOrPet(WinGame& game, int x, int y) {
    const int row = game.TeamRowAt(x, y);
    if (row == -1) {
        const int pet = game.PetAt(x, y);
        if (pet == -1) return false;
        Person* p = pet >= 1 ? PersonWithId(pet) : nullptr;
        if (p) SelectAndTarget(p);
        FinishWaitingSkill(game, p, pet, DisplayText("法术无法使用：你离你的宠物太远。"));
        return true;
    }
    const TeamModel* team = game.windows ? game.windows->team.get() : nullptr;
    const int member = team && row < TeamModel::kMembers ? team->member_ids[row] : 0;
    Person* p = member > 0 ? PersonWithRealId(member) : nullptr;
    if (p) SelectAndTarget(p);
    char refusal[96];
    char name[sizeof TeamModel::Member::name + 1] = {};
    if (team && row < TeamModel::kMembers) CopyLineSafe(name, sizeof name, team->members[row].name);
    std::snprintf(refusal, sizeof refusal, DisplayText("法术无法使用：你离 %s 太远。"), name);
    FinishWaitingSkill(game, p, member, refusal);
    return true;
}

// The head-up display's buttons under the pointer: the main bar's column
// while it stands open, the shortcut bar's slots, then the key-page buttons,
// the attack-mode button, the main bar's row, the small buttons beside the chat,
// the chat's newest-line button while its scroll-back pane shows, and the
// minimap's buttons. The first under the pointer takes its hover state
// and shows its tip: over the attack-mode button, at y 540 above the main bar's
// row, under the others.
bool HoverHudButtons(WinGame& game, int x, int y, WPARAM wParam, LPARAM lParam) {
    constexpr int kBarTipY = 540;
    DescPopup* popup = game.desc_popup.get();
    enum class Tip { kUnder, kBarRow, kAttack };
    auto take = [&](ImageButton* b, Tip where, bool mainBar) {
        if (!b || !b->HitTest(x, y)) return false;
        b->OnMouseMove(wParam, lParam);
        g_hoverButton = b;
        if (mainBar && game.cursor && !hover::IsBusyMode(game.cursor->mode)) game.cursor->LeaveMode();
        if (!popup || b->tip[0] == '\0') return true;
        popup->subject = nullptr;
        if (where == Tip::kUnder) {
            b->ShowTip(popup);
            return true;
        }
        std::snprintf(popup->text, sizeof popup->text, "%s", b->tip);
        if (where == Tip::kBarRow) {
            popup->SetAnchor(kBarTipY, kBarTipY, b->geom.x + b->geom.w / 2, 1);
        } else {
            int width = 0, lines = 0;
            popup->MeasureText(b->tip, &width, &lines);
            popup->SetAnchor(b->geom.y + 3, b->geom.y + 3, b->geom.x - width / 2 - 10, 1);
        }
        return true;
    };
    const int count = std::clamp(game.main_bar_count, 0, WinGame::kMainBarButtons);
    const int fixed = count > WinGame::kPopupButtons ? count - WinGame::kPopupButtons : 0;
    if (game.popup_open && !game.popup_hiding)
        for (int i = fixed; i < count; ++i)
            if (take(game.main_bar_order[i], Tip::kUnder, true)) return true;
    if (game.shortcut_bar.OnHover(wParam, lParam)) return true;
    if (take(game.key_up_button.get(), Tip::kUnder, false) || take(game.key_down_button.get(), Tip::kUnder, false))
        return true;
    if (game.panel_toggle_a && game.attack_mode >= 0 && game.attack_mode < WinGame::kAttackModes &&
        take(game.main_bar_buttons_c[game.attack_mode].get(), Tip::kAttack, false))
        return true;
    for (int i = 0; i < fixed; ++i)
        if (take(game.main_bar_order[i], Tip::kBarRow, true)) return true;
    for (int i = 0; i < game.bar_small_count && i < WinGame::kBarSmallButtons; ++i)
        if (take(game.bar_small_buttons[i], Tip::kUnder, false)) return true;
    // The button that closes the chat's scroll-back pane says so while it shows.
    if (game.chat_box && game.chat_box->scrolled_back && take(game.chat_toggle_button, Tip::kUnder, false)) return true;
    ImageButton* const minimap[] = {game.MinimapLiveButton(), game.main_bar_small_buttons[0].get(),
                                    game.main_bar_extra_button,
                                    game.panel_toggle_a ? game.main_bar_buttons_b[2].get() : nullptr,
                                    game.panel_toggle_a ? game.main_bar_buttons_b[3].get() : nullptr};
    for (ImageButton* b : minimap)
        if (take(b, Tip::kUnder, false)) return true;
    return false;
}

}  // namespace

bool WinGame::OnProgressBar(int px, int py) const {
    MenuProgress* bar = windows ? windows->progress.get() : nullptr;
    return Shown(bar) && bar->HitTest(px, py);
}

int WinGame::InputLButtonDown(WPARAM wParam, LPARAM lParam) {
    const int x = MouseX(lParam), y = MouseY(lParam);
    // A press on a head-up display button ends the tip it showed: what the
    // button opens (or the column that slides in) is not covered by it.
    auto EndHudTip = [this] {
        if (desc_popup && !desc_popup->subject) desc_popup->text[0] = '\0';
    };
    // A storage entry left marked after its drag ended elsewhere shows in its
    // place again. While the cursor still carries it, a drop on the bag needs it.
    if (windows->pawn && (!cursor || cursor->mode != kModePawnDrag)) windows->pawn->EndEntryDrag();
    // The quit dialog is not in the window stack; while shown it takes every press.
    if (Shown(windows->quit.get())) return windows->quit->OnLButtonDown(wParam, lParam);
    if (WorldMap* m = ShownWorldMap(*this)) {
        area_select.active = 0;
        return m->OnClick(x, y);
    }
    if (MenuDak* dak = OpenModal(*this)) {
        area_select.active = 0;
        if (Shown(windows->talk.get())) return windows->talk->OnLButtonDown(wParam, lParam);
        return dak->OnLButtonDown(wParam, lParam);
    }
    // An open menu chooses the row under the press itself: the last move may
    // have gone to something else, and a press on a row must never fall through.
    HoverPopupMenus(*this, wParam, lParam);
    if (PressPopupMenus(wParam, lParam)) return 1;
    if (PressChatToolbarPanel(*this, x, y)) return 1;

    g_mouseDown = 1;
    g_dragWindow = nullptr;
    g_pressX = x;
    g_pressY = y;
    mouse_x = x;
    mouse_y = y;

    // The tutorial assistant in a capturing state takes the press on its figure.
    if (MenuTutorial* t = windows->tutorial.get(); t && t->Capturing() && t->OnLButtonDown(wParam, lParam)) return 1;
    // The level book's notice opens the book.
    if (book_notice && x >= 720 && x <= 800 && y >= 276 && y <= 356) {
        OnBookClick();
        return 1;
    }

    if (OnProgressBar(x, y)) return 1;
    if (MenuWindow* w = WindowAt(*this, x, y)) {
        // The chat tool bar keeps its place; any other window comes to the front.
        if (w != windows->others.get() && window_stack[0] != w) {
            UpdateWindowStack(w);
            w->redraw = 1;
        }
        w->OnLButtonDown(wParam, lParam);
        return 1;
    }
    // A storage entry dragged out and let go on nothing shows in its place
    // again; the press only ends the drag (the hero does not walk).
    if (cursor && cursor->mode == kModePawnDrag && windows->pawn) {
        windows->pawn->EndEntryDrag();
        cursor->SetMode(0);
        return 1;
    }

    // A press on the chat line gives it the keyboard: the words typed next go
    // into it from the first letter, not to the game's keys.
    if (chat_input &&
        StrictlyInside(x, y, chat_input->geom.x, chat_input->geom.y, chat_input->geom.w, chat_input->geom.h)) {
        if (!chat_typing) {
            ClearEditFocus();
            chat_typing = 1;
            SyncChatFocus(*this);
        }
        chat_input->OnLButtonDown(wParam, lParam);
        return 1;
    }
    if (ShiftHeld() && chat_box && chat_input &&
        chat_box->HitTestPlayerLink(x, y, &link_id, link_name, int(sizeof link_name))) {
        char text[40];
        std::snprintf(text, sizeof text, "/tell %d ", int(link_id));
        chat_input->Clear();
        chat_input->SetText(text);
        chat_typing = 1;
        SyncChatFocus(*this);
        return 1;
    }
    // The target frame: attack the target (the press may go on elsewhere).
    if (IsTargetValid() && x >= 330 && x <= 442 && y >= 2 && y <= 34) {
        g_walker.attack_target_id = g_targetPerson->id;
        g_walker.walk_target = g_targetPerson->id;
        return 0;
    }
    // The attack-mode button of the current mode.
    if (attack_mode >= 0 && attack_mode < int(std::size(main_bar_buttons_c))) {
        MenuButton* b = main_bar_buttons_c[attack_mode].get();
        if (b && b->HitTest(x, y)) {
            PlaySoundById(1000);
            b->OnLButtonDown(wParam, lParam);
            return 1;
        }
    }
    int a = 0, b = 0, c = 0;
    if (ShiftHeld() && chat_box && chat_box->HitTestItemLink(x, y, &a, &b, &c)) {
        if (cursor && !IsBusyCursorMode(cursor->mode)) cursor->LeaveMode();
        hint_box.shown = 1;
        hint_box.anchor_x = x;
        hint_box.anchor_y = y;
        // The close square is placed by the frame that draws the box.
        hint_box.close_x = hint_box.close_y = kNoCloseSquare;
        if (b != desc_item) {
            desc_item = b;
            windows->screen.hover_text[0] = 0;
            SendFormatted("desc %d %x#\r\n", a, unsigned(b));
        }
        return 1;
    }
    // The link description's close square.
    if (hint_box.shown && x >= hint_box.close_x && x <= hint_box.close_x + 15 && y >= hint_box.close_y &&
        y <= hint_box.close_y + 15) {
        hint_box.shown = 0;
        return 1;
    }
    const bool slides = bar_lowering || bar_raising || popup_showing || popup_hiding;
    if (!slides && x >= 17 && x <= 65 && y >= 24 && y <= 72) {
        // The own portrait selects the player's own figure.
        if (g_hero && g_hero->iFlag < 3) SelectAndTarget(g_hero);
        return 1;
    }
    if (PressTeamOrPet(*this, x, y)) return 1;

    // The main bar: its fixed buttons, then the pop-up column while it is open.
    const int count = main_bar_count < 0 ? 0 : (main_bar_count > kMainBarButtons ? kMainBarButtons : main_bar_count);
    const int fixed = count > kPopupButtons ? count - kPopupButtons : 0;
    for (int i = 0; i < count; ++i) {
        if (i >= fixed && (!popup_open || popup_hiding)) break;
        PictureButton* button = main_bar_order[i];
        if (button && button->HitTest(x, y)) {
            PlaySoundById(1000);
            EndHudTip();
            button->OnLButtonDown(wParam, lParam);
            // The pressed button lights until the pointer leaves it.
            g_hoverButton = button;
            return 1;
        }
    }
    if (shortcut_bar.OnLButtonDown(wParam, lParam)) return 1;
    for (int i = 0; i < bar_small_count && i < kBarSmallButtons; ++i) {
        MenuButton* button = bar_small_buttons[i];
        if (button && button->HitTest(x, y)) {
            PlaySoundById(1000);
            EndHudTip();
            button->OnLButtonDown(wParam, lParam);
            return 1;
        }
    }
    if (chat_box && chat_box->scrolled_back && chat_toggle_button && chat_toggle_button->HitTest(x, y)) {
        EndCharacterPointer(*this);
        chat_toggle_button->OnLButtonDown(wParam, lParam);
        return 1;
    }
    // The minimap's buttons (edges included): the live one of its pair, the
    // auto-fight settings and auto-hunt buttons, and while the minimap shows,
    // player visibility and the world map. Disabled ones only click.
    MenuButton* const minimapButtons[] = {MinimapLiveButton(), main_bar_small_buttons[0].get(), main_bar_extra_button,
                                          panel_toggle_a ? main_bar_buttons_b[2].get() : nullptr,
                                          panel_toggle_a ? main_bar_buttons_b[3].get() : nullptr};
    for (MenuButton* b : minimapButtons) {
        if (!b || x < b->geom.x || x > b->geom.x + b->geom.w || y < b->geom.y || y > b->geom.y + b->geom.h) continue;
        PlaySoundById(1000);
        EndHudTip();
        if (b->state != StateButton::kDisabled) b->OnLButtonDown(wParam, lParam);
        return 1;
    }
    // A press anywhere on the open list is the list's: on a row it picks
    // that row's channel.
    if (OnChannelList(x, y)) {
        PickChannelEntry(ChannelRowAt(x, y));
        return 1;
    }
    // The key-slot strip (F1..F10 of the current page). The strip does not move
    // with the main bar's slide.
    constexpr int kKeybarY = 0;
    if (x >= 2 && x <= 351 && y >= kKeybarY + 563) {
        const int column = (x - 2) / 35 < 9 ? (x - 2) / 35 : 9;
        const int page = bound_number < 0 ? 0 : (bound_number >= kHotkeyPages ? kHotkeyPages - 1 : bound_number);
        const int r = PressKeySlot(column + kHotkeysPerPage * page);
        if (r >= 0) return r;
    }
    if (cursor && cursor->mode == kModeBagDrag) {
        // A bag item dragged onto the map is dropped, asking for the amount of a
        // pile; a worn item is not in the bag and is not dropped.
        if (g_hero && g_hero->if_die) return 0;
        HeldItem held;
        if (item_bag && ReadHeldItem(*cursor, *item_bag, held) && held.slot < ItemBag::kBagSlots) {
            const int32_t id = held.id;
            for (int slot = 0; slot < ItemBag::kBagSlots; ++slot) {
                if (item_bag->GetId(slot) != id) continue;
                const int pile = item_bag->GetCount(slot);
                if (pile > 1) {
                    MenuInputCount& dialog = InputCount(*this);
                    drop_item_id = id;
                    dialog.SetMaxCount(pile);
                    dialog.on_count = [](int amount) {
                        if (amount > 0) OnDropAmount(amount);  // an empty box answers 0: nothing to drop
                    };
                    dialog.Show(true);
                    dialog.SetCount(pile);  // the whole pile, unless the player asks for less
                } else {
                    SendFormatted("drop %x#1\r\n", unsigned(id));
                }
                cursor->SetMode(0);
                return 1;
            }
        }
    }
    if (chat_box && chat_box->scrolled_back && y >= chat_box->geom.y &&
        y <= chat_box->geom.y + chat_box->back_rows * chat_box->line_h && x <= chat_box->geom.x + chat_box->geom.w) {
        EndCharacterPointer(*this);
        chat_box->ScrollToEnd();
        return 1;
    }
    if (g_hero && g_hero->if_die) {
        SendFormatted("desc me\r\n");
        return 1;
    }
    // The lower HUD takes the press (the bottom bar moves down with the slide).
    const int hudbarY = bar_drop;
    if ((y > kKeybarY + 526 && x < 360) || y > hudbarY + 550) return 1;
    if (cursor && WaitsForCharacter(cursor->mode)) {
        // Give, invite and the commands (and their opening animations) finish on
        // the person under the pointer; other players only while clickable.
        Person* p = PersonAtPoint(x, y);
        if (p && p->iFlag == 2 && p->is_player > 0 && !g_clickPlayers) p = nullptr;
        if (p) return PressCursorCommandOn(p);
    }
    if (cursor) {
        if (cursor->mode == kModeKeySkill || cursor->mode == kModeKeyAction) {
            // A key slot picked up and dropped on the map is emptied.
            int n = 0;
            if (std::sscanf(cursor->command, "%d", &n) == 1 && n >= 1 && n <= MenuSkill::kKeySlots) {
                SendFormatted("key %d 0\r\n", n);
                cursor->SetMode(0);
                SetKeyBinding(n, "0");
            }
            return 0;
        }
        if (cursor->mode == kModeBarDrag2 || cursor->mode == kModeBarDrag3) {
            // A shortcut-bar slot dropped on the map is emptied.
            const int v = cursor->drag_id;
            if (v >= 0 && v < ShortcutBar::kSlots) {
                // Tells the server "key <v + 41> 0" and empties the slot.
                shortcut_bar.ClearSlot(v);
                cursor->SetMode(0);
                // No record of a last used skill is kept beyond the key slots' own.
            }
            return 0;
        }
    }
    return PressMap(x, y);
}

int WinGame::PressCursorCommandOn(Person* p) {
    if (!p || !cursor) return 0;
    switch (cursor->mode) {
        case kModeCommand:
        case kModeCommand2: {
            char command[GameCursor::kCommandSize];
            CopyLineSafe(command, sizeof command, cursor->command);
            if (p->is_player < 1)
                SendFormatted("%s %x#\r\n", command, unsigned(p->id));
            else
                SendFormatted("%s %d\r\n", command, int(p->real_id));
            cursor->LeaveMode();
            break;
        }
        case kModeGive:
            if (!p->if_die && p->iFlag != 1) {
                if (!windows->give) windows->give = std::make_unique<MenuGive>(nullptr, 0, 0, 0, 0);
                windows->give->OpenFor(p);
                if (!windows->item_wnd) windows->item_wnd = std::make_unique<MenuItemWnd>(nullptr, 0, 0, 0, 0);
                windows->item_wnd->Show(true);
                cursor->LeaveMode();
            }
            break;
        case kModeInvite:
        case kModeEnterInvite:
            if (p->is_player >= 1 && !p->if_die) {
                SendFormatted("team + %d\r\n", int(p->real_id));
                cursor->SetMode(0);
            }
            break;
        default:  // the opening animations of the other commands do nothing yet
            break;
    }
    return 1;
}

int WinGame::PressMap(int x, int y) {
    // The press acts on what lies under it now, whatever the pointer showed: a
    // figure may have walked under the pointer since it last moved.
    HoverMapPoint(x, y);
    if (g_walker.mouse_swap == 0) {
        // What lies under the pointer is acted on first; only a press it does not
        // take walks.
        g_pressX = x;
        g_pressY = y;
        if (ClickMap(x, y)) return 1;
        ShowFirstMoveHint();
        if (g_walker.PressToWalk(0, x, y) && cursor) cursor->SetMode(kModeWalkMarker);
    } else {
        Person* hover = g_personScene.hover_person;
        // As the right press's lock (PopupMenus.cpp): one's own pet is not locked.
        if (hover && hover->id >= 1 && !IsOwnPet(hover)) {
            SelectAndTarget(hover);
            locked_person = hover;
            target_locked = 1;
            ShowFirstLockHint();
        }
    }
    if (g_selectedPerson && g_selectedPerson->if_die) target_locked = 0;
    const int row = TeamRowAt(x, y);
    if (g_walker.mouse_swap == 0) return 0;

    if (cursor && cursor->mode == kModeCellCommand && WaitsForCell(cursor.get())) {
        // The command gets the cell under the pointer.
        int cx = 0, cy = 0;
        if (g_hero) g_walker.ScreenToCell(x, y, &cx, &cy);
        char command[GameCursor::kCommandSize];
        CopyLineSafe(command, sizeof command, cursor->command);
        SendFormatted("%s %d,%d\r\n", command, cx, cy);
        cursor->SetMode(0);
        // No record of a last used skill is kept beyond the key slots' own.
        return 0;
    }
    if (auto_slot_on) {
        const Person* hover = g_personScene.hover_person;
        const bool targetFree =
            row == -1 && target_locked && !(hover && hover->id >= 1) && g_selectedPerson && g_selectedPerson != g_hero;
        if (UseAutoSlot(*this, targetFree, true) == AutoSlotUse::kThrottled) return 1;
    }
    return 0;
}

int WinGame::PressKeySlot(int s) {
    MenuSkill* skills = windows->skill.get();
    if (!skills || s < 0 || s >= MenuSkill::kKeySlots) return -1;
    MenuSkill::KeySlot& slot = skills->key_slots[s];
    const int mode = cursor ? cursor->mode : 0;
    switch (mode) {
        case kModeBagDrag: {
            // A bag item dropped on the strip: every slot of the page holding the
            // same item lets it go, then this slot takes it. Only an item of the
            // bag binds: a worn item or a stale text changes no key.
            HeldItem held;
            if (item_bag && ReadHeldItem(*cursor, *item_bag, held) && held.slot < ItemBag::kBagSlots) {
                const int first = (s / kHotkeysPerPage) * kHotkeysPerPage;
                for (int k = first; k < first + kHotkeysPerPage; ++k) {
                    if (skills->key_slots[k].item_icon != held.icon) continue;
                    SendFormatted("key %d 0\r\n", k + 1);
                    skills->key_slots[k] = MenuSkill::KeySlot{};
                }
                char name[64];
                CopyLineSafe(name, sizeof name, item_bag->GetName(held.slot));
                SendFormatted("key %d %s\r\n", s + 1, name);
                SetKeyBinding(s + 1, name);
            }
            cursor->SetMode(0);
            windows->screen.key_bar_dirty = 1;
            return 1;
        }
        case kModeSkillDrag:
        case kModeActionDrag:
            // The skill window's drag binds the dragged skill or action.
            skills->DropOnKeySlot(s);
            return 1;
        case kModeKeyItem:
        case kModeKeySkill:
        case kModeKeyAction: {
            // A key slot picked up with Shift trades places with s.
            int n = 0;
            if (std::sscanf(cursor->command, "%d", &n) == 1) skills->MoveHotkey(s, n - 1);
            cursor->SetMode(0);
            windows->screen.key_bar_dirty = 1;
            key_drag_done = 1;
            return 1;
        }
        case kModeBarDrag1:
        case kModeBarDrag2:
        case kModeBarDrag3: shortcut_bar.MoveToKeySlot(cursor->drag_id, s); return 1;
        default: break;
    }
    const bool itemSlot = slot.HasItem();
    const bool skillSlot = !itemSlot && slot.id > 0 && slot.pos > 0;
    if (ShiftHeld()) {
        // Shift picks the slot up.
        if (!cursor) return 1;
        char word[16];
        std::snprintf(word, sizeof word, "%d", s + 1);
        if (itemSlot) {
            cursor->SetMode(kModeKeyItem, word);
            cursor->drag_id = slot.item_icon;
            if (!windows->item_wnd) windows->item_wnd = std::make_unique<MenuItemWnd>(nullptr, 0, 0, 0, 0);
            windows->item_wnd->Show(true);
        } else if (slot.pos > 0) {
            // The skill window's page follows the table the picked skill is from.
            if (slot.id > 1000) skills->page_kind = slot.type == 2 ? 2 : 1;
            cursor->SetMode(slot.id <= 1000 ? kModeKeyAction : kModeKeySkill, word);
            cursor->drag_id = slot.id;  // the picture the pointer shows is found by id
        }
        return 1;
    }
    if (itemSlot && !key_drag_done) {
        UseKeySlotItem(s);
        return 1;
    }
    if (CtrlHeld() && skillSlot) {
        if (s == auto_slot) {
            auto_slot_on = 0;
            auto_slot = -1;
            auto_slot_mark = 0;
            return -1;
        }
        if (g_checkMap || (g_hero && g_hero->rush) || (g_roleAttr && g_roleAttr->stall_open && slot.id != 12)) return 0;
        auto_slot_on = 1;
        auto_slot = s;
        auto_slot_mark = 1;
        SendFormatted("key 100 %d\r\n", s);
        return 1;
    }
    if (key_drag_done || !skillSlot) {
        key_drag_done = 0;
        return -1;
    }
    return UseSkillKeySlot(*this, s, 999) ? -1 : 0;
}

int WinGame::InputMouseMove(WPARAM wParam, LPARAM lParam) {
    const int x = MouseX(lParam), y = MouseY(lParam);
    last_mouse_move_at = timeGetTime();  // the hover waits for the pointer to rest
    pointer_on_map = 0;                  // set again when the move reaches the map
    if (Shown(windows->quit.get())) return windows->quit->OnMouseMove(wParam, lParam);
    if (WorldMap* m = ShownWorldMap(*this)) return m->OnMouseMove(x, y);
    if (MenuDak* dak = OpenModal(*this)) return dak->OnMouseMove(wParam, lParam);
    if (HoverPopupMenus(*this, wParam, lParam)) return 1;

    if (g_mouseDown == 1 && Shown(g_dragWindow)) {
        MenuWindow* w = g_dragWindow;
        if (w->movable == 1) {
            // SetPos keeps the first position as the window's home.
            w->SetPos(w->x + (x - mouse_x), w->y + (y - mouse_y));
            w->redraw = 1;
            if (window_count <= 0 || window_stack[0] != w) w->Show(true);
        } else {
            w->OnMouseMove(wParam, lParam);
        }
        mouse_x = x;
        mouse_y = y;
        return 1;
    }
    mouse_x = x;
    mouse_y = y;

    if (desc_popup) desc_popup->Clear(wParam, lParam);
    MenuWindow* under = WindowAt(*this, x, y);
    LeaveWindowsBut(*this, under);
    if (under) shortcut_bar.hovered = -1;  // a window over the bar takes the pointer
    if (MenuTutorial* t = windows->tutorial.get(); t && t->state != 3 && t->OnMouseMove(wParam, lParam)) return 1;
    if (MenuWindow* w = under) {
        w->OnMouseMove(wParam, lParam);
        // The window that took the move owns what the description popup shows.
        if (desc_popup) desc_popup->subject = w;
        return 1;
    }
    // The open channel list lights the row under the pointer.
    const int channelRow = ChannelRowAt(x, y);
    if (channelRow != channel_selected) {
        channel_selected = channelRow;
        channel_list_dirty = 1;
    }
    if (OnChannelList(x, y)) return 1;
    // The head-up display's buttons (and the shortcut bar's slots) show their tips.
    if (HoverHudButtons(*this, x, y, wParam, lParam)) return 1;
    // The head-up display's numbers (experience, gauges, insignia) take it.
    if (UpdateHudTooltip(x, y)) return 1;
    return HoverGameScreen(x, y);
}

void WinGame::FollowRestingPointer() {
    // Only a pointer left on the open map: not one that a window, a menu or a
    // modal screen opened over since it last moved.
    if (!pointer_on_map || Shown(windows->quit.get()) || ShownWorldMap(*this) || OpenModal(*this)) return;
    if (WindowAt(*this, mouse_x, mouse_y) || OfferOpenMenus([](PopupMenu&) { return 1; })) return;
    HoverMapPoint(mouse_x, mouse_y);
}

int WinGame::HandleLButtonUp(WPARAM wParam, LPARAM lParam) {
    if (WorldMap* m = ShownWorldMap(*this)) return m->OnLButtonUp(MouseX(lParam), MouseY(lParam));
    if (MenuDak* dak = OpenModal(*this)) return dak->OnLButtonUp(wParam, lParam);
    g_mouseDown = 0;
    g_dragWindow = nullptr;
    g_pressX = g_pressY = -1;
    g_leftHeld = 0;
    g_leftHeldTime = 0;
    // The hero stops following the pointer when the walking button is let go.
    if (g_walker.mouse_swap == 0) g_walker.hold_walk = 0;
    MenuItemWnd* items = windows->item_wnd.get();
    if (Shown(items) && items->HitTest(MouseX(lParam), MouseY(lParam))) {
        if (cursor && cursor->mode == kModeShopDrag) {
            // An NPC-shop item dropped on the bag: how many to buy.
            cursor->SetMode(0);
            MenuInputCount& dialog = InputCount(*this);
            dialog.SetMaxCount(30);
            dialog.SetCount(1);
            dialog.on_count = [this](int amount) {
                // The owner and kind recorded when the drag began, the dragged
                // good's number and the shop's total (that one good's price).
                MenuBuy* buy = windows->buy.get();
                if (!buy || buy->drag_index < 0 || buy->drag_index >= MenuBuy::kGoodsRows) return;
                const ShopDragged good{buy->drag_owner, buy->drag_kind, buy->number_goods[buy->drag_index], buy->total};
                if (OnItemWndBuyCount(amount, good) && buy->kind != 0) buy->EmptyGoods();
            };
            dialog.Show(true);
            return 1;
        }
    } else if (cursor && cursor->mode == kModeShopDrag) {
        cursor->SetMode(0);
        cursor->drag_id = 0;
    }
    if (MenuTutorial* t = windows->tutorial.get(); t && t->Capturing() && t->capture) {
        t->OnLButtonUp(wParam, lParam);
        return 1;
    }
    return RouteButtonUp(wParam, lParam);
}

int WinGame::HandleRButtonUp(WPARAM wParam, LPARAM lParam) {
    g_mouseDown = 0;
    g_dragWindow = nullptr;
    g_pressX = g_pressY = -1;
    g_rightDown = 0;
    g_rightHeld = 0;
    g_rightHeldTime = 0;
    if (g_walker.mouse_swap == 1) g_walker.hold_walk = 0;
    // The pet command bar in front takes right releases itself.
    MenuPetCmd* pets = windows->pet_cmd.get();
    if (pets && FrontWindow(*this) == pets) return pets->OnRButtonUp(wParam, lParam);
    return RouteButtonUp(wParam, lParam);
}

// Button releases go to the small buttons, then to the first window under the
// pointer; always taken.
int WinGame::RouteButtonUp(WPARAM wParam, LPARAM lParam) {
    const int x = MouseX(lParam), y = MouseY(lParam);
    for (int i = 0; i < bar_small_count && i < kBarSmallButtons; ++i) {
        MenuButton* b = bar_small_buttons[i];
        if (b && b->HitTest(x, y)) {
            b->OnLButtonUp(wParam, lParam);
            return 1;
        }
    }
    if (chat_box && chat_box->scrolled_back && chat_toggle_button && chat_toggle_button->HitTest(x, y)) {
        chat_toggle_button->OnLButtonUp(wParam, lParam);
        return 1;
    }
    for (PictureButton* b : main_bar_order)
        if (b && b->state == StateButton::kPressed && b->HitTest(x, y)) b->OnLButtonUp(wParam, lParam);
    if (MenuWindow* w = WindowAt(*this, x, y)) w->OnLButtonUp(wParam, lParam);
    return 1;
}

// ---------------------------------------------------------------- keys

int WinGame::InputKeyDown(int key, LPARAM lParam) {
    if (Shown(windows->quit.get())) {
        // The quit dialog stands over everything, the world map included: Esc
        // closes it, and while it stands no other key reaches the game.
        if (key == kVkEscape) windows->quit->Show(false);
        return 1;
    }
    if (WorldMap* m = ShownWorldMap(*this)) return m->OnKeyDown(key);
    if (MenuDak* dak = OpenModal(*this)) {
        // The NPC dialogue drawn over the sect map pages its text.
        if ((key == kVkPageUp || key == kVkPageDown) && Shown(windows->talk.get()) &&
            KeyScrollWindow(windows->talk.get(), mouse_x, mouse_y, key))
            return 1;
        return dak->OnKeyDown(key, lParam);
    }
    // An open popup menu takes its keys (Esc closes it, the arrows and Enter pick).
    if (OfferOpenMenus([key](PopupMenu& m) { return m.OnKeyDown(key); })) return 1;
    if (key == kVkEscape) {
        // The amount dialog in front takes its Esc: it cancels the amount, not
        // the trade or the stall it asks for.
        if (MenuInputCount* dialog = windows->input_count.get();
            dialog && Shown(dialog) && FrontWindow(*this) == dialog) {
            // Its character would reach the trade once the dialog is gone.
            if (swallow_next_char) swallow_next_char();
            return dialog->OnKeyDown(key, lParam);
        }
        // The stall and the trade take Esc wherever they stand in the stack.
        if (Shown(windows->sell.get())) return windows->sell->OnKeyDown(key, lParam);
        if (Shown(windows->exchange.get())) return windows->exchange->OnKeyDown(key, lParam);
    }

    // A window may show or hide others while it handles the key: offer it to the
    // windows as the stack stood when the key came.
    MenuWindow* open[kWindowStackSize];
    const int count = StackCount(*this);
    for (int i = 0; i < count; ++i) open[i] = window_stack[i];
    for (int i = 0; i < count; ++i)
        if (Shown(open[i]) && open[i]->OnKeyDown(key, lParam) == 0) return 1;
    // PageUp and PageDown page the list or text under the pointer, in the
    // topmost window there as the wheel does (the item window stays in front
    // of a trade beside it), else the front window's; the one under the
    // pointer where a window has several (with Shift they page the chat box).
    if ((key == kVkPageUp || key == kVkPageDown) && !ShiftHeld() && count > 0) {
        MenuWindow* paged = Shown(open[0]) ? open[0] : nullptr;
        for (int i = 0; i < count; ++i)
            if (Shown(open[i]) && open[i]->HitTest(mouse_x, mouse_y)) {
                paged = open[i];
                break;
            }
        if (paged && KeyScrollWindow(paged, mouse_x, mouse_y, key)) return 1;
    }
    return GameKeyDown(key, lParam);
}

bool WinGame::WheelOverScene(int px, int py, int delta) {
    if (!windows) return false;
    // The quit dialog stands over everything and scrolls nothing.
    if (Shown(windows->quit.get())) return true;
    if (WorldMap* m = ShownWorldMap(*this)) {
        m->OnWheel(px, py, delta);
        return true;
    }
    if (OpenModal(*this)) {
        // The NPC dialogue drawn over the sect map scrolls its text.
        if (MenuTalk* talk = windows->talk.get(); Shown(talk)) talk->ScrollText(delta);
        return true;
    }
    return false;
}

int WinGame::HandleSysKeyDown(int key, LPARAM lParam) {
    if (Shown(windows->quit.get()) || ShownWorldMap(*this) || OpenModal(*this)) return 1;
    if (key >= kVkF1 && key <= kVkF10) {
        // Alt+F1..F10 act as F1..F10.
        OnKeyDown(key, lParam);
        return -1;
    }
    constexpr int kVkOem3 = 192;  // the key left of 1
    if (key == kVkOem3) {
        // The key left of 1 opens the chat tool bar on its emote panel, or
        // closes the open panel and leaves the bar shown.
        if (!windows->others) windows->others = std::make_unique<MenuOthers>(nullptr, 0, 0, 0, 0);
        if (windows->others->IsShown() && windows->others->panel_mode > 0) {
            windows->others->panel_mode = 0;
        } else {
            windows->others->Show(true);
            windows->others->panel_mode = 1;
        }
        return -1;
    }
    return 0;
}

int WinGame::HandleKeyUp(int key, LPARAM lParam) {
    if (WorldMap* m = ShownWorldMap(*this)) return m->OnKeyUp(key);
    if (MenuDak* dak = OpenModal(*this)) return dak->OnKeyUp(key, lParam);
    if (key == kVkCtrl && cursor && (cursor->mode == kModeCtrlA || cursor->mode == kModeCtrlB))
        cursor->SetMode(kModeCtrlLeave);
    return 0;
}

int WinGame::HandleChar(int ch, LPARAM lParam) {
    if (Shown(windows->quit.get())) return -1;  // nothing is typed behind the quit dialog
    if (WorldMap* m = ShownWorldMap(*this)) return m->OnChar(ch);
    if (MenuDak* dak = OpenModal(*this)) return dak->OnChar(ch, lParam);
    MenuWindow* front = FrontWindow(*this);
    if (MenuInputCount* dialog = windows->input_count.get(); dialog && front == dialog)
        return dialog->OnChar(ch, lParam);
    if (front && front == windows->sell.get() && !windows->sell->name_box->focused)
        return windows->sell->OnChar(ch, lParam);
    // The shop, the point-card market and the book type into their own boxes.
    if (MenuBuy* buy = windows->buy.get(); front && front == buy)
        return TypedOnce(buy->OnChar(ch, lParam), buy->count_box.get());
    if (MenuDianCard* cards = windows->dian_card.get(); front && front == cards)
        return TypedOnce(cards->OnChar(ch, lParam), cards->amount_box.get());
    if (MenuBook* book = windows->book.get(); front && front == book && book->InputActive())
        return TypedOnce(book->OnChar(ch, lParam), book->level_input.get());
    if (front && front == windows->sell.get()) return 0;
    if (Shown(windows->exchange.get())) return windows->exchange->OnChar(ch, lParam);

    constexpr int kCharCtrlC = 3, kCharCtrlS = 19;
    if (ch == kCharCtrlC && CopyIdUnderPointer(*this)) return -1;
    if (ch == kCharCtrlS) {
        SendFormatted("pf 4131.@\r\n");
        return 0;
    }
    if (chat_typing && chat_input) {
        SyncChatFocus(*this);
        const int r = chat_input->OnChar(ch, lParam);
        SyncChatFocus(*this);  // Enter may have sent the line and closed it
        return r;
    }
    return 0;
}

int WinGame::CycleWhisperTarget(int direction) {
    if (!chat_input) return 0;
    char text[ChatInput::kTextSize];
    std::memcpy(text, chat_input->text, sizeof text);
    text[sizeof text - 1] = 0;
    int length = int(std::strlen(text));
    WhisperHistory::Cycle(whisper_history, &whisper_history_head, &whisper_history_cursor, direction, text, &length);
    if (std::strcmp(text, chat_input->text) != 0) chat_input->SetText(text);
    return 0;
}

// ---------------------------------------------------------------- showing, play time

void WinGame::StepTowardScreenPoint(int x, int y) { g_walker.StepTowardScreenPoint(x, y); }
