// The demo server's pets (see DemoPets.h): a townsperson hands them out; the
// character sheet lists them; one is summoned beside the player, where the
// companion list, the HUD's gauges and the pet command bar show it; it
// follows, waits or attacks a monster on command, is hit back, and two pets
// (or a pet and a bag item) fuse into one. On the pet page the player
// renames, locks and releases a pet and spends its talent points; a manual
// used on a pet teaches it a skill, which the pet bar uses on a monster.
#include <algorithm>

#include "DemoGame.h"
#include "DemoWire.h"

using namespace demo_wire;

namespace {

using Pet = DemoPetState::Pet;

constexpr uint8_t kPetRecord = 161, kCompanionRecord = 44;
constexpr int kPetFull = 1, kPetQuality = 2, kPetShown = 3, kPetExp = 5, kPetValues = 6, kPetRenamed = 9;
constexpr int kPetRemoved = 10, kPetLife = 11;
constexpr int kPetSkill = 19, kPetSkillText = 21, kPetAutoSkill = 22, kPetCooldown = 27, kPetMarker = 28;
// Another's pet (a trade partner's or a stall's): its record, qualities and skills.
constexpr int kOtherPet = 23, kOtherQuality = 24, kOtherSkills = 25;
constexpr int kCompanionGone = 0, kCompanionName = 1, kCompanionCodes = 2, kCompanionState = 5;
constexpr int kCompanionMode = 6, kCompanionPortrait = 8;
// The command codes the companion list carries and the command lines send back.
constexpr int kAttackCode = 1, kFollowCode = 2, kWaitCode = 3;
constexpr int kPetClass = 130;        // drawn as a creature, not a townsperson
constexpr int kPetPaceMs = 1000;      // a pet steps or strikes at most this often
constexpr int kMaxWalk = 12;          // cells of one walk record
constexpr int kLostReach = 15;        // farther from the player than this, it comes back to the player's side
constexpr size_t kPetNameBytes = 19;  // the name field of the pet record
constexpr int kPersonTarget = 1;      // a pet skill's target: a monster
constexpr int kPetSkillReach = 6;     // cells between a pet and the monster its skill hits
constexpr size_t kSkillTextBytes = 240;
constexpr int kMaxPetLevel = 999;
constexpr int kHitRate = 8500;  // hundredths of a per cent: 85 %
constexpr int kLoyalty = 100;   // every demo pet is fond of its keeper
constexpr int kMaxQuality = 9999;
constexpr size_t kGrowth = 7;  // the quality a fusion raises
constexpr int kGrowthByFusion = 3;
// What a talent point gives: body life, spirit mana, strength harm, stamina
// defence, speed dodge.
constexpr int kLifePerPoint = 10, kManaPerPoint = 10, kHarmPerPoint = 2, kDefencePerPoint = 2;

int Pool(int cur, int max) { return std::clamp(cur * kFullBar / std::max(1, max), cur > 0 ? 1 : 0, kFullBar); }

// The 24 values from level to the next level's experience: the middle of
// the pet record and the whole of the values record.
Payload& Values(const Pet& p, Payload& r) {
    r.U32(p.level).U32(p.life).U32(p.max_life).U32(p.mana).U32(p.max_mana);
    r.U32(p.damage).U32(p.damage + 5);     // attack: the harm of a blow
    r.U32(p.defence).U32(p.defence);       // defence
    for (int i = 0; i < 4; ++i) r.U32(0);  // the magic ranges, which the demo's pets lack
    r.U32(p.dodge).U32(kHitRate);          // dodge, hit rate
    for (int t : p.talent) r.U32(t);
    r.U32(p.free_points);
    return r.U32(kLoyalty).U32(p.exp).U32(DemoPetState::NextLevelAt(p.level));  // loyalty, experience, next level
}

// The eight qualities (sub-type 2, or 24 for another's pet), which the pet
// quality window shows.
void SendQuality(const Pet& p, Bytes* out, int subtype = kPetQuality) {
    Payload r;
    r.U8(subtype).U32(p.id);
    for (int q : p.quality) r.U32(q);
    r.To(kPetRecord, out);
}

// A fusion keeps the better of each quality and a twentieth of the other,
// and raises the growth.
void FuseQualities(Pet& p, const Pet& other) {
    for (size_t i = 0; i < p.quality.size(); ++i) {
        const int hi = std::max(p.quality[i], other.quality[i]), lo = std::min(p.quality[i], other.quality[i]);
        p.quality[i] = std::min(kMaxQuality, i == kGrowth ? hi + kGrowthByFusion : hi + lo / 20);
    }
}

// A level more (by experience or a fed item): talent points, a tenth more
// life, more harm, and healed.
void LevelUp(Pet& p) {
    ++p.level;
    p.free_points += DemoPetState::kPointsPerLevel;
    p.max_life += p.max_life / 10;
    p.damage += 2;
    p.life = p.max_life;
}

// The pet record (sub-type 1): order, the 25 values from level to model, the
// flag (a locked pet's row is blue) and the name.
void SendPet(const Pet& p, const DemoPetKind& k, int order, Bytes* out) {
    Payload r;
    r.U8(kPetFull).U32(p.id).U32(order);
    Values(p, r).U32(k.model).U8(p.locked).TextN(p.name, kPetNameBytes).To(kPetRecord, out);
}

// The values again (sub-type 6), which also clears the pet page's pending
// talent points.
void SendValues(const Pet& p, Bytes* out) {
    Payload r;
    r.U8(kPetValues).U32(p.id);
    Values(p, r).To(kPetRecord, out);
}

// A skill the pet learned (`add`) or lost, as the pet page and the pet bar list it.
void SendSkill(const Pet& p, int id, const DemoPetSkill& s, bool add, Bytes* out) {
    Payload()
        .U8(kPetSkill)
        .U32(p.id)
        .U32(id)
        .U8(add)
        .U8(kPersonTarget)
        .U16(s.cooldown)
        .U16(0)
        .TextN(s.name, kPetNameBytes)
        .To(kPetRecord, out);
}

void SendMarker(const Pet& p, Bytes* out) { Payload().U8(kPetMarker).U32(p.id).U32(p.locked).To(kPetRecord, out); }

void SendAutoSkill(const Pet& p, Bytes* out) {
    Payload().U8(kPetAutoSkill).U32(p.id).U32(p.auto_skill).U8(p.auto_skill != 0).To(kPetRecord, out);
}

// The skill starts its cooldown: the pet bar counts its seconds down.
void StartCooldown(Pet& p, int id, const DemoPetSkill& s, int64_t now, Bytes* out) {
    p.ready[id] = now + int64_t(s.cooldown) * 1000;
    Payload().U8(kPetCooldown).U32(0).U32(id).U8(0xFF).U16(0).To(kPetRecord, out);
}

// The character's monster named by "ID#" while it stands; the end otherwise.
template <class Monsters>
auto LiveMonster(Monsters& monsters, const std::string& word) {
    int32_t id = 0;
    if (!IdAndCount(word, &id)) return monsters.end();
    return std::find_if(monsters.begin(), monsters.end(), [&](const auto& m) { return m.id == id && m.alive; });
}

int Order(const DemoPetState& pets, const Pet& p) {
    for (size_t i = 0; i < pets.pets.size(); ++i)
        if (pets.pets[i].id == p.id) return int(i) + 1;
    return 0;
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

// The pet out stands beside the player, done with any fight.
void StandBeside(Pet& p, int x, int y) {
    p.x = x + 1;
    p.y = y;
    p.target = 0;
    if (p.state == DemoPetState::kAttacking) p.state = DemoPetState::kFollowing;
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

// "pet ID# rename NAME": the name as the page's rename box sent it, trimmed
// and cut to the record's 19 bytes (never inside a character).
void Rename(Pet& p, const DemoPetKind& k, const Words& w, Bytes* out) {
    std::string name;
    for (size_t i = 3; i < w.size(); ++i) name += (name.empty() ? "" : " ") + w[i];
    if (name.empty()) {
        SystemLine("A pet needs a name: type it in the box above the level.", out);
        return;
    }
    for (unsigned char ch : name)
        if (ch < 0x20 || ch == 0x7F) {
            SystemLine("A pet's name is letters and signs only.", out);
            return;
        }
    size_t cut = std::min(name.size(), kPetNameBytes);
    while (cut < name.size() && cut > 0 && (static_cast<unsigned char>(name[cut]) & 0xC0) == 0x80) --cut;
    name.resize(cut);
    const std::string old = p.name;
    p.name = name;
    Payload().U8(kPetRenamed).U32(p.id).TextN(p.name, kPetNameBytes).To(kPetRecord, out);
    if (p.out) {
        Companion(kCompanionName, p, out);
        Appear(p, k, out);
    }
    SystemLine(old + " is now called " + p.name + ".", out);
}

// "pet ID# gift B S T A D": the increments of the five talents. The values
// come back either way, so the page's pending points start afresh.
void Gift(Pet& p, const Words& w, Bytes* out) {
    long add[5] = {};
    int sum = 0;
    bool ok = w.size() == 8;
    for (int i = 0; ok && i < 5; ++i) {
        ok = Number(w[3 + size_t(i)], 0, 1000, &add[i]);
        sum += int(add[i]);
    }
    if (!ok || sum == 0) {
        SystemLine("Nothing to spend: the + beside a talent adds a point first.", out);
    } else if (sum > p.free_points) {
        SystemLine(p.name + " has only " + std::to_string(p.free_points) + " talent points.", out);
    } else {
        for (int i = 0; i < 5; ++i) p.talent[i] += int(add[i]);
        p.free_points -= sum;
        p.max_life += kLifePerPoint * int(add[0]);
        p.life += kLifePerPoint * int(add[0]);
        p.max_mana += kManaPerPoint * int(add[1]);
        p.mana += kManaPerPoint * int(add[1]);
        p.damage += kHarmPerPoint * int(add[2]);
        p.defence += kDefencePerPoint * int(add[3]);
        p.dodge += int(add[4]);
        SystemLine(p.name + " grows: life " + std::to_string(p.max_life) + ", attack " + std::to_string(p.damage) +
                       ", " + std::to_string(p.free_points) + " points left.",
                   out);
    }
    SendValues(p, out);
    if (p.out) Payload().U32(p.id).U8(Pool(p.life, p.max_life)).To(kBarRecord, out);
}

// "pet ID# ski SKILL": the skill the pet uses by itself in a fight (0: none).
void AutoSkill(Pet& p, const DemoPetKinds& kinds, const Words& w, Bytes* out) {
    long id = 0;
    if (w.size() != 4 || !Number(w[3], 0, 0x7FFFFFFF, &id)) return;
    if (id != 0 && std::find(p.skills.begin(), p.skills.end(), int(id)) == p.skills.end()) {
        SystemLine(p.name + " does not know that skill.", out);
        return;
    }
    p.auto_skill = int(id);
    SendAutoSkill(p, out);
    SystemLine(id ? p.name + " uses " + kinds.skills.at(int(id)).name + " by itself when it fights."
                  : p.name + " uses its skills only when you tell it.",
               out);
}

// "pet ID# lock": locks the pet, or opens its lock again. The row turns
// blue and the page marks it.
void Lock(const DemoPetState& pets, Pet& p, const DemoPetKind& k, Bytes* out) {
    p.locked = !p.locked;
    SendPet(p, k, Order(pets, p), out);
    SendMarker(p, out);
    SystemLine(p.locked ? p.name + " is locked: it can be neither released nor fused into another pet."
                        : p.name + " is unlocked.",
               out);
}

// "pet ID# free" (the player confirmed): the pet leaves for good, unless
// locked, and goes back to its giver.
void Release(DemoPetState& pets, const Pet& p, Bytes* out) {
    if (p.locked) {
        SystemLine(p.name + " is locked: unlock it before you release it.", out);
        return;
    }
    Pet gone = p;
    pets.pets.erase(std::find_if(pets.pets.begin(), pets.pets.end(), [&](const Pet& x) { return x.id == gone.id; }));
    pets.given.erase(gone.kind);  // its giver has it to hand out again
    if (gone.out) SendBack(gone, out);
    Payload().U8(kPetRemoved).U32(gone.id).To(kPetRecord, out);
    SystemLine(gone.name + " goes back to the wild.", out);
}

}  // namespace

int ParsePetStatement(const std::vector<std::string>& t, DemoPetKinds* kinds, std::string* error) {
    if (!t.empty() && t[0] == "petskill") {
        // petskill ID "NAME" BOOK DAMAGE COOLDOWN "TEXT"
        long n[4] = {};
        const bool ok = t.size() == 7 && Number(t[1], 1, 0x7FFFFFFF, &n[0]) && !t[2].empty() &&
                        Number(t[3], 1, 1000000, &n[1]) && Number(t[4], 1, 30000, &n[2]) &&
                        Number(t[5], 1, 3600, &n[3]);
        if (!ok) {
            *error = "expected 'petskill ID \"NAME\" BOOK DAMAGE COOLDOWN \"TEXT\"'";
            return 0;
        }
        if (kinds->skills.size() >= 16) {
            *error = "too many pet skills";
            return 0;
        }
        kinds->skills[int(n[0])] = DemoPetSkill{t[2].substr(0, kPetNameBytes), t[6].substr(0, kSkillTextBytes),
                                                int(n[1]), int(n[2]), int(n[3])};
        return 1;
    }
    if (!t.empty() && t[0] == "petquality") {
        // petquality KIND LIFE MANA ATTACK DEFENCE SPEED SPIRIT DODGE GROWTH
        long kind = 0, q[8] = {};
        bool ok = t.size() == 10 && Number(t[1], 1, 32767, &kind);
        for (size_t i = 0; ok && i < 8; ++i) ok = Number(t[2 + i], 1, kMaxQuality, &q[i]);
        if (!ok) {
            *error = "expected 'petquality KIND LIFE MANA ATTACK DEFENCE SPEED SPIRIT DODGE GROWTH' (1-9999 each)";
            return 0;
        }
        DemoPetQuality& out = kinds->qualities[int(kind)];
        for (size_t i = 0; i < 8; ++i) out[i] = int(q[i]);
        return 1;
    }
    if (t.empty() || t[0] != "pet") return -1;
    // pet KIND "NAME" MODEL LIFE DAMAGE GIVER [BOOK]
    long n[6] = {};
    const bool ok = (t.size() == 7 || t.size() == 8) && Number(t[1], 1, 32767, &n[0]) && !t[2].empty() &&
                    Number(t[3], 1, 9999, &n[1]) && Number(t[4], 1, 1000000, &n[2]) && Number(t[5], 1, 30000, &n[3]) &&
                    Number(t[6], 1, 0x7FFFFFFF, &n[4]) && (t.size() == 7 || Number(t[7], 1, 1000000, &n[5]));
    if (!ok) {
        *error = "expected 'pet KIND \"NAME\" MODEL LIFE DAMAGE GIVER [BOOK]'";
        return 0;
    }
    if (kinds->kinds.size() >= 16) {
        *error = "too many pets";
        return 0;
    }
    kinds->kinds[int(n[0])] =
        DemoPetKind{t[2].substr(0, kPetNameBytes), int(n[1]), int(n[2]), int(n[3]), int32_t(n[4]), int(n[5])};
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
        const DemoPetKind& k = pets_.kinds.at(p.kind);
        SendPet(p, k, ++order, out);
        SendQuality(p, out);
        for (int skill : p.skills) SendSkill(p, skill, pets_.skills.at(skill), true, out);
        if (p.locked) SendMarker(p, out);
        Payload().U8(kPetShown).U32(p.id).U8(p.out).To(kPetRecord, out);
        if (!p.out) continue;
        StandBeside(p, c.x, c.y);
        SendOut(p, k, out);
        if (p.auto_skill) SendAutoSkill(p, out);
    }
}

bool DemoGame::NewPet(int kind, Pet* p) const {
    auto k = pets_.kinds.find(kind);
    if (k == pets_.kinds.end()) return false;
    *p = Pet{};
    p->kind = kind;
    p->name = k->second.name;
    p->life = p->max_life = k->second.life;
    p->damage = k->second.damage;
    if (auto q = pets_.qualities.find(kind); q != pets_.qualities.end()) p->quality = q->second;
    return true;
}

void DemoGame::AdoptPet(Character& c, const Pet& p, Bytes* out) const {
    c.pets.pets.push_back(p);
    SendPet(p, pets_.kinds.at(p.kind), int(c.pets.pets.size()), out);
    SendQuality(p, out);
}

void DemoGame::PetsBeside(Character& c, Bytes* out) const {
    for (Pet& p : c.pets.pets) {
        if (!p.out) continue;
        StandBeside(p, c.x, c.y);
        Appear(p, pets_.kinds.at(p.kind), out);
    }
}

// "talk GIVER# pet": the next of the giver's pets the character has not had.
bool DemoGame::PetGift(Character& c, const Words& w, Bytes* out) {
    int32_t giver = 0;
    if (w.size() != 3 || w[2] != "pet" || !IdAndCount(w[1], &giver)) return false;
    bool gives = false;
    for (const auto& [kind, k] : pets_.kinds) {
        if (k.giver != giver) continue;
        gives = true;
        if (c.pets.given.count(kind)) continue;
        if (c.pets.pets.size() >= DemoPetState::kMaxPets) {
            SystemLine("You keep four pets already.", out);
            return true;
        }
        Pet p;
        NewPet(kind, &p);
        p.id = c.pets.next_id++;
        c.pets.given.insert(kind);
        AdoptPet(c, p, out);
        // Its manual, when it comes with one and the bag has room.
        const std::string book =
            k.book && Kind(k.book) && AddToBag(c, k.book, 1, out) ? " and a " + Kind(k.book)->name : "";
        SystemLine("You are given " + k.name + book + ". Your pets are on the character sheet's pet page (Pets).", out);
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
    const DemoPetKind& k = pets_.kinds.at(p.kind);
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
    if (w[2] == "rename") {
        Rename(p, k, w, out);
        return true;
    }
    if (w[2] == "lock" && w.size() == 3) {
        Lock(c.pets, p, k, out);
        return true;
    }
    if (w[2] == "free" && w.size() == 3) {
        Release(c.pets, p, out);
        return true;
    }
    if (w[2] == "gift") {
        Gift(p, w, out);
        return true;
    }
    if (w[2] == "ski") {
        AutoSkill(p, pets_, w, out);
        return true;
    }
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
        auto m = LiveMonster(c.monsters, w.size() == 4 ? w[3] : std::string());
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
    const DemoPetKind& k = pets_.kinds.at(p.kind);
    auto second = std::find_if(c.pets.pets.begin(), c.pets.pets.end(), [&](const Pet& x) { return x.id == other; });
    std::string what;
    const bool of_pets = second != c.pets.pets.end();
    if (of_pets) {
        if (second->id == p.id) return true;
        if (second->out) {
            SystemLine("Call " + second->name + " back before it fuses.", out);
            return true;
        }
        if (second->locked) {
            SystemLine(second->name + " is locked: unlock it before it fuses.", out);
            return true;
        }
        what = second->name;
        p.free_points += DemoPetState::kPointsPerLevel * second->level;
        p.level += second->level;
        p.max_life += second->max_life / 2;
        p.damage += second->damage / 2;
        FuseQualities(p, *second);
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
        LevelUp(p);
    }
    p.life = p.max_life;
    // The fused pet's record in place (the list keeps its row).
    auto at = std::find_if(c.pets.pets.begin(), c.pets.pets.end(), [&](const Pet& x) { return x.id == p.id; });
    SendPet(*at, k, int(at - c.pets.pets.begin()) + 1, out);
    if (of_pets) SendQuality(*at, out);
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
        const DemoPetKind& k = pets_.kinds.at(p.kind);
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
        // Its skill by itself when it is ready, else a plain blow.
        int damage = p.damage;
        auto ready = p.ready.find(p.auto_skill);
        if (p.auto_skill && (ready == p.ready.end() || ready->second <= now)) {
            const DemoPetSkill& s = pets_.skills.at(p.auto_skill);
            StartCooldown(p, p.auto_skill, s, now, out);
            damage = s.damage;
        }
        Strike(c, vars, *m, damage, now, out, &p);
    }
}

// The pet out takes the experience of a monster the player or the pet
// felled: the pet page's experience, or, at the next level's mark, its new
// values, its life bar and a line.
void DemoGame::PetExperience(Character& c, int exp, Bytes* out) {
    if (exp <= 0) return;
    for (Pet& p : c.pets.pets) {
        if (!p.out) continue;
        p.exp = std::min(p.exp + exp, DemoPetState::NextLevelAt(kMaxPetLevel));
        const int was = p.level;
        while (p.level < kMaxPetLevel && p.exp >= DemoPetState::NextLevelAt(p.level)) LevelUp(p);
        if (p.level == was) {
            Payload().U8(kPetExp).U32(p.id).U32(p.exp).To(kPetRecord, out);
            continue;
        }
        SendValues(p, out);
        Payload().U32(p.id).U8(Pool(p.life, p.max_life)).To(kBarRecord, out);
        SystemLine(p.name + " reaches level " + std::to_string(p.level) + ": " + std::to_string(p.free_points) +
                       " talent points to spend on the pet page.",
                   out);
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

// The pet skills' lines: "use ITEM# pet PET#" (a manual used on a pet
// teaches it the manual's skill; pet 0 is the one out), "pf5 SKILL TARGET#"
// (the pet out uses a skill on a monster) and "desc pf SKILL" (its text).
bool DemoGame::PetSkillLine(Character& c, const Variables& vars, const Words& w, Bytes* out) {
    long id = 0;
    if (w.size() == 3 && w[0] == "desc" && w[1] == "pf" && Number(w[2], 1, 0x7FFFFFFF, &id) &&
        pets_.skills.count(int(id))) {
        // The text goes into the record of a pet that knows the skill.
        for (const Pet& p : c.pets.pets)
            if (std::find(p.skills.begin(), p.skills.end(), int(id)) != p.skills.end()) {
                Payload()
                    .U8(kPetSkillText)
                    .U32(p.id)
                    .U32(int32_t(id))
                    .Textz(pets_.skills.at(int(id)).text)
                    .To(kPetRecord, out);
                break;
            }
        return true;
    }
    auto outside = std::find_if(c.pets.pets.begin(), c.pets.pets.end(), [](const Pet& p) { return p.out; });
    if (w.size() == 4 && w[0] == "use" && w[2] == "pet") {
        int32_t item = 0, pet_id = 0;
        if (!IdAndCount(w[1], &item) || (w[3] != "0#" && !IdAndCount(w[3], &pet_id))) return false;
        auto pet =
            pet_id ? std::find_if(c.pets.pets.begin(), c.pets.pets.end(), [&](const Pet& p) { return p.id == pet_id; })
                   : outside;
        const Item* held = nullptr;
        for (const Item& i : c.bag)
            if (i.id == item) held = &i;
        if (!held) return true;
        auto skill = std::find_if(pets_.skills.begin(), pets_.skills.end(),
                                  [&](const auto& entry) { return entry.second.book == held->number; });
        if (skill == pets_.skills.end()) {
            SystemLine("The " + Kind(held->number)->name + " teaches a pet nothing.", out);
            return true;
        }
        if (pet == c.pets.pets.end()) {
            SystemLine("Choose the pet on the pet page first, or summon it.", out);
            return true;
        }
        Pet& p = *pet;
        const auto& [skill_id, s] = *skill;
        if (std::find(p.skills.begin(), p.skills.end(), skill_id) != p.skills.end()) {
            SystemLine(p.name + " knows " + s.name + " already.", out);
            return true;
        }
        if (p.skills.size() >= DemoPetState::kMaxSkills) {
            SystemLine(p.name + " knows ten skills: it can learn no more.", out);
            return true;
        }
        const std::string book = Kind(held->number)->name;
        TakeFromBag(c, item, 1, out);
        p.skills.push_back(skill_id);
        SendSkill(p, skill_id, s, true, out);
        SystemLine(p.name + " learns " + s.name + " from the " + book +
                       ". While it is out, the skill is on the pet bar: " + "a click on it, then on a monster.",
                   out);
        return true;
    }
    if (w.empty() || w[0] != "pf5") return false;
    if (w.size() < 2 || w.size() > 3 || !Number(w[1], 1, 0x7FFFFFFF, &id)) return false;
    if (outside == c.pets.pets.end()) {
        SystemLine("Summon a pet first.", out);
        return true;
    }
    Pet& p = *outside;
    if (std::find(p.skills.begin(), p.skills.end(), int(id)) == p.skills.end()) {
        SystemLine(p.name + " does not know that skill.", out);
        return true;
    }
    const DemoPetSkill& s = pets_.skills.at(int(id));
    const int64_t now = Now();
    auto ready = p.ready.find(int(id));
    if (ready != p.ready.end() && ready->second > now) {
        SystemLine(s.name + " is not ready yet.", out);
        return true;
    }
    auto m = LiveMonster(c.monsters, w.size() == 3 ? w[2] : std::string());
    if (m == c.monsters.end()) {
        SystemLine(s.name + " is for the monsters outside the town.", out);
        return true;
    }
    if (!Near(p.x, p.y, m->x, m->y, kPetSkillReach)) {
        SystemLine("The " + monsters_.at(m->id).name + " is out of " + p.name + "'s reach.", out);
        return true;
    }
    StartCooldown(p, int(id), s, now, out);
    // It keeps at the monster after the skill.
    p.state = DemoPetState::kAttacking;
    p.target = m->id;
    p.since = now;
    Companion(kCompanionState, p, out, p.state);
    SystemLine(p.name + " uses " + s.name + " on the " + monsters_.at(m->id).name + ".", out);
    Strike(c, vars, *m, s.damage, now, out, &p);
    return true;
}

std::vector<Pet> DemoGame::PetsLeave(Character& c, const std::vector<int32_t>& pets, Bytes* out) {
    std::vector<Pet> gone;
    for (int32_t id : pets) {
        auto p = std::find_if(c.pets.pets.begin(), c.pets.pets.end(), [&](const Pet& x) { return x.id == id; });
        if (p == c.pets.pets.end()) continue;
        gone.push_back(*p);
        c.pets.pets.erase(p);
        Payload().U8(kPetRemoved).U32(id).To(kPetRecord, out);
    }
    return gone;
}

void DemoGame::SendOtherPet(const Pet& p, Bytes* out) const {
    auto kind = pets_.kinds.find(p.kind);
    if (kind == pets_.kinds.end()) return;
    Payload r;
    r.U8(kOtherPet).U32(p.id);
    Values(p, r).U32(kind->second.model).U8(p.locked).TextN(p.name, kPetNameBytes).To(kPetRecord, out);
    SendQuality(p, out, kOtherQuality);
    Payload skills;
    skills.U8(kOtherSkills).U32(p.id);
    for (size_t i = 0; i < DemoPetState::kMaxSkills; ++i) skills.U32(i < p.skills.size() ? p.skills[i] : 0);
    skills.To(kPetRecord, out);
}

void DemoGame::PetsArrive(Character& c, const std::vector<Pet>& pets, Bytes* out) const {
    for (Pet p : pets) {
        p.out = false;
        p.state = DemoPetState::kFollowing;
        p.target = 0;
        c.pets.pets.push_back(p);
        SendPet(p, pets_.kinds.at(p.kind), Order(c.pets, p), out);
    }
}
