#include "scene/TeamModel.h"

#include <cstdio>
#include <cstring>
#include <memory>

#include "core/Charset.h"
#include "core/TextTable.h"
#include "core/Utf8.h"
#include "scene/GameWindowSet.h"
#include "scene/Person.h"
#include "scene/RoleAttr.h"
#include "scene/WinGame.h"

namespace {

// Offsets from the subtype byte.
constexpr size_t kIdAt = 1, kPortraitAt = 5, kLevelAt = 9, kNameAt = 10, kValueAt = 5, kSecondAt = 7;

int32_t OwnId() { return g_hero ? g_hero->real_id : 0; }

// The first actor of the pool with that server id gets the player kind.
void MarkActor(int32_t id, int8_t kind) {
    for (Person* p : g_persons)
        if (p && p->real_id == id) {
            p->is_player = kind;
            return;
        }
}

void SetLeaderFlag(bool on) {
    if (g_roleAttr) g_roleAttr->team_leader = on ? 1 : 0;
}

void ClearFollowLeader() {
    if (g_game && g_game->window_set) g_game->window_set->screen.follow_on = 0;
}

bool FollowsLeader() { return g_game && g_game->window_set && g_game->window_set->screen.follow_on != 0; }

// A bounded copy of whole characters; the rest of the field is zeroed.
void CopyText(const char* text, char* out, size_t size) {
    std::memset(out, 0, size);
    std::snprintf(out, size, "%s", text);
    CutHalfGbkChar(out);
}

template <size_t N>
void SetCaption(char (&caption)[N], int line) {
    CopyText(line ? GetTextLine(line) : "", caption, N);
}

}  // namespace

std::function<void(int, HINSTANCE, RecordView)> TeamModel::open_game;

TeamModel::TeamModel() = default;
TeamModel::~TeamModel() = default;

int TeamModel::ClearSlot(int i) {
    if (i < 0 || i >= kMembers) return 0;
    member_ids[i] = 0;
    members[i] = Member{};
    std::memset(member_texts[i], 0, kTextSize);
    return 0;
}

void TeamModel::CopySlot(int to, int from) {
    if (to < 0 || to >= kMembers || from < 0 || from >= kMembers || to == from) return;
    member_ids[to] = member_ids[from];
    members[to] = members[from];
    std::memcpy(member_texts[to], member_texts[from], kTextSize);
}

void TeamModel::SwapSlots(int a, int b) {
    if (a < 0 || a >= kMembers || b < 0 || b >= kMembers || a == b) return;
    std::swap(member_ids[a], member_ids[b]);
    std::swap(members[a], members[b]);
    std::swap(member_texts[a], member_texts[b]);
}

int TeamModel::FindSlot(int32_t id) const {
    for (int i = 0; i < kMembers; ++i)
        if (member_ids[i] == id) return i;
    return -1;
}

void TeamModel::ApplyTeamRecord(HINSTANCE instance, RecordView rec) {
    const int sub = rec.I8(0);
    const int32_t id = rec.I32(kIdAt);
    switch (sub) {
        case kLeft: MemberLeft(id); return;
        case kLeader: LeaderRecord(id, rec); return;
        case kAdded: MemberAdded(id, rec); return;
        case kLife:
        case kEnergy:
        case kLevel:
        case kPosition: UpdateValues(sub, id, rec); return;
        case kGainMode:
            // A mode without a caption of its own shows none.
            if (g_game) SetCaption(g_game->loot_mode_text, id >= 0 && id < kGainModes ? kGainModeLine + id : 0);
            return;
        case kGainType: {
            const int32_t t = id == 0 ? 1 : id;
            if (g_game) SetCaption(g_game->loot_type_text, t >= 1 && t <= kGainTypes ? kGainTypeLine + t : 0);
            return;
        }
        case kDice:
        case kLoot:
            // The dice and loot games open their window with the record's payload.
            if (open_game) open_game(sub, instance, rec.Sub(kIdAt));
            return;
        case kDisband: Disband(); return;
        default: return;
    }
}

void TeamModel::SetMemberText(int32_t id, RecordView rec, size_t text) {
    if (id == 0) return;
    const int i = FindSlot(id);
    if (i < 0) return;
    // Bytes past the record read as 0; the last byte stays the terminator.
    char block[kTextSize + 1] = {};
    rec.CopyBytes(text, block, kTextSize);
    block[kTextSize - 1] = 0;
    GbkToDisplayInPlace(block);
    CopyText(block, member_texts[i], kTextSize);
}

void TeamModel::WriteMember(int i, int32_t id, RecordView rec) {
    ClearSlot(i);
    member_ids[i] = id;
    Member& m = members[i];
    m.portrait = rec.I32(kPortraitAt);
    m.level = rec.U8(kLevelAt);
    char name[kNameBytes + 1] = {};
    rec.CopyText(kNameAt, kNameBytes, name);
    GbkToDisplayInPlace(name);
    CopyText(name, m.name, sizeof m.name);
}

void TeamModel::MemberLeft(int32_t id) {
    if (id <= 0) return;
    // The player himself left: for this client the team is over.
    if (id == OwnId()) {
        Disband();
        return;
    }
    MarkActor(id, 1);
    const int i = FindSlot(id);
    if (i < 0) return;
    // A departing leader leaves slot 0 empty until the next leader record.
    if (i == 0 || i == kMembers - 1) {
        ClearSlot(i);
        return;
    }
    for (int k = i; k < kMembers - 1; ++k) CopySlot(k, k + 1);
    ClearSlot(kMembers - 1);
}

void TeamModel::LeaderRecord(int32_t id, RecordView rec) {
    if (id != 0 && id == OwnId()) {
        SetLeaderFlag(true);
        ClearFollowLeader();
    } else {
        SetLeaderFlag(false);
        if (FollowsLeader() && g_roleAttr) g_roleAttr->follow_id = 0;
    }
    // An id of 0 would take an empty slot for a member.
    if (id == 0) return;
    const int i = FindSlot(id);
    if (i == 0) return;
    if (i > 0) {
        if (member_ids[0] != 0) {
            SwapSlots(0, i);
            return;
        }
        // The new leader moves up and the hole it leaves closes.
        CopySlot(0, i);
        int k = i;
        while (k < kMembers - 1 && member_ids[k + 1] != 0) {
            CopySlot(k, k + 1);
            ++k;
        }
        ClearSlot(k);
        return;
    }
    MarkActor(id, 2);
    WriteMember(0, id, rec);
    if (g_game) g_game->SetInTeam(1);
}

void TeamModel::MemberAdded(int32_t id, RecordView rec) {
    // An id of 0 cannot be told from an empty slot.
    if (id == 0 || FindSlot(id) >= 0) return;
    MarkActor(id, 2);
    for (int i = 1; i < kMembers; ++i)
        if (member_ids[i] == 0) {
            WriteMember(i, id, rec);
            return;
        }
}

void TeamModel::UpdateValues(int sub, int32_t id, RecordView rec) {
    if (id == 0) return;  // empty slots never match
    const int i = FindSlot(id);
    if (i < 0) return;
    Member& m = members[i];
    const int32_t a = rec.U16(kValueAt), b = rec.U16(kSecondAt);
    switch (sub) {
        case kLife: m.life = a, m.max_life = b; break;
        case kEnergy: m.energy = a, m.max_energy = b; break;
        case kLevel: m.level = rec.U8(kValueAt); break;
        default: m.x = a, m.y = b; break;
    }
}

void TeamModel::Disband() {
    SetLeaderFlag(false);
    ClearFollowLeader();
    // Every member goes back to an ordinary player, also those after a hole a leaver left.
    for (int i = 0; i < kMembers; ++i)
        if (member_ids[i] > 0) MarkActor(member_ids[i], 1);
    for (int i = 0; i < kMembers; ++i) ClearSlot(i);
    if (g_game) g_game->SetInTeam(0);
}
