// The set-up the pet window tests share: the game objects, a fake clock and a
// fake wall clock, a pet table standing in for the character sheet's, the
// companion list, and the lines that reached the connection.
#pragma once
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "app/ClientObjects.h"
#include "control/Companions.h"
#include "net/NetLink.h"
#include "scene/Person.h"
#include "scene/RoleAttr.h"
#include "scene/TargetState.h"
#include "scene/WinGame.h"
#include "support/FakeClock.h"
#include "support/GlobalsFixture.h"
#include "windows/GameWindows.h"
#include "windows/character/PetBook.h"

inline int64_t g_petTestSeconds = 1000;
inline int64_t PetTestSeconds() { return g_petTestSeconds; }

class PetFixture : public GlobalsFixture {
protected:
    void SetUp() override {
        GlobalsFixture::SetUp();
        MakeGameObjects();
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
        GlobalsFixture::TearDown();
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
        Objects().persons.Make(slot);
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
