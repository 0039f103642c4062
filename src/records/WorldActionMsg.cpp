// World records that act on an actor already present: looks, actions, attacks,
// hits and floating numbers, effects, turning and falling, NPC task marks and
// leaving; and the two ways the player's figure goes back to its walk start.
#include <cstdio>
#include <cstring>

#include "control/GameInput.h"
#include "core/DisplayText.h"
#include "platform/Clock.h"
#include "records/WorldCommon.h"
#include "scene/CharOrderTable.h"
#include "scene/GameMap.h"
#include "scene/MapEffectList.h"
#include "scene/NpcTaskTable.h"
#include "scene/Person.h"
#include "scene/PersonScene.h"
#include "scene/RoleAttr.h"
#include "scene/TargetState.h"
#include "scene/WinGame.h"
#include "ui/ChatBox.h"
#include "windows/GameWindows.h"
#include "windows/character/MenuSkill.h"

namespace {

using world::Holds;

// Idle: standing with nothing queued to run.
bool Idle(const Person* p) { return p->CountDir == -1 && (p->action == 0 || p->action == 11 || p->action == 1); }

void Queue(Person* p, int code, int32_t arg) { p->QueueAction(int8_t(uint8_t(code)), arg); }

// The player's figure back on the walk start cell; shared by both rewinds.
void HeroToWalkStart(bool turned) {
    Person* h = g_hero;
    RoleAttr* role = g_roleAttr;
    if (GameMap* map = world::Map()) {
        map->RemoveFromCell(h->x, h->y, h);
        map->RemoveFromCell(h->end_x, h->end_y, h);
    }
    world::JoinCell(h, role->walk_start_x, role->walk_start_y);
    h->x = role->walk_start_x;
    h->y = role->walk_start_y;
    if (turned) h->turned = 1;
}

void AfterRewind(int savedOrigin) {
    world::ShowGame();
    g_hero->LoadImages();
    if (g_game) g_game->ground_origin_x = savedOrigin;
    world::GroundViewCheck(true);
    world::OriginReset();
}

int Ring(int i) { return ((i % Person::kRingSize) + Person::kRingSize) % Person::kRingSize; }

// The ring's steps from `begin` should end on the goal; a mismatch is listed in
// the chat box for the developers.
void CheckPath(int savedBegin) {
    Person* h = g_hero;
    static constexpr int kSteps[8][2] = {{1, 0}, {1, -1}, {0, -1}, {-1, -1}, {-1, 0}, {-1, 1}, {0, 1}, {1, 1}};
    int px = h->cur_x, py = h->cur_y;
    int m = h->begin;
    for (int n = 0; m != h->end && n < Person::kRingSize; ++n, m = Ring(m + 1)) {
        const int d = h->ring[m].code;
        if (d >= 0 && d < 8) {
            px += kSteps[d][0];
            py += kSteps[d][1];
        }
    }
    if (px == h->end_x && py == h->end_y) return;
    ChatBox* chat = g_game ? g_game->chat_box.get() : nullptr;
    if (!chat) return;
    char line[256];
    std::snprintf(line, sizeof line,
                  "run_begin:%d now begin:%d m:%d end:%d cur_x:%d cur_y:%d end_x:%d end_y:%d x1:%d y1:%d", savedBegin,
                  h->begin, m, h->end, h->cur_x, h->cur_y, h->end_x, h->end_y, px, py);
    chat->AddMessage(line, 0);
    for (int i = h->begin, n = 0; i != h->end && n < Person::kRingSize; i = Ring(i + 1), ++n) {
        int32_t word = 0;
        std::memcpy(&word, &h->ring[i], std::min(sizeof word, sizeof h->ring[i]));
        std::snprintf(line, sizeof line, DisplayText("路径%d:%d"), i, word);
        chat->AddMessage(line, 0);
    }
}

}  // namespace

void RewindHeroWalk(int direction, int action) {
    if (!g_hero || !g_roleAttr) return;
    Person* h = g_hero;
    HeroToWalkStart(true);
    const int saved = g_game ? g_game->ground_origin_x : 0;
    world::RecentreWithRedraw(h->x, h->y);
    h->LastDir = direction != 0 ? direction - 1 : h->CountDir;
    h->CountDir = -2;
    const int savedBegin = h->begin;
    h->begin = Ring(g_roleAttr->walk_ring_index);
    h->action = action;
    h->CountChar = 0;
    AfterRewind(saved);
    CheckPath(savedBegin);
}

void ResetHeroToWalkStart() {
    if (!g_hero || !g_roleAttr) return;
    Person* h = g_hero;
    HeroToWalkStart(false);
    h->end_x = h->x;
    h->end_y = h->y;
    const int saved = g_game ? g_game->ground_origin_x : 0;
    world::RecentreWithRedraw(h->x, h->y);
    // The walk it was sent for is void: nothing of it may follow.
    world::DropPendingWalk();
    h->CountDir = -1;
    h->begin = Ring(g_roleAttr->walk_ring_index);
    h->action = 1;
    h->CountChar = 0;
    AfterRewind(saved);
}

// Types 35, 36, 42, 98, 124 and 126.
void HandlePersonLookMsg(RecordView rec) {
    const uint8_t type = rec.U8(1);
    const bool parts = g_newModels != 0;
    size_t need = 7;
    switch (type) {
        case 35: need = parts ? 20 : 12; break;
        case 98: need = 10; break;
        case 124: need = parts ? 12 : 8; break;
        case 126: need = 12; break;
        default: break;
    }
    if (!Holds(rec, need)) return;
    Person* p = world::PersonById(rec.I32(2));
    if (!p) return;
    switch (type) {
        case 35:
            p->cloth = rec.I32(6);
            if (parts && p->is_player != 0) {
                p->extra_part = rec.U16(12);
                p->extra_part2 = rec.U16(16);
                p->tint[4] = world::Colour(rec.U16(18));
                p->tint[6] = world::Colour(rec.U16(10));
                p->tint[7] = world::Colour(rec.U16(14));
            } else {
                p->tint[1] = world::Colour(rec.U16(10));
            }
            break;
        case 36: p->iLife = rec.U8(6); return;
        case 42: p->life_bar = rec.U8(6); return;
        case 98: p->mount = rec.I32(6); break;
        case 124:
            p->weapon = rec.U8(6);
            p->weaponlevel = rec.U8(7);
            if (parts) {
                p->tint[1] = world::Colour(rec.U16(8));
                p->tint[3] = world::Colour(rec.U16(10));
            }
            break;
        default:  // 126
            p->hair = rec.U16(6);
            if (parts) {
                p->tint[5] = world::Colour(rec.U16(8));
            } else {
                p->tint[1] = world::Colour(rec.U16(8));
                p->tint[2] = world::Colour(rec.U16(10));
            }
            break;
    }
    p->LoadImages();
    if (p == g_hero) world::HeroLookChanged();
}

// Type 64: an action code.
void HandlePersonActionCodeMsg(RecordView rec) {
    if (!Holds(rec, 11)) return;
    Person* p = world::PersonById(rec.I32(2));
    if (!p) return;
    const int32_t arg = rec.I32(6);
    const uint8_t code = rec.U8(10);
    switch (code) {
        case 90: --p->raise_count; return;
        case 94:
            ++p->raise_count;
            Queue(p, p->weapon + 9, arg);
            return;
        case 154: p->status = 3; return;
        case 0:
        case 11:
        case 3:
        case 1:
        case 4:
            p->status = code;
            p->status_time = timeGetTime();
            break;
        case 6:
        case 9:
        case 7:
            p->status = 11;
            p->status_time = timeGetTime();
            break;
        default: break;
    }
    Queue(p, p->weapon + code, arg);
}

// Types 65 and 66: an attack and its hits, then the kind and the target.
void HandleAttackMsg(RecordView rec) {
    const int n = rec.N();
    // Shorter records hold no kind and target after the entries.
    if (n < 15 || !Holds(rec, size_t(n))) return;
    const int hits = (n - 15) / 2;
    const int32_t attackerId = rec.I32(2);
    const int32_t skill = rec.I32(6);
    const int kind = rec.U8(size_t(n - 5));
    const int32_t targetId = rec.I32(size_t(n - 4));
    const int unarmed = rec.U8(1) == 66 ? 1 : 0;
    g_personScene.pending_hits += hits;
    auto attack = [&](Person* p) {
        p->QueueActionToward(int8_t(kind + 9), targetId, skill);
        for (int i = 1; i <= hits; ++i) {
            const size_t e = 10 + size_t(i - 1) * 2;
            p->QueueAttack(rec.U8(e), hits, i, rec.U8(e + 1), unarmed, skill, targetId);
        }
    };
    if (g_hero && g_hero->id == attackerId) {
        // An attack of the player's own ends following; an attack order stays.
        world::StopFollowing(false);
        attack(g_hero);
        return;
    }
    Person* p = world::PoolPersonById(attackerId);
    if (!p) return;
    attack(p);
    if (g_hero && g_hero->id == targetId && p->iFlag < 3) {
        const bool valid =
            g_targetPerson && g_targetPerson->id >= 1 && g_targetPerson->id == g_targetId && !g_targetPerson->if_die;
        // The attacker becomes the player's target, as a click on it would.
        if (!valid) game_input::SelectAndTarget(p);
    }
}

// Type 72: a hit number and the hit effect, turned toward the attacker.
void HandleHitNumberMsg(RecordView rec) {
    if (!Holds(rec, 16)) return;
    Person* target = world::PersonById(rec.I32(2));
    if (!target) return;
    target->AddFloatingNumber(rec.I16(6), 0, 0);
    if (target->CountDir == -1 && target->status != 54 && target->status != 91 && target->cloth == 99)
        Queue(target, target->weapon + 12, 0);
    Person* attacker = world::PersonById(rec.I32(9));
    if (!attacker) return;
    int effect = rec.U16(13);
    int layer = 2;
    if (effect == 9072) {
        const int dx = (attacker->cur_x - target->cur_x) * 48;
        const int dy = (attacker->cur_y - target->cur_y) * 32;
        if (dx == 0) {
            if (dy > 0)
                effect = 7077, layer = 1;
            else if (dy < 0)
                effect = 7073;
        } else {
            const int s = dy * 100 / dx;
            static constexpr int kRight[5] = {7077, 7078, 7071, 7072, 7073};
            static constexpr int kLeft[5] = {7073, 7074, 7075, 7076, 7077};
            const int band = s >= 233 ? 0 : s >= 42 ? 1 : s >= -42 ? 2 : s >= -233 ? 3 : 4;
            effect = dx > 0 ? kRight[band] : kLeft[band];
            layer = (dx > 0 ? band <= 1 : band >= 3) ? 1 : 2;
        }
    }
    for (int i = 0; i < Person::kMagicSlots; ++i) {
        if (target->magic[i] != 0) continue;
        target->magic[i] = world::PerformSlot(effect);
        target->magic_tick[i] = 0;
        target->mcount[i] = rec.U8(15);
        target->mflag[i] = 1;
        target->magic_layer[i] = layer;
        return;
    }
}

// Types 74, 104, 109 and 112: a floating number.
void HandleFloatNumberMsg(RecordView rec) {
    if (!Holds(rec, 8)) return;
    const uint8_t type = rec.U8(1);
    const int32_t id = rec.I32(2);
    if (type == 74 && id <= 0) return;
    Person* p = world::PersonById(id);
    if (!p) return;
    const int kind = type == 109 ? 2 : type == 112 ? 1 : 0;
    p->AddFloatingNumber(rec.I16(6), kind, type == 74 ? 1 : 0);
}

// Type 79: effects laid on the map at one cell, all started or all stopped.
void HandleMapEffectsMsg(RecordView rec) {
    const int n = rec.N();
    if (n < 7 || !Holds(rec, size_t(n))) return;
    const int x = rec.I16(2), y = rec.I16(4);
    const int on = rec.U8(size_t(n - 1));
    const int count = (n - 7) / 4;
    for (int e = 0; e < count; ++e) {
        const size_t at = 6 + size_t(e) * 4;
        g_mapEffects.SetMapEffect(g_personScene.perform, x, y, rec.U16(at), on, rec.U8(at + 2), rec.U8(at + 3));
    }
}

// Type 94: the server turns a person.
void HandlePersonTurnMsg(RecordView rec) {
    if (!Holds(rec, 7)) return;
    Person* p = world::PersonById(rec.I32(2));
    if (!p || (p != g_hero && p->id < 0)) return;
    const int dir = rec.I8(6);
    if (Idle(p)) {
        p->LastDir = dir - 1;
        p->turned = 1;
    } else {
        Queue(p, 9 + dir, 0);
    }
}

// Type 95: a person falls.
void HandlePersonFallMsg(RecordView rec) {
    if (!Holds(rec, 11)) return;
    const int32_t id = rec.I32(2);
    const int dir = rec.U8(6);
    const int32_t killer = rec.I32(7);
    auto fallNow = [dir](Person* p) {
        p->LastDir = dir - 1;
        p->action = 3;
        p->CountChar = 0;
        p->status = 3;
        p->LoadImages();
    };
    if (g_hero && g_hero->id == id) {
        Person* h = g_hero;
        if (Idle(h)) {
            fallNow(h);
        } else if (g_roleAttr && g_roleAttr->walk_pending == 1) {
            RewindHeroWalk(dir, 6);
        } else {
            h->QueueActionToward(int8_t(dir + 9), killer, 0);
            Queue(h, h->weapon + 3, 0);
        }
        return;
    }
    Person* p = world::PoolPersonById(id);
    if (!p) return;
    if (Idle(p)) {
        fallNow(p);
    } else {
        Queue(p, dir + 9, 0);
        Queue(p, p->weapon + 3, 0);
    }
}

// Type 111: looping effects switched on or off.
void HandlePersonMagicMsg(RecordView rec) {
    const int n = rec.N();
    if (n < 7 || !Holds(rec, size_t(n))) return;
    Person* p = world::PersonById(rec.I32(2));
    if (!p) return;
    const int flag = rec.U8(size_t(n - 1));
    const int count = (n - 7) / 4;
    for (int e = 0; e < count; ++e) {
        const size_t at = 6 + size_t(e) * 4;
        int id = rec.U16(at);
        const int mcount = rec.U8(at + 2);
        int layer = rec.U8(at + 3);
        if (id == 9002) {
            p->iBusy = flag ? 1 : 0;
            // A busy figure neither follows nor attacks.
            if (p == g_hero && flag) world::EndFollowAndAttack();
        } else if (id == 9072) {
            id = 7071 + (p->cur_dir + 3) % 8;
            if (id >= 7076) layer = 1;
        } else if (id == 9000) {
            p->SetHidden(flag ? 1 : 0);
            if (p == g_hero && g_roleAttr) g_roleAttr->hidden_mode = flag ? 1 : 2;
            // The player's hiding ended: the hiding skill's cooldown runs into its tail.
            if (p == g_hero && !flag && g_game && g_game->windows->skill) g_game->windows->skill->StartCooldown(3631);
            // A hidden actor can no longer stay locked by the right button.
            if (flag && p != g_hero && p->id > 0 && g_game && g_game->locked_person == p) {
                g_game->locked_person = nullptr;
                g_game->locked_id = -1;
            }
            continue;
        } else if (id == 32540 || id == 41710) {
            id = id + 1 + (p->cur_dir + 3) % 8;
        } else if (id == 32930) {
            for (int k = 32931; k <= 32938; ++k) p->SetMagic(k, mcount, flag, k >= 32933 && k <= 32935 ? 1 : 2);
            continue;
        }
        const int s = world::PerformSlot(id);
        int match = -1, free = -1;
        for (int i = 0; i < Person::kMagicSlots; ++i) {
            const int m = p->magic[i];
            if (m == s || (m / 10 == 3254 && s / 10 == 3254) || (m / 10 == 4171 && s / 10 == 4171)) {
                match = i;
                break;
            }
            if (free < 0 && m == 0) free = i;
        }
        const int i = match >= 0 ? match : flag ? free : -1;
        if (i < 0) continue;
        if (flag) {
            p->magic[i] = s;
            p->magic_tick[i] = 0;
            p->mcount[i] = mcount;
            p->mflag[i] = flag;
            p->magic_layer[i] = layer;
        } else {
            p->magic[i] = p->magic_tick[i] = p->mcount[i] = p->mflag[i] = p->magic_layer[i] = 0;
        }
    }
}

// Types 113 and 114: the task records of an NPC on the map, or of one the
// table keeps until it appears.
void HandleNpcTaskMsg(RecordView rec) {
    if (!Holds(rec, 7)) return;
    const int32_t npc = rec.I32(2);
    const int level = rec.U8(6);
    auto fill = [&](NpcTaskRecord* records, int32_t& count) {
        if (count >= 0 && count < Person::kTaskRecords && records[count].level == 0) records[count++].level = level;
        if (count <= 0 || count > Person::kTaskRecords) return;
        NpcTaskRecord& last = records[count - 1];
        std::memset(last.codes, 0, sizeof last.codes);
        const size_t codes = rec.N() > 7 ? (rec.N() - 7) / 2 : 0;
        for (size_t i = 0; i < codes && i < std::size(last.codes); ++i) last.codes[i] = rec.I16(7 + 2 * i);
    };
    if (rec.U8(1) == 114) {
        NpcTaskEntry* entry = g_npcTaskTable.Take(npc);
        if (!entry) return;
        fill(entry->records, entry->count);
        if (Person* p = world::PoolPersonById(npc)) p->UpdateNpcMarkFromTable(npc);
        return;
    }
    Person* p = nullptr;
    for (Person* q : g_persons) {
        if (!q) break;
        if (q->id == npc) {
            p = q;
            break;
        }
    }
    if (!p) return;
    fill(p->tasks, p->task_count);
    const int roleLevel = g_roleAttr ? g_roleAttr->level : 0;
    for (int r = 0; r < p->task_count && r < Person::kTaskRecords; ++r) {
        if (p->tasks[r].level > roleLevel) continue;
        for (int32_t code : p->tasks[r].codes) {
            if (code == 0) continue;
            if (code == 32 || !g_roleAttr || !g_roleAttr->TaskFlag(code)) break;
            p->RaiseNpcTask(code);
        }
    }
    p->UpdateNpcMark();
}

// Type 120: a person goes, at once or after its last effects.
void HandlePersonGoneMsg(RecordView rec) {
    const int n = rec.N();
    if (n < 6 || !Holds(rec, size_t(n))) return;
    Person* p = world::PoolPersonById(rec.I32(2));
    if (!p) return;
    if (g_personScene.persons_made > 0) --g_personScene.persons_made;
    if (n == 6) {
        world::LeaveCells(p);
        p->id = -1;
        return;
    }
    if (n < 10) return;
    const int entries = n == 10 ? 1 : (Holds(rec, 14) ? 2 : 1);
    int last = 0;
    for (int i = 0; i < entries; ++i) {
        const size_t at = 6 + size_t(i) * 4;
        last = world::PerformSlot(rec.U16(at));
        p->next_magic[i] = last;
        p->next_mcount[i] = rec.U8(at + 2);
        p->next_type[i] = rec.U8(at + 3);
        if (i == 0 && last == 10003) {
            p->status = 3;
            Queue(p, p->weapon + 3, 0);
        }
    }
    p->next_tick[0] = 0;
    if (entries == 1) p->next_magic[1] = 65535;
    p->if_die = 1;
    if (last < 100) world::LeaveCells(p);
}
