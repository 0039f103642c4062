// The team side of the demo's game rules (see DemoSocial.h): the loot of a
// team's fights under the leader's mode (the dice, the leader's choice, by
// chance or in turn), the groups window's lists, and the walks of the
// strolling townsfolk, which a player can follow.
#include <algorithm>
#include <random>

#include "DemoGame.h"
#include "DemoWire.h"

namespace {

using namespace demo_wire;
using Bytes = DemoGame::Bytes;
using Words = std::vector<std::string>;
using Loot = DemoSocialState::Loot;

constexpr uint8_t kTeamRecord = 84, kMiscRecord = 162, kFollowRecord = 165;
constexpr int kFollowLeader = 2;
constexpr int kCellW = 48, kCellH = 32;  // a cell's size on the map, in pixels
constexpr int kTeamDice = 25, kTeamShare = 26;
constexpr int kGroupMember = 7, kGroupsChanged = 8;
enum LootMode : int { kFreeLoot = 0, kDiceLoot = 1, kLeaderLoot = 2, kChanceLoot = 3, kTurnLoot = 4 };
constexpr int kDiceSeconds = 15;  // the dice window's countdown
constexpr int kGroupPlaces = 5;   // members of one group
constexpr int kMaxRollers = 12;

}  // namespace

void DemoGame::SetDice(std::function<int(int)> dice) {
    std::lock_guard<std::mutex> lock(mutex_);
    dice_ = std::move(dice);
}

int DemoGame::Roll(int sides) {
    if (dice_) return std::clamp(dice_(sides), 1, sides);
    static thread_local std::mt19937 random{std::random_device{}()};
    return std::uniform_int_distribution<int>(1, sides)(random);
}

// A drop of a monster the team felled, under the leader's loot mode; false
// when it lies on the ground for anyone to pick up.
bool DemoGame::TeamLoot(Character& c, const Variables& vars, int number, int64_t now, Bytes* out) {
    DemoSocialState& s = c.social;
    const ItemKind* k = Kind(number);
    const int mode = s.gain_mode;
    if (s.team.empty() || !k || mode == kFreeLoot) return false;
    if (mode == kChanceLoot || mode == kTurnLoot) {
        const int n = int(s.team.size()) + 1;
        const int pick = mode == kChanceLoot ? Roll(n) - 1 : s.turn++ % n;
        LootTo(c, vars, pick == 0 ? VarInt(vars, "heroid", 0) : s.team[size_t(pick - 1)], number, out);
        return true;
    }
    if (s.loot.size() >= DemoSocialState::kMaxLoot) {
        // The oldest drop that no one settled goes to the dice.
        CastDice(c, vars, 0, false, out);
    }
    const Loot loot{s.next_loot++, number, mode == kDiceLoot, now + kDiceSeconds * 1000};
    s.loot.push_back(loot);
    if (loot.dice) {
        Payload().U8(kTeamDice).U32(loot.id).U32(k->icon).U32(kDiceSeconds).Textz(k->name).To(kTeamRecord, out);
        SystemLine("Roll the dice for the " + k->name + ".", out);
        return true;
    }
    // A townsperson who leads hands it to the player.
    if (s.team_leader) {
        s.loot.pop_back();
        if (const DemoTownsperson* p = Townsperson(s.team_leader))
            SystemLine(p->name + " hands the " + k->name + " to you.", out);
        LootTo(c, vars, VarInt(vars, "heroid", 0), number, out);
        return true;
    }
    // The leader hands it to a member: the player and the team.
    Payload share;
    share.U8(kTeamShare).U32(int(s.team.size()) + 1).U32(VarInt(vars, "heroid", 0));
    for (int32_t id : s.team) share.U32(id);
    share.U32(loot.id).U32(k->icon).Textz(k->name.substr(0, 19)).To(kTeamRecord, out);
    return true;
}

// The item goes to one of the team: into the player's bag, or a townsperson
// takes it away.
void DemoGame::LootTo(Character& c, const Variables& vars, int32_t who, int number, Bytes* out) {
    const ItemKind* k = Kind(number);
    if (!k) return;
    if (who != VarInt(vars, "heroid", 0)) {
        const DemoTownsperson* p = Townsperson(who);
        SystemLine((p ? p->name : std::string("A member")) + " takes the " + k->name + ".", out);
        return;
    }
    if (AddToBag(c, number, 1, out)) {
        SystemLine("The " + k->name + " goes into your bag.", out);
        return;
    }
    // A full bag: it lies where the player stands.
    LayOnGround(c, number, 1, c.x, c.y, out);
    SystemLine("Your bag is full; the " + k->name + " lies at your feet.", out);
}

// The dice for one drop: each member rolls, the player too when he joined;
// the highest roll takes it (the first of equal ones).
void DemoGame::CastDice(Character& c, const Variables& vars, size_t at, bool with_player, Bytes* out) {
    DemoSocialState& s = c.social;
    const Loot loot = s.loot[at];
    s.loot.erase(s.loot.begin() + long(at));
    const ItemKind* k = Kind(loot.number);
    if (!k) return;
    std::vector<std::pair<int32_t, std::string>> rollers;
    if (with_player) rollers.emplace_back(VarInt(vars, "heroid", 0), VarText(vars, "hero"));
    for (int32_t id : s.team)
        if (const DemoTownsperson* p = Townsperson(id); p && rollers.size() < size_t(kMaxRollers))
            rollers.emplace_back(id, p->name);
    if (rollers.empty()) {
        LootTo(c, vars, VarInt(vars, "heroid", 0), loot.number, out);
        return;
    }
    int best = 0;
    int32_t winner = 0;
    std::string name;
    for (const auto& [id, who] : rollers) {
        const int roll = Roll(100);
        SystemLine(who + " rolls " + std::to_string(roll) + " for the " + k->name + ".", out);
        if (roll > best) {
            best = roll;
            winner = id;
            name = who;
        }
    }
    SystemLine(name + " wins the " + k->name + ".", out);
    LootTo(c, vars, winner, loot.number, out);
}

bool DemoGame::LootLine(Character& c, const Variables& vars, const Words& w, Bytes* out) {
    DemoSocialState& s = c.social;
    int32_t id = 0;
    auto find = [&](bool dice) {
        for (size_t k = 0; k < s.loot.size(); ++k)
            if (s.loot[k].id == id && s.loot[k].dice == dice) return k;
        return s.loot.size();
    };
    // "desc ? ID#": what a drop under the dice or the leader's choice is.
    if (w[0] == "desc") {
        if (!IdAndCount(w[2], &id)) return false;
        for (const Loot& l : s.loot)
            if (l.id == id && Kind(l.number) && !Kind(l.number)->desc.empty()) {
                Payload().U32(id).Textz(Kind(l.number)->desc).To(kItemDesc, out);
                return true;
            }
        return false;
    }
    // "team bet ID#": the player joins the dice.
    if (w.size() == 3 && w[1] == "bet" && IdAndCount(w[2], &id)) {
        const size_t at = find(true);
        if (at == s.loot.size())
            SystemLine("The dice for that have been cast.", out);
        else
            CastDice(c, vars, at, true, out);
        return true;
    }
    // "team give MEMBER ID#": the leader hands a drop to a member.
    long to = 0;
    if (w.size() == 4 && w[1] == "give" && Number(w[2], 1, 0x7FFFFFFF, &to) && IdAndCount(w[3], &id)) {
        const size_t at = find(false);
        const bool member =
            to == VarInt(vars, "heroid", 0) || std::find(s.team.begin(), s.team.end(), int32_t(to)) != s.team.end();
        if (at == s.loot.size()) {
            SystemLine("That has been handed out.", out);
        } else if (!member) {
            SystemLine("Hand it to someone in your team.", out);
        } else {
            const int number = s.loot[at].number;
            s.loot.erase(s.loot.begin() + long(at));
            LootTo(c, vars, int32_t(to), number, out);
        }
        return true;
    }
    return false;
}

// The groups window: the player leads group 1, the members follow five to a
// group; the leader sends members away ("g-") or leaves ("gl").
bool DemoGame::GroupLine(Character& c, const Variables& vars, const Words& w, Bytes* out) {
    long v = 0;
    if (w.size() != 3 || (w[1] != "gInfo" && w[1] != "g-" && w[1] != "gl") || !Number(w[2], 1, 0x7FFFFFFF, &v))
        return false;
    const int32_t own = VarInt(vars, "heroid", 0);
    std::vector<int32_t>& team = c.social.team;
    if (w[1] == "gInfo") {
        // No team: the window stays empty.
        if (team.empty()) return true;
        // The leader first: the player, or the townsperson he handed the lead to.
        const int32_t leader = c.social.team_leader;
        std::vector<std::pair<int32_t, const DemoTownsperson*>> rows;
        if (leader) rows.emplace_back(leader, Townsperson(leader));
        rows.emplace_back(own, nullptr);
        for (int32_t id : team)
            if (id != leader) rows.emplace_back(id, Townsperson(id));
        for (size_t k = 0; k < rows.size(); ++k) {
            const auto& [id, p] = rows[k];
            Payload()
                .U8(kGroupMember)
                .U8(int(k / kGroupPlaces) + 1)
                .U32(id)
                .U32(p ? p->level : c.level)
                .TextN(p ? p->name : VarText(vars, "hero"), 19)
                .To(kMiscRecord, out);
        }
        return true;
    }
    const int32_t id = int32_t(v);
    if (w[1] == "gl" ? id != own : id == own || std::find(team.begin(), team.end(), id) == team.end()) {
        SystemLine("No one of that name is in your team.", out);
        return true;
    }
    TeamLine(c, vars, {"team", "-", w[2]}, out);
    // The groups window asks again; the player's figure keeps its value.
    Payload().U8(kGroupsChanged).U8(0).To(kMiscRecord, out);
    return true;
}

void DemoGame::TeamTick(Character& c, const Variables& vars, int64_t now, Bytes* out) {
    DemoSocialState& s = c.social;
    for (size_t k = 0; k < s.loot.size();)
        if (s.loot[k].dice && now >= s.loot[k].until) {
            SystemLine("The time for the dice is up.", out);
            CastDice(c, vars, k, false, out);
        } else {
            ++k;
        }
    if (s.stroll_due) {
        s.stroll_due = false;
        Stroll(c, out);
    }
}

void DemoGame::StrollNow(const std::string& character) {
    std::lock_guard<std::mutex> lock(mutex_);
    auto it = characters_.find(character);
    if (it != characters_.end()) it->second.social.stroll_due = true;
}

// The strolling townsfolk walk to the other end of their way.
void DemoGame::Stroll(Character& c, Bytes* out) const {
    // The townsfolk stroll in the town: a player on another map sees none of it.
    if (c.map != kFirstMap) return;
    DemoSocialState& s = c.social;
    for (const auto& [id, way] : social_.strolls) {
        int& leg = s.legs[id];
        const int from = leg, to = 1 - leg;
        const int dx = way.x[to] - way.x[from], dy = way.y[to] - way.y[from];
        const int digit = Way(way.x[from], way.y[from], way.x[to], way.y[to]);
        Payload()
            .U32(id)
            .U32(0)
            .U16(way.x[from])
            .U16(way.y[from])
            .U8(dx)
            .U8(dy)
            .U8(digit)
            .Textz(std::string(size_t(std::max(std::abs(dx), std::abs(dy))), char('0' + digit)))
            .To(kWalkRecord, out);
        leg = to;
        if (id == s.team_leader && s.follows) FollowLeader(c, out);
    }
}

// Where the team's leader goes, for the client that follows him: his id and
// the middle of the cell he walks to (where he strolls; else no place).
void DemoGame::FollowLeader(const Character& c, Bytes* out) const {
    const DemoSocialState& s = c.social;
    int x = 0, y = 0;
    if (auto way = social_.strolls.find(s.team_leader); way != social_.strolls.end()) {
        auto leg = s.legs.find(s.team_leader);
        const int at = leg == s.legs.end() ? 0 : leg->second;
        x = way->second.x[at] * kCellW + kCellW / 2;
        y = way->second.y[at] * kCellH + kCellH / 2;
    }
    Payload().U8(kFollowLeader).U32(s.team_leader).U32(x).U32(y).To(kFollowRecord, out);
}
