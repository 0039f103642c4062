#include "control/MapActions.h"

#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>

#include "control/SkillUse.h"
#include "control/Walking.h"
#include "core/Config.h"
#include "core/DisplayText.h"
#include "core/InputState.h"
#include "engine/WObject.h"
#include "engine/WSpriteLine.h"
#include "net/SendLine.h"
#include "platform/Clock.h"
#include "scene/CellList.h"
#include "scene/GameCursor.h"
#include "scene/GameMap.h"
#include "scene/ItemIcons.h"
#include "scene/PathFinder.h"
#include "scene/Person.h"
#include "scene/PersonPaint.h"
#include "scene/PersonScene.h"
#include "scene/RoleAttr.h"
#include "scene/TargetState.h"
#include "scene/WalkDriver.h"
#include "scene/WinGame.h"
#include "ui/TcbImage.h"
#include "ui/TcpSpriteSet.h"
#include "windows/GameWindows.h"
#include "windows/info/FirstTimeHints.h"
#include "windows/info/MenuTalk.h"

namespace mapact {

bool AltHeld() { return g_keyMods && g_keyMods->alt; }
bool CtrlHeld() { return g_keyMods && g_keyMods->ctrl; }
bool ShiftHeld() { return g_keyMods && g_keyMods->shift; }
bool IsOwn(const Person* p) { return p && (p == g_hero || p->iFlag == 1); }

bool CellAt(int px, int py, int* q, int* r) {
    if (!g_hero) return false;
    *q = (g_hero->x * 48 + px - 406) / 48;
    *r = (g_hero->y * 32 - py + 318) / 32;
    return true;
}

void ScreenAnchor(const Person& p, int* u, int* t) {
    if (p.iFlag == 1 || !g_hero) {
        *u = kHeroAnchorX;
        *t = kHeroAnchorY;
        return;
    }
    // The view's pixel shift while the player steps between cells.
    const int shiftX = g_personScene.view_base_x - g_personScene.view_x;
    const int shiftY = g_personScene.view_base_y - g_personScene.view_y;
    *u = (p.x - g_hero->x) * 48 - p.deltax + shiftX + kHeroAnchorX;
    *t = (g_hero->y - p.y) * 32 - p.deltay + shiftY + kHeroAnchorY;
}

bool InBody(const Person& p, int px, int py) {
    int u = 0, t = 0;
    ScreenAnchor(p, &u, &t);
    // NPCs drawn by a whole-body model outside 2000..2999 are larger.
    const bool large = p.is_player == 0 && p.cType == kNpcType && (p.hair < 2000 || p.hair > 2999);
    const int hw = large ? 35 : 16, h = large ? 82 : 65;
    return px >= u - hw && px < u + hw && py >= t - h && py < t;
}

namespace {

// Half the width of the actor's stall sign: 7 pixels a byte of its name.
int SignHalfWidth(const Person& p) { return int(strnlen(p.shopname, sizeof p.shopname)) * 7 / 2; }

}  // namespace

bool OnStallSign(const Person& p, int px, int py) {
    // The sign as the last frame drew it (raised over a nearer actor's name
    // when they met): every point of it counts.
    const LabelBox* drawn = g_personPaint.PlacedOf(p.shopname, false);
    if (!drawn) drawn = g_personPaint.PlacedOf(p.shopname, true);
    if (drawn) {
        const int cx = px + g_personScene.view_x, cy = py + g_personScene.view_y;
        if (cx >= drawn->left && cx < drawn->right && cy >= drawn->top && cy < drawn->bottom) return true;
    }
    int u = 0, t = 0;
    ScreenAnchor(p, &u, &t);
    const int w = SignHalfWidth(p);
    return px >= u - w - 25 && px < u + w + 25 && py >= t - 128 && py < t - 105;
}

bool OnSignLabel(const Person& p, int px, int py) {
    int u = 0, t = 0;
    ScreenAnchor(p, &u, &t);
    const int w = SignHalfWidth(p);
    return px >= u - w - 25 && px < u + w + 25 && py >= t - 152 && py < t - 122;
}

bool SpriteCovers(const WSprite& sprite, int dx, int dy) {
    const int x = dx + sprite.AnchorX(), y = dy + sprite.AnchorY();
    if (x < 0 || x >= sprite.GetW()) return false;
    const uint8_t* line = sprite.LineStart(y);
    if (!line) return false;
    struct Probe {
        bool hit = false;
        void Run(int, int, uint8_t, unsigned alpha) { hit = hit || alpha > 0; }
        void Literal(int, int, const uint8_t*) { hit = true; }
    } probe;
    DecodeSpriteLine(line, sprite.Data() + sprite.Size(), x, x + 1, probe);
    return probe.hit;
}

bool IsDrawn(const Person& p) { return !p.hidden2 || IsOwn(&p); }

bool FigureCovers(const Person& p, int px, int py) {
    // The figures the map draws whole (not the hidden players' stall signs,
    // the rushes and after-images drawn apart, or arrivals).
    if (p.id == -1 || p.iFlag >= 3 || p.rush > 0 || p.cType == 64 || !IsDrawn(p)) return false;
    if (!g_personScene.show_players && p.is_player >= 1 && !IsOwn(&p)) return false;
    int u = 0, t = 0;
    ScreenAnchor(p, &u, &t);
    const int frame = std::clamp<int32_t>(p.cur_frame, 0, std::max<int32_t>(p.maxframe, 1) - 1);
    for (int layer : p.order) {
        if (layer < 0 || layer >= Person::kLayers || p.counts[layer] == 0) continue;
        const TcpSpriteSet* set = p.LayerSet(layer);
        const WSprite* f = set && set->frames ? set->Frame(p.cur_dir, frame) : nullptr;
        if (f && SpriteCovers(*f, px - u, py - t)) return true;
    }
    return false;
}

void SendFormatted(const char* format, ...) {
    va_list args;
    va_start(args, format);
    SendLineV("\r\n", format, args);
    va_end(args);
}

}  // namespace mapact

using namespace mapact;

namespace {

constexpr int kPickReach = 3;                              // cells from the player's goal a pick-up reaches
constexpr int kDigitLimit = PathFinder::kDigitBuffer - 1;  // digits of one route, NUL kept
constexpr char kWalkStartEcho[] = "你发送了走路指令1,起点坐标%d,%d";
constexpr char kWalkEndEcho[] = "终点坐标为%d,%d";

GameMap* Map() { return g_personScene.map; }

bool InReach(int q, int r) {
    return std::abs(q - g_hero->end_x) <= kPickReach && std::abs(r - g_hero->end_y) <= kPickReach;
}

void SendGet(int x, int y) { SendFormatted("get %d %d", x, y); }

// The route from the player's goal cell to (x, y): at most kDigitLimit digits.
int Route(int x, int y, char* digits) {
    std::memset(digits, 0, PathFinder::kDigitBuffer);
    GameMap* map = Map();
    if (!map) return 0;
    g_walker.Finder().Search(*map, g_hero->end_x, g_hero->end_y, x, y, digits, kDigitLimit);
    return int(strnlen(digits, PathFinder::kDigitBuffer));
}

// A walk toward what a click chose: the first walk_step_limit digits now; the
// rest is not kept, the per-step driver walks on toward the target.
void WalkToward(const char* digits, int n) {
    const int limit = g_walker.walk_step_limit > 0 ? g_walker.walk_step_limit : 1;
    if (n > limit) {
        std::memset(g_pendingPath, 0, sizeof g_pendingPath);
        g_pendingPathIndex = 0;
    }
    if (g_walkMessage) {
        char text[96];
        std::snprintf(text, sizeof text, DisplayText(kWalkStartEcho), int(g_hero->end_x), int(g_hero->end_y));
        g_personScene.Message(text);
    }
    g_walker.SendWalk(digits, n, limit, false, DisplayText(kWalkEndEcho));
}

// The per-step driver attacks (or keeps attacking, `repeat`) once the player
// stands next to the target.
void SetAttackFollowUp(Person& target, bool repeat) {
    g_walker.attack_target_id = target.id;
    g_walker.walk_target = target.id;
    g_walker.attack_repeat = repeat ? 1 : 0;
    g_walkDriver.attack_on = target.id;
    g_walkDriver.follow_person = &target;
    g_walkDriver.attack_stage = repeat ? 1 : 0;
}

void ClearAttackFollowUp() {
    g_walker.attack_target_id = g_walker.walk_target = g_walker.attack_repeat = 0;
    g_walkDriver.attack_on = g_walkDriver.attack_stage = 0;
    g_walkDriver.follow_person = nullptr;
}

// Players are named by their number, everything else by its object id.
void SendAttackLine(const Person& target) {
    if (g_hero->maxframe <= 2) return;
    if (target.is_player >= 1)
        SendFormatted("kill %d", int(target.real_id));
    else
        SendFormatted("kill %x#", uint32_t(target.id));
}

// Turns the player toward cell (q, r) and sends action 11.
void TurnToward(int q, int r) {
    const int dx = q - g_hero->cur_x, dy = r - g_hero->cur_y;
    const char digit = Walker::DirectionToward(Walker::kHeroScreenX + dx, Walker::kHeroScreenY - dy);
    if (!g_checkMap) SendFormatted("go >%c", digit);
    g_walker.last_move_time = timeGetTime();
    if (!g_checkMap) SendFormatted("act 11");
}

void Attack(Person& target) {
    Person& hero = *g_hero;
    const RoleAttr* role = g_roleAttr;
    if (hero.if_die || target.if_die || !IsAttackTarget(&target) || !role || role->stall_open || hero.rush) return;
    // Attribute 145: the server lets the player strike from where it stands.
    if (role->attack_on_click) {
        SendAttackLine(target);
        return;
    }
    char digits[PathFinder::kDigitBuffer];
    int n = Route(target.end_x, target.end_y, digits);
    // The walk ends beside the target: its last step would enter the target's
    // own cell, where the player's figure hides it from the next click.
    if (n > 0) digits[--n] = '\0';
    const bool repeat = ShiftHeld();
    if (repeat)
        SetAttackFollowUp(target, true);
    else
        g_walker.attack_repeat = g_walkDriver.attack_stage = 0;
    if (n == 0) {
        SendAttackLine(target);
        return;
    }
    const bool beside = std::abs(hero.end_x - target.end_x) < 2 && std::abs(hero.end_y - target.end_y) < 2;
    if (!g_walker.WalkDue(timeGetTime())) {
        // A walk line went out a moment ago. Beside the target the blow goes
        // now; farther off a blow would not reach, so the per-step driver walks
        // up and strikes once the next walk is due.
        if (beside)
            SendAttackLine(target);
        else
            SetAttackFollowUp(target, repeat);
        return;
    }
    WalkToward(digits, n);
    SetAttackFollowUp(target, repeat);
    if (beside) {
        SendAttackLine(target);
        if (!repeat) ClearAttackFollowUp();
    }
}

void WalkToItem(const Person& item) {
    char digits[PathFinder::kDigitBuffer];
    const int n = Route(item.x, item.y, digits);
    if (n == 0 || !g_walker.WalkDue(timeGetTime())) return;
    // The per-step driver picks the item up on arrival.
    g_walker.pickup_x = g_walkDriver.pickup_x = item.x;
    g_walker.pickup_y = g_walkDriver.pickup_y = item.y;
    WalkToward(digits, n);
}

// A command word of the cursor with a character: players by number, others by id.
void SendCharCommand(const char* word, const Person& p, bool playersFromOne) {
    const bool player = playersFromOne ? p.is_player >= 1 : p.is_player != 0;
    if (player)
        SendFormatted("%s %d", word, int(p.real_id));
    else
        SendFormatted("%s %x#", word, uint32_t(p.id));
}

// Another figure on the cell whose body lies under the point and that a click
// may take (not an actor in action 3; another player only while clicks reach
// players); none when there is no such figure.
Person* SharingFigure(const CellList& cell, int px, int py) {
    for (const CellNode* n = cell.first.get(); n; n = n->next.get()) {
        Person* p = n->person;
        if (!p || p->iFlag == 3 || IsOwn(p) || !IsDrawn(*p) || p->action == 3 || !InBody(*p, px, py)) continue;
        if (p->iFlag != 2 || p->is_player == 0 || g_clickPlayers == 1) return p;
    }
    return nullptr;
}

// The figure drawn at the point that a press may take, the one in front (its
// feet lowest on the screen) where figures overlap: a tall figure's head, a
// walking one between its cells, the part of one showing above the bars.
Person* DrawnFigureAt(int px, int py) {
    Person* found = nullptr;
    int front = 0;
    for (Person* p : g_persons) {
        if (!p || IsOwn(p) || p->action == 3 || (p->iFlag == 2 && p->is_player != 0 && g_clickPlayers != 1)) continue;
        if (!FigureCovers(*p, px, py)) continue;
        int u = 0, t = 0;
        ScreenAnchor(*p, &u, &t);
        if (!found || t > front) {
            found = p;
            front = t;
        }
    }
    return found;
}

}  // namespace

bool WinGame::SparedByAttackMode(const Person& p) const {
    return attack_mode == kPeacefulAttackMode && p.is_player > 0 && !IsOwn(&p);
}

Person* WinGame::PersonAtPoint(int px, int py) {
    GameMap* map = Map();
    int q = 0, r = 0;
    if (!map || !CellAt(px, py, &q, &r)) return nullptr;
    if (!AltHeld())
        if (Person* drawn = DrawnFigureAt(px, py)) return drawn;
    if (AltHeld()) {
        // With Alt the names show: the own figure's column, then the labels.
        if (g_hero->x == q && g_hero->y >= r - 2 && g_hero->y <= r) return g_hero;
        Person* preferred = nullptr;
        Person* candidate = nullptr;
        bool done = false;
        for (int row = r + 2; row >= r && !done; --row) {
            const CellList* cell = map->Cell(q, row);
            if (!cell) continue;
            bool head = true;
            for (const CellNode* n = cell->first.get(); n && !done; n = n->next.get(), head = false) {
                Person* p = n->person;
                if (!p || IsOwn(p) || !IsDrawn(*p)) continue;
                int u = 0, t = 0;
                ScreenAnchor(*p, &u, &t);
                bool hit = InBody(*p, px, py);
                if (!hit && p->shopflag == 1)
                    hit = head ? OnSignLabel(*p, px, py) : px >= u - 16 && px < u + 16 && py >= t - 152 && py < t;
                if (!hit) continue;
                if (p->is_player != 0 && g_clickPlayers == 1) return p;
                if (p->cType >= 160) {
                    if (!preferred) preferred = p;
                } else if (!candidate) {
                    candidate = p;
                } else {
                    done = true;
                }
            }
        }
        const auto pickable = [](const Person* p) { return p && (p->is_player == 0 || g_clickPlayers != 0); };
        if (pickable(preferred)) return preferred;
        if (pickable(candidate)) return candidate;
    }
    for (int row = r - 4; row <= r + 4; ++row) {
        for (int col = q - 4; col <= q + 4; ++col) {
            const CellList* cell = map->Cell(col, row);
            if (!cell) continue;
            for (const CellNode* n = cell->first.get(); n; n = n->next.get()) {
                Person* p = n->person;
                if (!p || p->iFlag == 3 || !IsDrawn(*p)) continue;
                if (InBody(*p, px, py)) {
                    // A figure on the player's own cell is drawn behind the
                    // player's: a click on the player's body there means it.
                    if (IsOwn(p))
                        if (Person* other = SharingFigure(*cell, px, py)) return other;
                    if ((IsOwn(p) || p->is_player == 1 || p->is_player == 2) && g_clickPlayers == 1) return p;
                    // Another player while clicks pass through players is not
                    // taken by its body; an actor in action 3 never is.
                    if (p->action != 3 && (p->iFlag != 2 || p->is_player == 0)) return p;
                }
                if (p->shopflag == 1 && OnStallSign(*p, px, py)) {
                    p->shoptrans = 1;
                    p->changed = 1;
                    return p;
                }
            }
            for (const CellNode* n = cell->first.get(); n; n = n->next.get()) {
                Person* item = n->person;
                if (!item || item->iFlag != 3) continue;
                const TcbImage* icon = FindItemIcon(item->item_icon);
                if (!icon || !icon->HasPicture()) continue;
                const WSprite& s = icon->sprite;
                int u = 0, t = 0;
                ScreenAnchor(*item, &u, &t);
                if (px >= u - s.AnchorX() && py >= t - s.AnchorY() && px <= u - s.AnchorX() + s.GetW() &&
                    SpriteCovers(s, px - u, py - t))
                    return item;
            }
        }
    }
    // A sign raised high over its keeper (above a neighbour's name) may stand
    // beyond the cells searched around the point: it is still the keeper's.
    for (Person* p : g_persons) {
        if (p && p->id != -1 && p->shopflag == 1 && p->iFlag != 3 && IsDrawn(*p) && OnStallSign(*p, px, py)) {
            p->shoptrans = 1;
            p->changed = 1;
            return p;
        }
    }
    return nullptr;
}

bool WinGame::PickUpAround() {
    GameMap* map = Map();
    if (!map || !g_hero) return false;
    bool sent = false;
    // The same seven by seven cells the hunt picks up from.
    constexpr int kReach = WalkDriver::kPickupReach;
    for (int x = g_hero->x - kReach; x <= g_hero->x + kReach; ++x) {
        for (int y = g_hero->y - kReach; y <= g_hero->y + kReach; ++y) {
            const CellList* cell = map->Cell(x, y);
            if (!cell || !cell->extra) continue;
            SendGet(x, y);
            sent = true;
        }
    }
    return sent;
}

bool WinGame::ClickMap(int px, int py) {
    GameMap* map = Map();
    int q = 0, r = 0;
    if (!map || !cursor || !CellAt(px, py, &q, &r)) return false;
    Person& hero = *g_hero;
    MenuTalk* talk = windows ? windows->talk.get() : nullptr;
    if (talk && talk->IsShown()) {
        talk->Show(false);
        return true;
    }
    if (cursor->mode == kModePickUp && InReach(q, r)) {
        SendGet(q, r);
        cursor->SetMode(kModePickUpLeave);
        return true;
    }
    if (cursor->mode == kModeCarriedItem) cursor->SetMode(kModePlain);
    if (cursor->mode == kModePlain && AltHeld()) {
        const CellList* cell = map->Cell(q, r);
        if (cell && cell->extra) {
            SendGet(cell->extra->x, cell->extra->y);
            return true;
        }
    }
    if (cursor->mode == kModeCellCommand2) {
        SendFormatted("%s %d,%d", cursor->command, q, r);
        cursor->SetMode(kModePlain);
        // No record of a last used skill is kept beyond the key slots' own.
        if (area_select.active) area_select.SetActive(false);
        return true;
    }
    if (CtrlHeld() && g_checkMap && g_walker.block_brush > 0) {
        map->SetBlock(q, r, g_walker.block_brush);
        g_walker.NoteBlockingEdited();
        return true;
    }

    Person* p = PersonAtPoint(px, py);
    // Hidden players pass the pointer through, but their stall signs still
    // show and still open the stall.
    if (p && p->iFlag == 2 && p->is_player > 0 && g_clickPlayers == 0 && !(p->shopflag && OnStallSign(*p, px, py)))
        p = nullptr;
    if (!p) {
        const CellList* cell = map->Cell(q, r);
        p = cell ? cell->extra : nullptr;
    }
    int mode = cursor->mode;
    // A sword cursor left over from a monster does not strike a spared player.
    if ((mode == kModeAttack || mode == kModeAttackEntry) && p && SparedByAttackMode(*p)) mode = kModePlain;
    if (mode == kModeCellCommand) {
        SendFormatted("%s %d,%d", cursor->command, p ? int(p->x) : q, p ? int(p->y) : r);
        cursor->SetMode(kModePlain);
        return true;
    }
    if (!p) {
        if (mode != kModePlain && mode != kModeWalkMarker) cursor->LeaveMode();
        if (hero.if_die || hero.iBusy) return true;
        if (!ShiftHeld()) return false;
        if (hero.action == 1 || hero.action == 11) TurnToward(q, r);
        return true;
    }
    if (p->iFlag == 3) {
        if (InReach(q, r)) {
            SendGet(p->x, p->y);
            cursor->SetMode(kModePickUpLeave);
            return true;
        }
        if ((g_roleAttr && g_roleAttr->stall_open) || hero.rush) return true;
        WalkToItem(*p);
        return true;
    }
    // Leaves a waiting command; a menu command typed on the chat line ends its typing.
    const auto leaveMode = [this] {
        if (cursor->mode == kModeChatCommand) chat_typing = 0;
        cursor->LeaveMode();
    };
    if (p->hidden2) {
        leaveMode();
        return true;
    }
    if (p->iFlag < 3) {
        g_selectedPerson = g_targetPerson = p;
        g_selectedId = g_targetId = p->id;
        if (p->is_player > 0) ShowFirstClickPlayerHint();
    }
    if (CtrlHeld() && (mode == kModeLook || mode == kModeLookEntry) && p->is_player > 0) {
        SendFormatted("desc user %d", int(p->real_id));
        return true;
    }
    if (mode == kModePlain || mode == kModeTalk || mode == kModeTalkEntry) {
        if (p->cType == kNpcType) {
            if (!windows->talk) windows->talk = std::make_unique<MenuTalk>(nullptr, 0, 0, 0, 0);
            windows->talk->SetPortrait(p->hair);
            SendFormatted("look %x#", uint32_t(p->id));
            return true;
        }
        if (mode == kModePlain && IsOwn(p) && hero.if_die) {
            SendFormatted("desc me");
            return true;
        }
    }
    if ((ShiftHeld() || p->cType != kNpcType) && (mode == kModeAttack || mode == kModeAttackEntry) &&
        p->shopflag == 0) {
        Attack(*p);
        return true;
    }
    switch (mode) {
        case kModePlain:
            if (IsOwn(p) && hero.if_die)
                SendFormatted("desc me");
            else if (p->is_player < 1)
                SendFormatted("look %x#", uint32_t(p->id));
            else if (p->shopflag && OnStallSign(*p, px, py) && IsOwn(p))
                SendFormatted("store");
            else if (p->shopflag && OnStallSign(*p, px, py))
                SendFormatted("list %d", int(p->real_id));
            else
                SendFormatted("look %d", int(p->real_id));
            break;
        case kModeSkillTarget:
            // A blow or a pet's strike passes over the player and his pets: it
            // waits for a press on another figure.
            if (AimsAtFoesOnly(cursor->command) && !IsAttackTarget(p)) break;
            SendCharCommand(cursor->command, *p, false);
            cursor->SetMode(kModePlain);
            // No record of a last used skill is kept beyond the key slots' own.
            FollowAimedSkill(*this);
            break;
        // Give, invite and the character commands: the left press's own step
        // for them runs the same code.
        case kModeGive:
        case kModeTeamInvite:
        case kModeTeamInviteEntry:
        case kModeCharCommand:
        case kModeCharCommand2: PressCursorCommandOn(p); break;
        case kModeDeadSelf:
        case kModeDeadSelfEntry: break;
        default: leaveMode(); break;
    }
    return true;
}
