// The screen shell reads the figures' layer order when figures first need it
// (not when it is made for the server list), once, with the fallbacks of the
// tables themselves, and lends it to the game while the game exists.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "scene/CharOrderTable.h"
#include "scene/PersonScene.h"
#include "scene/ScreenShell.h"
#include "scene/WinGame.h"
#include "support/SceneFixture.h"

namespace {

using Order = std::vector<int32_t>;

// The new table's order for body 1, class 1, action 1, frame 0, direction 3.
Order NewOrder(const CharOrderTable& t) {
    Order o = {0, 1, 2, 3, 4, 5, 6, 7, 8};
    t.LookupNew(1, 0, 1, 1, 0, 0, 3, o.data());
    return o;
}

class ScreenShellTest : public SceneFixture {
protected:
    void SetUp() override {
        SceneFixture::SetUp();
        g_personScene = PersonScene{};
        g_newModels = 0;
    }
    void TearDown() override {
        FreeObjects();
        g_personScene = PersonScene{};
        g_newModels = 0;
        SceneFixture::TearDown();
    }
    ScreenShell& Shell() { return *SceneObjects().shell.Make(); }
};

TEST_F(ScreenShellTest, TheLayerOrderIsReadOnFirstNeedAndOnce) {
    WriteFile("char/neworder.txt", "0 1 1 0 4 1\n");
    ScreenShell& shell = Shell();
    // The server list needs no figures: nothing is read for it.
    EXPECT_EQ(shell.char_order, nullptr);
    EXPECT_EQ(g_personScene.char_order, nullptr);
    EXPECT_EQ(g_newModels, 0);

    shell.EnsureCharOrder();
    ASSERT_NE(shell.char_order, nullptr);
    const CharOrderTable* first = shell.char_order.get();
    EXPECT_EQ(g_personScene.char_order, first);
    EXPECT_TRUE(first->IsNew());
    EXPECT_EQ(g_newModels, 1);
    EXPECT_EQ(NewOrder(*first), (Order{8, 2, 5, 7, 4, 0, 6, 3, 1}));

    // Asked again, the table is not read again (the file's change is not seen).
    std::filesystem::remove(dir() + "/char/neworder.txt");
    WriteFile("char/order.txt", "10000 0 1 0 4\n");
    shell.EnsureCharOrder();
    EnsureShellCharOrder();
    EXPECT_EQ(shell.char_order.get(), first);
    EXPECT_EQ(g_personScene.char_order, first);
    EXPECT_EQ(g_newModels, 1);
}

TEST_F(ScreenShellTest, MissingOrBadTablesTakeTheFallbacksWhenFirstNeeded) {
    struct Case {
        const char* name;
        std::vector<std::pair<std::string, std::string>> files;
        bool is_new;
        Order order;  // NewOrder's result for a new table
    };
    const Case cases[] = {
        {"no tables", {}, false, {}},
        {"the old table only", {{"char/order.txt", "10000 0 1 0 4\n"}}, false, {}},
        {"a new table of garbage",
         {{"char/neworder.txt", "\x01\xff garbage\n\n-7\n"}},
         true,
         {8, 2, 3, 1, 5, 7, 4, 0, 6}},
        {"a new table cut in a line", {{"char/neworder.txt", "0 1 1 0 4 1\n0 1 1"}}, true, {8, 2, 5, 7, 4, 0, 6, 3, 1}},
        {"a folder in the new table's place",
         {{"char/neworder.txt/x", ""}, {"char/order.txt", "10000 0 1 0 4\n"}},
         false,
         {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FreeObjects();
        std::filesystem::remove_all(dir() + "/char");
        for (const auto& [path, text] : c.files) WriteFile(path, text);
        g_newModels = c.is_new ? 0 : 1;
        ScreenShell& shell = Shell();
        shell.EnsureCharOrder();
        ASSERT_NE(shell.char_order, nullptr);
        EXPECT_EQ(shell.char_order->IsNew(), c.is_new);
        EXPECT_EQ(g_newModels, c.is_new ? 1 : 0);
        if (c.is_new) {
            EXPECT_EQ(NewOrder(*shell.char_order), c.order);
        }
    }
}

TEST_F(ScreenShellTest, TheGameReadsTheOrderWhenNoScreenHasAndGivesItBack) {
    WriteFile("char/neworder.txt", "0 1 1 0 4 1\n");
    MakeGameObjects();
    ScreenShell& shell = *g_screenShell;
    WinGame& game = *g_game;
    // Entering the world reads the table; the game holds it.
    ASSERT_NE(game.char_order, nullptr);
    EXPECT_EQ(shell.char_order, nullptr);
    EXPECT_EQ(g_personScene.char_order, game.char_order.get());
    EXPECT_EQ(g_newModels, 1);
    const CharOrderTable* held = game.char_order.get();
    // A screen asking while it is lent reads nothing.
    shell.EnsureCharOrder();
    EXPECT_EQ(shell.char_order, nullptr);
    // The game gone, the shell has it back and the figures still draw with it.
    SceneObjects().game.Reset();
    EXPECT_EQ(shell.char_order.get(), held);
    EXPECT_EQ(g_personScene.char_order, held);
    shell.EnsureCharOrder();
    EXPECT_EQ(shell.char_order.get(), held);
}

}  // namespace
