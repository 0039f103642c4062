// The demo server's point-card market: the player puts cards of mall points up
// for sale for gold, a townsperson buys them after a while, the player collects
// the gold or takes an unsold card back, and buys the townsfolk's cards.
#include <ctime>

#include "DemoCraft.h"
#include "DemoGame.h"
#include "DemoWire.h"

using namespace demo_wire;

namespace {

constexpr uint8_t kCardRecord = 146;
constexpr int kCardShow = 1, kMarketOffer = 2, kOwnOffer = 3;
constexpr int kSalePage = 1, kMarketPage = 2, kOwnPage = 3;  // the pages as the record names them
constexpr int kOnSale = 1, kSold = 2;
constexpr int kLeastPrice = 10000, kPriceStep = 1000, kMostCardPrice = 50000000;
constexpr int kMaxOwnCards = 21;  // three pages of the window's list
constexpr int kListedAgo = 3600;  // the townsfolk's cards went on the market an hour before
constexpr int kTenths = 10;       // mall money is kept in tenths of a point

bool CardSize(long points) { return points == 50 || points == 100 || points == 200; }
bool SaleTime(long seconds) { return seconds == 28800 || seconds == 43200 || seconds == 86400; }

void SendOffer(int subtype, const DemoCard& card, int points, Bytes* out) {
    Payload p;
    p.U8(subtype).U32(card.id).U32(points).U32(card.price).U32(card.when);
    if (subtype == kOwnOffer) p.U8(card.flag);
    p.To(kCardRecord, out);
}

std::string CardName(const DemoCard& card) { return std::to_string(card.points) + "-point card"; }

}  // namespace

bool DemoGame::CardLine(Character& c, const Variables& vars, const Words& w, Bytes* out) {
    if (!craft_.card_keeper) return false;
    if (c.mall < 0) c.mall = VarInt(vars, "heromall", 0);
    DemoCardState& s = c.cards;
    if (!s.started) {
        s.started = true;
        s.market = craft_.cards;
        for (DemoCard& card : s.market) card.when = int64_t(std::time(nullptr)) - kListedAgo;
    }
    auto show = [&](int page) {
        SendMallMoney(c, out);
        Payload().U8(kCardShow).U8(page).To(kCardRecord, out);
        if (page == kMarketPage)
            for (const DemoCard& card : s.market) SendOffer(kMarketOffer, card, card.points, out);
        if (page == kOwnPage)
            for (const DemoCard& card : s.own) SendOffer(kOwnOffer, card, card.points, out);
    };
    int32_t keeper = 0;
    if (w[0] == "talk" && w.size() == 3 && IdAndCount(w[1], &keeper) && keeper == craft_.card_keeper) {
        const int page = w[2] == "sellcard"  ? kSalePage
                         : w[2] == "buycard" ? kMarketPage
                         : w[2] == "mycards" ? kOwnPage
                                             : 0;
        if (!page) return false;
        show(page);
        return true;
    }
    if (w[0] != "consign" || w.size() < 3) return false;
    long v[3] = {};
    if (w[1] == "sale") {
        // "consign sale POINTS SECONDS PRICE"
        if (w.size() != 5 || !Number(w[2], 0, 1000, &v[0]) || !Number(w[3], 0, 1000000, &v[1]) ||
            !Number(w[4], 0, 0x7FFFFFFF, &v[2]) || !CardSize(v[0]) || !SaleTime(v[1])) {
            SystemLine("Pick the card's size and how long it is on sale.", out);
            return true;
        }
        if (v[2] < kLeastPrice || v[2] % kPriceStep != 0 || v[2] > kMostCardPrice) {
            SystemLine("A card sells for 10000 gold or more, in steps of 1000.", out);
            return true;
        }
        if (c.mall < v[0] * kTenths) {
            SystemLine("You have too few mall points for a " + std::to_string(v[0]) + "-point card.", out);
            return true;
        }
        if (s.own.size() >= size_t(kMaxOwnCards)) {
            SystemLine("You have as many cards on the market as it takes.", out);
            return true;
        }
        c.mall -= int(v[0]) * kTenths;
        const DemoCard card{s.next_id++, 0, int(v[0]), int(v[2]), int64_t(std::time(nullptr)) + v[1], kOnSale, Now()};
        s.own.push_back(card);
        show(kOwnPage);
        SystemLine("Your " + CardName(card) + " is on the market for " + std::to_string(card.price) + " gold.", out);
        return true;
    }
    if (!Number(w[2], 1, 0x7FFFFFFF, &v[0]) || w.size() != 3) return false;
    if (w[1] == "buy") {
        auto card = std::find_if(s.market.begin(), s.market.end(), [&](const DemoCard& x) { return x.id == v[0]; });
        if (card == s.market.end()) {
            SystemLine("That card is sold already.", out);
            return true;
        }
        if (c.cash < card->price) {
            SystemLine("You need " + std::to_string(card->price) + " gold for that card.", out);
            return true;
        }
        c.cash -= card->price;
        c.mall += card->points * kTenths;
        SendMoney(c, out);
        SendMallMoney(c, out);
        SendOffer(kMarketOffer, *card, 0, out);
        const DemoTownsperson* seller = Townsperson(card->seller);
        SystemLine("You buy " + (seller ? seller->name + "'s " : std::string("a ")) + CardName(*card) + " for " +
                       std::to_string(card->price) + " gold.",
                   out);
        s.market.erase(card);
        return true;
    }
    if (w[1] != "get" && w[1] != "cancel") return false;
    auto card = std::find_if(s.own.begin(), s.own.end(), [&](const DemoCard& x) { return x.id == v[0]; });
    if (card == s.own.end()) {
        SystemLine("You have no such card on the market.", out);
        return true;
    }
    const bool get = w[1] == "get";
    if (card->flag != (get ? kSold : kOnSale)) {
        SystemLine(get ? "That card is not sold yet." : "That card is sold: collect its gold.", out);
        return true;
    }
    if (get) {
        c.cash += card->price;
        SendMoney(c, out);
        SystemLine("You collect " + std::to_string(card->price) + " gold for your " + CardName(*card) + ".", out);
    } else {
        c.mall += card->points * kTenths;
        SendMallMoney(c, out);
        SystemLine("Your " + CardName(*card) + " is back: " + std::to_string(card->points) + " mall points.", out);
    }
    SendOffer(kOwnOffer, *card, 0, out);
    s.own.erase(card);
    return true;
}

void DemoGame::CardTick(Character& c, int64_t now, Bytes* out) {
    if (!craft_.card_buyer) return;
    const DemoTownsperson* buyer = Townsperson(craft_.card_buyer);
    for (DemoCard& card : c.cards.own) {
        if (card.flag != kOnSale || now - card.since < craft_.card_delay_ms) continue;
        card.flag = kSold;
        SendOffer(kOwnOffer, card, card.points, out);
        SystemLine((buyer ? buyer->name : std::string("A townsperson")) + " buys your " + CardName(card) + " for " +
                       std::to_string(card.price) + " gold. Collect it at the market.",
                   out);
    }
}

std::vector<DemoCardState::Offer> DemoGame::OwnCards(const std::string& character) const {
    std::lock_guard<std::mutex> lock(mutex_);
    auto it = characters_.find(character);
    return it == characters_.end() ? std::vector<DemoCardState::Offer>{} : it->second.cards.own;
}
