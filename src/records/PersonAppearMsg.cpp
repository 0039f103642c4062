// Records 105 and 136: actors (and the player's own figure) entering the scene.
#include <cstring>
#include <string_view>

#include "core/Audio.h"
#include "core/Charset.h"
#include "core/DisplayText.h"
#include "core/EditFocus.h"
#include "core/Utf8.h"
#include "frontend/FrontEndScreens.h"
#include "net/NetLink.h"
#include "records/RecordText.h"
#include "records/WorldCommon.h"
#include "scene/AmbientCreatures.h"
#include "scene/CharOrderTable.h"
#include "scene/GameCursor.h"
#include "scene/GameMap.h"
#include "scene/MapEffectList.h"
#include "scene/Person.h"
#include "scene/PersonScene.h"
#include "scene/RoleAttr.h"
#include "scene/ScreenShell.h"
#include "scene/TeamModel.h"
#include "scene/WinGame.h"
#include "ui/ChatBox.h"
#include "windows/GameWindows.h"
#include "windows/info/FirstTimeHints.h"

namespace {

constexpr const char* kNegativeCell = "接收到坐标是负数的人物";
constexpr int kEnterSound = 1001;
constexpr int kEnterCursorMode = 50;

using world::Holds;

// What the body of an appear record says, whatever its form.
struct AppearBody {
    int32_t cloth = 0;
    int hair = 0, part1 = 0, part2 = 0, extra = 0;
    uint16_t colour_a = 0, colour_c = 0, colour_e = 0, colour_f = 0, colour_g = 0, colour_h = 0;
    int weapon = 0, weaponlevel = 0, life = 0, light = 0, health = 0, status = 0;
    size_t next = 0;  // the byte after the body
};

// Reads the body of form k from byte 14; false when the record ends inside it.
bool ReadBody(RecordView rec, uint8_t k, AppearBody& b) {
    b.status = rec.U8(13);
    if (k < 10) {
        b.cloth = rec.I32(14);
        b.colour_a = rec.U16(18);
        b.weapon = rec.U8(20);
        b.weaponlevel = rec.U8(21);
        b.life = rec.U8(22);
        b.light = rec.U8(23);
        b.health = rec.U8(24);
        b.next = 25;
    } else if (k < 128) {
        b.extra = rec.I16(14);
        b.cloth = rec.I32(16);
        b.colour_g = rec.U16(20);
        b.hair = rec.I16(22);
        b.colour_f = rec.U16(24);
        b.part1 = rec.I16(26);
        b.colour_h = rec.U16(28);
        b.part2 = rec.I16(30);
        b.colour_e = rec.U16(32);
        b.weapon = rec.U8(34);
        b.weaponlevel = rec.U8(35);
        b.colour_a = rec.U16(36);
        b.colour_c = rec.U16(38);
        b.life = rec.U8(40);
        b.light = rec.U8(41);
        b.health = rec.U8(42);
        b.next = 43;
    } else {
        // Monsters and NPC models.
        b.hair = rec.I16(14);
        b.health = rec.U8(16);
        b.cloth = 99;
        b.status = 1;
        b.weapon = 50;
        b.next = 17;
    }
    return Holds(rec, b.next);
}

// Whether a player is listed in the player's team.
bool TeamMember(int32_t realId) {
    const GameWindows* w = records::Windows();
    return realId != 0 && w && w->team && w->team->FindSlot(realId) >= 0;
}

int EffectCount(uint8_t k) {
    if (k < 10) return k;
    if (k <= 13) return k - 10;
    return k % 128;
}

// The scene starts again around the player's figure.
void StartScene(int x, int y) {
    Person* h = g_hero;
    if (h->id == -1)
        PlaySoundById(kEnterSound);
    else
        world::LeaveCells(h);
    if (WinGame* g = g_game) {
        g->frame_last_time = g->frame_longest = g->frame_sum = 0;
        g->frame_count_zero = 0;
    }
    // The companions stay listed: the server's companion records keep them
    // across a new scene.
    world::Trace("clear charactor pet");
    if (h->cur_x > 0 && h->cur_y >= 0) world::LeaveCells(h);
    for (Person* p : g_persons) {
        if (p && p->id != -1) {
            world::LeaveCells(p);
            p->id = -1;
        }
    }
    if (g_roleAttr) g_roleAttr->walk_pending = 0;
    // The effect and creature nodes name pool entries that were just freed.
    world::Trace("Clear Magic");
    g_mapEffects.Clear();
    world::Trace("Clear up  magic");
    g_ambient.Reset();
    world::Trace("set world pos");
    if (g_game) g_game->ground_origin_x = g_game->ground_origin_y = -1000;
    world::RecentreWithRedraw(x, y);
    world::GroundViewCheck(true);
    std::memset(h->speech, 0, sizeof h->speech);
    h->speech_timer = 0;
    world::Trace("delete selperson menu");
    // The world is entered: the slot login's wait has its answer.
    if (g_net && g_net->AwaitingAnswer()) g_net->AnswerCame();
    DeleteFrontEndScreens();
    world::Trace("game set active");
    world::ShowGame();
    ClearEditFocus();
    if (g_screenShell) std::memset(g_screenShell->account_name, 0, sizeof g_screenShell->account_name);
    g_personScene.persons_made = 0;
    // Whoever was followed is gone with the old scene.
    world::StopFollowing(true);
    if (g_game && g_game->cursor) g_game->cursor->SetMode(kEnterCursorMode);
    world::OriginReset();
    ClearEditFocus();
}

// The name part: players have a 16-byte name and a second line; others a name
// that ends at "||||", with the second line after it.
void ReadNames(RecordView rec, size_t at, Person* p) {
    std::memset(p->charname, 0, sizeof p->charname);
    std::memset(p->title, 0, sizeof p->title);
    if (p->is_player != 0) {
        std::string_view name = rec.Text(at, 16);
        name = name.substr(0, std::min(name.find(' '), name.size()));
        std::memcpy(p->charname, name.data(), std::min(name.size(), sizeof p->charname - 1));
        rec.CopyText(at + 16, p->title);
    } else {
        std::string_view head = rec.Text(at, 60);
        size_t bars = head.find("||||");
        if (bars == std::string_view::npos) {
            std::memcpy(p->charname, head.data(), std::min(head.size(), sizeof p->charname - 1));
        } else {
            std::memcpy(p->charname, head.data(), bars);
            rec.CopyText(at + bars + 4, p->title);
        }
    }
    CutHalfGbkChar(p->charname);
    CutHalfGbkChar(p->title);
    GbkToDisplayInPlace(p->charname);
    GbkToDisplayInPlace(p->title);
}

}  // namespace

void HandlePersonAppearMsg(RecordView rec) {
    world::Trace(" *** cmd in ***");
    if (!Holds(rec, 14) || !g_hero) return;
    const uint8_t k = rec.U8(2);
    const int32_t id = rec.I32(3);
    const int x = rec.I16(7), y = rec.I16(9);
    const int dir = rec.U8(11);
    const uint8_t cls = rec.U8(12);
    if (x < 0 || y < 0) {
        if (g_game && g_game->chat_box) g_game->chat_box->AddMessage(DisplayText(kNegativeCell), 0);
        return;
    }
    AppearBody b;
    if (!ReadBody(rec, k, b)) return;
    const int effects = std::min(EffectCount(k), 2);
    const size_t tail = b.next + size_t(effects) * 4;
    // The anim value and the real id must have arrived; the name may be empty.
    if (!Holds(rec, tail + 5)) return;

    world::Trace("a new person");
    Person* p = nullptr;
    const bool hero = g_hero->id == id || g_hero->id == -1;
    if (hero) {
        world::Trace(" ---- is main role ----- ");
        StartScene(x, y);
        p = g_hero;
    } else {
        world::Trace("find person");
        p = world::OtherActorById(id);
        if (!p) {
            p = world::FreePoolPerson();
            if (!p) return;
            ++g_personScene.persons_made;
        }
    }

    world::Trace("init person");
    p->Reset();
    p->iFlag = hero ? 1 : 2;
    p->id = id;
    p->LastDir = dir - 1;
    p->x = p->end_x = x;
    p->y = p->end_y = y;
    p->CountDir = -1;

    p->weapon = b.weapon;
    if (b.weapon == 50) p->weapon = (b.cloth / 100) % 10 % 2 ? 70 : 60;
    p->cloth = b.cloth;
    if (b.hair != 0) p->hair = b.hair;
    p->weaponlevel = b.weaponlevel;
    p->status = b.status;
    p->if_die = 0;
    const bool full = k >= 10 && k <= 13;
    if (full) {
        p->extra_part = b.part1;
        p->extra_part2 = b.part2;
        p->look_extra = b.extra;
    }
    if (p->status == 154) {
        p->status = 3;
        p->if_die = 1;
    }

    p->tint[1] = b.cloth < 10000 ? world::Colour(b.colour_g) : world::Colour(b.colour_a);
    if (b.cloth >= 10000 && full) {
        p->tint[0] = 0;
        p->tint[3] = world::Colour(b.colour_c);
        p->tint[4] = world::Colour(b.colour_e);
        p->tint[5] = world::Colour(b.colour_f);
        p->tint[6] = world::Colour(b.colour_g);
        p->tint[7] = world::Colour(b.colour_h);
    }

    p->begin = p->end = 0;
    p->weaponlight = p->statuslight = b.light;
    p->iLife = b.life;
    p->life_bar = b.health;
    for (int i = 0; i < effects; ++i) {
        const size_t e = b.next + size_t(i) * 4;
        p->pre_magic[i] = world::PerformSlot(rec.U16(e));
        p->pre_tick[i] = 0;
        p->pre_mcount[i] = rec.U8(e + 2);
        p->pre_type[i] = rec.U8(e + 3);
    }
    GameMap* map = world::Map();
    // Only cells of the map are blocked; a cell outside it is left alone.
    if (cls == 128 && map && x < map->walk_w && y < map->walk_h) map->SetBlock(x, y, 1);
    p->move_speed = rec.U8(tail);
    p->real_id = rec.I32(tail + 1);
    if (hero)
        p->is_player = 2;
    else
        p->is_player = cls >= 128 ? 0 : TeamMember(p->real_id) ? 2 : 1;
    p->cType = cls;
    ReadNames(rec, tail + 5, p);
    // A monster first seen at full health shows its hint (once ever).
    if (p->is_player == 0 && p->life_bar == 50) ShowFirstSeeBugbearHint();

    p->action = p->status;
    p->CountChar = p->status == 3 ? 10000 : 0;
    if (p->status == 3) p->action = 3;

    world::Trace("insert person");
    world::JoinCell(p, x, y);
    p->if_blit = g_personScene.FrameStamp();
    world::Trace("load person img");
    p->LoadImages();
    if (p == g_hero) world::HeroLookChanged();
    world::Trace("*** cmd exit ***");
}

void HandlePersonAppearShortMsg(RecordView rec) {
    const bool parts = g_newModels != 0;
    if (!Holds(rec, parts ? 30 : 24)) return;
    const int dir = rec.U8(14);
    int dx = 0, dy = 0;
    world::DirectionStep('0' + ((dir + 3) % 8) + 1, &dx, &dy);
    const int gx = rec.I16(10) + dx, gy = rec.I16(12) + dy;
    Person* p = world::FreePoolPerson();
    if (!p) return;
    p->id = 0;
    p->iFlag = 2;
    p->x = p->end_x = gx;
    p->y = p->end_y = gy;
    p->cType = 64;
    p->begin = p->end = 0;
    p->deltax = p->deltay = 0;
    for (ActionEntry& e : p->ring) e = ActionEntry{};
    std::memset(p->charname, 0, sizeof p->charname);
    p->LastDir = dir - 1;
    p->CountDir = -1;
    p->weapon = rec.U8(19);
    p->weaponlevel = rec.U8(20);
    p->weaponlight = p->statuslight = rec.U8(22);
    p->cloth = rec.I32(15);
    p->hair = parts ? rec.I16(24) : 0;
    p->extra_part = parts ? rec.I16(26) : 0;
    p->extra_part2 = parts ? rec.I16(28) : 0;
    p->alpha = 100;
    p->is_player = 0;
    p->action = 6;
    p->act_kind = rec.U8(21);
    for (int i = 0; i < 2; ++i) p->pre_magic[i] = p->next_magic[i] = 0;
    p->move_speed = rec.U8(23);
    if (GameMap* map = world::Map()) map->AddToDrawCell(gx, gy, p, 1);
    p->if_blit = g_personScene.FrameStamp();
    p->LoadImages();
    p->framecount = 4 * p->frame_base;
}
