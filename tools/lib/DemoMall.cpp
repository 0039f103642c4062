// The demo server's item mall: its goods in the mall window, paid in mall
// money (tenths of a point), delivered into the bag.
#include "DemoGame.h"
#include "DemoWire.h"

using namespace demo_wire;

namespace {

constexpr uint8_t kMallRecord = 69;
constexpr int kShow = 1, kMoney = 2, kGood = 3;
constexpr size_t kNameBytes = 40;

std::string Tenths(int64_t v) { return std::to_string(v / 10) + "." + std::to_string(v % 10); }

}  // namespace

void DemoGame::SetMall(std::vector<MallGood> goods) {
    std::lock_guard<std::mutex> lock(mutex_);
    mall_ = std::move(goods);
}

bool DemoGame::MallLine(Character& c, const Variables& vars, const Words& w, Bytes* out) {
    if (c.mall < 0) c.mall = VarInt(vars, "heromall", 0);
    auto money = [&] { SendMallMoney(c, out); };
    if (w.size() == 1) {
        // The window: the money, the goods (after emptying the lists), shown.
        money();
        Payload().U8(kGood).U8(0).To(kMallRecord, out);
        for (const MallGood& g : mall_) {
            const ItemKind* k = Kind(g.item);
            if (!k) continue;
            std::string name = k->name.substr(0, kNameBytes);
            name.resize(kNameBytes, '\0');
            Payload p;
            p.U8(kGood).U8(g.category).U8(g.key).U32(g.price).U32(0).U32(g.price).U16(k->icon).U16(0).U8(0).U8(0);
            for (char ch : name) p.U8(uint8_t(ch));
            p.Textz(g.text.substr(0, 180)).To(kMallRecord, out);
        }
        Payload().U8(kShow).U8(0).To(kMallRecord, out);
        return true;
    }
    // "buyitem CATEGORY INDEX COUNT": the index counts the category's goods
    // from 0 in the order the window lists them.
    long category = 0, index = 0, count = 0;
    if (w.size() != 4 || !Number(w[1], 1, 255, &category) || !Number(w[2], 0, 255, &index) ||
        !Number(w[3], 1, kMaxStack, &count))
        return false;
    auto g = std::find_if(mall_.begin(), mall_.end(),
                          [&](const MallGood& m) { return m.category == category && Kind(m.item) && index-- == 0; });
    if (g == mall_.end()) {
        SystemLine("The mall has no such good.", out);
        return true;
    }
    const int64_t cost = int64_t(g->price) * count;
    if (cost > c.mall) {
        SystemLine("You do not have enough mall points.", out);
        return true;
    }
    if (!AddToBag(c, g->item, int(count), out)) {
        SystemLine("Your bag is full.", out);
        return true;
    }
    c.mall -= int(cost);
    money();
    SystemLine("You buy " + std::to_string(count) + " " + Kind(g->item)->name + " for " + Tenths(cost) +
                   " mall points. It is in your bag.",
               out);
    return true;
}

void DemoGame::SendMallMoney(const Character& c, Bytes* out) const {
    Payload().U8(kMoney).U32(std::max(c.mall, 0)).U32(0).To(kMallRecord, out);
}

int DemoGame::MallMoney(const std::string& character) const {
    std::lock_guard<std::mutex> lock(mutex_);
    auto it = characters_.find(character);
    return it == characters_.end() ? -1 : it->second.mall;
}
