// The demo server's skills: a teacher's offers in the learning window, the
// texts the windows ask for, learning a level for experience and money, the
// skill window's lists at entry, and a skill used on a monster.
#include "DemoGame.h"
#include "DemoWire.h"
#include "core/GameFormula.h"

using namespace demo_wire;

namespace {

constexpr uint8_t kBindKeyRecord = 75;
constexpr int kFirstKey = 1, kLastKey = 60;  // key slots 1..40, then the shortcut bar's 20
constexpr size_t kKeyTextBytes = 190;        // the client keeps 199 bytes of it
constexpr uint8_t kSkillRecord = 80, kGroupRecord = 83, kLearnRecord = 115;
constexpr uint8_t kGroupText = 53, kOfferText = 54, kSkillText = 55;
constexpr int kTargetsACharacter = 3;  // a skill record's level byte: the use picks a character
constexpr int kCooldownStart = 0xFF;   // the form of a skill record that starts its cooldown
constexpr int kAmountShown = 10;       // the number the learning window's amount box shows
// The steal window's records: the target, its bag cells from 77, its look.
constexpr uint8_t kStealRecord = 178;
constexpr int kStealTarget = 0, kStealFirstCell = 77, kStealCells = 24;
constexpr size_t kStealNameBytes = 12;
constexpr int kTownsWeapon = 60;
// The steal skill's chance in percent: the base, more a level, the most.
constexpr int kStealBase = 50, kStealPerLevel = 10, kStealBest = 95;

// The inspect window's records: the texts (and the window shown), a worn item
// ('e' + its entry), the full look.
constexpr uint8_t kLookRecord = 86;
constexpr int kLookTexts = 0, kLookFirstEntry = 'e', kLookEntries = 9, kLookFullFigure = -2;
constexpr size_t kLookNameBytes = 20;
constexpr size_t kItemTextBytes = 200;  // a description in one short record

// Five words the window reads: the name (cut at the bracket), its level, the
// caption, two more.
std::string LookWords(const std::string& name, int level, int32_t id) {
    const std::string lv = std::to_string(level);
    return name + "(" + std::to_string(id) + ") " + lv + " Lv." + lv + " - -";
}

// The townsperson's figure as the town sees it, in the full look form.
void SendFullLook(const DemoTownsperson& p, uint8_t record, Bytes* out) {
    Payload look;
    look.U8(uint8_t(kLookFullFigure)).U32(p.portrait);
    for (int i = 0; i < 7; ++i) look.U16(0);
    look.U8(kTownsWeapon).U8(1).U16(0).U16(0).To(record, out);
}

// A skill of a learned group carries the kind of its target (the client uses
// it with a character picked); one not yet learned carries 0 and shows pale.
void SendSkill(int id, const DemoGame::SkillKind& k, bool learned, Bytes* out) {
    Payload().U16(id).U8(learned ? kTargetsACharacter : 0).U16(0).U16(0).Textz(k.name).To(kSkillRecord, out);
}

}  // namespace

void DemoGame::SetSkills(std::map<int, SkillKind> skills) {
    std::lock_guard<std::mutex> lock(mutex_);
    skills_ = std::move(skills);
}

const DemoGame::SkillKind* DemoGame::SkillOfGroup(int group) const {
    for (const auto& [id, k] : skills_)
        if (id / 10 == group) return &k;
    return nullptr;
}

void DemoGame::SendSkills(const Character& c, Bytes* out) const {
    for (const auto& [id, k] : skills_) {
        auto learned = c.skills.find(id / 10);
        if (learned == c.skills.end()) continue;
        Payload().U16(id / 10).U16(learned->second).U32(0).Textz(k.group).To(kGroupRecord, out);
        SendSkill(id, k, true, out);
    }
}

bool DemoGame::KeyLine(Character& c, const std::string& line) {
    // The text is the rest of the line: an item name may hold blanks.
    const size_t at = line.find(' ', 4);
    long key = 0;
    if (line.compare(0, 4, "key ") != 0 || at == std::string::npos ||
        !Number(line.substr(4, at - 4), kFirstKey, kLastKey, &key))
        return false;
    const std::string text = line.substr(at + 1, kKeyTextBytes);
    if (text.empty() || text == "0")
        c.keys.erase(int(key));
    else
        c.keys[int(key)] = text;
    return true;
}

void DemoGame::SendKeys(const Character& c, Bytes* out) const {
    for (const auto& [key, text] : c.keys) Payload().U8(key).Textz(text).To(kBindKeyRecord, out);
}

void DemoGame::SendTeacher(const Character& c, int32_t teacher, const std::string& lesson, Bytes* out) const {
    Payload().U16(0).U32(teacher).U16(kAmountShown).U16(0).To(kLearnRecord, out);
    for (const auto& [id, k] : skills_) {
        if (k.teacher != teacher || k.lesson != lesson) continue;
        auto learned = c.skills.find(id / 10);
        const int level = learned == c.skills.end() ? 0 : learned->second;
        Payload().U16(id / 10).U16(level).U16(kMaxSkillLevel).Textz(k.group).To(kLearnRecord, out);
        SendSkill(id, k, level > 0, out);
    }
}

bool DemoGame::SkillLine(Character& c, const Variables& vars, const Words& w, Bytes* out) {
    int32_t teacher = 0;
    long id = 0;
    if (w.size() == 3 && w[0] == "talk" && IdAndCount(w[1], &teacher)) {
        // "talk TEACHER# LESSON": the learning window with what the teacher
        // teaches under that word.
        bool teaches = false;
        for (const auto& entry : skills_)
            teaches = teaches || (entry.second.teacher == teacher && entry.second.lesson == w[2]);
        if (!teaches) return false;
        SendTeacher(c, teacher, w[2], out);
        return true;
    }
    // The texts: "desc skill GROUP" (the learning window's offer), "desc skl
    // GROUP" (the skill window's group), "desc pf SKILL" (one skill).
    if (w.size() == 3 && w[0] == "desc" && Number(w[2], 1, 65534, &id)) {
        const bool group = w[1] == "skill" || w[1] == "skl";
        if (!group && w[1] != "pf") return false;
        const SkillKind* k = group ? SkillOfGroup(int(id)) : nullptr;
        if (!group && skills_.count(int(id))) k = &skills_.at(int(id));
        if (!k) return false;
        const uint8_t type = w[1] == "skill" ? kOfferText : (group ? kGroupText : kSkillText);
        Payload().U16(int(id)).Textz(k->text.substr(0, 240)).To(type, out);
        return true;
    }
    if (w[0] == "learn") return Learn(c, w, out);
    if (w[0] == "pf" && w.size() >= 2 && w[1] == std::to_string(kStealSkill) && skills_.count(kStealSkill))
        return Steal(c, w, out);
    if (w[0] == "pf") return UseSkill(c, vars, w, out);
    return false;
}

void DemoGame::SendPockets(Character& c, int32_t target, Bytes* out) {
    const DemoTownsperson* p = Townsperson(target);
    if (!p) return;
    auto [pockets, fresh] = c.pockets.try_emplace(target, p->offer);
    if (fresh && pockets->second.size() > size_t(kStealCells)) pockets->second.resize(size_t(kStealCells));
    // The target: five words, the name (the window cuts it at the bracket), its
    // level, the caption, two more.
    Payload().U8(kStealTarget).U32(target).Textz(LookWords(p->name, p->level, target)).To(kStealRecord, out);
    int cell = 0;
    for (const auto& [number, count] : pockets->second) {
        const ItemKind* k = Kind(number);
        if (!k) continue;
        Payload()
            .U8(kStealFirstCell + cell++)
            .U16(k->icon)
            .U16(count)
            .U8(0)
            .TextN(k->name, kStealNameBytes)
            .Textz(k->desc.substr(0, kItemTextBytes))
            .To(kStealRecord, out);
    }
    SendFullLook(*p, kStealRecord, out);
}

bool DemoGame::LookAt(const Character& c, const Variables& vars, const std::vector<std::string>& w, Bytes* out) const {
    // "desc char ID" (the player menu's Look): the inspect window with the
    // gear worn, each in the entry of its worn place, and the figure: a
    // townsperson's, or the hero's own when he looks at himself.
    long id = 0;
    if (w.size() != 3 || w[1] != "char" || !Number(w[2], 1, 0x7FFFFFFF, &id)) return false;
    if (id == VarInt(vars, "heroid", 0)) {
        Payload().U8(kLookTexts).Textz(LookWords(VarText(vars, "hero"), c.level, int32_t(id))).To(kLookRecord, out);
        for (const Item& item : c.worn)
            if (const ItemKind* k = item.id ? Kind(item.number) : nullptr) SendLookEntry(*k, item.count, out);
        // The figure as the scene shows him: his cloth and hair, weapon 60 grade 1.
        Payload look;
        look.U8(kLookFullFigure).U32(VarInt(vars, "herocloth", 0)).U16(0).U16(VarInt(vars, "herohair", 0));
        for (int i = 0; i < 5; ++i) look.U16(0);
        look.U8(kTownsWeapon).U8(1).U16(0).U16(0).To(kLookRecord, out);
        return true;
    }
    const DemoTownsperson* p = Townsperson(int32_t(id));
    if (!p) return false;
    Payload().U8(kLookTexts).Textz(LookWords(p->name, p->level, int32_t(id))).To(kLookRecord, out);
    for (int number : p->wears)
        if (const ItemKind* k = Kind(number)) SendLookEntry(*k, 1, out);
    SendFullLook(*p, kLookRecord, out);
    return true;
}

void DemoGame::SendLookEntry(const ItemKind& k, int count, Bytes* out) const {
    if (k.worn < 1 || k.worn > kLookEntries) return;
    Payload()
        .U8(kLookFirstEntry + k.worn - 1)
        .U16(k.icon)
        .U16(count)
        .U8(k.quality)
        .TextN(k.name, kLookNameBytes)
        .Textz(k.desc.substr(0, kItemTextBytes))
        .To(kLookRecord, out);
}

bool DemoGame::Steal(Character& c, const Words& w, Bytes* out) {
    // "pf 3632 ID" at a townsperson (the marked figure) shows its pockets;
    // "pf 3632 ID ENTRY" (a pick in the steal window) tries to take one item.
    const SkillKind& k = skills_.at(kStealSkill);
    long target = 0, entry = 0;
    const DemoTownsperson* p =
        w.size() >= 3 && Number(w[2], 1, 0x7FFFFFFF, &target) ? Townsperson(int32_t(target)) : nullptr;
    if ((w.size() != 3 && w.size() != 4) || (w.size() == 4 && !Number(w[3], 1, kStealCells, &entry))) return false;
    if (!p) {
        SystemLine(k.name + " works on the townsfolk only.", out);
        return true;
    }
    auto learned = c.skills.find(kStealSkill / 10);
    if (learned == c.skills.end()) {
        SystemLine("You have not learned " + k.name + ".", out);
        return true;
    }
    if (w.size() == 3 || !c.pockets.count(int32_t(target))) {
        SendPockets(c, int32_t(target), out);
        return true;
    }
    const int64_t now = Now();
    if (now < c.cooling[kStealSkill]) {
        SystemLine(k.name + " is not ready yet.", out);
        return true;
    }
    auto& pockets = c.pockets[int32_t(target)];
    if (size_t(entry) > pockets.size()) {
        SystemLine(p->name + " has nothing there.", out);
        return true;
    }
    c.cooling[kStealSkill] = now + int64_t(k.cooldown) * 1000;
    if (k.cooldown > 0)
        Payload().U16(kStealSkill).U8(kCooldownStart).U16(k.cooldown).U16(0).Textz("").To(kSkillRecord, out);
    auto& [number, count] = pockets[size_t(entry - 1)];
    const std::string what = Kind(number) ? Kind(number)->name : "item";
    // A deft hand takes it; a clumsy one is caught and takes nothing.
    const int rate = std::min(kStealBest, kStealBase + kStealPerLevel * learned->second);
    if (Roll(100) > rate) {
        SystemLine(p->name + " catches your hand. You take nothing.", out);
        return true;
    }
    if (!AddToBag(c, number, 1, out)) {
        SystemLine("Your bag is full.", out);
        return true;
    }
    if (--count == 0) pockets.erase(pockets.begin() + (entry - 1));
    SystemLine("You steal 1 " + what + " from " + p->name + ". It is in your bag.", out);
    SendPockets(c, int32_t(target), out);
    return true;
}

bool DemoGame::Learn(Character& c, const Words& w, Bytes* out) {
    // "learn TEACHER# !! GROUP" pays in experience and money; "learn
    // TEACHER# ! GROUP" in potential and money, which these teachers do not take.
    int32_t teacher = 0;
    long group = 0;
    if (w.size() != 4 || (w[2] != "!!" && w[2] != "!") || !IdAndCount(w[1], &teacher) || !Number(w[3], 1, 6553, &group))
        return false;
    const SkillKind* k = SkillOfGroup(int(group));
    if (!k || k->teacher != teacher) return false;
    if (w[2] == "!") {
        SystemLine("This teacher is paid in experience and money.", out);
        return true;
    }
    auto known = c.skills.find(int(group));
    const int level = known == c.skills.end() ? 0 : known->second;
    if (level >= kMaxSkillLevel) {
        SystemLine("You know all this teacher can teach of " + k->group + ".", out);
        return true;
    }
    const int exp = SkillExpCost(level), money = SkillMoneyCost(level);
    if (c.exp < exp || c.cash < money) {
        SystemLine("You need " + std::to_string(exp) + " experience and " + std::to_string(money) + " gold.", out);
        return true;
    }
    c.skills[int(group)] = level + 1;
    c.cash -= money;
    SendMoney(c, out);
    GainExperience(c, -exp, out);
    Payload().U16(int(group)).U16(level + 1).U32(0).Textz(k->group).To(kGroupRecord, out);
    for (const auto& [id, skill] : skills_)
        if (id / 10 == group) SendSkill(id, skill, true, out);
    SystemLine("You learn " + k->group + ", level " + std::to_string(level + 1) + ": " + k->name +
                   " is in your skill window (Alt+V).",
               out);
    return true;
}

bool DemoGame::UseSkill(Character& c, const Variables& vars, const Words& w, Bytes* out) {
    // "pf SKILL TARGET#" on a monster; other targets are the script's.
    long id = 0;
    int32_t target = 0;
    if (w.size() != 3 || !Number(w[1], 1000, 65534, &id)) return false;
    auto kind = skills_.find(int(id));
    if (kind == skills_.end()) return false;
    const bool npc = IdAndCount(w[2], &target);  // "ID#"; a player is named by a plain number
    auto m = std::find_if(c.monsters.begin(), c.monsters.end(), [&](const auto& x) { return npc && x.id == target; });
    if (m == c.monsters.end()) {
        // A townsperson or a player (the selection the skill went to).
        SystemLine(kind->second.name + " is for the monsters outside the town.", out);
        return true;
    }
    auto learned = c.skills.find(int(id) / 10);
    if (learned == c.skills.end()) {
        SystemLine("You have not learned " + kind->second.name + ".", out);
        return true;
    }
    const int64_t now = Now();
    if (c.fallen || !m->alive) return true;
    if (now < c.cooling[int(id)]) {
        SystemLine(kind->second.name + " is not ready yet.", out);
        return true;
    }
    if (!Near(c.x, c.y, m->x, m->y, kSkillReach)) {
        SystemLine("It is too far away.", out);
        return true;
    }
    const SkillKind& k = kind->second;
    c.cooling[int(id)] = now + int64_t(k.cooldown) * 1000;
    c.target = 0;  // a skill used ends the blows the player kept striking
    Strike(c, vars, *m, k.damage + 5 * (learned->second - 1), now, out);
    if (k.cooldown > 0)
        Payload().U16(int(id)).U8(kCooldownStart).U16(k.cooldown).U16(0).Textz("").To(kSkillRecord, out);
    return true;
}

int DemoGame::SkillLevel(const std::string& character, int group) const {
    std::lock_guard<std::mutex> lock(mutex_);
    auto it = characters_.find(character);
    if (it == characters_.end()) return -1;
    auto s = it->second.skills.find(group);
    return s == it->second.skills.end() ? 0 : s->second;
}
