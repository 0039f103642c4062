// The demo server's pets (see DemoPets.h): a townsperson hands them out; the
// character sheet lists them; one is summoned beside the player, where the
// companion list, the HUD's gauges and the pet command bar show it; it
// follows, waits or attacks a monster on command, is hit back, and two pets
// (or a pet and a bag item) fuse into one.
#include <algorithm>

#include "DemoGame.h"
#include "DemoWire.h"

using namespace demo_wire;

namespace {

using Pet = DemoPetState::Pet;

constexpr uint8_t kPetRecord = 161, kCompanionRecord = 44;
constexpr int kPetFull = 1, kPetShown = 3, kPetRemoved = 10, kPetLife = 11;
constexpr int kCompanionGone = 0, kCompanionName = 1, kCompanionCodes = 2, kCompanionState = 5;
constexpr int kCompanionMode = 6, kCompanionPortrait = 8;
// The command codes the companion list carries and the command lines send back.
constexpr int kAttackCode = 1, kFollowCode = 2, kWaitCode = 3;
constexpr int kPetClass = 130;        // drawn as a creature, not a townsperson
constexpr int kPetPaceMs = 1000;      // a pet steps or strikes at most this often
constexpr int kMaxWalk = 12;          // cells of one walk record
constexpr int kLostReach = 15;        // farther from the player than this, it comes back to the player's side
constexpr size_t kPetNameBytes = 19;  // the name field of the pet record
constexpr int kSpirit = 100;          // the second pool, which the demo's pets do not spend

int Pool(int cur, int max) { return std::clamp(cur * kFullBar / std::max(1, max), cur > 0 ? 1 : 0, kFullBar); }

// The pet record (sub-type 1): order, the 25 values from level to model, the
// flag and the name.
void SendPet(const Pet& p, const DemoPetKind& k, int order, Bytes* out) {
    Payload r;
    r.U8(kPetFull).U32(p.id).U32(order);
    r.U32(p.level).U32(p.life).U32(p.max_life).U32(kSpirit).U32(kSpirit);
    r.U32(p.damage).U32(p.damage + 5);                // the first range: the harm of a blow
    for (int i = 0; i < 6; ++i) r.U32(0);             // three more ranges
    r.U32(0).U32(0);                                  // value a, percent
    for (int i = 0; i < 6; ++i) r.U32(0);             // five talents, free points
    r.U32(0).U32(0).U32(100 * p.level).U32(k.model);  // value b, experience, next level, model
    r.U8(0).TextN(p.name, kPetNameBytes).To(kPetRecord, out);
}

void Companion(int sub, const Pet& p, Bytes* out, int value = 0) {
    Payload r;
    r.U8(sub).U32(p.id);
    if (sub == kCompanionName) r.Textz(p.name);
    if (sub == kCompanionCodes) r.U16(kAttackCode).U16(kFollowCode).U16(kWaitCode).U16(0).U16(0).U16(0);
    if (sub == kCompanionState) r.U16(value);
    if (sub == kCompanionMode) r.U8(value);
    if (sub == kCompanionPortrait) r.U32(value);
    r.To(kCompanionRecord, out);
}

// The pet's figure in the world (the creature form, its life bar).
void Appear(const Pet& p, const DemoPetKind& k, Bytes* out) {
    Payload()
        .U8(kMonsterForm)
        .U32(p.id)
        .U16(p.x)
        .U16(p.y)
        .U8(7)
        .U8(kPetClass)
        .U8(1)
        .U16(k.model)
        .U8(Pool(p.life, p.max_life))
        .U8(0)
        .U32(p.id)
        .Textz(p.name)
        .To(kAppearRecord, out);
}

// The pet out beside the player: its entry in the companion list (name,
// portrait, command codes, state, stance) and its figure.
void SendOut(const Pet& p, const DemoPetKind& k, Bytes* out) {
    Companion(kCompanionName, p, out);
    Companion(kCompanionPortrait, p, out, k.model);
    Companion(kCompanionCodes, p, out);
    Companion(kCompanionState, p, out, p.state);
    Companion(kCompanionMode, p, out, p.mode);
    Appear(p, k, out);
}

// The pet goes back to rest: the pet page's summon button again, and it
// leaves the companion list and the world. (A monster it fought turns back
// to the player at its next blow.)
void SendBack(Pet& p, Bytes* out) {
    p.out = false;
    p.target = 0;
    Payload().U8(kPetShown).U32(p.id).U8(0).To(kPetRecord, out);
    Companion(kCompanionGone, p, out);
    Payload().U32(p.id).To(kGoneRecord, out);
}

// Walks the pet toward a cell until it stands beside it (at most kMaxWalk
// cells a record).
void WalkBeside(Pet& p, int tx, int ty, Bytes* out) {
    std::string digits;
    const int fromX = p.x, fromY = p.y;
    while (!Near(p.x, p.y, tx, ty, 1) && digits.size() < size_t(kMaxWalk)) {
        const int dx = (tx > p.x) - (tx < p.x), dy = (ty > p.y) - (ty < p.y);
        digits += char('0' + Way(p.x, p.y, p.x + dx, p.y + dy));
        p.x += dx;
        p.y += dy;
    }
    if (digits.empty()) return;
    Payload()
        .U32(p.id)
        .U32(0)
        .U16(fromX)
        .U16(fromY)
        .U8(p.x - fromX)
        .U8(p.y - fromY)
        .U8(digits.back() - '0')
        .Textz(digits)
        .To(kWalkRecord, out);
}

}  // namespace

int ParsePetStatement(const std::vector<std::string>& t, DemoPetKinds* kinds, std::string* error) {
    if (t.empty() || t[0] != "pet") return -1;
    // pet KIND "NAME" MODEL LIFE DAMAGE GIVER
    long n[5] = {};
    const bool ok = t.size() == 7 && Number(t[1], 1, 32767, &n[0]) && !t[2].empty() && Number(t[3], 1, 9999, &n[1]) &&
                    Number(t[4], 1, 1000000, &n[2]) && Number(t[5], 1, 30000, &n[3]) &&
                    Number(t[6], 1, 0x7FFFFFFF, &n[4]);
    if (!ok) {
        *error = "expected 'pet KIND \"NAME\" MODEL LIFE DAMAGE GIVER'";
        return 0;
    }
    if (kinds->size() >= 16) {
        *error = "too many pets";
        return 0;
    }
    (*kinds)[int(n[0])] = DemoPetKind{t[2].substr(0, kPetNameBytes), int(n[1]), int(n[2]), int(n[3]), int32_t(n[4])};
    return 1;
}

void DemoGame::SetPets(DemoPetKinds pets) {
    std::lock_guard<std::mutex> lock(mutex_);
    pets_ = std::move(pets);
}

std::vector<DemoPetState::Pet> DemoGame::Pets(const std::string& character) const {
    std::lock_guard<std::mutex> lock(mutex_);
    auto it = characters_.find(character);
    return it == characters_.end() ? std::vector<Pet>{} : it->second.pets.pets;
}

// At entry: every pet for the pet page, and the one out beside the player.
void DemoGame::SendPets(Character& c, Bytes* out) const {
    int order = 0;
    for (Pet& p : c.pets.pets) {
        const DemoPetKind& k = pets_.at(p.kind);
        SendPet(p, k, ++order, out);
        Payload().U8(kPetShown).U32(p.id).U8(p.out).To(kPetRecord, out);
        if (!p.out) continue;
        p.x = c.x + 1;
        p.y = c.y;
        if (p.state == DemoPetState::kAttacking) p.state = DemoPetState::kFollowing;
        SendOut(p, k, out);
    }
}

// "talk GIVER# pet": the next of the giver's pets the character has not had.
bool DemoGame::PetGift(Character& c, const Words& w, Bytes* out) {
    int32_t giver = 0;
    if (w.size() != 3 || w[2] != "pet" || !IdAndCount(w[1], &giver)) return false;
    bool gives = false;
    for (const auto& [kind, k] : pets_) {
        if (k.giver != giver) continue;
        gives = true;
        if (c.pets.given.count(kind)) continue;
        if (c.pets.pets.size() >= DemoPetState::kMaxPets) {
            SystemLine("You keep four pets already.", out);
            return true;
        }
        Pet p;
        p.id = c.pets.next_id++;
        p.kind = kind;
        p.name = k.name;
        p.life = p.max_life = k.life;
        p.damage = k.damage;
        c.pets.given.insert(kind);
        c.pets.pets.push_back(p);
        SendPet(p, k, int(c.pets.pets.size()), out);
        SystemLine("You are given " + k.name + ". Your pets are on the character sheet's pet page (Pets).", out);
        return true;
    }
    if (!gives) return false;
    SystemLine("You have had every pet there is to give.", out);
    return true;
}

bool DemoGame::PetLine(Character& c, const Words& w, Bytes* out) {
    int32_t id = 0;
    if (w.size() < 3 || !IdAndCount(w[1], &id)) return false;
    auto pet = std::find_if(c.pets.pets.begin(), c.pets.pets.end(), [id](const Pet& p) { return p.id == id; });
    if (pet == c.pets.pets.end()) {
        SystemLine("You have no such pet.", out);
        return true;
    }
    Pet& p = *pet;
    const DemoPetKind& k = pets_.at(p.kind);
    if (w[2] == "show") {
        if (p.out) return true;
        if (c.fallen) return true;
        // One pet out at a time: another one goes back first.
        for (Pet& other : c.pets.pets)
            if (other.out) SendBack(other, out);
        p.out = true;
        p.state = DemoPetState::kFollowing;
        p.target = 0;
        p.since = Now();
        p.x = c.x + 1;
        p.y = c.y;
        Payload().U8(kPetShown).U32(p.id).U8(1).To(kPetRecord, out);
        SendOut(p, k, out);
        SystemLine(p.name + " comes out to your side. Ctrl+1 sends it at your target, Ctrl+2 calls it back.", out);
        return true;
    }
    if (w[2] == "hide") {
        if (!p.out) return true;
        SendBack(p, out);
        SystemLine(p.name + " goes back to rest.", out);
        return true;
    }
    if (w[2] == "fuse") return Fuse(c, p, w, out);
    return PetCommand(c, p, w, out);
}

// "pet ID# CODE [TARGET]" (attack, follow, wait) and "pet ID# mode STANCE".
bool DemoGame::PetCommand(Character& c, Pet& p, const Words& w, Bytes* out) {
    long v = 0;
    if (w[2] == "mode") {
        if (w.size() != 4 || !Number(w[3], 0, 2, &v)) return false;
        static const char* const kStances[] = {"passive", "attack", "defend"};
        p.mode = int(v);
        if (p.out) Companion(kCompanionMode, p, out, p.mode);
        SystemLine(p.name + " takes the " + kStances[v] + " stance.", out);
        return true;
    }
    if (!Number(w[2], 0, 65535, &v) || w.size() > 4) return false;
    if (!p.out) {
        SystemLine(p.name + " is not out: summon it first.", out);
        return true;
    }
    if (v == kAttackCode) {
        int32_t target = 0;
        auto m = std::find_if(c.monsters.begin(), c.monsters.end(), [&](const Character::Monster& x) {
            return w.size() == 4 && IdAndCount(w[3], &target) && x.id == target && x.alive;
        });
        if (m == c.monsters.end()) {
            SystemLine(p.name + " attacks only the monsters outside the town.", out);
            return true;
        }
        p.state = DemoPetState::kAttacking;
        p.target = m->id;
        Companion(kCompanionState, p, out, p.state);
        SystemLine(p.name + " goes for the " + monsters_.at(m->id).name + ".", out);
        return true;
    }
    if (v != kFollowCode && v != kWaitCode) return false;
    p.state = v == kFollowCode ? DemoPetState::kFollowing : DemoPetState::kWaiting;
    p.target = 0;
    Companion(kCompanionState, p, out, p.state);
    SystemLine(p.name + (v == kFollowCode ? " follows you." : " stays where it is."), out);
    return true;
}

// "pet ID# fuse OTHER#": another pet (not out) fuses into this one, which
// gains its levels and part of its life and harm; or a bag item is fed to it
// for a level.
bool DemoGame::Fuse(Character& c, Pet& p, const Words& w, Bytes* out) {
    int32_t other = 0;
    if (w.size() != 4 || !IdAndCount(w[3], &other)) return false;
    const DemoPetKind& k = pets_.at(p.kind);
    auto second = std::find_if(c.pets.pets.begin(), c.pets.pets.end(), [&](const Pet& x) { return x.id == other; });
    std::string what;
    if (second != c.pets.pets.end()) {
        if (second->id == p.id) return true;
        if (second->out) {
            SystemLine("Call " + second->name + " back before it fuses.", out);
            return true;
        }
        what = second->name;
        p.level += second->level;
        p.max_life += second->max_life / 2;
        p.damage += second->damage / 2;
        const int32_t gone = second->id;
        c.pets.pets.erase(second);
        Payload().U8(kPetRemoved).U32(gone).To(kPetRecord, out);
    } else {
        int number = 0;
        if (!TakeFromBag(c, other, 1, out, &number)) {
            SystemLine("That is neither one of your pets nor in your bag.", out);
            return true;
        }
        what = Kind(number) ? Kind(number)->name : "item";
        p.level += 1;
        p.max_life += p.max_life / 10;
        p.damage += 2;
    }
    p.life = p.max_life;
    // The fused pet's record in place (the list keeps its row).
    auto at = std::find_if(c.pets.pets.begin(), c.pets.pets.end(), [&](const Pet& x) { return x.id == p.id; });
    SendPet(*at, k, int(at - c.pets.pets.begin()) + 1, out);
    SystemLine(what + " fuses into " + at->name + ": level " + std::to_string(at->level) + ", life " +
                   std::to_string(at->max_life) + ".",
               out);
    return true;
}

// The pet that is out: it keeps beside the player, waits, or goes for its
// target and strikes it.
void DemoGame::PetTick(Character& c, const Variables& vars, int64_t now, Bytes* out) {
    for (Pet& p : c.pets.pets) {
        if (!p.out || c.fallen || now - p.since < kPetPaceMs) continue;
        const DemoPetKind& k = pets_.at(p.kind);
        if (!Near(p.x, p.y, c.x, c.y, kLostReach)) {
            // The player went far (a new scene, the town): it comes along.
            p.state = p.state == DemoPetState::kAttacking ? DemoPetState::kFollowing : p.state;
            p.target = 0;
            p.x = c.x + 1;
            p.y = c.y;
            p.since = now;
            Appear(p, k, out);
            continue;
        }
        if (p.state == DemoPetState::kFollowing) {
            if (Near(p.x, p.y, c.x, c.y, 1)) continue;
            p.since = now;
            WalkBeside(p, c.x, c.y, out);
            continue;
        }
        if (p.state != DemoPetState::kAttacking) continue;
        auto m = std::find_if(c.monsters.begin(), c.monsters.end(), [&](const auto& x) { return x.id == p.target; });
        if (m == c.monsters.end() || !m->alive) {
            // Its foe has fallen: back to the player's side.
            p.state = DemoPetState::kFollowing;
            p.target = 0;
            Companion(kCompanionState, p, out, p.state);
            continue;
        }
        p.since = now;
        if (!Near(p.x, p.y, m->x, m->y, 1)) {
            WalkBeside(p, m->x, m->y, out);
            continue;
        }
        Strike(c, vars, *m, p.damage, now, out, &p);
    }
}

// A monster that a pet struck hits the pet back; a pet that loses its life
// goes back to rest, healed for its next summons.
void DemoGame::PetHitBack(Character& c, Character::Monster& m, int64_t now, Bytes* out) {
    m.since = now;
    auto pet = std::find_if(c.pets.pets.begin(), c.pets.pets.end(), [&](const Pet& p) { return p.id == m.foe; });
    if (pet == c.pets.pets.end() || !pet->out) {
        m.foe = 0;  // the player's fight again
        return;
    }
    Pet& p = *pet;
    if (!Near(p.x, p.y, m.x, m.y, 1)) return;
    const MonsterKind& k = monsters_.at(m.id);
    Blow(m.id, m.x, m.y, p.id, p.x, p.y, k.damage, out);
    p.life = std::max(0, p.life - k.damage);
    Payload().U8(kPetLife).U32(p.id).U32(p.life).U32(p.max_life).To(kPetRecord, out);
    Payload().U32(p.id).U8(Pool(p.life, p.max_life)).To(kBarRecord, out);
    if (p.life > 0) return;
    p.life = p.max_life;
    m.foe = 0;
    m.fighting = false;
    SendBack(p, out);
    SystemLine("The " + k.name + " wounds " + p.name + "; it goes back to rest.", out);
}
