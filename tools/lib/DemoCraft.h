// The making side of the demo's game rules: the crafts in the crafting window,
// the mixing windows' recipes and the player's stall with the townsperson who
// buys from it.
//
// What the script says of them (see TestServerDemo.h):
//   recipe CRAFT "CRAFT NAME" GROUP "GROUP NAME" ID PRODUCT "MATERIALS"
//     a recipe of a craft (ids 1..65535 each), listed in the crafting window
//     under the craft and its group; it makes one PRODUCT (an item number,
//     which is also its product id) of MATERIALS in the bag's notation "1x2 3"
//   mix WINDOW "ITEMS" RESULT
//     the mixing window 2 (two slots), 3 (proficiency) or 5 (five slots) turns
//     one each of ITEMS (the bag's notation) into one RESULT
//   stall BUYER DELAY
//     the townsperson BUYER visits an open stall and buys the item longest on
//     sale once it has been on sale DELAY milliseconds
//   auxiliary RECIPE ITEM BASE STEP
//     the recipe RECIPE is made in the make window with up to three auxiliary
//     items (kind 15) in its slots: its rate is BASE percent and STEP more for
//     each ITEM among them (at most 100); each piece made takes one of every
//     slot's item, and a make that fails its rate spends the materials
//   cards KEEPER BUYER DELAY
//     the point-card market that the townsperson KEEPER opens ("talk KEEPER#
//     sellcard", "buycard", "mycards"); BUYER buys a card the player put on
//     sale once it has been on sale DELAY milliseconds
//   card SELLER POINTS PRICE
//     a card of POINTS mall points on the market, sold by SELLER for PRICE gold
//   salvage KEEPER
//     the decompose window that the townsperson KEEPER opens takes a made item
//     apart into what its recipe or mix took (the first one that makes it)
#pragma once
#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <utility>
#include <vector>

struct DemoRecipe {
    int craft = 0, group = 0, id = 0;
    std::string craft_name, group_name;
    int product = 0;
    std::vector<std::pair<int, int>> materials;  // item number and count
    int aux = 0;                                 // the auxiliary item; 0: made in the crafting window
    int aux_base = 100, aux_step = 0;            // the make window's rate: base, and more per aux item
};

// A point card on the market: its id, its points, its price in gold, the time
// the market shows with it (seconds since 1970: when a townsperson's card was
// listed, when the player's own sale ends) and (own cards only) 1 on sale, 2 sold.
struct DemoCard {
    int32_t id = 0;
    int32_t seller = 0;
    int points = 0, price = 0;
    int64_t when = 0;
    int flag = 0;
    int64_t since = 0;  // own cards: when the sale began (the demo's clock)
};

struct DemoMix {
    int window = 2;
    std::vector<int> items;  // item numbers, one a slot, in ascending order
    int result = 0;
};

struct DemoCraftKinds {
    std::vector<DemoRecipe> recipes;
    std::vector<DemoMix> mixes;
    int32_t buyer = 0;  // 0: nobody buys from a stall
    int delay_ms = 0;
    int32_t salvager = 0;                     // 0: nobody takes items apart
    int32_t card_keeper = 0, card_buyer = 0;  // 0: no point-card market
    int card_delay_ms = 0;
    std::vector<DemoCard> cards;  // the townsfolk's cards on the market
};

// One character's side of the point-card market.
struct DemoCardState {
    using Offer = DemoCard;
    bool started = false;
    std::vector<DemoCard> market;  // what the character may still buy
    std::vector<DemoCard> own;     // its own cards on sale or sold, oldest first
    int32_t next_id = 9001;
};

// One character's stall.
struct DemoStallState {
    struct Sale {
        int32_t id = 0;  // the bag item on sale
        int price = 0;
        int64_t since = 0;
    };
    bool open = false;
    std::string name;
    std::vector<Sale> sales;  // oldest first
};

// Reads one script statement of the making side: 1 when it was one and is
// right, 0 with a message when it is wrong, -1 when it is not one of them.
int ParseCraftStatement(const std::vector<std::string>& t, const std::function<bool(int)>& known_item,
                        DemoCraftKinds* kinds, std::string* error);
