// The demo server's making rules: crafting by recipe ("pf4"), taking a made
// item apart in the decompose window ("pf4 KEEPER# 6502 ITEM#"), the mixing
// windows ("mix2", "mix3", "mix5") and the player's stall ("pf2 12" opens it,
// "store" lines run it) with its scripted buyer.
#include "DemoCraft.h"

#include <map>
#include <set>

#include "DemoGame.h"
#include "DemoWire.h"

using namespace demo_wire;

namespace {

constexpr uint8_t kCompoundRecord = 96, kMixRecord = 37, kStallRecord = 123, kActionRecord = 80, kActionText = 55;
constexpr int kCraftForm = 1, kGroupForm = 4, kRecipeForm = 6, kContentForm = 8, kMakeRate = 9, kProductText = 11;
constexpr int kAuxiliaryKind = 15;  // the item kind the make window's slots take
constexpr int kMixRate = 0;         // the proficiency window's rate answer
constexpr int kStallOpen = 0, kStallName = -1, kSaleNotice = -2, kIncome = -3;
constexpr int kStallAction = 12;
constexpr int kActionUsedAlone = 11;  // an action's level byte: used without a target ("pf2 ID")
struct Action {
    int id, kind;
    const char* name;
    const char* text;
};
const Action kActions[] = {
    {1, 0, "Follow", "Follow: point at a team member, then use it to walk after them."},
    {kStallAction, kActionUsedAlone, "Stall",
     "Stall: set up a stall where you stand; put items of your bag's first page on sale, and townsfolk buy."},
};
constexpr int kStallCells = 24;  // the stall sells from the bag's first page
constexpr int kMaxPrice = 50000000;
constexpr size_t kStallNameBytes = 19;
constexpr int kMaxMaterials = 6, kMaxRecipes = 64, kMaxMixes = 32, kMaxMixItems = 5, kMaxCards = 32;
constexpr long kMakeAtOnce = 99;              // the most of one recipe made by one line
constexpr const char* kSalvageCode = "6502";  // the decompose window's line

// "1x2 3" as number and count pairs; false with the word named in `error`.
bool BagList(const std::string& text, const std::function<bool(int)>& known_item, size_t most,
             std::vector<std::pair<int, int>>* out, std::string* error) {
    for (const std::string& word : Split(text, most + 1)) {
        long number = 0, count = 0;
        if (!BagWord(word, &number, &count) || !known_item(int(number))) {
            *error = "no item " + word;
            return false;
        }
        out->emplace_back(int(number), int(count));
    }
    if (out->empty() || out->size() > most) {
        *error = "expected 1 to " + std::to_string(most) + " items";
        return false;
    }
    return true;
}

// A bag item id of a mixing line: "1f6#", or "0#" for an empty slot (0).
bool SlotId(const std::string& word, int32_t* id) {
    *id = 0;
    return word == "0#" || IdAndCount(word, id);
}

}  // namespace

int ParseCraftStatement(const std::vector<std::string>& t, const std::function<bool(int)>& known_item,
                        DemoCraftKinds* kinds, std::string* error) {
    if (t.empty()) return -1;
    long n[4] = {};
    if (t[0] == "recipe") {
        // recipe CRAFT "CRAFT NAME" GROUP "GROUP NAME" ID PRODUCT "MATERIALS"
        if (t.size() != 8 || !Number(t[1], 1, 65535, &n[0]) || t[2].empty() || !Number(t[3], 1, 65535, &n[1]) ||
            t[4].empty() || !Number(t[5], 1, 65535, &n[2]) || !Number(t[6], 1, 65535, &n[3])) {
            *error = "expected 'recipe CRAFT \"CRAFT NAME\" GROUP \"GROUP NAME\" ID PRODUCT \"MATERIALS\"'";
            return 0;
        }
        if (!known_item(int(n[3]))) {
            *error = "no item " + t[6];
            return 0;
        }
        if (kinds->recipes.size() >= size_t(kMaxRecipes)) {
            *error = "too many recipes";
            return 0;
        }
        DemoRecipe r{int(n[0]), int(n[1]), int(n[2]), t[2].substr(0, 60), t[4].substr(0, 60), int(n[3]), {}};
        if (!BagList(t[7], known_item, kMaxMaterials, &r.materials, error)) return 0;
        kinds->recipes.push_back(std::move(r));
        return 1;
    }
    if (t[0] == "mix") {
        // mix WINDOW "ITEMS" RESULT
        std::vector<std::pair<int, int>> items;
        if (t.size() != 4 || !Number(t[1], 2, 5, &n[0]) || n[0] == 4 || !Number(t[3], 1, 1000000, &n[1])) {
            *error = "expected 'mix WINDOW \"ITEMS\" RESULT' with the window 2, 3 or 5";
            return 0;
        }
        if (!known_item(int(n[1]))) {
            *error = "no item " + t[3];
            return 0;
        }
        if (!BagList(t[2], known_item, kMaxMixItems, &items, error)) return 0;
        DemoMix m{int(n[0]), {}, int(n[1])};
        for (const auto& [number, count] : items) m.items.insert(m.items.end(), size_t(count), number);
        const size_t slots = m.window == 5 ? 5 : 2;
        if (m.items.size() > slots || (m.window != 5 && m.items.size() != 2)) {
            *error = "the window holds " + std::to_string(slots) + " items";
            return 0;
        }
        if (kinds->mixes.size() >= size_t(kMaxMixes)) {
            *error = "too many mixes";
            return 0;
        }
        std::sort(m.items.begin(), m.items.end());
        kinds->mixes.push_back(std::move(m));
        return 1;
    }
    if (t[0] == "auxiliary") {
        // auxiliary RECIPE ITEM BASE STEP
        if (t.size() != 5 || !Number(t[1], 1, 65535, &n[0]) || !Number(t[2], 1, 65535, &n[1]) ||
            !Number(t[3], 0, 100, &n[2]) || !Number(t[4], 0, 100, &n[3])) {
            *error = "expected 'auxiliary RECIPE ITEM BASE STEP' with rates 0..100";
            return 0;
        }
        auto r =
            std::find_if(kinds->recipes.begin(), kinds->recipes.end(), [&](const auto& x) { return x.id == n[0]; });
        if (r == kinds->recipes.end() || !known_item(int(n[1]))) {
            *error = r == kinds->recipes.end() ? "no recipe " + t[1] : "no item " + t[2];
            return 0;
        }
        r->aux = int(n[1]);
        r->aux_base = int(n[2]);
        r->aux_step = int(n[3]);
        return 1;
    }
    if (t[0] == "cards") {
        // cards KEEPER BUYER DELAY
        if (t.size() != 4 || !Number(t[1], 1, 0x7FFFFFFF, &n[0]) || !Number(t[2], 1, 0x7FFFFFFF, &n[1]) ||
            !Number(t[3], 0, 600000, &n[2])) {
            *error = "expected 'cards KEEPER BUYER DELAY'";
            return 0;
        }
        kinds->card_keeper = int32_t(n[0]);
        kinds->card_buyer = int32_t(n[1]);
        kinds->card_delay_ms = int(n[2]);
        return 1;
    }
    if (t[0] == "card") {
        // card SELLER POINTS PRICE
        if (t.size() != 4 || !Number(t[1], 1, 0x7FFFFFFF, &n[0]) || !Number(t[2], 1, 100000, &n[1]) ||
            !Number(t[3], 1, kMaxPrice, &n[2])) {
            *error = "expected 'card SELLER POINTS PRICE'";
            return 0;
        }
        if (kinds->cards.size() >= size_t(kMaxCards)) {
            *error = "too many cards";
            return 0;
        }
        kinds->cards.push_back(DemoCard{int32_t(kinds->cards.size() + 1), int32_t(n[0]), int(n[1]), int(n[2])});
        return 1;
    }
    if (t[0] == "salvage") {
        // salvage KEEPER
        if (t.size() != 2 || !Number(t[1], 1, 0x7FFFFFFF, &n[0])) {
            *error = "expected 'salvage KEEPER'";
            return 0;
        }
        kinds->salvager = int32_t(n[0]);
        return 1;
    }
    if (t[0] == "stall") {
        // stall BUYER DELAY
        if (t.size() != 3 || !Number(t[1], 1, 0x7FFFFFFF, &n[0]) || !Number(t[2], 0, 600000, &n[1])) {
            *error = "expected 'stall BUYER DELAY'";
            return 0;
        }
        kinds->buyer = int32_t(n[0]);
        kinds->delay_ms = int(n[1]);
        return 1;
    }
    return -1;
}

void DemoGame::SetCraft(DemoCraftKinds craft) {
    std::lock_guard<std::mutex> lock(mutex_);
    craft_ = std::move(craft);
}

void DemoGame::SendCrafts(Character& c, Bytes* out) const {
    std::set<int> crafts;
    std::set<std::pair<int, int>> groups;
    for (const DemoRecipe& r : craft_.recipes) {
        if (crafts.insert(r.craft).second)
            Payload().U8(kCraftForm).U16(r.craft).U16(1).U32(0).Textz(r.craft_name).To(kCompoundRecord, out);
        if (groups.insert({r.craft, r.group}).second)
            Payload().U8(kGroupForm).U16(r.craft).U16(r.group).Textz(r.group_name).To(kCompoundRecord, out);
        const ItemKind* k = Kind(r.product);
        Payload().U8(kRecipeForm).U16(r.craft).U16(r.group).U32(r.id).Textz(k ? k->name : "").To(kCompoundRecord, out);
        Payload content;
        content.U8(kContentForm).U16(r.craft).U16(r.group).U32(r.id).U16(r.product).U8(0).U8(0).U16(r.aux);
        for (const auto& [number, count] : r.materials) content.U16(number).U16(count);
        content.To(kCompoundRecord, out);
    }
    // A new entry finds no stall open; the stall action sets one up.
    c.stall = DemoStallState{};
    // The basic page's actions: its first entry is always the follow action.
    if (!craft_.buyer) return;
    for (const Action& a : kActions) Payload().U16(a.id).U8(a.kind).U16(0).U16(0).Textz(a.name).To(kActionRecord, out);
}

bool DemoGame::Exchange(Character& c, const std::vector<std::pair<int32_t, int>>& take,
                        const std::vector<std::pair<int, int>>& give, Bytes* out) {
    // Done on copies, so that a bag that cannot take what comes keeps what it had.
    Character before = c;
    Bytes records;
    bool ok = true;
    for (const auto& [id, n] : take) ok = ok && TakeFromBag(c, id, n, &records);
    for (const auto& [number, n] : give) ok = ok && AddToBag(c, number, n, &records);
    if (!ok) {
        c = std::move(before);
        return false;
    }
    out->insert(out->end(), records.begin(), records.end());
    return true;
}

bool DemoGame::CraftLine(Character& c, const Words& w, Bytes* out) {
    long v = 0;
    if (w[0] == "desc" && w.size() == 3 && w[1] == "product" && Number(w[2], 1, 65535, &v)) {
        const ItemKind* k = Kind(int(v));
        if (!k || k->desc.empty()) return false;
        Payload().U8(kProductText).U16(int(v)).Textz(k->desc.substr(0, 200)).To(kCompoundRecord, out);
        return true;
    }
    if (w[0] == "desc" && w.size() == 3 && w[1] == "pf" && Number(w[2], 1, 999, &v)) {
        auto a = std::find_if(std::begin(kActions), std::end(kActions), [&](const Action& x) { return x.id == v; });
        if (!craft_.buyer || a == std::end(kActions)) return false;
        Payload().U16(a->id).Textz(a->text).To(kActionText, out);
        return true;
    }
    if (w[0] == "pf4" && w.size() == 4 && w[2] == kSalvageCode) return craft_.salvager != 0 && Salvage(c, w, out);
    if (w[0] == "pf4") return Make(c, w, out);
    if (w[0] == "mix2" || w[0] == "mix3" || w[0] == "mix5") return Mix(c, w, out);
    if ((w[0] == "pf2" && w.size() == 2 && w[1] == std::to_string(kStallAction)) || w[0] == "store")
        return craft_.buyer != 0 && Stall(c, w, out);
    return false;
}

// The make window's rate of a recipe with the auxiliary items in its slots.
int DemoGame::MakeRate(const Character& c, const DemoRecipe& r, const std::vector<int32_t>& slots) const {
    if (!r.aux) return 100;
    // A slot counts while its item has one left for it (one item may not
    // fill two slots).
    int helping = 0;
    std::map<int32_t, int> used;
    for (int32_t id : slots)
        for (const Item& i : c.bag)
            if (id && i.id == id && i.number == r.aux && ++used[id] <= i.count) ++helping;
    return std::min(100, r.aux_base + r.aux_step * helping);
}

bool DemoGame::Make(Character& c, const Words& w, Bytes* out) {
    // "pf4 RECIPE COUNT" (the crafting window), "pf4 RECIPE COUNT GENDER A#
    // B# C#" (the make window, its three slots' items, 0# for an empty one)
    // and "pf4 ? RECIPE A# B# C#" (the make window asks the rate).
    const bool ask = w.size() == 6 && w[1] == "?";
    long id = 0, count = 0, gender = 0;
    if (ask ? !Number(w[2], 1, 65535, &id)
            : (w.size() != 3 && w.size() != 7) || !Number(w[1], 1, 65535, &id) || !Number(w[2], 1, 9999999, &count) ||
                  (w.size() == 7 && !Number(w[3], -128, 255, &gender)))
        return false;
    std::vector<int32_t> slots;
    for (size_t s = w.size() - 3; w.size() > 3 && s < w.size(); ++s) {
        int32_t slot = 0;
        if (!SlotId(w[s], &slot)) return false;
        if (slot) slots.push_back(slot);
    }
    auto r = std::find_if(craft_.recipes.begin(), craft_.recipes.end(), [&](const auto& x) { return x.id == id; });
    if (r == craft_.recipes.end() || !Kind(r->product)) return false;
    const int rate = MakeRate(c, *r, slots);
    if (ask) {
        Payload().U8(kMakeRate).U32(r->id).U8(rate).U8(0).To(kCompoundRecord, out);
        return true;
    }
    const std::string& name = Kind(r->product)->name;
    count = std::min(count, kMakeAtOnce);
    // The materials, from the bag's cells in order; the slots' items by id.
    std::vector<std::pair<int32_t, int>> take;
    for (const auto& [number, need] : r->materials) {
        int left = need * int(count);
        for (const Item& i : c.bag) {
            if (!i.id || i.number != number || left == 0) continue;
            take.emplace_back(i.id, std::min(left, i.count));
            left -= take.back().second;
        }
        if (left > 0) {
            SystemLine("You lack the materials for " + std::to_string(count) + " " + name + ".", out);
            return true;
        }
    }
    for (int32_t slot : slots) {
        auto item = std::find_if(std::begin(c.bag), std::end(c.bag), [&](const Item& i) { return i.id == slot; });
        const ItemKind* k = item == std::end(c.bag) ? nullptr : Kind(item->number);
        if (!k || k->kind != kAuxiliaryKind) {
            SystemLine("Only auxiliary items from your bag go into the make window's slots.", out);
            return true;
        }
        const int each = int(std::count(slots.begin(), slots.end(), slot));
        if (item->count < each * int(count)) {
            SystemLine("You lack the " + k->name + " for " + std::to_string(count) + " " + name + ".", out);
            return true;
        }
        if (std::none_of(take.begin(), take.end(), [&](const auto& t) { return t.first == slot; }))
            take.emplace_back(slot, each * int(count));
    }
    // Each piece is made at the rate; a failed one spends its share all the same.
    int made = 0;
    for (long piece = 0; piece < count; ++piece) made += rate >= 100 || Roll(100) <= rate ? 1 : 0;
    std::vector<std::pair<int, int>> give;
    if (made > 0) give.emplace_back(r->product, made);
    if (!Exchange(c, take, give, out)) {
        SystemLine("Your bag is full.", out);
        return true;
    }
    if (made == count)
        SystemLine("You make " + std::to_string(count) + " " + name + ". It is in your bag.", out);
    else if (made == 0)
        SystemLine("The making of " + name + " fails; its materials are spent.", out);
    else
        SystemLine("You make " + std::to_string(made) + " of " + std::to_string(count) + " " + name +
                       "; the rest fails and its materials are spent.",
                   out);
    return true;
}

bool DemoGame::Mix(Character& c, const Words& w, Bytes* out) {
    // "mix2 XX# A# B#", "mix3 XX# A# B#", "mix3 ? XX# A# B#" (the rate),
    // "mix5 A# B# C# D# E#" (0# for an empty slot).
    const int window = w[0][3] - '0';
    const bool ask = window == 3 && w.size() == 5 && w[1] == "?";
    const size_t first = window == 5 ? 1 : (ask ? 3 : 2);
    if (w.size() != first + (window == 5 ? 5 : 2) || (window != 5 && w[first - 1] != "XX#")) return false;
    std::vector<std::pair<int32_t, int>> take;
    std::vector<int> kinds;
    for (size_t s = first; s < w.size(); ++s) {
        int32_t id = 0;
        if (!SlotId(w[s], &id)) return false;
        if (id == 0) continue;
        const bool again = std::any_of(take.begin(), take.end(), [&](const auto& t) { return t.first == id; });
        auto item = std::find_if(std::begin(c.bag), std::end(c.bag), [&](const Item& i) { return i.id == id; });
        if (again || item == std::end(c.bag)) {
            SystemLine("Each slot needs its own item from your bag.", out);
            return true;
        }
        take.emplace_back(id, 1);
        kinds.push_back(item->number);
    }
    std::sort(kinds.begin(), kinds.end());
    auto m = std::find_if(craft_.mixes.begin(), craft_.mixes.end(),
                          [&](const DemoMix& x) { return x.window == window && x.items == kinds; });
    if (ask) {
        Payload().U8(kMixRate).U8(m == craft_.mixes.end() ? 0 : 100).To(kMixRecord, out);
        return true;
    }
    if (m == craft_.mixes.end() || !Kind(m->result)) {
        SystemLine("These do not mix. Your items stay in your bag.", out);
        return true;
    }
    if (!Exchange(c, take, {{m->result, 1}}, out)) {
        SystemLine("Your bag is full.", out);
        return true;
    }
    SystemLine("The mix gives 1 " + Kind(m->result)->name + ". It is in your bag.", out);
    return true;
}

bool DemoGame::Salvage(Character& c, const Words& w, Bytes* out) {
    // "pf4 KEEPER# 6502 ITEM#": the keeper who opened the window, the item dropped on it.
    int32_t keeper = 0, id = 0;
    if (!IdAndCount(w[1], &keeper) || !SlotId(w[3], &id)) return false;
    if (keeper != craft_.salvager) {
        SystemLine("Nobody here takes items apart.", out);
        return true;
    }
    auto item = std::find_if(std::begin(c.bag), std::end(c.bag), [&](const Item& i) { return i.id && i.id == id; });
    if (item == std::end(c.bag) || !Kind(item->number)) {
        SystemLine("Put an item of your bag on the bench first.", out);
        return true;
    }
    const std::string name = Kind(item->number)->name;
    // What the first recipe or mix that makes it took.
    std::vector<std::pair<int, int>> parts;
    auto r = std::find_if(craft_.recipes.begin(), craft_.recipes.end(),
                          [&](const DemoRecipe& x) { return x.product == item->number; });
    auto m = std::find_if(craft_.mixes.begin(), craft_.mixes.end(),
                          [&](const DemoMix& x) { return x.result == item->number; });
    if (r != craft_.recipes.end()) {
        parts = r->materials;
    } else if (m != craft_.mixes.end()) {
        for (int number : m->items) parts.emplace_back(number, 1);
    }
    if (parts.empty()) {
        SystemLine("The " + name + " was not made of parts; it stays in your bag.", out);
        return true;
    }
    if (!Exchange(c, {{id, 1}}, parts, out)) {
        SystemLine("Your bag is full.", out);
        return true;
    }
    SystemLine("The " + name + " comes apart. Its parts are in your bag.", out);
    return true;
}

void DemoGame::SendStall(const Character& c, bool fresh, Bytes* out) const {
    Payload().U8(kStallOpen).U8(c.stall.open ? 1 : 0).U8(fresh ? 1 : 0).To(kStallRecord, out);
}

bool DemoGame::Stall(Character& c, const Words& w, Bytes* out) {
    DemoStallState& s = c.stall;
    if (w[0] == "pf2" || (w.size() == 2 && w[1] == "close")) {
        // The stall action opens the stall or, while it is open, closes it.
        const bool open = w[0] == "pf2" && !s.open;
        s = DemoStallState{open, s.name, {}};
        SendStall(c, open, out);
        if (open && !s.name.empty()) Payload().U8(kStallName).TextN(s.name, kStallNameBytes).To(kStallRecord, out);
        SystemLine(
            open ? "Your stall is open: pick an item, give it a price and put it on sale." : "Your stall is closed.",
            out);
        return true;
    }
    if (!s.open) {
        SystemLine("Set up a stall first (the Stall action of the skill window, Alt+V).", out);
        return true;
    }
    if (w.size() == 1) {  // a press on the own stall sign shows the window again
        SendStall(c, false, out);
        return true;
    }
    if (w[1] == "name" && w.size() >= 3) {
        std::string name = w[2];
        for (size_t i = 3; i < w.size(); ++i) name += " " + w[i];
        s.name = name.substr(0, kStallNameBytes);
        Payload().U8(kStallName).TextN(s.name, kStallNameBytes).To(kStallRecord, out);
        return true;
    }
    int32_t id = 0;
    long price = 0;
    const bool put = w[1] == "+" && w.size() == 4 && IdAndCount(w[2], &id) && Number(w[3], 1, kMaxPrice, &price);
    const bool off = w[1] == "-" && w.size() == 3 && IdAndCount(w[2], &id);
    if (!put && !off) return false;
    int cell = 0;
    while (cell < kStallCells && c.bag[cell].id != id) ++cell;
    auto sale = std::find_if(s.sales.begin(), s.sales.end(), [&](const auto& x) { return x.id == id; });
    if (off) {
        if (sale != s.sales.end()) s.sales.erase(sale);
        if (cell < kStallCells) Payload().U8(cell + 1).U32(-1).To(kStallRecord, out);
        return true;
    }
    if (cell == kStallCells) {
        SystemLine("The stall sells from the first page of your bag.", out);
        return true;
    }
    if (sale == s.sales.end()) sale = s.sales.insert(s.sales.end(), DemoStallState::Sale{id});
    sale->price = int(price);
    sale->since = Now();
    Payload().U8(cell + 1).U32(price).To(kStallRecord, out);
    return true;
}

void DemoGame::StallTick(Character& c, int64_t now, Bytes* out) {
    DemoStallState& s = c.stall;
    if (!s.open || s.sales.empty() || now - s.sales.front().since < craft_.delay_ms) return;
    const DemoStallState::Sale sale = s.sales.front();
    s.sales.erase(s.sales.begin());
    auto item = std::find_if(std::begin(c.bag), std::end(c.bag), [&](const Item& i) { return i.id == sale.id; });
    if (item == std::end(c.bag) || !Kind(item->number)) return;  // gone from the bag meanwhile
    const std::string what = (item->count > 1 ? std::to_string(item->count) + " " : "") + Kind(item->number)->name;
    TakeFromBag(c, sale.id, item->count, out);
    c.cash += sale.price;
    SendMoney(c, out);
    Payload().U8(uint8_t(kIncome)).U32(sale.price).To(kStallRecord, out);
    const DemoTownsperson* buyer = Townsperson(craft_.buyer);
    const std::string line = (buyer ? buyer->name : "A townsperson") + " buys " + what + " at your stall for " +
                             std::to_string(sale.price) + " gold.";
    Payload().U8(uint8_t(kSaleNotice)).Textz(line).To(kStallRecord, out);
    SystemLine(line, out);
}
