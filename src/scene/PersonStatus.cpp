// Statuses, effect slots, NPC head marks, floating numbers and dodge texts of an
// actor; the stall sign, the status icon row and label widths.
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>

#include "core/Utf8.h"
#include "engine/WCanvas.h"
#include "engine/WFile.h"
#include "engine/WFont.h"
#include "engine/WSound.h"
#include "scene/NpcTaskTable.h"
#include "scene/PerformCache.h"
#include "scene/Person.h"
#include "scene/PersonPaint.h"
#include "scene/PersonScene.h"
#include "scene/PictureCaches.h"
#include "scene/RoleAttr.h"
#include "ui/TcaAnimation.h"
#include "ui/TcbImage.h"

NpcTaskTable& g_npcTaskTable = *new NpcTaskTable;

namespace {

constexpr int32_t kMarkOpen = 9003;  // a task can be taken
constexpr int32_t kMarkDone = 9004;  // a task can be handed in
constexpr int32_t kMarkOther = 9007;
constexpr int kMarkTicks = 3;
constexpr int32_t kFamilyA = 32541, kFamilyB = 41711;  // eight facings each
constexpr int kTaskFlagCount = RoleAttr::kTaskFlagBytes * 8;

int PerformSlot(int32_t performId) {
    PerformCache* cache = g_personScene.perform;
    return cache ? cache->GetPerformSlot(performId) : 0;
}

}  // namespace

bool TaskFlagSet(int32_t n) {
    // Flag numbers come from server records: only the table's range.
    if (!g_roleAttr || n < 0 || n >= kTaskFlagCount) return false;
    return (g_roleAttr->task_flags[n / 8] >> (n % 8)) & 1;
}

int32_t PlayerLevel() { return g_roleAttr ? g_roleAttr->level : 0; }

const NpcTaskEntry* NpcTaskTable::Find(int32_t npcId) const {
    for (const NpcTaskEntry& e : entries)
        if (e.npc_id == npcId) return &e;
    return nullptr;
}

NpcTaskEntry* NpcTaskTable::Take(int32_t npcId) {
    if (npcId == 0) return nullptr;
    for (NpcTaskEntry& e : entries)
        if (e.npc_id == npcId) return &e;
    if (entries.size() >= size_t(kEntries)) return nullptr;
    NpcTaskEntry& e = entries.emplace_back();
    e.npc_id = npcId;
    return &e;
}

void NpcTaskTable::Clear() { std::vector<NpcTaskEntry>().swap(entries); }

bool OffersTask(const NpcTaskEntry& e) {
    const int n = std::clamp(e.count, 0, Person::kTaskRecords);
    for (int r = 0; r < n; ++r) {
        if (e.records[r].level > PlayerLevel()) continue;
        for (int32_t c : e.records[r].codes)
            if (c >= 1 && c < kTaskFlagCount && !TaskFlagSet(c) && TaskFlagSet(c - 1)) return true;
    }
    return false;
}

void Person::SetMagic(int32_t performId, int ticksPerFrame, int mode, int layer) {
    const int s = PerformSlot(performId);
    if (s == 0) return;
    int i = 0;
    while (i < kMagicSlots && magic[i] != s) ++i;
    if (mode == 0) {
        if (i < kMagicSlots) magic[i] = magic_tick[i] = mcount[i] = mflag[i] = magic_layer[i] = 0;
        return;
    }
    if (i == kMagicSlots) {
        i = 0;
        while (i < kMagicSlots && magic[i] != 0) ++i;
        if (i == kMagicSlots) return;
        magic[i] = s;
    }
    magic_tick[i] = 0;
    mcount[i] = ticksPerFrame;
    mflag[i] = mode;
    magic_layer[i] = layer;
}

void Person::TickMagic() {
    PersonScene& s = g_personScene;
    PerformCache* cache = s.perform;
    if (!cache) return;
    for (int i = 0; i < kMagicSlots; ++i) {
        const int32_t pid = cache->PerformId(magic[i]);
        for (int32_t base : {kFamilyA, kFamilyB}) {
            if (pid < base || pid > base + 7) continue;
            magic[i] = cache->GetPerformSlot(base + ((cur_dir % 8 + 8 + 3) % 8));
            magic_layer[i] = cur_dir >= 2 && cur_dir <= 4 ? 2 : 1;
        }
        if (magic[i] <= 0 || mflag[i] <= 0) continue;
        const TcaAnimation* anim = cache->Animation(magic[i]);
        if (!anim || !anim->frames || anim->count <= 0) continue;
        if (magic_tick[i] == 0 && sound && g_personPaint.effect_sounds && g_personPaint.effect_sounds()) {
            char name[40];
            std::snprintf(name, sizeof name, "music/pf/%d.mp3", int(cache->PerformId(magic[i])));
            // Sounds are loose files of the program folder.
            const std::string path = WFile::BaseDir().empty() ? name : WFile::BaseDir() + "/" + name;
            action_music.reset();
            if (std::unique_ptr<WMusic> m{sound->OpenMusic(path.c_str())}) m->Play(WMusic::kPlayOnce);
        }
        magic_tick[i] += s.speed_factor;
        if (magic_tick[i] >= anim->count * mcount[i]) {
            if (mflag[i] == 1)
                magic[i] = magic_tick[i] = mflag[i] = mcount[i] = magic_layer[i] = 0;
            else
                magic_tick[i] = 0;
        }
    }
}

namespace {

void ClearSlotsOf(Person& p, std::initializer_list<int> slots) {
    for (int i = 0; i < Person::kMagicSlots; ++i) {
        if (p.magic[i] == 0) continue;
        if (std::find(slots.begin(), slots.end(), p.magic[i]) == slots.end()) continue;
        p.magic[i] = p.magic_tick[i] = p.mcount[i] = p.mflag[i] = p.magic_layer[i] = 0;
    }
}

void PutMark(Person& p, int slot) {
    if (slot == 0) return;
    for (int i = 0; i < Person::kMagicSlots; ++i)
        if (p.magic[i] == 0) {
            p.magic[i] = slot;
            p.magic_tick[i] = 0;
            p.mcount[i] = kMarkTicks;
            p.mflag[i] = 2;
            p.magic_layer[i] = 2;
            return;
        }
}

}  // namespace

void Person::UpdateNpcMark() {
    if (cType != 128 || task_count <= 0) return;
    const int s3 = PerformSlot(kMarkOpen), s4 = PerformSlot(kMarkDone), s7 = PerformSlot(kMarkOther);
    const int n = std::min(task_count, int32_t(kTaskRecords));
    for (int r = 0; r < n; ++r) {
        if (tasks[r].level > PlayerLevel()) continue;
        int k = 0;
        for (int32_t c : tasks[r].codes) {
            if (c == 0) continue;
            if (c == 32) {
                k = 2;
                break;
            }
            if (c == 31) {
                k = 3;
                break;
            }
            // Codes outside the flag table are ignored.
            if (c < 1 || c >= kTaskFlagCount) continue;
            if (!TaskFlagSet(c)) {
                k = 1;
                break;
            }
        }
        ClearSlotsOf(*this, {s3, s4, s7});
        if (k != 0) PutMark(*this, k == 1 ? s3 : k == 2 ? s4 : s7);
    }
}

void Person::UpdateNpcMarkFromTable(int32_t npcId) {
    if (cType != 128) return;
    const NpcTaskEntry* e = g_npcTaskTable.Find(npcId);
    if (!e || e->count <= 0) return;
    const bool offer = OffersTask(*e);
    const int s4 = PerformSlot(kMarkDone);
    ClearSlotsOf(*this, {s4});
    if (offer) PutMark(*this, s4);
}

void Person::RaiseNpcTask(int32_t code) {
    const int n = std::clamp(task_count, int32_t(0), int32_t(kTaskRecords));
    int found = -1, at = -1;
    for (int r = 0; r < n; ++r) {
        const int32_t* codes = tasks[r].codes;
        const int32_t* hit = std::find(codes, codes + 30, code);
        if (hit != codes + 30) {
            found = r;
            at = int(hit - codes);
        }
    }
    if (found < 0) return;
    std::rotate(tasks, tasks + found, tasks + found + 1);
    int32_t* codes = tasks[0].codes;
    std::rotate(codes, codes + at, codes + at + 1);
}

void Person::AddFloatingNumber(int32_t value, int32_t kind, int32_t flag) {
    int slot = 0;
    while (slot < kFloatSlots && float_value[slot] != 0) ++slot;
    if (slot == kFloatSlots) return;
    float_value[slot] = value;
    float_age[slot] = 0;
    float_kind[slot] = kind;
    float_flag[slot] = flag;
    int n = 0;
    for (int i = 0; i < kFloatSlots; ++i)
        if (i != slot && float_value[i] > 0 && float_age[i] == 0) ++n;
    int next = 8;
    for (int i = 0; i < kFloatSlots; ++i) {
        if (i == slot || float_value[i] <= 0) continue;
        if (n > 0 && float_age[i] == 0) {
            float_age[i] = next;
            next += 8;
        } else {
            float_age[i] += n > 0 ? 8 * n : 8;
        }
    }
}

void Person::ShowDodge() {
    for (int32_t& a : dodge_age)
        if (a == 0) {
            a = 1;
            return;
        }
}

void Person::DrawStatusIcons(WCanvas* canvas, int x, int y, int step, int rowGap) const {
    if (!canvas) return;
    int first = x, second = x;
    const int n = std::clamp(status_count, int32_t(0), int32_t(kStatusSlots));
    for (int i = 0; i < n; ++i) {
        const int slot = statuses[i].status_slot;
        if (slot < 0 || slot >= kStatusIconCount) continue;
        const TcbImage* icon = g_statusIconsSmall[slot].get();
        if (!icon || !icon->HasPicture()) continue;
        if (statuses[i].top_row) {
            DrawSprite(*canvas, &icon->sprite, first, y);
            first += step;
        } else {
            DrawSprite(*canvas, &icon->sprite, second, y + rowGap);
            second += step;
        }
    }
}

namespace {

// Where the stall sign stands: the text's left end x0 and line y, the stall
// name and the number of middle pieces; false without a sign.
struct StallSign {
    int x0 = 0, y = 0, n = 0, pieces = 0;
    char title[21] = {};
    const WSprite *left = nullptr, *mid = nullptr, *right = nullptr;
};

bool PlaceOfStallSign(const Person& p, StallSign* sign) {
    if (p.shopflag <= 0) return false;
    const PersonScene& s = g_personScene;
    int X, Y;
    if (p.iFlag == 1) {
        X = s.view_x + 430;
        Y = s.view_y + 180;
    } else {
        const int hx = g_hero ? g_hero->x : p.x, hy = g_hero ? g_hero->y : p.y;
        X = 48 * (p.x - hx) - p.deltax + s.view_base_x + 430;
        // Rows grow upwards on screen, as for every other anchor of the actor.
        Y = 32 * (hy - p.y) - p.deltay + s.view_base_y + 182;
    }
    // The stall name arrives as 20 bytes that need not be terminated.
    static_assert(sizeof sign->title > sizeof p.shopname);
    std::memcpy(sign->title, p.shopname, sizeof p.shopname);
    sign->n = int(std::strlen(sign->title));
    sign->x0 = X - 4 * sign->n;
    sign->y = Y;
    const auto& set = g_personPaint.stall[p.shoptrans ? 1 : 0];
    sign->left = Picture(set[0].get());
    sign->mid = Picture(set[1].get());
    sign->right = Picture(set[2].get());
    // A middle picture that did not load (width 0) leaves the sign without middle.
    const int w = sign->mid ? sign->mid->GetW() : 0;
    sign->pieces = w > 0 ? 8 * sign->n / w : 0;
    return true;
}

}  // namespace

int PlaceStallSign(Person& p) {
    StallSign sign;
    if (!PlaceOfStallSign(p, &sign)) return 0;
    const int w = sign.mid ? sign.mid->GetW() : 0;
    int h = 14;  // the text's line
    for (const WSprite* piece : {sign.left, sign.mid, sign.right})
        if (piece) h = std::max(h, piece->GetH() - 5);
    LabelBox box;
    box.left = sign.x0 - (sign.left ? sign.left->GetW() : 0);
    box.right = std::max(sign.x0 + sign.pieces * w + (sign.right ? sign.right->GetW() : 0), sign.x0 + 8 * sign.n);
    box.top = sign.y - 5;
    box.bottom = sign.y + h;
    box.owner = p.shopname;
    // A sign without pictures or words takes no room.
    if (box.right <= box.left) return 0;
    return g_personPaint.PlaceLabel(box);
}

void Person::DrawStallSign(WCanvas* canvas) {
    StallSign sign;
    if (!canvas || !PlaceOfStallSign(*this, &sign)) return;
    // Where this frame's labels put it (it goes up over a nearer actor's name).
    const int Y = sign.y - g_personPaint.LiftOf(shopname, false);
    if (WFont* font = g_personPaint.label_font) {
        canvas->SetPos(sign.x0, Y);
        font->Draw(*canvas, sign.title, 0x00FFFF);
    }
    const int y = Y - 5;
    const int w = sign.mid ? sign.mid->GetW() : 0;
    if (sign.left) DrawSprite(*canvas, sign.left, sign.x0 - sign.left->GetW(), y);
    for (int k = 0; k < sign.pieces; ++k) DrawSprite(*canvas, sign.mid, sign.x0 + k * w, y);
    if (sign.right) DrawSprite(*canvas, sign.right, sign.x0 + sign.pieces * w, y);
}

int Person::TextWidth(const char* text) {
    WFont* font = g_personPaint.name_font;
    if (!text || !font) return 0;
    int width = 0, pos = 0;
    WChar glyph;
    for (uint32_t code; (code = DecodeUtf8Char(text, &pos)) != 0;) {
        glyph.Create(*font, code, 0);
        width += glyph.GetWidth();
        if (code == 32) width += 8;
    }
    glyph.Destroy();
    return width;
}

const char* Person::GetTitle() const { return title[0] ? title : nullptr; }
