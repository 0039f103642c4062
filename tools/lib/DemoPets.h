// The pets of the demo's game rules: the pets a townsperson hands out, each
// character's pets (the character sheet's pet page lists them), the one out
// beside the player (the companion list, the HUD's pet gauges, the pet
// command bar), its commands and stance, its blows in a fight and fusion.
//
// What the script says of them (see TestServerDemo.h):
//   pet KIND "NAME" MODEL LIFE DAMAGE GIVER
//     a pet that GIVER hands out once to each character ("talk GIVER# pet"):
//     its figure model, its life and the harm of its blows at level 1
#pragma once
#include <cstdint>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

struct DemoPetKind {
    std::string name;
    int model = 0;
    int life = 1;
    int damage = 1;
    int32_t giver = 0;
};

using DemoPetKinds = std::map<int, DemoPetKind>;

// One character's pets.
struct DemoPetState {
    static constexpr size_t kMaxPets = 4;  // the pet page holds four
    // Command states as the companion list shows them.
    static constexpr int kAttacking = 1, kFollowing = 2, kWaiting = 3;
    struct Pet {
        int32_t id = 0;
        int kind = 0;
        std::string name;
        int level = 1;
        int life = 1, max_life = 1;
        int damage = 1;
        bool out = false;  // beside the player in the world
        int x = 0, y = 0;
        int state = kFollowing;
        int mode = 0;        // stance: 0 passive, 1 attack, 2 defend
        int32_t target = 0;  // the monster it attacks
        int64_t since = 0;   // its last step or blow
    };
    std::vector<Pet> pets;
    std::set<int> given;  // kinds handed out already
    int32_t next_id = 0x6001;
};

// Reads one script statement of the pets. 1 when it was one and is right, 0
// with a message when it is wrong, -1 when it is not one of them.
int ParsePetStatement(const std::vector<std::string>& t, DemoPetKinds* kinds, std::string* error);
