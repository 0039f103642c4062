// The pets of the demo's game rules: the pets a townsperson hands out, each
// character's pets (the character sheet's pet page lists them), the one out
// beside the player (the companion list, the HUD's pet gauges, the pet
// command bar), its commands and stance, its blows in a fight and fusion.
//
// What the script says of them (see TestServerDemo.h):
//   pet KIND "NAME" MODEL LIFE DAMAGE GIVER [BOOK]
//     a pet that GIVER hands out once to each character ("talk GIVER# pet"):
//     its figure model, its life and the harm of its blows at level 1, and
//     the bag item (a pet manual) that comes with it
//   petquality KIND LIFE MANA ATTACK DEFENCE SPEED SPIRIT DODGE GROWTH
//     the qualities the pets of that kind are born with (the pet quality
//     window shows them); a fusion keeps the better of each and raises the
//     growth
//   petskill ID "NAME" BOOK DAMAGE COOLDOWN "TEXT"
//     a skill a pet learns when the bag item BOOK is used on it ("use BOOK#
//     pet PET#"); the pet bar's skill slot uses it on a monster ("pf5"): a
//     blow of DAMAGE, then COOLDOWN seconds before the next
#pragma once
#include <array>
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
    int book = 0;  // 0: none
};

struct DemoPetSkill {
    std::string name, text;
    int book = 0;  // the bag item that teaches it
    int damage = 1;
    int cooldown = 1;  // seconds
};

// A pet's eight qualities, in the order of the pet record that carries them.
using DemoPetQuality = std::array<int, 8>;

struct DemoPetKinds {
    std::map<int, DemoPetKind> kinds;
    std::map<int, DemoPetQuality> qualities;  // by kind; a kind without its line has none
    std::map<int, DemoPetSkill> skills;
};

// One character's pets.
struct DemoPetState {
    static constexpr size_t kMaxPets = 4;  // the pet page holds four
    // Command states as the companion list shows them.
    static constexpr int kAttacking = 1, kFollowing = 2, kWaiting = 3;
    static constexpr size_t kMaxSkills = 10;   // a pet record holds ten
    static constexpr int kPointsPerLevel = 5;  // talent points a level brings
    // The experience (counted over the levels) at which level `level` ends.
    static constexpr int NextLevelAt(int level) { return 25 * level * (level + 1); }
    struct Pet {
        int32_t id = 0;
        int kind = 0;
        std::string name;
        int level = 1;
        int exp = 0;  // counted over its levels
        int life = 1, max_life = 1;
        int damage = 1;
        DemoPetQuality quality{};
        bool out = false;  // beside the player in the world
        int x = 0, y = 0;
        int state = kFollowing;
        int mode = 0;        // stance: 0 passive, 1 attack, 2 defend
        int32_t target = 0;  // the monster it attacks
        int64_t since = 0;   // its last step or blow
        // Talents (body, spirit, strength, stamina, speed), the points not
        // spent yet and what the talents give.
        int talent[5] = {5, 5, 5, 5, 5};
        int free_points = kPointsPerLevel;
        int mana = 100, max_mana = 100;
        int defence = 0, dodge = 0;
        bool locked = false;           // kept from release and from fusing away
        std::vector<int> skills;       // the skills it knows, in the order learned
        int auto_skill = 0;            // the skill it uses by itself in a fight; 0 none
        std::map<int, int64_t> ready;  // skill id: the time it can be used again
    };
    std::vector<Pet> pets;
    std::set<int> given;  // kinds handed out already
    int32_t next_id = 0x6001;
};

// Reads one script statement of the pets. 1 when it was one and is right, 0
// with a message when it is wrong, -1 when it is not one of them.
int ParsePetStatement(const std::vector<std::string>& t, DemoPetKinds* kinds, std::string* error);
