#include "scene/RoleAttr.h"

#include <algorithm>
#include <cstring>
#include <iterator>
#include <utility>

#include "core/Charset.h"
#include "core/Utf8.h"
#include "ui/ControlHolders.h"

RoleAttr* g_roleAttr = nullptr;

namespace {

constexpr size_t kCode = 2;
constexpr size_t kValue = 3;  // the first payload byte after the code
constexpr int64_t kExpHighUnit = 10'000'000'000;

// A text field of the record into a fixed buffer: at most `width` bytes of the
// record and cap - 1 of the buffer, never ending inside a character, always
// terminated and shown in display form.
template <size_t Cap>
void CopyField(RecordView rec, size_t off, size_t width, char (&dst)[Cap]) {
    rec.CopyText(off, width, dst);
    CutHalfGbkChar(dst);
    GbkToDisplayInPlace(dst);
}
template <size_t Cap>
void CopyField(RecordView rec, size_t off, char (&dst)[Cap]) {
    CopyField(rec, off, size_t(-1), dst);
}

void Call(const std::function<void()>& f) {
    if (f) f();
}

}  // namespace

void RoleAttr::Reset() {
    // The member initialisers are the reset values; the kept fields and the
    // hooks are carried over.
    RoleAttr fresh;
    std::copy(std::begin(map_name), std::end(map_name), fresh.map_name);
    fresh.sex = sex;
    fresh.org_rank = org_rank;
    fresh.vigour = vigour;
    fresh.max_vigour = max_vigour;
    fresh.profession_level = profession_level;
    fresh.profession_exp = profession_exp;
    fresh.cash = cash;
    fresh.stamina = stamina;
    fresh.rate_hundredths = rate_hundredths;
    fresh.exp_total = exp_total;
    fresh.troop_strength = troop_strength;
    fresh.equipment_degree = equipment_degree;
    fresh.training_degree = training_degree;
    fresh.morale = morale;
    fresh.action_points = action_points;
    fresh.target_set = target_set;
    fresh.hooks = std::move(hooks);
    *this = std::move(fresh);
}

void RoleAttr::ClearNumberHistory() { std::deque<int32_t>().swap(number_history); }

// UpdatePet: control/Companions.cpp.

namespace {

constexpr int kKeySize = int(sizeof RoleAttr::TextEntry::key);
constexpr int kTextSize = int(sizeof RoleAttr::TextEntry::text);

// A key as the entries hold it: at most 5 bytes, never half a character.
void NormalKey(char (&out)[kKeySize], const char* key) {
    std::memset(out, 0, sizeof out);
    CopyStringN(out, key, kKeySize, kKeySize - 1);
}

int TextEntryCount(const RoleAttr& role) { return std::clamp(role.text_entry_count, 0, RoleAttr::kTextEntries); }

}  // namespace

void RoleAttr::SetTextEntry(const char* key, const char* text) {
    if (!key || !text) return;
    const int count = TextEntryCount(*this);
    // Thirty held: nothing changes, not even an existing key's text.
    if (count >= kTextEntries) return;
    char k[kKeySize];
    NormalKey(k, key);
    int at = -1;
    for (int n = 0; n < count && at < 0; ++n)
        if (std::strncmp(text_entries[n].key, k, kKeySize) == 0) at = n;
    if (at < 0) {
        at = count;
        text_entries[at] = TextEntry{};
        std::memcpy(text_entries[at].key, k, sizeof k);
        text_entry_count = count + 1;
    }
    std::memset(text_entries[at].text, 0, kTextSize);
    CopyStringN(text_entries[at].text, text, kTextSize, kTextSize - 1);
}

int RoleAttr::RemoveTextEntry(const char* key) {
    const int count = TextEntryCount(*this);
    if (!key) return count;
    char k[kKeySize];
    NormalKey(k, key);
    for (int n = 0; n < count; ++n) {
        if (std::strncmp(text_entries[n].key, k, kKeySize) != 0) continue;
        for (int m = n; m + 1 < count; ++m) text_entries[m] = text_entries[m + 1];
        text_entries[count - 1] = TextEntry{};
        text_entry_count = count - 1;
        return 0;
    }
    return count;
}

int RoleAttr::FindPet(int32_t petId) const {
    for (int i = 0; i < kPetSlots; ++i) {
        if (pets[i][0] == 0) return -1;
        if (pets[i][0] == petId) return i;
    }
    return -1;
}

void RoleAttr::RememberNumber(int32_t number) {
    std::erase(number_history, number);
    number_history.push_back(number);
    while (number_history.size() > kNumberHistorySize) number_history.pop_front();
}

bool RoleAttr::TaskFlag(int64_t n) const {
    if (n < 0 || n >= kTaskFlagCount) return false;
    return (task_flags[n / 8] >> (n % 8)) & 1;
}

void RoleAttr::SetTaskFlag(int64_t n, bool on) {
    if (n < 0 || n >= kTaskFlagCount) return;
    const uint8_t bit = uint8_t(1u << (n % 8));
    if (on)
        task_flags[n / 8] |= bit;
    else
        task_flags[n / 8] &= uint8_t(~bit);
}

void RoleAttr::SetExp(int32_t v) {
    if (v != exp) {
        exp_gain_flag = 1;
        exp_gain = int32_t(int64_t(v) - exp);
    }
    exp = v;
}

void RoleAttr::SetLevel(int32_t v) {
    if (v > level) level_up_flag = 1;
    level = v;
}

void RoleAttr::SetStamina(uint8_t b) { stamina = b > kStaminaMax ? int32_t(b) - 256 : int32_t(b); }

namespace {

using Field = int32_t RoleAttr::*;
struct NumberCode {
    uint8_t code;
    uint8_t size;  // 1, 2 (unsigned) or 4 (signed) bytes
    Field field;
};

// Codes that store one number into one field and do nothing else.
constexpr NumberCode kNumberCodes[] = {
    {10, 2, &RoleAttr::constitution_talent},
    {11, 2, &RoleAttr::spirit_talent},
    {12, 2, &RoleAttr::strength_talent},
    {13, 2, &RoleAttr::endurance_talent},
    {14, 2, &RoleAttr::agility_talent},
    {28, 2, &RoleAttr::dodge},
    {29, 2, &RoleAttr::rate_hundredths},
    {41, 4, &RoleAttr::potential},
    {42, 4, &RoleAttr::merit},
    {43, 2, &RoleAttr::attribute_points},
    {46, 4, &RoleAttr::sheet_value},
    {53, 4, &RoleAttr::profession_level},
    {54, 4, &RoleAttr::profession_exp},
    {60, 4, &RoleAttr::benevolence},
    {61, 4, &RoleAttr::justice},
    {62, 4, &RoleAttr::loyalty},
    {63, 4, &RoleAttr::honesty},
    {64, 4, &RoleAttr::courage},
    {65, 4, &RoleAttr::wisdom},
    {66, 4, &RoleAttr::prestige},
    {67, 4, &RoleAttr::contribution},
    {70, 4, &RoleAttr::cash},
    {71, 4, &RoleAttr::deposit},
    {200, 1, &RoleAttr::troop_type},
    {201, 2, &RoleAttr::troop_strength},
    {202, 1, &RoleAttr::equipment_degree},
    {203, 1, &RoleAttr::training_degree},
    {204, 1, &RoleAttr::morale},
    {205, 1, &RoleAttr::action_points},
};

// Min and max pairs of codes 24..27.
constexpr std::pair<Field, Field> kPairCodes[] = {
    {&RoleAttr::attack_min, &RoleAttr::attack_max},
    {&RoleAttr::defence_min, &RoleAttr::defence_max},
    {&RoleAttr::magic_attack_min, &RoleAttr::magic_attack_max},
    {&RoleAttr::magic_defence_min, &RoleAttr::magic_defence_max},
};

int32_t ReadNumber(RecordView rec, size_t off, int size) {
    if (size == 1) return rec.U8(off);
    if (size == 2) return rec.U16(off);
    return rec.I32(off);
}

}  // namespace

bool RoleAttr::ApplyAttribute(RecordView rec) {
    const uint8_t code = rec.U8(kCode);
    // The code's fields must have been received: Has(kValue + n) holds when the
    // n payload bytes lie before the record's end.
    auto has = [&rec](size_t n) { return rec.Has(kValue + n); };

    for (const NumberCode& c : kNumberCodes) {
        if (c.code != code) continue;
        if (!has(c.size)) return false;
        this->*c.field = ReadNumber(rec, kValue, c.size);
        if ((code >= 10 && code <= 14) || code == 43) Call(hooks.talents_changed);
        if (code == 70 && hooks.cash_changed) hooks.cash_changed(cash);
        return true;
    }
    if (code >= 24 && code <= 27) {
        if (!has(4)) return false;
        const auto& [lo, hi] = kPairCodes[code - 24];
        this->*lo = rec.U16(kValue);
        this->*hi = rec.U16(kValue + 2);
        return true;
    }
    if (code >= 161 && code <= 165) return ApplyInit(rec);
    return ApplyStateCode(rec);
}

bool RoleAttr::ApplyStateCode(RecordView rec) {
    const uint8_t code = rec.U8(kCode);
    auto has = [&rec](size_t n) { return rec.Has(kValue + n); };
    switch (code) {
        case 4:
        case 160: {
            const size_t at = code == 160 ? kValue + 4 : kValue;
            if (!rec.Has(at)) return false;
            if (code == 160) role_number = rec.I32(kValue);
            CopyField(rec, at, name);
            Call(hooks.title_changed);
            return true;
        }
        case 35:
        case 47:
        case 48:
        case 50:
        case 51:
        case 52: {
            if (!has(0)) return false;
            if (code == 35) CopyField(rec, kValue, profile_text);
            if (code == 47) CopyField(rec, kValue, sect);
            if (code == 48) CopyField(rec, kValue, alt_text);
            if (code == 50) CopyField(rec, kValue, country);
            if (code == 51) CopyField(rec, kValue, profession);
            if (code == 52) CopyField(rec, kValue, title);
            return true;
        }
        case 49:
            if (!has(1)) return false;
            org_rank = rec.U8(kValue);
            CopyField(rec, kValue + 1, org_name);
            return true;
        case 20:
        case 21:
        case 22:
        case 23:
            if (!has(2)) return false;
            ApplyPoints(code, rec.U16(kValue));
            return true;
        case 30:
        case 31:
            if (!has(1)) return false;
            (code == 30 ? vigour : max_vigour) = rec.U8(kValue);
            vigour = std::min(vigour, max_vigour);
            return true;
        case 32: {
            // The block runs to the record's end (its terminating 0 excluded).
            const size_t n = rec.Size() > kValue + 1 ? rec.Size() - 1 - kValue : 0;
            for (size_t i = 0; i < std::min<size_t>(n, kTaskFlagBytes); ++i) task_flags[i] = rec.U8(kValue + i);
            return true;
        }
        case 33:
            if (!has(5)) return false;
            SetTaskFlag(rec.U32(kValue), rec.U8(kValue + 4) != 0);
            Call(hooks.task_marks_changed);
            return true;
        case 40:
            if (!has(10)) return false;
            exp_total = int64_t(rec.U16(kValue)) * kExpHighUnit + rec.I32(kValue + 2);
            SetExp(rec.I32(kValue + 6));
            return true;
        case 44:
            if (!has(6)) return false;
            SetLevel(rec.U16(kValue));
            next_level_exp = rec.I32(kValue + 2) == 0 ? 1 : rec.I32(kValue + 2);
            Call(hooks.task_marks_changed);
            return true;
        case 68:
            if (!has(1)) return false;
            SetStamina(rec.U8(kValue));
            return true;
        case 145:
            if (!has(1)) return false;
            attack_on_click = rec.U8(kValue) != 0;
            return true;
        case 241:
            if (!has(1)) return false;
            hidden_mode = rec.U8(kValue) == 1 ? 1 : 2;
            if (hooks.hidden_changed) hooks.hidden_changed(hidden_mode);
            return true;
        case 242:
            if (!has(1)) return false;
            if (rec.U8(kValue) <= 1) walk_mirrored = rec.U8(kValue);
            return true;
        default: return false;  // code 72 belongs to the item bag; others to persons and windows
    }
}

void RoleAttr::ApplyPoints(uint8_t code, int32_t v) {
    switch (code) {
        case 20:
            if (!(hooks.hero_dead && hooks.hero_dead())) hp = std::min(v, max_hp);
            break;
        case 21:
            max_hp = v;
            hp = std::min(hp, max_hp);
            break;
        case 22: mp = std::min(v, max_mp); break;
        default:
            max_mp = v;
            mp = std::min(mp, max_mp);
            break;
    }
}

bool RoleAttr::ApplyInit(RecordView rec) {
    // The last byte each block reads; a shorter block is dropped whole.
    static constexpr size_t kInitEnd[] = {108, 13, 231, 37, 42};
    const uint8_t code = rec.U8(kCode);
    if (code < 161 || code > 165 || !rec.Has(kInitEnd[code - 161])) return false;
    switch (code) {
        case 161: ApplyInitIdentity(rec); break;
        case 162: ApplyInitTalents(rec); break;
        case 163: ApplyInitCombat(rec); break;
        case 164: ApplyInitExperience(rec); break;
        default: ApplyInitMorals(rec); break;
    }
    return true;
}

void RoleAttr::ApplyInitIdentity(RecordView rec) {
    sex = rec.U8(3);
    CopyField(rec, 4, 16, sect);
    CopyField(rec, 20, 16, alt_text);
    CopyField(rec, 36, 20, org_name);
    CopyField(rec, 56, 16, country);
    text_entry_count = 0;
    std::fill(std::begin(text_entries), std::end(text_entries), TextEntry{});
    CopyField(rec, 72, 16, profession);
    CopyField(rec, 88, 20, title);
}

void RoleAttr::ApplyInitTalents(RecordView rec) {
    Field talents[] = {&RoleAttr::constitution_talent, &RoleAttr::spirit_talent, &RoleAttr::strength_talent,
                       &RoleAttr::endurance_talent, &RoleAttr::agility_talent};
    for (size_t i = 0; i < std::size(talents); ++i) this->*talents[i] = rec.U16(3 + 2 * i);
    Call(hooks.talents_changed);
}

void RoleAttr::ApplyInitCombat(RecordView rec) {
    max_hp = rec.U16(5);
    hp = std::min<int32_t>(rec.U16(3), max_hp);
    max_mp = rec.U16(9);
    mp = std::min<int32_t>(rec.U16(7), max_mp);
    for (size_t i = 0; i < std::size(kPairCodes); ++i) {
        this->*kPairCodes[i].first = rec.U16(11 + 4 * i);
        this->*kPairCodes[i].second = rec.U16(13 + 4 * i);
    }
    dodge = rec.U16(27);
    max_vigour = rec.U8(30);
    vigour = std::min<int32_t>(rec.U8(29), max_vigour);
    CopyField(rec, 31, 200, profile_text);
}

void RoleAttr::ApplyInitExperience(RecordView rec) {
    exp_total = int64_t(rec.U16(3)) * kExpHighUnit + rec.I32(5);
    potential = rec.I32(9);
    merit = rec.I32(13);
    attribute_points = rec.U16(17);
    level = rec.U16(19);
    exp = rec.I32(21);
    next_level_exp = rec.I32(25) == 0 ? 1 : rec.I32(25);
    cash = rec.I32(29);
    deposit = rec.I32(33);
    Call(hooks.talents_changed);  // the free points came with it
}

void RoleAttr::ApplyInitMorals(RecordView rec) {
    Field morals[] = {&RoleAttr::benevolence, &RoleAttr::justice, &RoleAttr::loyalty,  &RoleAttr::honesty,
                      &RoleAttr::courage,     &RoleAttr::wisdom,  &RoleAttr::prestige, &RoleAttr::contribution};
    for (size_t i = 0; i < std::size(morals); ++i) this->*morals[i] = rec.I32(3 + 4 * i);
    SetStamina(rec.U8(35));
    profession_level = rec.U16(36);
    profession_exp = rec.I32(38);
}
