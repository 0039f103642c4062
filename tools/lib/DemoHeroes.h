// The heroes of each account on the demo server: the character list a login
// shows, the heroes made on the creation screen and the one a slot login
// enters with, kept for the server's run (not across runs).
//
// What the script says of them (see TestServerDemo.h):
//   hero SLOT ID "NAME" CLOTH FACE HAIR WEAPON GRADE LEVEL "CLASS" START
//     a hero every account starts with: its place on the list (1..6), its id,
//     its figure (cloth, face, hair, weapon and its grade, 0 for an empty
//     hand; face and hair numbered as the creation line sends them, face 0
//     for a portrait by the figure alone), its
//     level before its first entry, the
//     text under its name and the block ("on call START") that sets the
//     values of its first entry (money, bag, ...)
//   newhero LEVEL "CLASS" START CLOTH1 WEAPON1 CLOTH2 WEAPON2
//     what a hero made on the creation screen starts with: its level, its
//     text, its block, and the cloth and weapon of the first and the second
//     figure (empty-handed); its id follows the highest of the first heroes
//
// A new hero's name is checked as the creation screen checks it and more:
// 1 to 12 bytes, no blank or control character, of ASCII only letters,
// digits and '_' (the other marks have meanings in chat links and names of
// the townsfolk), not a name any account's hero or a townsperson bears
// (letters compared without case). Refusals carry a notice for the player.
#pragma once
#include <cstdint>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

struct DemoHero {
    int slot = 0;  // 1..6
    int32_t id = 0;
    std::string name;
    int32_t cloth = 0;
    int hair = 0;
    int weapon = 60;
    int grade = 0;
    int level = 1;
    std::string role;   // the text under the name on the list
    std::string start;  // the script block of its first entry
    int face = 0;       // as the creation line sends it (1..5, 1001..1005); 0 none
};

struct DemoNewHeroKind {
    int level = 1;
    std::string role, start;
    int32_t cloth[2] = {10001, 11001};  // by figure: first, second
    int weapon[2] = {60, 60};
};

struct DemoHeroKinds {
    std::vector<DemoHero> heroes;  // every account's first heroes, by slot
    DemoNewHeroKind fresh;
};

// Reads one of the statements above into `kinds`: 1 when it was one, 0 with
// `error` when it was malformed, -1 when the statement is another's.
int ParseHeroStatement(const std::vector<std::string>& t, DemoHeroKinds* kinds, std::string* error);

class DemoHeroes {
public:
    using Bytes = std::vector<uint8_t>;

    static constexpr int kSlots = 6;             // the character list's places
    static constexpr size_t kMaxNameBytes = 12;  // the list record's name field
    static constexpr size_t kMaxAccounts = 10000;

    enum class Refusal { None, Length, Characters, Taken, Full, Looks, NoHero };

    explicit DemoHeroes(DemoHeroKinds kinds = {}, std::vector<std::string> reserved = {});

    // The account's heroes in slot order (its first heroes on its first call).
    std::vector<DemoHero> List(const std::string& account);
    // The hero in a slot (1..6) of the account.
    std::optional<DemoHero> Find(const std::string& account, int slot);
    // Makes a hero: the name, the figure (1 or 2), the face and hair numbers
    // as the creation line sends them (1..5 and 1..8, both raised by 1000 for
    // the second figure) and the slot asked for (taken or out of 1..6: the
    // first free one). Refused with the reason and nothing changed.
    Refusal Create(const std::string& account, const std::string& name, int figure, int face, int hair, int slot,
                   DemoHero* made = nullptr);
    // What the player is told of a refusal.
    static const char* Notice(Refusal refusal);

    // The character list's record of a hero (session code 11), showing `level`.
    static void ListRecord(const DemoHero& hero, int level, Bytes* out);
    // A refusal as the server tells it: the notice, then the status that opens
    // the login or creation form again.
    static void RefusalRecords(Refusal refusal, Bytes* out);

private:
    struct Account {
        std::vector<DemoHero> heroes;  // in slot order
        int32_t next_id = 0;
    };
    Account& Get(const std::string& account);
    bool Taken(const std::string& name) const;

    DemoHeroKinds kinds_;
    std::vector<std::string> reserved_;  // names no player may take
    mutable std::mutex mutex_;
    std::map<std::string, Account> accounts_;
};
