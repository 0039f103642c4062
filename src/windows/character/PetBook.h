// PetBook: the character sheet's pet table as the pet windows (command bar,
// fusion window, information panel, quality window) read it, and the asking for
// a pet skill's description that the command bar and the quality window share.
//
// The sheet owns the records; the windows hold pointers into them only while
// they draw or handle one event, except where a caller lends them a record.
#pragma once
#include <cstdint>
#include <functional>

#include "windows/character/PetRecords.h"

struct PetBook {
    PetRecord* slots = nullptr;  // kPetSlotCount records; null: no character sheet yet
    int own_count = 0;           // own pets, slots 0 .. own_count - 1
    int active = -1;             // the own pet that is out as a companion; -1 none
};

// Where the table comes from: the character sheet (MenuPerson) sets it when it
// is made and clears it when it goes.
extern std::function<PetBook()>& g_petBook;

// The table now (no slots when unset).
PetBook CurrentPetBook();
// True while the character sheet's table exists.
bool HavePetBook();
// Own pets held, kept within 0 .. kPartnerPetFirst.
int OwnPetCount();
// Own pet n (0 .. OwnPetCount() - 1), or null.
PetRecord* OwnPet(int n);
// The own pet that is out, or null.
PetRecord* ActivePet();

// Seconds of the wall clock for description requests (tests replace it).
extern int64_t (*g_petSecondsSource)();
int64_t PetSecondsNow();

// Asks the server for `skill`'s description ("desc pf <id>") when it has none,
// or when its pending request ("X<seconds>") is more than 10 seconds old, and
// stores the new placeholder. True when a line went out. Skills without a
// positive id are never asked for.
bool RequestPetSkillDesc(PetSkill& skill);
// A description ready to show: neither empty nor a pending placeholder.
bool PetSkillDescReady(const PetSkill& skill);

// Formats one line (the format ends in CR LF) and sends it; a line longer than
// 127 bytes is dropped rather than cut.
void SendPetLine(const char* fmt, ...) __attribute__((format(printf, 1, 2)));
