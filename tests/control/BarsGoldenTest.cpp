// A golden picture of the bars and the chat area on the demo art (the packs the
// build makes in demo/): main bar with its pop-up part open, the hotkey bar with
// an item and two skills cooling down, the casting marker and the selection
// ring, the open channel list, and the chat box over its translucent backing.
// Skipped when the demo data or the fonts are missing.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>

#include "core/TextTable.h"
#include "engine/FontFaces.h"
#include "engine/WCanvas.h"
#include "engine/WFile.h"
#include "engine/WFont.h"
#include "scene/HudCommon.h"
#include "scene/ItemBag.h"
#include "scene/ItemIcons.h"
#include "scene/PaintFixtures.h"
#include "scene/PictureCaches.h"
#include "scene/WinGame.h"
#include "support/ControlFixture.h"
#include "support/DemoSet.h"
#include "support/FakeClock.h"
#include "support/GoldenPicture.h"
#include "ui/ChatBox.h"
#include "ui/MenuButton.h"
#include "ui/PictureButton.h"
#include "windows/GameWindows.h"
#include "windows/character/MenuSkill.h"

namespace {

bool FontsInstalled() {
    return std::filesystem::exists(FontFacePath(FindFontFace("Tahoma", 700))) &&
           std::filesystem::exists(FontFacePath(FindFontFace("Tahoma", 400))) &&
           std::filesystem::exists(FontFacePath(FallbackFontFace()));
}

std::unique_ptr<WFont> MakeFont(int height, int width, int weight) {
    HFONT desc = CreateFontA(height, width, 0, 0, weight, 0, 0, 0, 1, 0, 0, 2, 0, "Tahoma");
    auto f = std::make_unique<WFont>();
    EXPECT_TRUE(f->Create(desc, 0, 1024));
    DeleteObject(desc);
    return f;
}

class BarsGoldenTest : public ControlFixture {
protected:
    void SetUp() override {
        ControlFixture::SetUp();
        if (!std::filesystem::exists(kDemoDir + "/menu/main.dat")) GTEST_SKIP() << "demo data not built";
        if (!FontsInstalled()) GTEST_SKIP() << "font packages not installed";
        WFile::SetBaseDir(kDemoDir);
        LoadTextTable((kDemoDir + "/menu/vl.dat").c_str());
        bag_open_ = WFile::OpenDataFile("item/bag.dat");
        const uint32_t colours[6] = {0x4060A0, 0x40A060, 0xA06040, 0x8040A0, 0xA0A040, 0x40A0A0};
        picture_test::MemoryPack::Members members;
        for (int i = 0; i < 6; ++i) {
            const std::string folder = "golden/bar" + std::to_string(i);
            members[folder + "/1.tcb"] = paint_test::SolidTcb(30, 30, colours[i]);
            members[folder + "/2.tcb"] = paint_test::SolidTcb(30, 30, colours[i] | 0x202020);
        }
        art_ = std::make_unique<picture_test::MemoryPack>("golden.dat", members);
        clock_ = std::make_unique<FakeClockScope>(1000000);
        label_ = MakeFont(14, 7, 400);
        bold_ = MakeFont(14, 7, 700);
        plain_ = MakeFont(16, 8, 400);
        g_hudText.label = label_.get();
        g_hudText.label_bold = bold_.get();
        g_hudText.plain = plain_.get();
        SceneObjects().game.Make(nullptr, 0, 0, 800, 600);
    }
    void TearDown() override {
        if (g_game) {
            for (int i = 0; i < WinGame::kMainBarButtons; ++i) g_game->main_bar_order[i] = nullptr;
            SceneObjects().game.Reset();
        }
        for (int n : {1, 2}) g_itemIcons[n].reset();
        buttons_.clear();
        g_hudText.label = g_hudText.label_bold = g_hudText.plain = nullptr;
        label_.reset();
        bold_.reset();
        plain_.reset();
        clock_.reset();
        art_.reset();
        if (bag_open_) WFile::CloseDataFile("item/bag.dat");
        ControlFixture::TearDown();
    }

    // A bar of 16 buttons: ten in a row over the hotkey bar, the last six in a
    // column above its right end (the pop-up part).
    void BuildBar(WinGame& g) {
        for (int i = 0; i < WinGame::kMainBarButtons; ++i) {
            const bool popup = i >= 10;
            const int x = popup ? 760 : 430 + 32 * i, y = popup ? 330 + 32 * (i - 10) : 522;
            auto b = std::make_unique<PictureButton>(&g, x, y, 0, 0, 2);
            b->LoadPictures(("golden/bar" + std::to_string(i % 6)).c_str());
            b->translucent = 1;
            g.main_bar_order[i] = b.get();
            g.main_bar_home_y[i] = y;
            buttons_.push_back(std::move(b));
        }
        g.main_bar_count = WinGame::kMainBarButtons;
        g.popup_open = 1;
        g.popup_offset = 0;
    }

    std::unique_ptr<picture_test::MemoryPack> art_;
    std::unique_ptr<FakeClockScope> clock_;
    std::vector<std::unique_ptr<PictureButton>> buttons_;
    std::unique_ptr<WFont> label_, bold_, plain_;
    bool bag_open_ = false;
};

TEST_F(BarsGoldenTest, BarsAndChatArea) {
    WinGame& g = *g_game;
    BuildBar(g);
    const uint32_t now = 1000000;

    // Hotkeys of page 1: an item stack cooling down half-way, a skill in its
    // lead phase, one in its last seconds (selected), one being readied.
    // The skill icons borrow an item icon (a sword).
    ASSERT_TRUE(LoadItemIcon(2)->HasPicture());
    g.skill_icon_picture = [](int n) { return n == 1 ? LoadItemIcon(2) : nullptr; };
    g.windows->skill = std::make_unique<MenuSkill>(nullptr, 0, 0, 0, 0);
    MenuSkill& skills = *g.windows->skill;
    MenuSkill::KeySlot& item = skills.key_slots[0];
    item.item_icon = 1;
    item.item_count = 5;
    item.pos = 4;
    g.item_bag->cooldown_secs[4] = 30;
    g.item_bag->cooldown_start[4] = now - 15000;
    for (int k = 1; k <= 3; ++k) {
        MenuSkill::SkillEntry& e = skills.sect.groups[0].skills[k - 1];
        e.id = 1000 + k;
        e.icon = 2;
        e.cd_total = k <= 2 ? 10000 : 0;  // the third one is readied, not cooling
        e.cd_tail = 2;
        MenuSkill::KeySlot& slot = skills.key_slots[k];
        slot.id = 1000 + k;
        slot.pos = k;
        slot.ready = 1;
    }
    skills.sect.groups[0].skills[0].cd_end = now + 6000;  // lead phase, 5 s
    skills.sect.groups[0].skills[1].cd_end = now + 1500;  // last phase, 2 s
    g.hotkey_selected = 3;
    g.casting_shown = 1;
    g.casting_slot = 3;
    g.casting_ready = 1;

    // The chat area: a few lines, the channel list open on its third entry.
    g.chat_box->AddMessage("Welcome to Greenvale.", 0);
    g.chat_box->AddMessage("\x1b[1;33mKim\x1b[2;37;0m: anyone for the well?", 0);
    g.chat_box->AddMessage("The market opens at dawn.", 0);
    // The demo texts carry no channel names: English ones, in channel order
    // (the current channel, "Say", first).
    const char* names[WinGame::kChannelCount] = {"Say",  "World", "Team",   "Guild", "Friends",
                                                 "Sect", "Trade", "Rumour", "VIP"};
    for (int i = 0; i < WinGame::kChannelCount; ++i)
        std::snprintf(g.channel_entries[i].label, sizeof g.channel_entries[i].label, "%s", names[i]);
    std::snprintf(g.channel_label, sizeof g.channel_label, "%s", names[0]);
    g.channel_list_open = 1;
    g.channel_selected = 2;
    g.channel_list_dirty = 1;

    WCanvas canvas(800, 600);
    g.DrawMainBar(&canvas);
    g.DrawChannelList(&canvas);
    g.DrawChatArea(&canvas);
    g.DrawHotkeyBar(&canvas);
    canvas.Clear(0x2945);  // a dark slate where the scene would be
    golden::Check(golden::FromCanvas(canvas), "bars_and_chat_demo", "tests/control/golden");
}

// Every button of the head-up display on the demo art shows whole where the
// game puts it: drawn on the 800 x 600 screen it covers as many pixels as drawn
// well inside a larger canvas (a button placed partly above the top edge, as the
// auto-fight button is, shows nothing above it).
TEST_F(BarsGoldenTest, EveryHudButtonShowsWholeOnTheScreen) {
    WinGame& g = *g_game;
    const auto covered = [](const WCanvas& c) {
        int n = 0;
        for (int y = 0; y < c.GetH(); ++y)
            for (int x = 0; x < c.GetW(); ++x) n += c.RemainingAt(x, y) != 255;
        return n;
    };
    const auto check = [&](auto* button, const char* what, int i) {
        if (!button) return;
        SCOPED_TRACE(std::string(what) + " " + std::to_string(i));
        constexpr int kMargin = 100;
        WCanvas screen(800, 600), roomy(800 + 2 * kMargin, 600 + 2 * kMargin);
        button->geom.dirty = 1;
        button->Draw(&screen, 0, 0, 255);
        button->geom.dirty = 1;
        button->Draw(&roomy, kMargin, kMargin, 255);
        const int whole = covered(roomy);
        EXPECT_GT(whole, 0);
        EXPECT_EQ(covered(screen), whole) << "at " << button->geom.x << ", " << button->geom.y;
    };
    for (int i = 0; i < WinGame::kMainBarButtons; ++i) check(g.main_bar_buttons[i].get(), "main bar", i);
    for (int i = 0; i < 3; ++i) check(g.main_bar_small_buttons[i].get(), "small", i);
    for (int i = 0; i < 4; ++i) check(g.main_bar_buttons_b[i].get(), "minimap and map", i);
    for (int i = 0; i < 4; ++i) check(g.main_bar_buttons_c[i].get(), "attack mode", i);
}

}  // namespace
