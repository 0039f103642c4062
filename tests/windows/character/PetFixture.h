// The set-up the pet window tests share, on a rank fixture `Base`: the game
// objects, a fake clock and a fake wall clock, a pet table standing in for the
// character sheet's, the companion list, and the lines that reached the
// connection. The windows' own (PetFixture), or the controls' for the keys the
// game screen hands the pet command bar (PetFixtureOn<ControlFixture>).
#pragma once
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "net/NetLink.h"
#include "scene/CompanionFields.h"
#include "scene/Person.h"
#include "scene/RoleAttr.h"
#include "scene/TargetState.h"
#include "scene/WinGame.h"
#include "support/FakeClock.h"
#include "support/WindowsFixture.h"
#include "windows/GameWindows.h"
#include "windows/character/MenuPetCmd.h"
#include "windows/character/PetBook.h"

inline int64_t g_petTestSeconds = 1000;
inline int64_t PetTestSeconds() { return g_petTestSeconds; }

template <class Base>
class PetFixtureOn : public Base {
protected:
    using PetFixture = PetFixtureOn;
    void SetUp() override {
        Base::SetUp();
        Base::MakeGameObjects();
        InstallFakeClock(100000);
        g_petTestSeconds = 1000;
        g_petSecondsSource = &PetTestSeconds;
        g_petBook = [this] { return book_on ? PetBook{slots.data(), own_count, active} : PetBook{}; };
        g_hero->id = 1;
        g_hero->real_id = 77;
        g_roleAttr->selected_pet = -1;
        g_roleAttr->sheet_pet = -1;
        Sent();
    }
    void TearDown() override {
        g_petBook = nullptr;
        g_petSecondsSource = nullptr;
        g_selectedPerson = nullptr;
        g_selectedId = -1;
        RemoveFakeClock();
        Base::TearDown();
    }

    // Every line that reached the connection since the last call.
    static std::vector<std::string> Sent() {
        std::vector<std::string> out;
        unsigned char cmd[NetLink::kCommandBufferSize];
        for (int n; (n = g_net->PopCommand(cmd)) > 2;) out.emplace_back(cmd + 2, cmd + n);
        return out;
    }
    // Companion entry i with its id and command codes (attack, follow, wait).
    static void PutCompanion(int i, int32_t id, int attack, int follow, int wait) {
        int32_t* e = g_roleAttr->pets[i];
        e[companion::kId] = id;
        e[companion::kCmdCodes + 0] = attack;
        e[companion::kCmdCodes + 1] = follow;
        e[companion::kCmdCodes + 2] = wait;
        if (g_roleAttr->pet_count < i + 1) g_roleAttr->pet_count = i + 1;
    }
    // Own pet n with id and name.
    PetRecord& PutPet(int n, uint32_t id, const char* name, uint8_t flag = 0) {
        PetRecord& p = slots[size_t(n)];
        p.id = id;
        p.name = name;
        p.flag = flag;
        if (own_count < n + 1) own_count = n + 1;
        return p;
    }
    static PetSkill& PutSkill(PetRecord& pet, int k, int id, int targetKind, const char* name = "Bite") {
        PetSkill& s = pet.skills[size_t(k)];
        s.skill_id = id;
        s.flag_a = uint8_t(targetKind);
        s.name = name;
        return s;
    }
    static Person* AddPerson(int slot, int id, int8_t player = 0) {
        Base::GameObjects().persons.Make(slot);
        Person* p = g_persons[slot];
        p->id = id;
        p->real_id = 1000 + id;
        p->is_player = player;
        p->iFlag = 2;
        return p;
    }
    static void Select(Person* p) {
        g_selectedPerson = p;
        g_selectedId = p ? p->id : -1;
    }
    static LPARAM Point(int x, int y) { return LPARAM(uint32_t(uint16_t(x)) | (uint32_t(uint16_t(y)) << 16)); }

    std::array<PetRecord, kPetSlotCount> slots{};
    int own_count = 0;
    int active = -1;
    bool book_on = true;
};
using PetFixture = PetFixtureOn<WindowsFixture>;

// The pet command bar made, on a rank fixture `Base`.
template <class Base>
class PetCmdFixtureOn : public PetFixtureOn<Base> {
protected:
    void SetUp() override {
        PetFixtureOn<Base>::SetUp();
        g_game->windows->pet_cmd = std::make_unique<MenuPetCmd>(nullptr, 0, 0, 0, 0);
        bar = g_game->windows->pet_cmd.get();
        bar->h = 24;  // the body of the usual background
    }
    // Three companions with their own codes; the second is the sheet's own pet.
    void ThreeCompanions() {
        this->PutCompanion(0, 0xa1, 10, 11, 12);
        this->PutCompanion(1, 0xb2, 20, 21, 22);
        this->PutCompanion(2, 0xc3, 30, 31, 32);
        bar->SyncWithPets();
    }
    // The sheet's pet out as companion 1, with skills in its slots.
    PetRecord& ActiveOwnPet() {
        ThreeCompanions();
        PetRecord& pet = this->PutPet(0, 0xb2, "Rex");
        this->active = 0;
        g_roleAttr->sheet_pet = 1;
        return pet;
    }
    LPARAM SlotPoint(int s) const { return this->Point(bar->x + 80 + 25 * s, bar->y + 5); }

    MenuPetCmd* bar = nullptr;
};
