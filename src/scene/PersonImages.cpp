// Person: appearance. The model codes become sprite-set names in the character
// packs; the sets come from the shared cache, each layer with its own tinted
// copy of the set's palette. The layer order is chosen before each paint.
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>

#include "core/GameFormula.h"
#include "engine/WFile.h"
#include "engine/WSound.h"
#include "scene/CharOrderTable.h"
#include "scene/Person.h"
#include "scene/PersonScene.h"
#include "scene/SpriteSetCache.h"

int NpcAnimIndex(int action) {
    switch (action) {
        case 1:
        case 4:
        case 11: return 1;
        case 2: return 2;
        case 3: return 6;
        case 5: return 7;
        case 6:
        case 7:
        case 8: return 3;
        case 9:
        case 10: return 4;
        case 12: return 5;
        default: return action;
    }
}

namespace {

// The data pack of one scheme step, kept open for its loads. It is opened on
// the first set that is not already in the sprite-set cache: an actor whose
// sets are all cached (each new cycle of a standing figure reloads them) opens
// and reads no file.
class PackScope {
public:
    explicit PackScope(const char* fmt, int value) : outer_(current_) {
        std::snprintf(name_, sizeof name_, fmt, value);
        current_ = this;
    }
    ~PackScope() {
        current_ = outer_;
        if (open_) WFile::CloseDataFile(name_);
    }
    PackScope(const PackScope&) = delete;
    PackScope& operator=(const PackScope&) = delete;

    // Opens the innermost scope's pack, once.
    static void Need() {
        PackScope* p = current_;
        if (!p || p->tried_) return;
        p->tried_ = true;
        p->open_ = WFile::OpenDataFile(p->name_);
    }

private:
    static thread_local PackScope* current_;
    PackScope* outer_;
    char name_[64] = {};
    bool tried_ = false;
    bool open_ = false;
};

thread_local PackScope* PackScope::current_ = nullptr;

// The cache's slot of `name`, opening the scope's pack first when it must load.
int SlotOf(const char* name, int32_t stamp) {
    if (!g_spriteSetCache.IsCached(name)) PackScope::Need();
    return GetSpriteSetSlot(name, stamp);
}

template <typename... A>
std::string Name(const char* fmt, A... args) {
    char buf[64];
    std::snprintf(buf, sizeof buf, fmt, args...);
    return buf;
}

bool IsTwoPiece(int part) { return part == 7 || part == 8 || part == 1007 || part == 1008; }

}  // namespace

const TcpSpriteSet* Person::LayerSet(int layer) const {
    if (layer < 0 || layer >= kLayers || counts[layer] == 0) return nullptr;
    const SpriteSetCache::Slot* slot = g_spriteSetCache.Find(tcp_slot[layer]);
    if (!slot || slot->stamp != counts[layer] || !slot->set || !slot->set->frames) return nullptr;
    return slot->set.get();
}

bool Person::LayerValid(int layer) const { return LayerSet(layer) != nullptr; }

void Person::TintLayer(int layer, int32_t tintValue) {
    if (layer >= 0 && layer < kLayers) TintPalette(palette[layer], tintValue);
}

void Person::AttachLayer(int layer, const char* name, int32_t stamp) {
    if (layer < 0 || layer >= kLayers) return;
    int slot = SlotOf(name, stamp);
    if (slot < 0 && cType == 128 && cloth == 99 && action == 5) {
        // A monster without an idle variant stands instead.
        action = 1;
        CountChar = 0;
        slot = SlotOf(Name("char/99/%04d/%02d", hair, NpcAnimIndex(1)).c_str(), stamp);
    }
    if (slot < 0 || slot >= SpriteSetCache::kSlots || tcp_slot[layer] == slot) return;
    SpriteSetCache::Slot& s = g_spriteSetCache.At(slot);
    if (!s.set || !s.set->frames) return;
    tcp[layer] = s.set.get();
    tcp_slot[layer] = int16_t(slot);
    s.last_use = stamp;
    counts[layer] = s.stamp;
    std::memcpy(palette[layer], s.set->palette, sizeof palette[layer]);
    if (tint[layer] != 0) TintLayer(layer, tint[layer]);
}

void Person::SetTints(int32_t t1, int32_t t2, int32_t t3, int32_t t4, int32_t t5, int32_t t6) {
    changed = 1;
    if (cloth == 99 || cloth < 10000) {
        if (const TcpSpriteSet* set = LayerSet(0)) std::memcpy(palette[0], set->palette, sizeof palette[0]);
        if (t1 != 0) TintLayer(0, t1);
        return;
    }
    const int32_t t[6] = {t1, t2, t3, t4, t5, t6};
    for (int layer = 1; layer <= 6; ++layer)
        if (counts[layer] != 0 && t[layer - 1] != 0 && layer != 3) TintLayer(layer, t[layer - 1]);
}

void Person::OpenActionSound(const char* path) {
    const PersonScene& s = g_personScene;
    if (!sound || !s.action_sounds || !s.action_sounds()) return;
    PackScope::Need();
    action_music.reset(sound->OpenMusic(path));
}

void Person::LoadImages() {
    if (iFlag == 4) return;
    if_blit = std::max(if_blit, g_personScene.FrameStamp());
    maxframe = maxdir = 1000;
    changed = 1;
    action_music.reset();
    const auto detach = [this] {
        for (int i = 0; i < kLayers; ++i) {
            tcp[i] = nullptr;
            tcp_slot[i] = -1;
            counts[i] = 0;
        }
    };
    detach();
    if (action == 0) action = 1;
    if (cloth < 10000) return LoadWholeBody();
    const auto load = [this] {
        if (g_newModels)
            LoadLayered();
        else
            LoadPlain();
    };
    load();
    bool anyLayer = false;
    for (int i = 0; i < kLayers; ++i) anyLayer = anyLayer || LayerValid(i);
    if (!anyLayer && action != 1) {
        // A model without any picture for this action shows its standing ones
        // rather than nothing; the action itself goes on.
        const int32_t wanted = action;
        action = 1;
        detach();
        load();
        action = wanted;
    }
    for (int i = 0; i < kLayers; ++i)
        if (const TcpSpriteSet* set = LayerSet(i)) {
            maxframe = std::min<int32_t>(maxframe, set->frames_per_dir);
            maxdir = std::min<int32_t>(maxdir, set->dirs);
            g_spriteSetCache.At(tcp_slot[i]).last_use = if_blit;
        }
    SetFrameTiming();
}

void Person::LoadWholeBody() {
    const int a = NpcAnimIndex(action);
    int model = cloth;
    {
        PackScope pack("char/%d.dat", cloth == 100 ? 100 : 99);
        if (cloth == 100) {
            AttachLayer(0, Name("char/100/%02d", hair).c_str(), if_blit);
        } else if (cloth == 99) {
            if (hair == 9905) hair = 9904;
            model = hair;
            const bool single = (model >= 9901 && model <= 9904) || model == 9380 ||
                                ((model == 8100 || (model >= 3007 && model <= 3030)) && a == 5);
            AttachLayer(0,
                        single ? Name("char/99/%04d/01", model).c_str() : Name("char/99/%04d/%02d", model, a).c_str(),
                        if_blit);
            if (!LayerValid(0)) {
                hair = model = 53;
                AttachLayer(0, Name("char/99/%04d/%02d", model, a).c_str(), if_blit);
                if (!LayerValid(0)) {
                    Leave();
                    return;
                }
            }
        } else {
            if (cloth == 9905) cloth = 9904;
            model = cloth;
            const bool single = (model >= 9901 && model <= 9904) || model == 9380;
            AttachLayer(0,
                        single ? Name("char/99/%04d/01", model).c_str() : Name("char/99/%04d/%02d", model, a).c_str(),
                        if_blit);
            if (!LayerValid(0)) AttachLayer(0, Name("char/99/%04d/%02d", model, 1).c_str(), if_blit);
        }
    }
    if (cloth != 100) OpenActionSound(Name("music/char/99/%04d/%02d.mp3", model, a).c_str());
    const TcpSpriteSet* set = LayerSet(0);
    if (!set) return;
    maxframe = set->frames_per_dir;
    maxdir = set->dirs;
    g_spriteSetCache.At(tcp_slot[0]).last_use = if_blit;
    SetTints(cloth == 100 ? tint[4] : tint[1], 0, 0, 0, 0, 0);
    SetFrameTiming();
}

namespace {

// The weapon's pack number from the weapon set and the cloth's hundreds; codes
// far outside the data's range saturate (and name no pack) instead of overflowing.
int WeaponPackNumber(int set, int cloth) {
    return int(std::clamp<int64_t>(int64_t(set) + int64_t(cloth / 100) * 100, INT32_MIN, INT32_MAX));
}

// The animation number of a composed model for its build and weapon set.
int ComposedAnim(int a, int cloth, int s) {
    const int k = cloth / 10000;
    if ((k == 1 || (k >= 5 && k <= 8)) && (a == 7 || a == 8)) a = 6;
    if ((k == 3 || k == 4) && a == 8) a = 6;
    if (k != 2 && (s == 0 || s == 10) && (a == 7 || a == 8)) a = 6;
    return a;
}

}  // namespace

void Person::LoadPlain() {
    const int s = WeaponAnimSet(weapon, cloth);
    int a = ComposedAnim(ActionAnimIndex(action, act_kind), cloth, s);
    const int animation = a;
    const int g = std::clamp(weaponlevel, 1, 14);
    {
        PackScope pack("char/c%05d.dat", cloth);
        if (mount > 0 && (a == 1 || a == 11)) a = 12;
        if (mount > 0 && a == 2) a = 13;
        const std::string specific = Name("char/c%05d/%02d/%02d", cloth, s, a);
        if (IsSpriteSetKnown(specific.c_str())) {
            AttachLayer(0, specific.c_str(), if_blit);
        } else {
            const std::string common = Name("char/c%05d/99/%02d", cloth, a);
            const bool wasKnown = IsSpriteSetKnown(common.c_str());
            AttachLayer(0, common.c_str(), if_blit);
            if (!wasKnown && !LayerValid(0)) AttachLayer(0, specific.c_str(), if_blit);
        }
    }
    if (mount > 0 && a >= 12) {
        if (animation == 11) a = 14;
        PackScope pack("char/r%03d.dat", mount);
        AttachLayer(1, Name("char/r%03d/%02d/01", mount, a).c_str(), if_blit);
        AttachLayer(2, Name("char/r%03d/%02d/02", mount, a).c_str(), if_blit);
        return;
    }
    const int w = WeaponPackNumber(s, cloth);
    PackScope pack("char/w%05d.dat", w);
    if (w / 100 != 200) AttachLayer(1, Name("char/w%05d/%02d/%02d", w, a, g).c_str(), if_blit);
    const int lights[3] = {weaponlight, weaponlight2, weaponlight3};
    for (int k = 0; k < 3; ++k) {
        if (lights[k] <= 0) continue;
        AttachLayer(2 + k, Name("char/w%05d/%02d/00/%02d", w, a, lights[k]).c_str(), if_blit);
        if (k == 0) OpenActionSound(Name("music/char/w%05d/%02d/00/%02d.mp3", w, a, lights[k] - 1).c_str());
    }
}

void Person::AttachFirstKnown(int layer, const char* pattern, int model, int anim, int classA, int classF) {
    // `pattern` takes (model, class, animation); the class is tried as the
    // weapon's own, the fallback class, then the common class 99.
    auto name = [&](int cls) { return Name(pattern, model, cls, anim); };
    const std::string own = name(classA), fallback = name(classF);
    if (IsSpriteSetKnown(own.c_str())) return AttachLayer(layer, own.c_str(), if_blit);
    if (IsSpriteSetKnown(fallback.c_str())) return AttachLayer(layer, fallback.c_str(), if_blit);
    AttachLayer(layer, name(99).c_str(), if_blit);
    if (!LayerValid(layer)) AttachLayer(layer, fallback.c_str(), if_blit);
    if (!LayerValid(layer)) AttachLayer(layer, own.c_str(), if_blit);
}

void Person::LoadLayered() {
    // Derived codes.
    body_model = cloth;
    if (cloth >= 10000)
        body_model = (cloth >= 20000 || cloth == 10000 || cloth == 10100) ? cloth / 10000 + ((cloth / 100) % 100) * 1000
                                                                          : cloth - 10000;
    const bool hairStyle = (hair >= 1 && hair <= 8) || (hair >= 1001 && hair <= 1008);
    hair_model = hairStyle ? hair : body_model;
    if (cloth > 10000 && body_model > 1000) {
        // The second group's parts and hair; a part not worn (0) stays none.
        if (extra_part > 0 && extra_part < 1000) extra_part += 1000;
        if (extra_part2 > 0 && extra_part2 < 1000) extra_part2 += 1000;
        if (hair_model < 1000) hair_model += 1000;
    }
    weapon_image = weapon < 70 ? weapon * 100 - 6000 : weapon * 100 - 7000;
    if (weapon_image == 900) weapon_image = 500;
    if (weapon_image > 600 || weapon_image < 0) weapon_image = 0;
    if (weapon == 60 && weapon_image == 0) {
        if (iFlag == 1 && g_personScene.worn_weapon_level) weaponlevel = g_personScene.worn_weapon_level() / 10;
        if (weaponlevel > 0) weapon_image = 600;
    }

    const int s = WeaponAnimSet(weapon, cloth);
    int a = ActionAnimIndex(action, act_kind);
    if (a == 7 || a == 8) a = 6;
    if (a == 10) a = 9;
    if (a == 5) a = 1;
    a = ComposedAnim(a, cloth, s);
    const int animation = a;
    const int c = weapon_image / 100;
    const int f = (c == 3 || c == 4 || c == 13 || c == 14) ? 98 : 97;
    const int g = std::clamp(weaponlevel, 1, 14);

    {
        PackScope pack("char/b%04d.dat", body_model);
        if (mount > 0) {
            if (a == 1 || a == 11) a = 12;
            if (a == 2) a = 13;
        } else if (a == 11) {
            a = 6;
        }
        AttachFirstKnown(0, "char/b%04d/%02d/%02d/01", body_model, a, c, f);
        AttachFirstKnown(6, "char/b%04d/%02d/%02d/02", body_model, a, c, f);
    }
    const int hm = hair_model % 1000 + (body_model / 1000) * 1000;
    if (hm != 0) {
        PackScope pack("char/h%04d.dat", hm);
        AttachFirstKnown(5, "char/h%04d/%02d/%02d", hm, a, c, f);
    }
    if (extra_part != 0) {
        PackScope pack("char/e%04d.dat", extra_part);
        AttachFirstKnown(7, IsTwoPiece(extra_part) ? "char/e%04d/%02d/%02d/02" : "char/e%04d/%02d/%02d", extra_part, a,
                         c, f);
        if (IsTwoPiece(extra_part2)) AttachFirstKnown(4, "char/e%04d/%02d/%02d/01", extra_part2, a, c, f);
    }
    if (mount > 0 && a >= 12) {
        if (animation == 11) a = 14;
        PackScope pack("char/nr%03d.dat", mount);
        AttachLayer(1, Name("char/nr%03d/%02d/01", mount, a).c_str(), if_blit);
        AttachLayer(2, Name("char/nr%03d/%02d/02", mount, a).c_str(), if_blit);
        return;
    }
    int w;
    if (body_model >= 20000 || body_model == 10000 || body_model == 10100)
        w = WeaponPackNumber(s, cloth);
    else
        w = s + (body_model / 1000) * 100 + (body_model % 1000) * 10000 + (body_model > 1000 && s < 10 ? 10 : 0);
    if (weapon_image > 0) {
        const int p = weapon_image % 1000 + (body_model / 1000) * 1000;
        PackScope pack("char/p%04d.dat", p);
        AttachLayer(1, Name("char/p%04d/%02d/%02d", p, a, g).c_str(), if_blit);
        if (tint[3] > 0) AttachLayer(3, Name("char/p%04d/%02d/00/02", p, a).c_str(), if_blit);
    }
    const int a2 = ActionAnimIndex(action, act_kind);
    PackScope pack("char/w%05d.dat", w);
    const int lights[3] = {weaponlight, weaponlight2, weaponlight3};
    const int layers[3] = {2, 8, 4};
    for (int k = 0; k < 3; ++k) {
        if (lights[k] <= 0) continue;
        AttachLayer(layers[k], Name("char/w%05d/%02d/00/%02d", w, a2, lights[k]).c_str(), if_blit);
        if (k == 0) OpenActionSound(Name("music/char/w%05d/%02d/00/%02d.mp3", w, a2, lights[k] - 1).c_str());
    }
}

// --- layer order ---

void Person::UpdateLayerOrder() {
    const PersonScene& s = g_personScene;
    const bool mountedPose = mount > 0 && (action == 1 || action == 2 || action == 11);
    if (g_newModels) {
        if (cloth < 10000) return;
        for (int i = 0; i < kLayers; ++i) order[i] = i;
        if (mountedPose) {
            static constexpr int32_t kPlain[3][9] = {
                {1, 5, 0, 6, 7, 2, 6, 7, 8}, {5, 7, 0, 6, 1, 2, 6, 7, 8}, {5, 7, 0, 6, 2, 1, 6, 7, 8}};
            static constexpr int32_t kTwoPiece[3][9] = {
                {1, 5, 0, 6, 7, 4, 2, 7, 8}, {5, 7, 4, 0, 6, 1, 2, 7, 8}, {5, 7, 4, 0, 6, 2, 1, 7, 8}};
            int row = -1;
            if (cur_dir == 0 || cur_dir == 6 || cur_dir == 7) row = 0;
            if (cur_dir == 1 || cur_dir == 5) row = 1;
            if (cur_dir == 2 || cur_dir == 4) row = (mount == 4 || mount == 7) ? 2 : 1;
            if (cur_dir == 3) row = 2;
            if (row >= 0) std::memcpy(order, IsTwoPiece(extra_part) ? kTwoPiece[row] : kPlain[row], sizeof order);
            return;
        }
        if (s.char_order)
            s.char_order->LookupNew(body_model, extra_part, weapon_image / 100, action, act_kind, cur_frame, cur_dir,
                                    order);
        return;
    }
    if (cloth == 99 || cloth == 100) return;
    for (int i = 0; i < kLayers; ++i) order[i] = i;
    if (mountedPose) {
        const bool swap = cur_dir == 3 || ((cur_dir == 2 || cur_dir == 4) && (mount == 4 || mount == 7));
        if (cur_dir == 0 || cur_dir == 6 || cur_dir == 7) order[0] = 1, order[1] = 0;
        if (swap) order[1] = 2, order[2] = 1;
        return;
    }
    if (s.char_order) s.char_order->LookupOld(cloth, weapon, action, act_kind, cur_frame, cur_dir, order);
}
