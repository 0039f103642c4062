// TeamModel: the player's own team as the server reports it: 12 member slots,
// slot 0 the leader, the other members packed from slot 1 on. The team records
// fill it; the HUD's team panel, the minimap, the world map, the popup menus and
// the group menu read it. An id is held by at most one slot; an empty slot is
// all zero.
#pragma once
#include <cstdint>
#include <functional>

#include "engine/WTypes.h"
#include "net/RecordView.h"

class TeamModel {
public:
    static constexpr int kMembers = 12;
    static constexpr int kTextSize = 200;
    static constexpr int kNameBytes = 19;  // a name's bytes in the records

    // Team record subtypes applied here (the marks 12, 20, 21, 22 are the
    // dispatcher's).
    enum Subtype : int {
        kLeft = 0,
        kLeader = 1,
        kAdded = 2,
        kLife = 3,
        kEnergy = 4,
        kLevel = 5,
        kPosition = 10,
        kGainMode = 23,
        kGainType = 24,
        kDice = 25,
        kLoot = 26,
        kDisband = -1,
    };
    // Display-text lines of the gain mode (0..4) and gain type (1..2) captions.
    static constexpr int kGainModeLine = 1845, kGainModes = 5;
    static constexpr int kGainTypeLine = 1849, kGainTypes = 2;
    // Played when the player's team forms.
    static constexpr int kJoinSound = 1102;

    TeamModel();
    virtual ~TeamModel();

    // Empties slot i (0..11; others are ignored). Returns 0.
    int ClearSlot(int i);
    // Copies every field of slot `from` over slot `to`; nothing for a bad index.
    void CopySlot(int to, int from);
    // Exchanges slots a and b; nothing for a bad index.
    void SwapSlots(int a, int b);
    // The slot holding `id`, or -1.
    int FindSlot(int32_t id) const;

    // Applies one team record from its subtype byte on (the record from byte 2).
    // `instance` is handed to the windows the dice and loot records make.
    void ApplyTeamRecord(HINSTANCE instance, RecordView record);
    // Opens the window of the dice (kDice) or loot (kLoot) game with the
    // record's payload; set by the app at start-up.
    static std::function<void(int subtype, HINSTANCE instance, RecordView payload)> open_game;
    // Record 56: the member text of `id` (a 200-byte block at `text` of the
    // record); an id in no slot changes nothing.
    void SetMemberText(int32_t id, RecordView record, size_t text);

    // What the team panel, the minimap and the menus read of each slot (its id
    // in member_ids).
    struct Member {
        int32_t level = 0;
        char name[20] = {};  // display text, at most 19 bytes
        int32_t life = 0, max_life = 0;
        int32_t energy = 0, max_energy = 0;
        int32_t portrait = 0;  // portrait code; below 10000 a player's face
        int32_t x = 0, y = 0;  // map cell (0, 0 = not known)
    };
    int32_t member_ids[kMembers] = {};  // 0 = empty
    Member members[kMembers];
    char member_texts[kMembers][kTextSize] = {};  // stored only

private:
    void MemberLeft(int32_t id);
    void LeaderRecord(int32_t id, RecordView rec);
    void MemberAdded(int32_t id, RecordView rec);
    void UpdateValues(int sub, int32_t id, RecordView rec);
    void Disband();
    // Writes id, portrait, level and name (offsets of the leader and member
    // records) into slot i.
    void WriteMember(int i, int32_t id, RecordView rec);
};
