// The item bag: item records filling slots by position, same-name totals reaching
// the key slots and the shortcut bar, removal, swaps, counts, cooldowns,
// descriptions, money and the clamp of offered quantities.
#include "scene/ItemBag.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "platform/Clock.h"
#include "support/FakeClock.h"
#include "support/RecordBuilder.h"
#include "support/SceneFixture.h"

namespace {

struct Item {
    int32_t id;
    int position;
    std::string name;
    int16_t count = 1;
    int8_t kind = 1;
    int16_t icon = 7;
    int8_t quality = 0;
    uint8_t level = 0;
    int8_t worn = 0;
};

std::vector<uint8_t> ItemRecord(const Item& it) {
    return RecordBuilder::Short(43)
        .I32(it.id)
        .U8(uint8_t(it.position))
        .I16(it.icon)
        .I16(it.count)
        .I8(it.kind)
        .I8(it.quality)
        .U8(it.level)
        .I8(it.worn)
        .Raw(it.name)
        .Build();
}

RecordView View(const std::vector<uint8_t>& rec) { return RecordView::Of(rec.data(), rec.size()); }

// What the bag told the windows around it, one line per call.
struct Calls {
    std::vector<std::string> log;
    void Add(std::string line) { log.push_back(std::move(line)); }
};

class ItemBagTest : public SceneFixture {
protected:
    void SetUp() override {
        SceneFixture::SetUp();
        InstallFakeClock(50'000);
        bag = std::make_unique<ItemBag>();
        auto& h = bag->hooks;
        h.set_key_total = [this](const char* n, int total, ItemBag::KeyScope scope) {
            calls.Add(std::string(scope == ItemBag::KeyScope::Every ? "keys " : "key ") + n + "=" +
                      std::to_string(total));
        };
        h.clear_key_slot = [this](const char* n) {
            calls.Add(std::string("clear ") + n);
            return bound_key;
        };
        h.update_item_count = [this](const char* n, int total) {
            calls.Add(std::string("bar ") + n + "=" + std::to_string(total));
        };
        h.swap_bag_slots = [this](int a, int b) {
            calls.Add("bar swap " + std::to_string(a) + "," + std::to_string(b));
        };
        h.remap_item_hotkeys = [this](int a, int b) {
            calls.Add("hotkeys " + std::to_string(a) + "," + std::to_string(b));
        };
        h.item_removed = [this](int32_t id) { calls.Add("make drops " + std::to_string(id)); };
        h.show_notice = [this](const char* text) { calls.Add(std::string("notice ") + text); };
        h.money_changed = [this](int32_t m) { calls.Add("money " + std::to_string(m)); };
        h.description_arrived = [this](int32_t id, const char* text) {
            calls.Add("trade desc " + std::to_string(id) + " " + text);
        };
    }
    void TearDown() override {
        bag.reset();
        RemoveFakeClock();
        SceneFixture::TearDown();
    }
    void Put(const Item& it) { bag->OnItemRecord(View(ItemRecord(it))); }

    std::unique_ptr<ItemBag> bag;
    Calls calls;
    bool bound_key = true;
};

TEST_F(ItemBagTest, PositionsMapToBagAndWornSlots) {
    struct Case {
        int position;
        int slot;  // -1: ignored
    } cases[] = {{1, 0}, {24, 23}, {96, 95}, {97, 92}, {100, 95}, {101, 96}, {110, 105}, {111, -1}, {255, -1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.position);
        bag->Reset();
        Put({500, c.position, "Sword", 1, 20});
        int filled = -1;
        for (int s = 0; s < ItemBag::kSlotCount; ++s)
            if (bag->HasItem(s)) filled = s;
        EXPECT_EQ(filled, c.slot);
        EXPECT_EQ(ItemBag::SlotOfPosition(c.position), c.slot);
    }
}

TEST_F(ItemBagTest, AnItemRecordFillsEveryField) {
    bag->desc[4][0] = 'x';
    Put({77, 5, "Jade ring", 3, 12, 1234, 4, 200, -1});
    EXPECT_EQ(bag->GetId(4), 77);
    EXPECT_STREQ(bag->GetName(4), "Jade ring");
    EXPECT_EQ(bag->GetCount(4), 3);
    EXPECT_EQ(bag->GetKind(4), 12);
    EXPECT_EQ(bag->GetIconId(4), 1234);
    EXPECT_EQ(bag->GetQuality(4), 4);
    EXPECT_EQ(bag->GetQualityColor(4), 0x00FF00u);
    EXPECT_EQ(bag->GetLevelReq(4), 200);   // unsigned byte
    EXPECT_EQ(bag->worn_position[4], -1);  // signed byte
    EXPECT_STREQ(bag->GetDesc(4), "");     // the description comes on its own
}

TEST_F(ItemBagTest, PositionZeroFindsTheBagSlotHoldingTheId) {
    Put({9, 0, "Ghost"});  // no slot holds 9
    for (int s = 0; s < ItemBag::kSlotCount; ++s) EXPECT_FALSE(bag->HasItem(s)) << s;
    Put({9, 3, "Herb", 2});
    Put({9, 0, "Herb", 6});
    EXPECT_EQ(bag->GetCount(2), 6);
}

TEST_F(ItemBagTest, LongNamesAreCutWithoutSplittingACharacter) {
    struct Case {
        std::string name, stored;
    } cases[] = {
        {std::string(40, 'a'), std::string(31, 'a')},
        {"一二三四五六七八九十十一", "一二三四五六七八九十"},  // 36 bytes: ten whole characters fit
        {"ab一二三四五六七八九十", "ab一二三四五六七八九"},    // 32 bytes: the last one would be cut
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Put({1, 1, c.name});
        EXPECT_EQ(std::string(bag->GetName(0)), c.stored);
    }
}

TEST_F(ItemBagTest, RecordsTooShortForTheirFieldsAreDropped) {
    Put({5, 1, "Herb", 4, 1});
    struct Case {
        const char* what;
        std::vector<uint8_t> rec;
        void (ItemBag::*entry)(RecordView);
    } cases[] = {
        {"item without worn byte", RecordBuilder::Short(43).I32(6).U8(2).I16(1).I16(1).U8(1).U8(0).U8(0).Build(),
         &ItemBag::OnItemRecord},
        {"remove with three id bytes", RecordBuilder::Short(45).Bytes({5, 0, 0}).Build(), &ItemBag::OnRemoveRecord},
        {"cooldown without seconds", RecordBuilder::Short(48).U8(1).U8(0).U16(9).Build(), &ItemBag::OnCooldownRecord},
        {"count without its second byte", RecordBuilder::Short(78).I32(5).U8(9).Build(), &ItemBag::OnCountRecord},
        {"swap with one position", RecordBuilder::Short(92).U8(1).Build(), &ItemBag::OnSwapRecord},
        {"money with three bytes", RecordBuilder::Short(61).U8(72).Bytes({1, 2, 3}).Build(), &ItemBag::OnMoneyRecord},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        (bag.get()->*c.entry)(View(c.rec));
        EXPECT_EQ(bag->GetId(0), 5);
        EXPECT_EQ(bag->GetCount(0), 4);
        EXPECT_FALSE(bag->HasItem(1));
        EXPECT_EQ(bag->GetCooldown(0), 0);
        EXPECT_EQ(bag->money, 0);
    }
    EXPECT_FALSE(bag->OnDescriptionRecord(View(RecordBuilder::Short(49).Bytes({5, 0, 0}).Build())));
    EXPECT_EQ(calls.log.size(), 2u);  // only the first stack's total
}

TEST_F(ItemBagTest, ANewStackPublishesTheSameNameTotal) {
    Put({1, 1, "Herb", 4, 1});
    Put({2, 9, "Herb", 6, 1});
    Put({3, 101, "Herb", 5, 1});  // worn: no total
    Put({4, 2, "Blade", 1, 20});  // not stackable
    Put({5, 3, "Herb", 0, 1});    // no count
    EXPECT_EQ(calls.log, (std::vector<std::string>{"keys Herb=4", "bar Herb=4", "keys Herb=10", "bar Herb=10"}));
    EXPECT_EQ(bag->CountSameName(0), 11);  // the empty stack counts as 1, the worn one not at all
    EXPECT_EQ(bag->CountSameName(2), 0);   // a slot without count
    EXPECT_EQ(bag->CountByIcon(7), 12);
}

TEST_F(ItemBagTest, CountRecordsUpdateTheStackAndTheTotal) {
    Put({1, 1, "Herb", 4, 1});
    Put({2, 9, "Herb", 6, 1});
    Put({3, 101, "Herb", 5, 1});
    calls.log.clear();
    bag->OnCountRecord(View(RecordBuilder::Short(78).I32(1).I16(2).Build()));
    bag->OnCountRecord(View(RecordBuilder::Short(78).I32(3).I16(9).Build()));  // worn: the count only
    bag->OnCountRecord(View(RecordBuilder::Short(78).I32(2).I16(0).Build()));  // below 1: no total
    EXPECT_EQ(bag->GetCount(0), 2);
    EXPECT_EQ(bag->GetCount(96), 9);
    EXPECT_EQ(bag->GetCount(8), 0);
    EXPECT_EQ(calls.log, (std::vector<std::string>{"keys Herb=8", "bar Herb=8"}));
}

TEST_F(ItemBagTest, RemovingTheLastStackEmptiesTheKeySlotWithANotice) {
    Put({1, 1, "药", 3, 1});
    Put({2, 2, "药", 2, 1});
    calls.log.clear();
    bag->OnRemoveRecord(View(RecordBuilder::Short(45).I32(1).Build()));
    EXPECT_EQ(calls.log, (std::vector<std::string>{"make drops 1", "key 药=2", "bar 药=2"}));
    EXPECT_FALSE(bag->HasItem(0));
    EXPECT_STREQ(bag->GetName(0), "");
    EXPECT_EQ(bag->GetCount(0), 3);  // kept until the slot is filled again

    calls.log.clear();
    bag->OnRemoveRecord(View(RecordBuilder::Short(45).I32(2).Build()));
    EXPECT_EQ(calls.log,
              (std::vector<std::string>{"make drops 2", "clear 药", "notice 你的\x1bY药\x1bN用完了", "bar 药=0"}));

    // Without a key slot bound to the name there is no notice.
    bound_key = false;
    Put({3, 3, "Tea", 1, 1});
    calls.log.clear();
    bag->RemoveItem(3);
    EXPECT_EQ(calls.log, (std::vector<std::string>{"make drops 3", "clear Tea", "bar Tea=0"}));
    calls.log.clear();
    bag->RemoveItem(0);  // no item has id 0: empty slots are not removed again
    EXPECT_TRUE(calls.log.empty());
}

TEST_F(ItemBagTest, ASwapExchangesTheSlotsAndKeepsTheTotals) {
    Put({1, 1, "Herb", 4, 1});
    Put({2, 101, "Helm", 1, 20});
    bag->desc[0][0] = 'd';
    bag->SetLock(0, 0);
    calls.log.clear();
    bag->OnSwapRecord(View(RecordBuilder::Short(92).U8(1).U8(101).Build()));
    EXPECT_EQ(bag->GetId(96), 1);
    EXPECT_STREQ(bag->GetName(96), "Herb");
    EXPECT_EQ(bag->desc[96][0], 'd');
    EXPECT_EQ(bag->lock_flags[96], 1);
    EXPECT_EQ(bag->GetId(0), 2);
    // The herb now lies on a worn slot: the bag holds none of it.
    EXPECT_EQ(calls.log, (std::vector<std::string>{"key Herb=0", "bar Herb=0", "hotkeys 0,96", "bar swap 0,96"}));

    calls.log.clear();
    Put({3, 5, "Herb", 2, 1});
    bag->OnSwapRecord(View(RecordBuilder::Short(92).U8(101).U8(1).Build()));
    calls.log.clear();
    bag->OnSwapRecord(View(RecordBuilder::Short(92).U8(1).U8(5).Build()));
    EXPECT_EQ(calls.log, (std::vector<std::string>{"key Herb=6", "bar Herb=6", "key Herb=6", "bar Herb=6",
                                                   "hotkeys 0,4", "bar swap 0,4"}));

    calls.log.clear();
    bag->OnSwapRecord(View(RecordBuilder::Short(92).U8(1).U8(111).Build()));
    EXPECT_TRUE(calls.log.empty());
    EXPECT_EQ(bag->GetId(0), 3);
}

TEST_F(ItemBagTest, CooldownsStartByKindOrWornPlaceAndExpire) {
    Put({1, 1, "Herb", 1, 3});
    Put({2, 2, "Tea", 1, 3});
    Put({3, 3, "Blade", 1, 20});
    Put({4, 103, "Ring", 1, 3});
    bag->OnCooldownRecord(View(RecordBuilder::Short(48).U8(3).U8(0).U32(5).Build()));
    for (int s : {0, 1, 98}) EXPECT_EQ(bag->GetCooldown(s), 5) << s;
    EXPECT_FALSE(bag->HasCooldown(2));

    // A new item of a kind that is cooling down starts with that cooldown.
    g_fakeNow += 1000;
    Put({5, 4, "Soup", 1, 3});
    EXPECT_EQ(bag->GetCooldown(3), 5);
    EXPECT_EQ(bag->GetCooldownStart(3), 50'000u);

    g_fakeNow = 50'000 + 4'999;
    bag->ExpireCooldowns();
    EXPECT_TRUE(bag->HasCooldown(0));
    g_fakeNow = 50'000 + 5'000;
    bag->ExpireCooldowns();
    for (int s : {0, 1, 3, 98}) EXPECT_FALSE(bag->HasCooldown(s)) << s;

    struct Case {
        int position;
        int slot;  // -1: nothing
    } worn[] = {{3, 98}, {1, 96}, {10, 105}, {0, -1}, {11, -1}};
    for (const Case& c : worn) {
        SCOPED_TRACE(c.position);
        bag->Reset();
        bag->OnCooldownRecord(View(RecordBuilder::Short(48).U8(0).U8(uint8_t(c.position)).U32(7).Build()));
        for (int s = 0; s < ItemBag::kSlotCount; ++s) EXPECT_EQ(bag->HasCooldown(s), s == c.slot) << s;
    }
}

TEST_F(ItemBagTest, ACooldownRunsAcrossTheClockWrap) {
    g_fakeNow = 0xFFFFF000u;
    Put({1, 1, "Herb", 1, 3});
    bag->StartCooldown(3, 0, 5);
    g_fakeNow = 0xFFFFF000u + 4'999;  // wrapped
    bag->ExpireCooldowns();
    EXPECT_TRUE(bag->HasCooldown(0));
    g_fakeNow = 0xFFFFF000u + 5'000;
    bag->ExpireCooldowns();
    EXPECT_FALSE(bag->HasCooldown(0));
}

TEST_F(ItemBagTest, DescriptionsFillTheSlotAndReplaceAPlaceholder) {
    Put({1, 1, "Herb"});
    Put({2, 101, "Helm", 1, 20});
    std::snprintf(bag->desc[96], ItemBag::kDescSize, "%s", "...");  // the popup asks the server meanwhile
    EXPECT_TRUE(bag->OnDescriptionRecord(View(RecordBuilder::Short(49).I32(2).Raw("Iron helm").Build())));
    EXPECT_STREQ(bag->GetDesc(96), "Iron helm");

    // The long form, moved to the short form's shape, may carry up to 1,099 bytes.
    const std::string text = std::string(1098, 'x') + "藥";
    auto buf = RecordBuilder::Long(49).I32(1).Raw(text).Buffer();
    EXPECT_TRUE(bag->OnDescriptionRecord(RecordView::Of(buf.data(), buf.size()).Moved()));
    EXPECT_EQ(std::string(bag->GetDesc(0)), std::string(1098, 'x'));  // the cut character is dropped whole

    calls.log.clear();
    EXPECT_FALSE(bag->OnDescriptionRecord(View(RecordBuilder::Short(49).I32(9).Raw("Nobody's").Build())));
    EXPECT_EQ(calls.log, (std::vector<std::string>{"trade desc 9 Nobody's"}));
}

TEST_F(ItemBagTest, MoneyComesWithAttributeCode72) {
    bag->OnMoneyRecord(View(RecordBuilder::Short(61).U8(72).I32(123456).Build()));
    bag->OnMoneyRecord(View(RecordBuilder::Short(61).U8(70).I32(9).Build()));  // another code
    EXPECT_EQ(bag->money, 123456);
    EXPECT_EQ(calls.log, (std::vector<std::string>{"money 123456"}));
}

TEST_F(ItemBagTest, AccessorsOutsideTheSlotsGiveFixedValues) {
    for (int s : {-1, 106, 1 << 30}) {
        SCOPED_TRACE(s);
        EXPECT_FALSE(bag->HasItem(s));
        EXPECT_EQ(bag->GetId(s), -1);
        EXPECT_EQ(bag->GetCount(s), 0);
        EXPECT_EQ(bag->GetName(s), nullptr);
        EXPECT_EQ(bag->GetDesc(s), nullptr);
        EXPECT_EQ(bag->GetKind(s), -1);
        EXPECT_EQ(bag->GetIconId(s), -1);
        EXPECT_EQ(bag->GetIcon(s), nullptr);
        EXPECT_EQ(bag->GetQuality(s), -1);
        EXPECT_EQ(bag->GetLevelReq(s), 0);
        EXPECT_FALSE(bag->HasCooldown(s));
        EXPECT_EQ(bag->GetCooldownStart(s), 0u);
        EXPECT_EQ(bag->GetQualityColor(s), 0xFFFFFFu);
        EXPECT_EQ(bag->CountSameName(s), 0);
        bag->SetLock(s, 0);  // ignored
    }
    struct Case {
        int8_t quality;
        uint32_t colour;
    } colours[] = {{4, 0x00FF00}, {3, 0xF076FC}, {2, 0xFFFF00}, {1, 0x00FFFF}, {0, 0xFFFFFF}, {7, 0xFFFFFF}};
    for (const Case& c : colours) {
        bag->quality[10] = c.quality;
        EXPECT_EQ(bag->GetQualityColor(10), c.colour) << int(c.quality);
    }
    EXPECT_EQ(bag->GetQualityColor(11), 0xFFFFFFu);  // empty
}

TEST_F(ItemBagTest, LocksAndResetStates) {
    Put({1, 1, "Herb", 4, 1});
    bag->SetLock(0, 0);
    EXPECT_EQ(bag->lock_flags[0], 1);
    bag->SetLock(0, 2);  // another op does nothing
    EXPECT_EQ(bag->lock_flags[0], 1);
    bag->SetLock(0, 1);
    EXPECT_EQ(bag->lock_flags[0], 0);

    // The same item sent again keeps its lock; another item in the slot does not.
    bag->SetLock(0, 0);
    Put({1, 1, "Herb", 5, 1});
    EXPECT_EQ(bag->lock_flags[0], 1);
    Put({2, 1, "Tea", 1, 1});
    EXPECT_EQ(bag->lock_flags[0], 0);

    bag->picked_slot = 4;
    bag->money = 10;
    bag->Reset();
    EXPECT_FALSE(bag->HasItem(0));
    EXPECT_EQ(bag->GetCount(0), 0);
    EXPECT_EQ(bag->picked_slot, -1);
    EXPECT_EQ(bag->money, 0);
    calls.log.clear();
    bag->SetMoney(3);  // the hooks survive a reset
    EXPECT_EQ(calls.log.size(), 1u);
}

TEST_F(ItemBagTest, OfferedQuantitiesAreClampedFromTheBackWindowForward) {
    using W = ItemBag::OfferWindow;
    Put({1, 1, "Herb", 10, 1});
    Put({2, 2, "Tea", 1, 1});
    struct Offer {
        W window;
        int32_t id;
        int typed, kept;
    };
    struct Case {
        const char* what;
        std::vector<Offer> back_to_front;
    } cases[] = {
        {"trade in front of give", {{W::Give, 1, 7, 7}, {W::Trade, 1, 6, 3}}},
        {"give in front of trade", {{W::Trade, 1, 6, 6}, {W::Give, 1, 7, 7}}},
        {"give alone, too many", {{W::Give, 1, 12, 10}}},
        {"a stack of 1 is never clamped", {{W::Trade, 2, 5, 5}, {W::Give, 2, 9, 9}}},
        {"unknown and empty ids", {{W::Trade, 77, 50, 50}, {W::Trade, 0, 50, 50}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        bag->BeginOfferClamp();
        for (const Offer& o : c.back_to_front) EXPECT_EQ(bag->ClampOffer(o.window, o.id, o.typed), o.kept);
    }
}

}  // namespace
