#include "records/HandleWorldMsg.h"

#include <cstdio>
#include <cstring>

#include "control/Companions.h"
#include "core/Audio.h"
#include "core/Charset.h"
#include "core/Config.h"
#include "core/EditFocus.h"
#include "core/Utf8.h"
#include "platform/Clock.h"
#include "records/RecordText.h"
#include "records/SkillMsg.h"
#include "records/WorldCommon.h"
#include "scene/GameMap.h"
#include "scene/ItemIcons.h"
#include "scene/Person.h"
#include "scene/PersonScene.h"
#include "scene/RoleAttr.h"
#include "scene/ScreenShell.h"
#include "scene/WalkDriver.h"
#include "scene/WinGame.h"
#include "windows/GameWindows.h"
#include "windows/info/MenuAnswer.h"
#include "windows/info/MenuTalk.h"
#include "windows/info/WorldMap.h"

int64_t g_serverClockBase = 0;

namespace {

// The keys a new character starts with: the march powder and the town-return charm.
struct FirstKey {
    int key;
    const char* item;
};
constexpr FirstKey kFirstKeys[] = {{1, "行军散"}, {2, "回城符"}};

using world::Holds;

// The server answered the walk lines: neither the player's walk nor the
// walking driver's (auto-walk, following, walking to an item) waits any more;
// and the time the server took to answer the last one.
void EndWalkWaits() {
    if (g_roleAttr) g_roleAttr->walk_pending = 0;
    g_walkDriver.walk_pending = 0;
}
void NoteWalkAnswer() {
    EndWalkWaits();
    if (g_game) g_game->walk_round_trip = timeGetTime() - g_game->walk_sent_at;
}

// Type 7: the server puts the player's figure on a cell.
void HeroReposition(RecordView rec) {
    if (!Holds(rec, 6) || !g_hero) return;
    if (g_roleAttr && g_roleAttr->walk_pending == 1 && g_game)
        g_game->walk_round_trip = timeGetTime() - g_game->walk_sent_at;
    EndWalkWaits();
    const int x = rec.I16(2), y = rec.I16(4);
    if ((x == g_hero->end_x && y == g_hero->end_y) || g_checkMap > 0) return;
    Person* h = g_hero;
    // Before any map was loaded there is nothing to show the hero on: his
    // place is kept for the map to come, the screen and its ground wait for it.
    if (GameMap* map = world::Map(); !map || !map->Loaded()) {
        h->x = h->end_x = x;
        h->y = h->end_y = y;
        return;
    }
    if (GameMap* map = world::Map()) {
        map->RemoveFromCell(h->x, h->y, h);
        map->RemoveFromCell(h->end_x, h->end_y, h);
    }
    world::JoinCell(h, x, y);
    h->x = h->end_x = x;
    h->y = h->end_y = y;
    world::RecentreWithRedraw(x, y);
    world::GroundViewCheck(false);
    if (h->CountDir >= 0) h->LastDir = h->CountDir;
    h->CountDir = -1;
    h->begin = h->end = 0;
    h->action = 1;
    h->CountChar = 0;
    world::ShowGame();
    h->LoadImages();
    world::OriginReset();
    if (g_recordMode > 0) g_recordMode = 1;
    g_personScene.auto_walk_active = 0;
}

// Type 13: a sound cue.
void PlaySound(RecordView rec) {
    if (Holds(rec, 4)) PlaySoundById(rec.U16(2));
}

// Types 30 and 31: the portals of a map, and for 30 the current map's name.
void MapName(RecordView rec) {
    if (!Holds(rec, 4)) return;
    const int number = rec.I16(2);
    char path[32];
    std::snprintf(path, sizeof path, "map/%03d", number / 10);
    if (GameMap* map = world::Map()) map->LoadPortals(path);
    if (rec.U8(1) != 30 || !g_roleAttr || number != g_roleAttr->map_id) return;
    rec.CopyText(4, 29, g_roleAttr->map_name);
    CutHalfGbkChar(g_roleAttr->map_name);
    GbkToDisplayInPlace(g_roleAttr->map_name);
}

// Type 46: an item lying on the ground.
void GroundItem(RecordView rec) {
    if (!Holds(rec, 13)) return;
    const int32_t id = rec.I32(2);
    const int x = rec.I16(6), y = rec.I16(8);
    const int icon = rec.I16(10);
    // Loaded now, so that drawing never reads the pack; a number outside the
    // table shows the fallback icon.
    LoadItemIcon(icon);
    if (id >= 0) {
        for (Person* p : g_persons) {
            if (p && p->id == id && p->iFlag == 3) {
                p->x = x;
                p->y = y;
                return;
            }
        }
    }
    Person* p = world::FreePoolPerson(true);
    if (!p) return;
    p->id = id;
    p->iFlag = 3;
    p->x = x;
    p->y = y;
    p->item_icon = icon;
    p->is_trans = 0;
    p->cType = rec.U8(12);
    p->deltax = p->deltay = 0;
    p->cur_x2 = p->cur_y2 = -1;
    rec.CopyText(13, 99, p->charname);
    CutHalfGbkChar(p->charname);
    GbkToDisplayInPlace(p->charname);
    if (GameMap* map = world::Map()) {
        map->AddToCell(x, y, p, 2);
        map->AddToDrawCell(x, y, p, 1);
    }
}

// Type 47: an object (never the player's figure) leaves.
void ObjectGone(RecordView rec) {
    if (!Holds(rec, 6)) return;
    Person* p = world::PoolPersonById(rec.I32(2));
    if (!p || p == g_hero) return;
    world::LeaveCells(p);
    p->id = -1;
}

// Type 60: the player enters another map.
void ChangeMap(RecordView rec) {
    if (!Holds(rec, 8)) return;
    const int number = rec.I16(2);
    const int x = rec.I16(4), y = rec.I16(6);
    static constexpr char kInstance[] = "\xB8\xB1\xB1\xBE";  // "副本" as sent
    RoleAttr* role = g_roleAttr;
    if (role) {
        std::memset(role->map_name, 0, sizeof role->map_name);
        const bool instance = rec.Text(8, 4) == std::string_view(kInstance, 4);
        role->in_instance = instance ? 1 : 0;
        rec.CopyText(instance ? 12 : 8, 19, role->map_name);
        CutHalfGbkChar(role->map_name);
        GbkToDisplayInPlace(role->map_name);
        // Companions in state 2 go along with the player.
        for (auto& pet : role->pets)
            if (pet[companion::kId] != 0 && pet[companion::kState] == 2) pet[companion::kMap] = number;
        role->map_id = number;
        SetMapMusic(true);
        role->focus_mark = {};
        for (auto& m : role->marks_a) m = {};
        for (auto& m : role->marks_b) m = {};
    }
    if (Person* h = g_hero) {
        for (int i = 0; i < 2; ++i) h->pre_magic[i] = h->next_magic[i] = 0;
        h->iBusy = 0;
        h->begin = h->end;
        world::LeaveCells(h);
        // The new map's lists start empty: until his first step lists him
        // again the scene draws the hero by itself. A draw cell left from an
        // earlier visit to the same map would hide him.
        h->cur_x2 = h->cur_y2 = -1;
    }
    // The walk still to be sent, a route, and a figure followed or attacked
    // belong to the map left behind (its figures' pool entries go free).
    world::DropPendingWalk();
    world::EndFollowAndAttack();
    g_personScene.persons_made = 0;
    ClearEditFocus();
    if (GameMap* map = world::Map()) {
        map->ClearAmbientSounds();
        char path[32];
        std::snprintf(path, sizeof path, "map/%03d", number);
        map->Load(path);
        std::snprintf(path, sizeof path, "map/minimap/%03d.dat", number);
        map->LoadMinimapGrid(path);
    }
    // A portrait belongs to the map's characters; a question dialog does not
    // follow the player into an instance.
    if (GameWindows* w = records::Windows()) {
        if (w->talk) w->talk->SetPortrait(0);
        if (w->answer && w->answer->IsShown() && role && role->in_instance) w->answer->Show(false);
    }
    // After the load, so that the world map's coarse counts describe the new map.
    if (GameWindows* w = records::Windows()) records::Ensure(w->world_map)->SetCurrentMap(number);
    if (g_recordMode > 0) g_recordMode = 1;
    if (g_game)
        g_game->frame_counter += 32;
    else
        g_personScene.frame_stamp += 32;
    if (g_screenShell && g_screenShell->login_flag) {
        // A new character's first entry: its first two keys get the march powder
        // and the town-return charm, on the server and here.
        g_screenShell->login_flag = 0;
        for (const FirstKey& k : kFirstKeys) {
            char line[64];
            std::snprintf(line, sizeof line, "key %d %s\r\n", k.key, k.item);
            records::SendText(line);
            if (g_keyBindingHook) g_keyBindingHook(k.key, GbkToDisplay(k.item));
        }
    }
    world::RecentreWithRedraw(x, y);
    world::GroundViewCheck(true);
    world::ShowGame();
}

// Type 71: an actor walks from (x, y) along the digits.
void Walk(RecordView rec) {
    if (!Holds(rec, 17)) return;
    const int32_t id = rec.I32(2);
    const int32_t step = rec.I32(6);
    const int x = rec.I16(10), y = rec.I16(12);
    const int gx = x + rec.I8(14), gy = y + rec.I8(15);
    const int dir = rec.U8(16);
    char path[256];
    rec.CopyText(17, path);
    if (g_hero && g_hero->id == id) {
        NoteWalkAnswer();
        if (g_checkMap > 0 || !g_personScene.walk_enabled) return;
        g_hero->WalkFrom(x, y, gx, gy, dir, path, 0);
        return;
    }
    Person* p = world::OtherActorById(id);
    if (!p) return;
    GameMap* map = world::Map();
    if (map) map->RemoveFromCell(p->end_x, p->end_y, p);
    p->WalkFrom(x, y, gx, gy, dir, path, step);
    // Listed at its goal while it keeps walking from where it stands.
    const int32_t sx = int16_t(p->x), sy = int16_t(p->y);
    if (map) map->AddToCell(p->end_x, p->end_y, p, 1);
    p->x = sx;
    p->y = sy;
}

// Type 103: a one-step walk, rebuilt into a walk record.
void WalkShort(RecordView rec) {
    if (!Holds(rec, 15)) return;
    uint8_t buf[300] = {};
    const uint8_t dir = rec.U8(14);
    int dx = 0, dy = 0;
    world::DirectionStep(dir, &dx, &dy);
    buf[0] = 18;
    buf[1] = 71;
    rec.CopyBytes(2, buf + 2, 12);
    buf[14] = uint8_t(int8_t(dx));
    buf[15] = uint8_t(int8_t(dy));
    buf[16] = uint8_t(dir - '0');
    buf[17] = dir;
    HandleWorldMsg(RecordView::Of(buf, sizeof buf));
}

// Type 116: the server's clock in tenths of a second.
void ServerClock(RecordView rec) {
    if (!Holds(rec, 6)) return;
    g_serverClockBase = int64_t(timeGetTime()) - int64_t(rec.U32(2)) * 100;
}

}  // namespace

void HandleWorldMsg(RecordView rec) {
    if (g_checkMap != 0 && g_roleAttr) g_roleAttr->walk_pending = 0;
    switch (rec.U8(1)) {
        case 7: HeroReposition(rec); break;
        case 13: PlaySound(rec); break;
        case 30:
        case 31: MapName(rec); break;
        case 35:
        case 36:
        case 42:
        case 98:
        case 124:
        case 126: HandlePersonLookMsg(rec); break;
        case 46: GroundItem(rec); break;
        case 47: ObjectGone(rec); break;
        case 60: ChangeMap(rec); break;
        case 64: HandlePersonActionCodeMsg(rec); break;
        case 65:
        case 66: HandleAttackMsg(rec); break;
        case 71: Walk(rec); break;
        case 72: HandleHitNumberMsg(rec); break;
        case 74:
        case 104:
        case 109:
        case 112: HandleFloatNumberMsg(rec); break;
        case 79: HandleMapEffectsMsg(rec); break;
        case 94: HandlePersonTurnMsg(rec); break;
        case 95: HandlePersonFallMsg(rec); break;
        case 103: WalkShort(rec); break;
        case 105: HandlePersonAppearMsg(rec); break;
        case 111: HandlePersonMagicMsg(rec); break;
        case 113:
        case 114: HandleNpcTaskMsg(rec); break;
        case 116: ServerClock(rec); break;
        case 120: HandlePersonGoneMsg(rec); break;
        case 136: HandlePersonAppearShortMsg(rec); break;
        default: break;
    }
}
