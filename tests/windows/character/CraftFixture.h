// The set-up of the crafting window tests: the game's objects with a link that
// keeps the lines sent, the crafting window made as the dispatcher makes it, and
// helpers that build compound records and fill bag slots.
#pragma once
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "net/NetLink.h"
#include "scene/ItemBag.h"
#include "scene/WinGame.h"
#include "support/RecordBuilder.h"
#include "support/WindowsFixture.h"
#include "windows/GameWindows.h"
#include "windows/character/MenuCompoundWnd.h"

class CraftFixture : public WindowsFixture {
protected:
    void SetUp() override {
        WindowsFixture::SetUp();
        MakeGameObjects();
        W().compound = std::make_unique<MenuCompoundWnd>(nullptr, 0, 0, 0, 0);
        Sent();  // nothing from the set-up counts
    }

    static GameWindows& W() { return *g_game->windows; }
    static MenuCompoundWnd& Craft() { return *W().compound; }
    static ItemBag& Bag() { return *g_game->item_bag; }

    // The lines sent since the last call, without their CR LF.
    static std::vector<std::string> Sent() {
        std::vector<std::string> out;
        char cmd[4096];
        for (int n; g_net && (n = g_net->PopCommand(cmd)) > 2;) {
            std::string line(cmd + 2, cmd + n);
            while (!line.empty() && (line.back() == '\n' || line.back() == '\r' || line.back() == 0)) line.pop_back();
            out.push_back(line);
        }
        return out;
    }

    static void Feed(const RecordBuilder& b) {
        auto buf = b.Buffer();
        Craft().OnProductMessage(RecordView::Of(buf.data(), buf.size()));
    }

    // A product of the table.
    static void AddProduct(int id, int picture, const char* name) {
        ProductEntry& e = Craft().products.entries.emplace_back();
        e.id = id;
        e.picture = picture;
        CopyField(e.name, sizeof e.name, name);
    }

    // Craft 1 "Tailor" > group 2 "Cloth" > recipe 30 "Shirt" making product 100
    // from the materials given as (product id, need) pairs.
    static void AddRecipe(std::vector<std::pair<int, int>> materials, int aux = 0, int gender = 0) {
        Feed(RecordBuilder::Short(96).U8(1).U16(1).U16(3).I32(7).Raw("Tailor"));
        Feed(RecordBuilder::Short(96).U8(4).U16(1).U16(2).Raw("Cloth"));
        Feed(RecordBuilder::Short(96).U8(6).U16(1).U16(2).I32(30).Raw("Shirt"));
        auto b =
            RecordBuilder::Short(96).U8(8).U16(1).U16(2).I32(30).U16(100).I8(int8_t(gender)).I8(0).U16(uint16_t(aux));
        for (auto [id, need] : materials) b.U16(uint16_t(id)).U16(uint16_t(need));
        Feed(b);
    }

    static RecipeNode* Recipe(int craft = 1, int group = 2, int id = 30) {
        MenuCompoundWnd& c = Craft();
        return c.FindRecipe(c.FindGroup(c.FindCraft(craft), group), id);
    }

    // A bag slot with an item.
    static void PutItem(int slot, int id, int icon, int count, int kind = 0) {
        ItemBag& bag = Bag();
        bag.id[slot] = id;
        bag.icon[slot] = icon;
        bag.count[slot] = count;
        bag.kind[slot] = int8_t(kind);
        std::snprintf(bag.name[slot], sizeof bag.name[slot], "item%d", id);
    }
};
