// The tour at Garrick's: his shop and his repair window, as a player uses
// them. Goods bought with the OK button and by dropping one on the bag (the
// amount dialog), a sword and part of a herb stack sold by dropping them on
// the shop, the sword bought back from the shop's sold rows, and the worn
// sword mended after the smith named his price. Each step checks what the
// player sees change: the bag's cells, the money the bag and the repair
// window show, the shop's rows, the item's tip. Clicks and keys only; each
// step waits for the client's state, never for time.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <ctime>
#include <string>
#include <vector>

#include "DemoClientFixture.h"
#include "core/LocalDateTime.h"
#include "scene/RoleAttr.h"
#include "ui/ChatBox.h"
#include "ui/DescPopup.h"
#include "ui/EditBox.h"
#include "ui/MenuButton.h"
#include "ui/MenuInputCount.h"
#include "ui/MenuMessageWnd.h"
#include "windows/social/MenuOthers.h"
#include "windows/social/MenuSysMsn.h"
#include "windows/social/MenuSysMsnLines.h"

namespace {

using namespace demo_client;

class DemoTourShopTest : public DemoClientFixture {
protected:
    GameWindows& W() { return *g_game->windows; }
    static int Money() { return g_roleAttr->cash; }
    template <class T>
    static bool Shown(const std::unique_ptr<T>& w) {
        return w && w->IsShown();
    }
    // The bag slot of the first item of that name; -1 when there is none.
    static int SlotOf(const std::string& name) {
        const ItemBag& bag = *g_game->item_bag;
        for (int s = 0; s < ItemBag::kBagSlots; ++s)
            if (bag.HasItem(s) && bag.GetName(s) == name) return s;
        return -1;
    }
    // The shop's grid cell of the good of that name; -1 when it is not there.
    static int CellOf(const MenuBuy& shop, const std::string& name) {
        for (int k = 0; k < shop.goods_count; ++k)
            if (shop.goods[k].name == name) return k;
        return -1;
    }
    // The middle of a grid cell of the shop, on the screen.
    static int CellX(const MenuBuy& shop, int cell) { return shop.x + 13 + 34 * (cell % 6) + 17; }
    static int CellY(const MenuBuy& shop, int cell) { return shop.y + 33 + 34 * (cell / 6) + 17; }

    // Garrick's "Show me your wares": the shop beside the bag, his four goods
    // and what was sold to him.
    MenuBuy& OpenShop(int goods) {
        Talk(kGarrick, "look bba#", 2, "talk bba# wares", 1 + goods);
        EXPECT_TRUE(FramesUntil([&] { return Shown(W().buy) && W().buy->goods_count == goods; })) << server.Log();
        EXPECT_TRUE(Shown(W().item_wnd)) << "the bag did not open beside the shop";
        return *W().buy;
    }
    // The line the client sent, with the records of its answer.
    void Sent(size_t mark, const std::string& line, int records) {
        ASSERT_TRUE(Answered(mark, "<- " + line + "\n", records));
    }
    // A press at one point of the screen and the release at another.
    void Drag(int x0, int y0, int x1, int y1) {
        Move(x0, y0);
        Button(WM_LBUTTONDOWN, MK_LBUTTON, true);
        Frames(1);
        Move(x1, y1);
        Frames(1);
        Button(WM_LBUTTONUP, MK_LBUTTON, false);
        Frames(2);
    }
    // The amount dialog: its number typed over, then OK.
    void AnswerCount(const std::string& amount) {
        ASSERT_TRUE(FramesUntil([&] { return Shown(W().input_count); })) << "no amount dialog";
        MenuInputCount& dialog = *W().input_count;
        for (int i = 0; i < 3; ++i) Key(VK_BACK, 8);
        Type(amount);
        ASSERT_EQ(dialog.Amount(), std::stoi(amount));
        ClickButton(dialog, *dialog.ok_button);
        ASSERT_TRUE(FramesUntil([&] { return !Shown(W().input_count); })) << "OK left the dialog open";
    }
};

}  // namespace

TEST_F(DemoTourShopTest, GoodsBoughtSoldAndBoughtBackChangeTheBagAndTheMoney) {
    ASSERT_NO_FATAL_FAILURE(EnterWorld());
    GameWindows& w = W();
    MenuBuy& shop = OpenShop(4);
    ASSERT_FALSE(HasFailure());
    const ItemBag& bag = *g_game->item_bag;
    int money = Money();
    ASSERT_EQ(money, 1250);

    // Two loaves: a click on the bread's cell chooses one, the plus button a
    // second; OK buys them onto the bag's bread stack.
    const int bread = CellOf(shop, "Bread");
    ASSERT_GE(bread, 0);
    const int loaves = InBag("Bread"), loafSlot = SlotOf("Bread");
    ASSERT_GE(loafSlot, 0);
    Click(CellX(shop, bread), CellY(shop, bread));
    ASSERT_EQ(shop.selected, bread);
    ClickButton(shop, *shop.add_button);
    ASSERT_EQ(shop.goods[bread].chosen, 2);
    ASSERT_EQ(shop.total, 2 * shop.goods[bread].price);
    size_t mark = Mark();
    ClickButton(shop, *shop.buy_button);
    ASSERT_NO_FATAL_FAILURE(Sent(mark, "buy bba# 4 2 5", 5));
    ASSERT_TRUE(FramesUntil([&] { return bag.GetCount(loafSlot) == loaves + 2 && Money() == money - 10; }))
        << "the bread's cell holds " << bag.GetCount(loafSlot) << ", the money is " << Money();
    money = Money();

    // A leather cap dragged from the shop onto the bag: the amount dialog
    // asks how many, and the cap takes a free cell.
    const int cap = CellOf(shop, "Leather Cap");
    ASSERT_GE(cap, 0);
    const int caps = InBag("Leather Cap");
    MenuItemWnd& bagWindow = *w.item_wnd;
    Drag(CellX(shop, cap), CellY(shop, cap), bagWindow.x + 19 + 36 * 5 + 18, bagWindow.y + 53 + 38 * 2 + 19);
    mark = Mark();
    ASSERT_NO_FATAL_FAILURE(AnswerCount("1"));
    ASSERT_NO_FATAL_FAILURE(Sent(mark, "buy bba# 2 1", 5));
    ASSERT_TRUE(FramesUntil([&] { return InBag("Leather Cap") == caps + 1 && Money() == money - 90; })) << server.Log();
    money = Money();
    Frames(10);
    Screen("51_shop_bought", kTour);

    // The short sword picked up in the bag and dropped on the shop: sold at
    // once for half its price; its cell empties and the shop offers it back.
    const int swordSlot = SlotOf("Short Sword");
    ASSERT_GE(swordSlot, 0);
    char line[48];
    std::snprintf(line, sizeof line, "sell bba# %x# 1", unsigned(bag.GetId(swordSlot)));
    ASSERT_NO_FATAL_FAILURE(PickUp("Short Sword"));
    mark = Mark();
    Click(CellX(shop, 10), CellY(shop, 10));
    ASSERT_NO_FATAL_FAILURE(Sent(mark, line, 11));
    ASSERT_TRUE(FramesUntil([&] { return !bag.HasItem(swordSlot) && Money() == money + 60; }))
        << "the sword's cell still holds " << (bag.GetName(swordSlot) ? bag.GetName(swordSlot) : "")
        << ", the money is " << Money();
    ASSERT_TRUE(FramesUntil([&] { return CellOf(shop, "Short Sword (sold)") == 4; }))
        << "the shop does not offer it back";
    EXPECT_EQ(shop.goods[4].price, 60);
    money = Money();

    // Two of the five herbs: a stack dropped on the shop asks how many.
    const int herbSlot = SlotOf("Healing Herb");
    ASSERT_GE(herbSlot, 0);
    const int herbs = bag.GetCount(herbSlot);
    ASSERT_GT(herbs, 2);
    std::snprintf(line, sizeof line, "sell bba# %x# 2", unsigned(bag.GetId(herbSlot)));
    ASSERT_NO_FATAL_FAILURE(PickUp("Healing Herb"));
    Click(CellX(shop, 10), CellY(shop, 10));
    ASSERT_TRUE(FramesUntil([&] { return Shown(w.input_count); })) << "no amount dialog for the herbs";
    EXPECT_EQ(w.input_count->Amount(), herbs) << "the dialog does not start at the whole stack";
    mark = Mark();
    ASSERT_NO_FATAL_FAILURE(AnswerCount("2"));
    ASSERT_NO_FATAL_FAILURE(Sent(mark, line, 12));
    ASSERT_TRUE(FramesUntil([&] { return bag.GetCount(herbSlot) == herbs - 2 && Money() == money + 14; }))
        << "the herbs' cell holds " << bag.GetCount(herbSlot) << ", the money is " << Money();
    money = Money();

    // The sword bought back from its sold row with OK: in the bag again, the
    // money down by what it fetched, the row gone from the shop.
    const int sold = CellOf(shop, "Short Sword (sold)");
    ASSERT_GE(sold, 0);
    Click(CellX(shop, sold), CellY(shop, sold));
    ASSERT_EQ(shop.selected, sold);
    mark = Mark();
    ClickButton(shop, *shop.buy_button);
    ASSERT_NO_FATAL_FAILURE(Sent(mark, "buy bba# 21 1 60", 11));
    ASSERT_TRUE(FramesUntil([&] { return InBag("Short Sword") == 1 && Money() == money - 60; })) << server.Log();
    ASSERT_TRUE(FramesUntil([&] { return CellOf(shop, "Short Sword (sold)") < 0 && shop.goods_count == 5; }))
        << "the shop still offers the sword back";
    EXPECT_STREQ(shop.goods[4].name, "Healing Herb (sold)");
    Frames(10);
    Screen("52_shop_sold_back", kTour);
    EXPECT_EQ(server.Game().Cash("wanderer/1001"), Money());
}

// The message log's SYS tab keeps what the server told the player: the
// welcome and the bread bought, each time-stamped, while the chat box shows
// the purchase once, on the system channel. The log opens from the chat
// toolbar's log button; the player looks at a chat tab first, then at SYS.
TEST_F(DemoTourShopTest, TheMessageLogsSystemTabKeepsTheWelcomeAndThePurchase) {
    // The log's time stamps from a fixed clock (2026-05-01 10:30:00 UTC), so
    // that the picture is the same on every run.
    struct FixedWallClock {
        std::string tz;
        bool had_tz = false;
        FixedWallClock() {
            if (const char* old = std::getenv("TZ")) tz = old, had_tz = true;
            setenv("TZ", "UTC", 1);
            LocalDateTime::SetWallClock([] { return std::time_t(1777631400); });
        }
        ~FixedWallClock() {
            LocalDateTime::SetWallClock(nullptr);
            if (had_tz)
                setenv("TZ", tz.c_str(), 1);
            else
                unsetenv("TZ");
        }
    } fixed;
    ASSERT_NO_FATAL_FAILURE(EnterWorld());
    GameWindows& w = W();
    MenuBuy& shop = OpenShop(4);
    ASSERT_FALSE(HasFailure());
    const int bread = CellOf(shop, "Bread");
    ASSERT_GE(bread, 0);
    Click(CellX(shop, bread), CellY(shop, bread));
    ClickButton(shop, *shop.add_button);
    const size_t mark = Mark();
    ClickButton(shop, *shop.buy_button);
    ASSERT_NO_FATAL_FAILURE(Sent(mark, "buy bba# 4 2 5", 5));
    const std::string bought = "You buy 2 Bread for 10 gold.";
    // The chat box: the purchase once, behind the system channel's mark.
    std::vector<std::string> told;
    const auto tell = [&] {
        told.clear();
        for (const auto& l : g_game->chat_box->lines)
            if (l.text.find(bought) != std::string::npos) told.push_back(l.text);
        return !told.empty();
    };
    ASSERT_TRUE(FramesUntil(tell)) << "the chat box never showed the purchase";
    Frames(5);
    tell();
    ASSERT_EQ(told.size(), 1u) << "the chat box shows the purchase " << told.size() << " times";
    EXPECT_EQ(told[0].rfind("#98", 0), 0u) << told[0];
    // The shop and the bag put away.
    for (int i = 0; i < 4 && (Shown(w.buy) || Shown(w.item_wnd)); ++i) Key(kVkEscape, 27);
    ASSERT_FALSE(Shown(w.buy) || Shown(w.item_wnd));

    MenuOthers& bar = *w.others;
    const MenuButton& logButton = *bar.log_button;
    Click(bar.x + logButton.geom.x + logButton.geom.w / 2, bar.y + logButton.geom.y + logButton.geom.h / 2);
    ASSERT_TRUE(FramesUntil([&] { return Shown(w.sys_msn); })) << "the log button did not open the message log";
    MenuSysMsn& log = *w.sys_msn;
    // A tab of the strip: 37 pixels wide from x 20, at y 30..43 of the window.
    const auto clickTab = [&](int tab) { Click(log.x + 20 + 37 * tab + 18, log.y + 36); };
    clickTab(2);
    ASSERT_EQ(log.current_tab, 2);
    clickTab(MenuSysMsn::kSystemTab);
    ASSERT_EQ(log.current_tab, MenuSysMsn::kSystemTab);
    // Its lines, wrapped at the box's width: joined again, the two stamped texts.
    std::string kept;
    for (const std::string& l : sysmsn_test::TabLines(log, MenuSysMsn::kSystemTab))
        kept += (kept.empty() ? "" : " ") + l;
    EXPECT_EQ(kept,
              "2026-05-01 10:30:00 Welcome to Greenvale, the demo town. Click the ground to walk. "
              "2026-05-01 10:30:00 " +
                  bought);
    Move(640, 470);
    Frames(10);
    Screen("55_log_system", kTour);
}

TEST_F(DemoTourShopTest, TheWornSwordIsMendedAfterTheSmithNamesHisPrice) {
    ASSERT_NO_FATAL_FAILURE(EnterWorld());
    GameWindows& w = W();
    ASSERT_NO_FATAL_FAILURE(Talk(kGarrick, "look bba#", 3, "talk bba# mend", 1));
    ASSERT_TRUE(FramesUntil([&] { return Shown(w.repair) && w.repair->smith_id == kGarrick; })) << server.Log();
    MenuRepair& repair = *w.repair;
    const ItemBag& bag = *g_game->item_bag;
    const int money = Money();

    // The sword's cell in the repair window: its tip tells how worn it is.
    const int slot = SlotOf("Short Sword");
    ASSERT_TRUE(slot >= 0 && slot < MenuRepair::kCells);
    const int sx = repair.x + 18 + 36 * (slot % 6) + 18, sy = repair.y + 228 + 38 * (slot / 6) + 19;
    Move(sx, sy);
    ASSERT_TRUE(FramesUntil([&] { return std::strstr(bag.GetDesc(slot), "Durability 62/100") != nullptr; }))
        << "the tip says: " << bag.GetDesc(slot);
    EXPECT_EQ(g_game->desc_popup->subject, &repair);

    // A click on it: Garrick names his price first, and takes nothing yet.
    char line[48];
    std::snprintf(line, sizeof line, "repair > bba# %x#", unsigned(bag.GetId(slot)));
    size_t mark = Mark();
    Click(sx, sy);
    ASSERT_TRUE(server.WaitForLog("<- " + std::string(line) + "\n", kAnswerTimeoutMs, 1, mark)) << server.Log();
    ASSERT_TRUE(FramesUntil([&] { return Shown(w.message_box); })) << "no price asked";
    MenuMessageWnd& box = *w.message_box;
    EXPECT_EQ(repair.cost, 22);
    EXPECT_NE(std::strstr(box.Text(), " 22 "), nullptr) << box.Text();
    EXPECT_EQ(Money(), money);
    Frames(10);
    Screen("53_repair_price", kTour);

    // OK: the money falls by the price, the repair window shows it, and the
    // sword's tip tells its durability whole.
    mark = Mark();
    ClickButton(box, *box.ok_button);
    ASSERT_TRUE(server.WaitForLog("<- " + std::string(line) + "\n", kAnswerTimeoutMs, 5, mark)) << server.Log();
    ASSERT_TRUE(FramesUntil([&] {
        return Money() == money - 22 && std::strstr(bag.GetDesc(slot), "Durability 100/100") != nullptr;
    })) << "the money is "
        << Money() << ", the tip says: " << bag.GetDesc(slot);
    EXPECT_FALSE(box.IsShown());
    Move(sx + 1, sy);
    Frames(10);
    Screen("54_repair_mended", kTour);
}
