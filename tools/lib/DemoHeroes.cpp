#include "DemoHeroes.h"

#include <algorithm>
#include <cctype>

#include "DemoWire.h"

using demo_wire::Number;
using demo_wire::Payload;

namespace {

constexpr uint8_t kSessionRecord = 73, kCharacterList = 11;
constexpr uint8_t kNoticeRecord = 33, kStatusRecord = 255, kLoginAgain = 17;
constexpr size_t kRoleBytes = 20;
constexpr int kFaces = 5, kHairs = 8, kSecondFigure = 1000;

std::string Folded(const std::string& name) {
    std::string f = name;
    for (char& c : f) c = char(std::tolower(static_cast<unsigned char>(c)));
    return f;
}

bool NameCharacter(unsigned char c) { return c >= 0x80 || std::isalnum(c) || c == '_'; }

}  // namespace

int ParseHeroStatement(const std::vector<std::string>& t, DemoHeroKinds* kinds, std::string* error) {
    if (t.empty() || (t[0] != "hero" && t[0] != "newhero")) return -1;
    long n[7] = {};
    if (t[0] == "newhero") {
        // newhero LEVEL "CLASS" START CLOTH1 WEAPON1 CLOTH2 WEAPON2
        const bool ok = t.size() == 8 && Number(t[1], 1, 255, &n[0]) && !t[3].empty() &&
                        Number(t[4], 1, 0x7FFFFFFF, &n[1]) && Number(t[5], 0, 255, &n[2]) &&
                        Number(t[6], 1, 0x7FFFFFFF, &n[3]) && Number(t[7], 0, 255, &n[4]);
        if (!ok) {
            *error = "expected 'newhero LEVEL \"CLASS\" START CLOTH1 WEAPON1 CLOTH2 WEAPON2'";
            return 0;
        }
        kinds->fresh = DemoNewHeroKind{
            int(n[0]), t[2].substr(0, kRoleBytes), t[3], {int32_t(n[1]), int32_t(n[3])}, {int(n[2]), int(n[4])}};
        return 1;
    }
    // hero SLOT ID "NAME" CLOTH FACE HAIR WEAPON GRADE LEVEL "CLASS" START
    long face = 0;
    const bool ok = t.size() == 12 && Number(t[1], 1, DemoHeroes::kSlots, &n[0]) &&
                    Number(t[2], 1, 0x7FFFFFFF, &n[1]) && !t[3].empty() && t[3].size() <= DemoHeroes::kMaxNameBytes &&
                    Number(t[4], 1, 0x7FFFFFFF, &n[2]) && Number(t[5], 0, kSecondFigure + kFaces, &face) &&
                    (face <= kFaces || face > kSecondFigure) && Number(t[6], 0, 32767, &n[3]) &&
                    Number(t[7], 0, 255, &n[4]) && Number(t[8], 0, 255, &n[5]) && Number(t[9], 1, 255, &n[6]) &&
                    !t[11].empty();
    if (!ok) {
        *error =
            "expected 'hero SLOT ID \"NAME\" CLOTH FACE HAIR WEAPON GRADE LEVEL \"CLASS\" START' (slot 1..6, a "
            "name of 1 to 12 bytes, a face of 0 to 5 or 1001 to 1005)";
        return 0;
    }
    for (const DemoHero& h : kinds->heroes) {
        if (h.slot == int(n[0]) || h.id == int32_t(n[1])) {
            *error = "a second hero in slot " + t[1] + " or with id " + t[2];
            return 0;
        }
    }
    kinds->heroes.push_back(DemoHero{int(n[0]), int32_t(n[1]), t[3], int32_t(n[2]), int(n[3]), int(n[4]), int(n[5]),
                                     int(n[6]), t[10].substr(0, kRoleBytes), t[11], int(face)});
    std::sort(kinds->heroes.begin(), kinds->heroes.end(),
              [](const DemoHero& a, const DemoHero& b) { return a.slot < b.slot; });
    return 1;
}

DemoHeroes::DemoHeroes(DemoHeroKinds kinds, std::vector<std::string> reserved)
    : kinds_(std::move(kinds)), reserved_(std::move(reserved)) {
    for (const DemoHero& h : kinds_.heroes) reserved_.push_back(h.name);
    for (std::string& name : reserved_) name = Folded(name);
}

DemoHeroes::Account& DemoHeroes::Get(const std::string& account) {
    auto it = accounts_.find(account);
    if (it == accounts_.end()) {
        // Accounts beyond the bound share the heroes of no name.
        const std::string key = accounts_.size() < kMaxAccounts ? account : std::string();
        it = accounts_.find(key);
        if (it == accounts_.end()) {
            Account a;
            a.heroes = kinds_.heroes;
            a.next_id = 1001;
            for (const DemoHero& h : a.heroes) a.next_id = std::max(a.next_id, h.id + 1);
            it = accounts_.emplace(key, std::move(a)).first;
        }
    }
    return it->second;
}

std::vector<DemoHero> DemoHeroes::List(const std::string& account) {
    std::lock_guard<std::mutex> lock(mutex_);
    return Get(account).heroes;
}

std::optional<DemoHero> DemoHeroes::Find(const std::string& account, int slot) {
    std::lock_guard<std::mutex> lock(mutex_);
    for (const DemoHero& h : Get(account).heroes)
        if (h.slot == slot) return h;
    return std::nullopt;
}

bool DemoHeroes::Taken(const std::string& name) const {
    const std::string folded = Folded(name);
    if (std::find(reserved_.begin(), reserved_.end(), folded) != reserved_.end()) return true;
    for (const auto& [account, a] : accounts_)
        for (const DemoHero& h : a.heroes)
            if (Folded(h.name) == folded) return true;
    return false;
}

DemoHeroes::Refusal DemoHeroes::Create(const std::string& account, const std::string& name, int figure, int face,
                                       int hair, int slot, DemoHero* made) {
    if (name.empty() || name.size() > kMaxNameBytes) return Refusal::Length;
    if (!std::all_of(name.begin(), name.end(), [](char c) { return NameCharacter(static_cast<unsigned char>(c)); }))
        return Refusal::Characters;
    const int base = figure == 2 ? kSecondFigure : 0;
    if ((figure != 1 && figure != 2) || face < base + 1 || face > base + kFaces || hair < base + 1 ||
        hair > base + kHairs)
        return Refusal::Looks;
    std::lock_guard<std::mutex> lock(mutex_);
    Account& a = Get(account);
    auto used = [&](int s) {
        return std::any_of(a.heroes.begin(), a.heroes.end(), [s](const DemoHero& h) { return h.slot == s; });
    };
    if (slot < 1 || slot > kSlots || used(slot)) {
        slot = 0;
        for (int s = 1; s <= kSlots && slot == 0; ++s)
            if (!used(s)) slot = s;
    }
    if (slot == 0) return Refusal::Full;
    if (Taken(name)) return Refusal::Taken;
    const DemoNewHeroKind& k = kinds_.fresh;
    DemoHero hero{slot,   a.next_id++, name, k.cloth[figure - 1], hair, k.weapon[figure - 1], 0, k.level,
                  k.role, k.start,     face};
    a.heroes.push_back(hero);
    std::sort(a.heroes.begin(), a.heroes.end(), [](const DemoHero& x, const DemoHero& y) { return x.slot < y.slot; });
    if (made) *made = hero;
    return Refusal::None;
}

const char* DemoHeroes::Notice(Refusal refusal) {
    switch (refusal) {
        case Refusal::None: return "";
        case Refusal::Length: return "A name takes 1 to 12 letters.";
        case Refusal::Characters: return "A name takes letters, digits and _ only.";
        case Refusal::Taken: return "That name is taken. Choose another.";
        case Refusal::Full: return "Every place on the character list is taken.";
        case Refusal::Looks: return "That figure cannot be made.";
        case Refusal::NoHero: return "No character stands in that place.";
    }
    return "";
}

void DemoHeroes::ListRecord(const DemoHero& hero, int level, Bytes* out) {
    // Slot, id, the info value (the level), cloth and its colour, hair and its
    // colour, two parts and their colours, weapon and grade, two colours, the
    // name (12 bytes) and the text under it (20 bytes).
    Payload()
        .U8(kCharacterList)
        .U8(hero.slot)
        .U32(hero.id)
        .U8(std::clamp(level, 1, 255))
        .U32(hero.cloth)
        .U16(0)
        .U16(hero.hair)
        .U16(0)
        .U16(0)
        .U16(0)
        .U16(0)
        .U16(0)
        .U8(hero.weapon)
        .U8(hero.grade)
        .U16(0)
        .U16(0)
        .TextN(hero.name, kMaxNameBytes)
        .TextN(hero.role, kRoleBytes)
        .To(kSessionRecord, out);
}

void DemoHeroes::RefusalRecords(Refusal refusal, Bytes* out) {
    Payload().Textz(Notice(refusal)).To(kNoticeRecord, out);
    Payload().U8(kLoginAgain).To(kStatusRecord, out);
}
