// The townsfolk's stalls (see DemoSocial.h): the sign over a keeper, the
// stall window a click on it opens, the wares' descriptions and buying them
// with gold into the bag.
#include <algorithm>

#include "DemoGame.h"
#include "DemoWire.h"

using namespace demo_wire;

namespace {

constexpr int kStallSignCode = 81;  // the role record's stall name of a figure
constexpr int kStallKind = 1;       // the shop record's kind of a player's stall
constexpr uint8_t kWareDesc = 51;   // a ware's description for the shop window
constexpr size_t kKeeperName = 12;  // the owner's name in the shop record
constexpr size_t kStallName = 19;   // the stall's name there and on the sign
constexpr int kMaxPrice = 1000000;  // gold a piece, as the script may set it
constexpr int kMaxWareCount = 999;  // pieces of one ware
// A stall's pets follow the grid's 24 rows: the first is row 25 in the shop
// record and number 24 in the window's lines.
constexpr int kFirstPetRow = 25;
constexpr int32_t kStallPetIds = 0x7101;  // the ids a stall's pets show under before they are bought

// The wares left at the keeper's stall for this character: full at the first visit.
std::vector<int>& Left(DemoSocialState& s, int32_t keeper, const DemoTownStall& stall) {
    auto [it, fresh] = s.stall_left.try_emplace(keeper);
    if (fresh) {
        for (const DemoTownStall::Ware& w : stall.wares) it->second.push_back(w.count);
        it->second.insert(it->second.end(), stall.pets.size(), 1);
    }
    return it->second;
}

}  // namespace

int ParseStallStatement(const Words& t, const std::function<int(int)>& item_place, DemoSocialKinds* kinds,
                        std::string* error) {
    long n[4] = {};
    if (t[0] == "townstall") {
        // townstall ID "NAME"
        if (t.size() != 3 || !Number(t[1], 1, 0x7FFFFFFF, &n[0]) || t[2].empty()) {
            *error = "expected 'townstall ID \"NAME\"'";
            return 0;
        }
        if (!kinds->people.count(int32_t(n[0]))) {
            *error = "no townsperson " + t[1];
            return 0;
        }
        kinds->stalls[int32_t(n[0])] = DemoTownStall{t[2].substr(0, kStallName), {}};
        return 1;
    }
    if (t[0] == "stallpet") {
        // stallpet ID KIND PRICE
        auto stall = t.size() == 4 && Number(t[1], 1, 0x7FFFFFFF, &n[0]) && Number(t[2], 1, 255, &n[1]) &&
                             Number(t[3], 1, kMaxPrice, &n[2])
                         ? kinds->stalls.find(int32_t(n[0]))
                         : kinds->stalls.end();
        if (stall == kinds->stalls.end()) {
            *error = "expected 'stallpet ID KIND PRICE' after the townstall line";
            return 0;
        }
        if (stall->second.wares.size() >= DemoTownStall::kMaxWares) {
            *error = "a stall with pets holds at most 23 wares";
            return 0;
        }
        if (stall->second.pets.size() >= DemoTownStall::kMaxPets) {
            *error = "a stall holds at most 10 pets";
            return 0;
        }
        stall->second.pets.push_back({int(n[1]), int(n[2])});
        return 1;
    }
    // stallware ID ITEM COUNT PRICE
    if (t.size() != 5 || !Number(t[1], 1, 0x7FFFFFFF, &n[0]) || !Number(t[2], 1, 0x7FFFFFFF, &n[1]) ||
        !Number(t[3], 1, kMaxWareCount, &n[2]) || !Number(t[4], 1, kMaxPrice, &n[3])) {
        *error = "expected 'stallware ID ITEM COUNT PRICE'";
        return 0;
    }
    auto stall = kinds->stalls.find(int32_t(n[0]));
    if (stall == kinds->stalls.end()) {
        *error = "no stall of " + t[1] + " (a townstall line first)";
        return 0;
    }
    if (item_place(int(n[1])) < 0) {
        *error = "no item " + t[2];
        return 0;
    }
    if (stall->second.wares.size() >= DemoTownStall::kMaxWares - (stall->second.pets.empty() ? 0 : 1)) {
        *error = "a stall holds at most 24 wares, 23 beside pets";
        return 0;
    }
    stall->second.wares.push_back({int(n[1]), int(n[2]), int(n[3])});
    return 1;
}

void DemoGame::SendStallSigns(Bytes* out) const {
    for (const auto& [keeper, stall] : social_.stalls)
        Payload().U8(kStallSignCode).U32(keeper).Textz(stall.name).To(kRoleRecord, out);
}

void DemoGame::SendStallWares(Character& c, int32_t keeper, Bytes* out) const {
    const DemoTownStall& stall = social_.stalls.at(keeper);
    const std::vector<int>& left = Left(c.social, keeper, stall);
    // A sold-out ware is left out; the others keep their numbers.
    for (size_t k = 0; k < stall.wares.size(); ++k) {
        const ItemKind* kind = Kind(stall.wares[k].number);
        if (!kind || left[k] < 1) continue;
        Payload()
            .U8(int(k) + 1)
            .U32(stall.wares[k].price)
            .U16(kind->icon)
            .U16(left[k])
            .U8(0)
            .U8(kind->quality)
            .Textz(kind->name)
            .To(kShopRecord, out);
    }
    // The pets on its pet page, numbered after the grid's rows.
    for (size_t k = 0; k < stall.pets.size(); ++k) {
        DemoPetState::Pet pet;
        if (!StallPet(keeper, k, &pet) || left[stall.wares.size() + k] < 1) continue;
        Payload()
            .U8(kFirstPetRow + int(k))
            .U32(stall.pets[k].price)
            .U32(0)
            .U8(0)
            .U8(0)
            .Textz(pet.name)
            .To(kShopRecord, out);
    }
}

bool DemoGame::StallPet(int32_t keeper, size_t k, DemoPetState::Pet* pet) const {
    auto stall = social_.stalls.find(keeper);
    if (stall == social_.stalls.end() || k >= stall->second.pets.size()) return false;
    if (!NewPet(stall->second.pets[k].kind, pet)) return false;
    pet->id = kStallPetIds + int32_t(k);
    return true;
}

bool DemoGame::StallLine(Character& c, const Words& w, Bytes* out) {
    const std::string& verb = w[0];
    long v = 0;
    if (verb == "store" && w.size() == 4 && w[1] == "?") {
        // "store ? ID NUMBER": the details of a pet on that stall.
        long number = 0;
        if (!Number(w[2], 1, 0x7FFFFFFF, &v) || !Number(w[3], kFirstPetRow - 1, 255, &number)) return false;
        auto stall = social_.stalls.find(int32_t(v));
        if (stall == social_.stalls.end()) return false;
        const size_t k = size_t(number - (kFirstPetRow - 1));
        const std::vector<int>& left = Left(c.social, int32_t(v), stall->second);
        DemoPetState::Pet pet;
        if (StallPet(int32_t(v), k, &pet) && left[stall->second.wares.size() + k] > 0) SendOtherPet(pet, out);
        return true;
    }
    if ((verb != "list" && verb != "desc" && verb != "buy") || w.size() < 2 || !Number(w[1], 1, 0x7FFFFFFF, &v))
        return false;
    const int32_t keeper = int32_t(v);
    auto at = social_.stalls.find(keeper);
    if (at == social_.stalls.end()) return false;
    const DemoTownStall& stall = at->second;
    const std::string& who = Townsperson(keeper)->name;
    if (verb == "list") {
        // "list ID": the stall window with what is left.
        if (w.size() != 2) return false;
        Payload()
            .U8(0)
            .U8(kStallKind)
            .U32(keeper)
            .TextN(who, kKeeperName)
            .TextN(stall.name, kStallName)
            .To(kShopRecord, out);
        SendStallWares(c, keeper, out);
        return true;
    }
    long ware = 0;
    if (w.size() < 3 || !Number(w[2], 1, 255, &ware)) return false;
    const size_t k = size_t(ware - 1);
    const bool known = k < stall.wares.size() && Kind(stall.wares[k].number);
    if (verb == "desc") {
        // "desc ID WARE": the ware's tip in the stall window.
        if (w.size() != 3) return false;
        if (known)
            Payload()
                .U8(int(ware))
                .Textz(Kind(stall.wares[k].number)->desc + "\nSold at " + stall.name + ".")
                .To(kWareDesc, out);
        return true;
    }
    // "buy ID WARE COUNT PRICE": the price is the one the window showed.
    // "buy ID WARE COUNT", a ware dragged onto the bag, names none: it costs
    // what the stall asks.
    long count = 0, price = 0;
    if ((w.size() != 4 && w.size() != 5) || !Number(w[3], 1, kMaxWareCount, &count) ||
        (w.size() == 5 && !Number(w[4], 0, kMaxPrice, &price)))
        return false;
    std::vector<int>& left = Left(c.social, keeper, stall);
    // The pets' numbers follow the 24 rows of the grid: the first pet's is
    // that of the grid's last row, which a stall with pets leaves empty.
    if (ware >= kFirstPetRow - 1 && !stall.pets.empty()) {
        const size_t p = size_t(ware - (kFirstPetRow - 1));
        if (w.size() == 4 && p < stall.pets.size()) price = stall.pets[p].price;
        return BuyStallPet(c, keeper, p, int(price), out);
    }
    if (w.size() == 4 && known) price = stall.wares[k].price;
    if (!known || left[k] < 1) {
        SystemLine("That is no longer on " + who + "'s stall.", out);
    } else if (count > left[k]) {
        SystemLine(who + " has only " + std::to_string(left[k]) + " of those left.", out);
    } else if (price != stall.wares[k].price) {
        SystemLine("The price has changed.", out);
    } else if (int64_t(count) * price > c.cash) {
        SystemLine("You do not have enough money.", out);
    } else if (!AddToBag(c, stall.wares[k].number, int(count), out)) {
        SystemLine("Your bag is full.", out);
    } else {
        const int cost = int(count * price);
        c.cash -= cost;
        left[k] -= int(count);
        SendMoney(c, out);
        SystemLine("You buy " + std::to_string(count) + " " + Kind(stall.wares[k].number)->name + " from " + who +
                       " for " + std::to_string(cost) + " gold.",
                   out);
    }
    // The window empties its grid after a buy: the wares again.
    SendStallWares(c, keeper, out);
    return true;
}

bool DemoGame::BuyStallPet(Character& c, int32_t keeper, size_t k, int price, Bytes* out) {
    const DemoTownStall& stall = social_.stalls.at(keeper);
    std::vector<int>& left = Left(c.social, keeper, stall);
    DemoPetState::Pet bought;
    const std::string& who = Townsperson(keeper)->name;
    if (!StallPet(keeper, k, &bought) || left[stall.wares.size() + k] < 1) {
        SystemLine("That is no longer on " + who + "'s stall.", out);
    } else if (price != stall.pets[k].price) {
        SystemLine("The price has changed.", out);
    } else if (price > c.cash) {
        SystemLine("You do not have enough money.", out);
    } else if (c.pets.pets.size() >= DemoPetState::kMaxPets) {
        SystemLine("You keep four pets already.", out);
    } else {
        c.cash -= price;
        left[stall.wares.size() + k] = 0;
        bought.id = c.pets.next_id++;
        AdoptPet(c, bought, out);
        SendMoney(c, out);
        SystemLine("You buy " + bought.name + " from " + who + " for " + std::to_string(price) +
                       " gold. It is on the character sheet's pet page (Pets).",
                   out);
    }
    // The stall again, without the pet sold.
    return StallLine(c, {"list", std::to_string(keeper)}, out);
}
