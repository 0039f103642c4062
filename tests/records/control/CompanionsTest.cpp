// The companion list (record 44) and the keyed texts (record 162) of the role
// record, fed through the record dispatcher as the server sends them, hostile
// records among them.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "app/ClientObjects.h"
#include "control/Companions.h"
#include "control/CompanionsFixture.h"
#include "control/SheetPets.h"
#include "core/Audio.h"
#include "core/InputState.h"
#include "engine/WSound.h"
#include "net/NetLink.h"
#include "records/HandleServerMsg.h"
#include "scene/RoleAttr.h"
#include "scene/WinGame.h"
#include "support/GlobalsFixture.h"
#include "support/RecordBuilder.h"
#include "ui/MenuWindow.h"
#include "ui/UiImageButton.h"
#include "windows/GameWindows.h"
#include "windows/character/MenuPerson.h"
#include "windows/character/MenuPetCmd.h"

namespace {

using Bytes = std::vector<uint8_t>;

class CompanionsTest : public CompanionsFixtureOn<GlobalsFixture> {
protected:
    static void Feed(const Bytes& rec) {
        Bytes buf = rec;
        buf.resize(RecordView::kBufferSize, 0);
        HandleServerMsg(buf.data(), buf.size());
    }
    static RecordBuilder Pet(uint8_t kind, int32_t id) { return std::move(RecordBuilder::Short(44).U8(kind).I32(id)); }
    void Add(int32_t id, const char* name) { Feed(Pet(1, id).Text(name).Build()); }
    std::vector<int32_t> Ids() const {
        std::vector<int32_t> v;
        for (int i = 0; i < RoleAttr::kPetSlots; ++i) v.push_back(role->pets[i][companion::kId]);
        return v;
    }
    static Bytes Text162(uint8_t sub, const char* key4, const char* text) {
        RecordBuilder b = RecordBuilder::Short(162);
        b.U8(sub).Raw(std::string_view(key4, 4));
        if (text) b.Text(text);
        return b.Build();
    }
};

TEST_F(CompanionsTest, AddRenameAndRemoveKeepTheListCompact) {
    g_roleAttr->map_id = 12;
    Add(7, "Rex");
    EXPECT_TRUE(g_game->windows->person);  // the character sheet is made for the list
    Add(8, "Tom");
    Add(9, "Kit");
    Add(10, "Max");
    Add(11, "Fifth");  // four are listed: not kept
    EXPECT_EQ(Ids(), (std::vector<int32_t>{7, 8, 9, 10}));
    EXPECT_EQ(role->pet_count, 4);
    EXPECT_EQ(role->selected_pet, 0);
    EXPECT_STREQ(CompanionName(*role, 1), "Tom");
    EXPECT_EQ(role->pets[1][companion::kMap], 12);

    g_roleAttr->map_id = 13;
    Add(8, "Tommy");
    EXPECT_STREQ(CompanionName(*role, 1), "Tommy");
    EXPECT_EQ(role->pets[1][companion::kMap], 13);
    EXPECT_EQ(role->pet_count, 4);

    role->selected_pet = 3;
    Feed(Pet(0, 8).Build());
    EXPECT_EQ(Ids(), (std::vector<int32_t>{7, 9, 10, 0}));
    EXPECT_STREQ(CompanionName(*role, 1), "Kit");
    EXPECT_EQ(role->pet_count, 3);
    EXPECT_EQ(role->selected_pet, 2);  // kept below the count
    Feed(Pet(0, 8).Build());           // not listed any more
    EXPECT_EQ(role->pet_count, 3);
}

TEST_F(CompanionsTest, RemovingTheOnlyCompanionLeavesNoSelection) {
    Add(7, "Rex");
    EXPECT_EQ(role->selected_pet, 0);
    Feed(Pet(0, 7).Build());
    EXPECT_EQ(role->pet_count, 0);
    EXPECT_EQ(role->selected_pet, -1);
    EXPECT_EQ(Ids(), (std::vector<int32_t>{0, 0, 0, 0}));
}

TEST_F(CompanionsTest, SubKindsSetTheirFields) {
    Add(7, "Rex");
    Feed(Pet(2, 7).U16(1).U16(2).U16(3).U16(4).U16(5).U16(0xFFFF).Build());
    Feed(Pet(3, 7).I8(25).Build());
    Feed(Pet(4, 7).I8(-3).Build());
    Feed(Pet(5, 7).U16(3).Build());
    Feed(Pet(6, 7).I8(2).Build());
    Feed(Pet(7, 7).U16(70).U16(71).Build());
    Feed(Pet(8, 7).I32(-80).Build());
    const int32_t* e = role->pets[0];
    EXPECT_EQ(std::vector<int32_t>(e + 14, e + 20), (std::vector<int32_t>{1, 2, 3, 4, 5, 0xFFFF}));
    EXPECT_EQ(e[companion::kHealth], 25);
    EXPECT_EQ(e[companion::kMana], -3);
    EXPECT_EQ(e[companion::kState], 3);
    EXPECT_EQ(e[companion::kMode], 2);
    EXPECT_EQ(e[12], 70);
    EXPECT_EQ(e[13], 71);
    EXPECT_EQ(e[companion::kValue8], -80);
    EXPECT_EQ(role->pet_count, 1);
}

TEST_F(CompanionsTest, HostileCompanionRecordsChangeNothing) {
    Add(7, "Rex");
    const std::vector<int32_t> before(role->pets[0], role->pets[0] + RoleAttr::kPetInts);
    struct Case {
        const char* name;
        Bytes rec;
    };
    const Case cases[] = {
        {"commands cut short", Pet(2, 7).U16(1).U16(2).Build()},
        {"gauge without its byte", Pet(3, 7).Build()},
        {"state cut short", Pet(5, 7).U8(3).Build()},
        {"two values cut short", Pet(7, 7).U16(1).U8(1).Build()},
        {"int cut short", Pet(8, 7).U16(1).Build()},
        {"id cut short", RecordBuilder::Short(44).U8(3).U16(7).Build()},
        {"empty", RecordBuilder::Short(44).Build()},
        {"unknown pet", Pet(3, 99).I8(5).Build()},
        {"free entry id 0", Pet(3, 0).I8(5).Build()},
        {"remove id 0", Pet(0, 0).Build()},
        {"unknown sub-kind", Pet(200, 7).I32(5).Build()},
        {"length byte short of its payload", Pet(8, 7).I32(5).SetN(3).Build()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Feed(c.rec);
        EXPECT_EQ(std::vector<int32_t>(role->pets[0], role->pets[0] + RoleAttr::kPetInts), before);
        EXPECT_EQ(role->pet_count, 1);
        EXPECT_EQ(Ids(), (std::vector<int32_t>{7, 0, 0, 0}));
    }
    // An add with id 0 would take a free entry as its own.
    Feed(Pet(1, 0).Text("Ghost").Build());
    EXPECT_EQ(role->pet_count, 1);
    // A count past the list is kept inside it.
    role->pet_count = 9;
    Add(8, "Tom");
    EXPECT_LE(role->pet_count, RoleAttr::kPetSlots);
    EXPECT_EQ(Ids(), (std::vector<int32_t>{7, 8, 0, 0}));
}

TEST_F(CompanionsTest, NamesAreBoundedWithOrWithoutTheirTerminator) {
    // The name runs to the record's end without a 0 of its own.
    Feed(Pet(1, 7).Raw(std::string(60, 'a')).Build());
    EXPECT_EQ(std::strlen(CompanionName(*role, 0)), 39u);
    // A cut never leaves half a character: 13 three-byte characters fit in 39.
    std::string wide;
    for (int i = 0; i < 20; ++i) wide += "\xe7\x8c\xab";
    Feed(Pet(1, 8).Text(wide).Build());
    EXPECT_EQ(std::string(CompanionName(*role, 1)), wide.substr(0, 39));
    // The entry after the name is untouched by a long one.
    EXPECT_EQ(role->pets[1][companion::kValue8], 0);
}

TEST_F(CompanionsTest, TheCharacterSheetsOwnPetsTakeTheCompanionIndex) {
    std::vector<int> sheet;
    g_companionHooks.own_pet_index = [](int32_t id) { return id == 8 ? 3 : (id == 9 ? 1 : (id == 66 ? 50 : -1)); };
    g_companionHooks.set_sheet_companion = [&sheet](int k) { sheet.push_back(k); };
    Add(7, "Rex");
    Add(8, "Own");
    EXPECT_EQ(role->pets[1][companion::kMark] & 0xFF, 1);
    EXPECT_EQ(role->sheet_pet, 1);
    EXPECT_EQ(sheet, (std::vector<int>{3}));
    // Gauges of the sheet's own pet come from its record, not from the list.
    Feed(Pet(3, 8).I8(10).Build());
    EXPECT_EQ(role->pets[1][companion::kHealth], 0);
    Feed(Pet(3, 7).I8(10).Build());
    EXPECT_EQ(role->pets[0][companion::kHealth], 10);
    // An index past the sheet's ten records is not trusted.
    Add(66, "Odd");
    EXPECT_EQ(role->pets[2][companion::kMark] & 0xFF, 0);
    // Removing the own pet drops the index; the selection's own pet takes it back.
    Add(9, "Sel");
    role->selected_pet = 3;
    Feed(Pet(0, 8).Build());
    EXPECT_EQ(Ids(), (std::vector<int32_t>{7, 66, 9, 0}));
    EXPECT_EQ(sheet, (std::vector<int>{3, 1, -1, 1}));
    EXPECT_EQ(role->sheet_pet, 2);
}

TEST_F(CompanionsTest, WithoutHooksTheCharacterSheetsPetIsTheCompanion) {
    // Pet 9 lies past the sheet's own pets: not one of them.
    MenuPerson* sheet = &MakeSheetWithPets(3, {0x50, 0x51, 8, 9});
    Add(7, "Rex");
    EXPECT_EQ(sheet->active_pet, -1);
    Add(9, "Far");
    EXPECT_EQ(role->pets[1][companion::kMark] & 0xFF, 0);
    EXPECT_EQ(sheet->active_pet, -1);
    Add(8, "Own");
    EXPECT_EQ(role->pets[2][companion::kMark] & 0xFF, 1);
    EXPECT_EQ(sheet->active_pet, 2);
    // The own pet leaves the list: the sheet has no pet out any more.
    Feed(Pet(0, 8).Build());
    EXPECT_EQ(sheet->active_pet, -1);
}

TEST_F(CompanionsTest, KeyedTextsFollowRecord162) {
    Feed(Text162(1, "ab\0\0", "first"));
    Feed(Text162(1, "cdef", "second"));
    Feed(Text162(1, "ab\0\0", "replaced"));
    ASSERT_EQ(role->text_entry_count, 2);
    EXPECT_STREQ(role->text_entries[0].key, "ab");
    EXPECT_STREQ(role->text_entries[0].text, "replaced");
    EXPECT_STREQ(role->text_entries[1].key, "cdef");

    Feed(Text162(2, "ab\0\0", nullptr));
    ASSERT_EQ(role->text_entry_count, 1);
    EXPECT_STREQ(role->text_entries[0].key, "cdef");
    EXPECT_STREQ(role->text_entries[1].key, "");
    EXPECT_EQ(role->RemoveTextEntry("zz"), 1);
    EXPECT_EQ(role->RemoveTextEntry("cdef"), 0);
    EXPECT_EQ(role->text_entry_count, 0);
}

TEST_F(CompanionsTest, KeyedTextsAreBoundedAndHostileRecordsDropped) {
    // A text of 80 bytes keeps 59; no terminator before the record's end.
    Feed(RecordBuilder::Short(162).U8(1).Raw("wxyz").Raw(std::string(80, 't')).Build());
    ASSERT_EQ(role->text_entry_count, 1);
    EXPECT_EQ(std::strlen(role->text_entries[0].text), 59u);
    // Records that end inside the key.
    Feed(RecordBuilder::Short(162).U8(1).Raw("ab").Build());
    Feed(RecordBuilder::Short(162).U8(2).Raw("wxy").Build());
    EXPECT_EQ(role->text_entry_count, 1);
    // A count past the table is read as full: nothing is written beyond it.
    role->text_entry_count = 1000;
    Feed(Text162(1, "new1", "x"));
    Feed(Text162(2, "none", nullptr));
    EXPECT_EQ(role->text_entry_count, 1000);
    role->text_entry_count = -5;
    Feed(Text162(2, "wxyz", nullptr));
    EXPECT_EQ(role->text_entry_count, -5);

    // Thirty held: a new key and even an existing key's text are ignored.
    role->text_entry_count = 0;
    for (int i = 0; i < RoleAttr::kTextEntries; ++i) {
        char key[5];
        std::snprintf(key, sizeof key, "k%03d", i);
        Feed(Text162(1, key, "t"));
    }
    ASSERT_EQ(role->text_entry_count, 30);
    Feed(Text162(1, "more", "x"));
    Feed(Text162(1, "k000", "changed"));
    EXPECT_EQ(role->text_entry_count, 30);
    EXPECT_STREQ(role->text_entries[0].text, "t");
    role->SetTextEntry(nullptr, "x");
    EXPECT_EQ(role->RemoveTextEntry(nullptr), 30);
}

// The pet bar's choice names a companion, not a place in the list: when an
// earlier companion leaves, the Ctrl keys' commands still go to the chosen one,
// and "all" still commands every companion left.
TEST_F(CompanionsTest, ThePetBarsChoiceFollowsItsCompanionWhenAnEarlierOneLeaves) {
    struct Case {
        const char* name;
        int selector;  // 0..3 a companion, 4 all
        std::vector<std::string> lines;
    };
    const Case cases[] = {
        {"the third chosen", 2, {"pet 9# 93 77\r\n"}},
        {"the second chosen", 1, {"pet 8# 83 77\r\n"}},
        {"all chosen", 4, {"pet 8# 83 77\r\n", "pet 9# 93 77\r\n"}},
    };
    g_hero->real_id = 77;
    g_game->Show(true);
    GameObjects().key_mods.Make();
    auto sent = [] {
        std::vector<std::string> out;
        unsigned char cmd[NetLink::kCommandBufferSize];
        for (int n; (n = g_net->PopCommand(cmd)) > 0;)
            if (n > 2) out.emplace_back(cmd + 2, cmd + n);
        return out;
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        for (int32_t id : {7, 8, 9}) {
            Add(id, "pet");
            Feed(Pet(2, id)
                     .U16(uint16_t(id * 10 + 1))
                     .U16(uint16_t(id * 10 + 2))
                     .U16(uint16_t(id * 10 + 3))
                     .Zeros(6)
                     .Build());
        }
        MenuPetCmd& bar = *g_game->windows->pet_cmd;
        UiButton* selector = c.selector < 4 ? bar.selectors[c.selector].get() : bar.all_selector.get();
        selector->geom.w = 10, selector->geom.h = 18;  // as their pictures size them
        const LPARAM at = LPARAM(uint32_t(bar.x + selector->geom.x + 2) | uint32_t(bar.y + selector->geom.y + 2) << 16);
        bar.OnLButtonDown(0, at);
        bar.OnLButtonUp(0, at);
        Feed(Pet(0, 7).Build());  // the first companion leaves
        sent();
        g_keyMods->ctrl = 1;
        g_game->GameKeyDown('3', 0);  // wait
        g_keyMods->ctrl = 0;
        EXPECT_EQ(sent(), c.lines);
        for (int32_t id : {8, 9}) Feed(Pet(0, id).Build());
    }
}

}  // namespace
