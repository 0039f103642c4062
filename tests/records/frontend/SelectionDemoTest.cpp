// The road from login through the character list, creation and selection to
// the enter-game line, played against the bundled demo server script; and
// golden pictures of the selection screen on the demo art, filled by character
// records (skipped when the demo data was not built).
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "app/ClientObjects.h"
#include "core/Config.h"
#include "core/TextTable.h"
#include "engine/WCanvas.h"
#include "engine/WFile.h"
#include "frontend/DrawnRows.h"
#include "frontend/LoginLines.h"
#include "frontend/MenuLogin.h"
#include "frontend/MenuNewLogin.h"
#include "frontend/MenuSelPerson.h"
#include "frontend/SelectionDemoFixture.h"
#include "frontend/SelectionFixtures.h"
#include "net/NetLink.h"
#include "records/RecordFeed.h"
#include "scene/CharOrderTable.h"
#include "scene/Person.h"
#include "support/DemoServerFixture.h"
#include "support/DemoSet.h"
#include "support/GoldenPicture.h"
#include "ui/EditBox.h"
#include "ui/MenuButton.h"

using namespace frontend_test;

namespace {

// ---- golden pictures on the demo art ----

using record_feed::Deliver;

class SelectionDemoRoadTest : public FrontEndTestOn<GlobalsFixture> {
protected:
    void SetUp() override {
        FrontEndTestOn<GlobalsFixture>::SetUp();
        std::string error;
        ASSERT_TRUE(server_.Start(demo_test::DemoScriptText(), &error)) << error;
        std::snprintf(g_serverHost, sizeof g_serverHost, "%s", "127.0.0.1");
        g_serverPort = server_.Port();
        Objects().net.Make();
        g_net->resync_pause_ms = 0;
        g_game->frame_counter = 100;
        g_spriteSetCache.Clear();
        g_newModels = 0;
    }
    void TearDown() override {
        StopServer();
        WipeLoginPassword();
        g_spriteSetCache.Clear();
        FrontEndTestOn<GlobalsFixture>::TearDown();
    }
    void StopServer() {
        if (g_net) g_net->Close();
        server_.Stop();
    }
    // Hands the login records (type 73) to the dispatcher until `done` holds;
    // the world records that follow entering are left alone.
    bool PumpUntil(const std::function<bool()>& done) {
        std::vector<uint8_t> buf(NetLink::kMaxRecord);
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
        while (std::chrono::steady_clock::now() < deadline) {
            if (done()) return true;
            const int n = g_net->Receive(buf.data());
            if (n <= 0) {
                g_net->WaitIncoming(50);
                continue;
            }
            if (n > 2 && buf[1] == 73) {
                if (buf[2] == 2) ++accepted_;  // the server took a login line
                HandleServerMsg(buf.data(), buf.size());
            }
        }
        return done();
    }

    demo_test::DemoServerRun server_;
    int accepted_ = 0;
};

TEST_F(SelectionDemoRoadTest, LoginCreateAndEnter) {
    Objects().menu_login.Make(nullptr, 0, 0, 0, 0);
    g_menuLogin->Show(true);
    g_menuLogin->account_box->SetText("anyone");
    g_menuLogin->password_box->SetText("pw");
    // The login screen's greeting answer: LOGIN with the account.
    g_net->Connect((std::string(g_serverHost) + ":" + std::to_string(g_serverPort)).c_str());
    if (!PumpUntil([] { return g_menuSelPerson && g_menuSelPerson->FilledCount() == 2; })) {
        StopServer();
        FAIL() << "no character list; server log:\n" << server_.Log();
    }
    MenuSelPerson& sel = *g_menuSelPerson;
    EXPECT_TRUE(sel.IsShown());
    EXPECT_FALSE(g_menuLogin->IsShown());
    EXPECT_STREQ(sel.figures[0]->charname, "Ayla");
    EXPECT_STREQ(sel.slot_texts[1], "Guard");

    // A new character for the third slot.
    sel.Select(2);
    sel.OnSelectionCreate();
    ASSERT_NE(g_menuNewLogin, nullptr);
    MenuNewLogin& create = *g_menuNewLogin;
    ASSERT_TRUE(create.IsShown());
    EXPECT_EQ(create.target_slot, 3);
    create.name_box->SetText("Quill");
    create.OnHairNext();
    create.OnCreateButton();
    ASSERT_TRUE(PumpUntil([&] { return sel.FilledCount() == 3; }));
    EXPECT_TRUE(sel.IsShown());
    EXPECT_FALSE(create.IsShown());
    EXPECT_EQ(create.busy, 0);
    EXPECT_STREQ(sel.figures[2]->charname, "Quill");
    EXPECT_EQ(sel.figures[2]->hair, 2);

    // Entering the game with it: a new connection whose greeting sends slot 3.
    sel.Select(2);
    EXPECT_EQ(sel.OnChar(13, 0), 1);
    EXPECT_EQ(sel.busy, 1);
    const int before = accepted_;
    ASSERT_TRUE(PumpUntil([&] { return accepted_ > before; }));
    StopServer();
    const std::string log = server_.Log();
    // The server's log masks the password field.
    const std::string field(32, '*');
    EXPECT_NE(log.find("<- LOGIN anyone " + field + "\n"), std::string::npos) << log;
    EXPECT_NE(log.find("<- version 0\n<- LOGIN anyone " + field + " Quill 1 1 2 3\n"), std::string::npos) << log;
    EXPECT_NE(log.find("<- LOGIN anyone " + field + " 3\n"), std::string::npos) << log;
}

class SelectionDemoArtTest : public SelectionDemoArtFixtureOn<GlobalsFixture> {};

TEST_F(SelectionDemoArtTest, SelectionScreen) {
    SlotRecord a;
    a.id = 1001;
    a.info = 12;
    a.name = "Ayla";
    a.cloth = 11001;
    a.weapon = 60;
    a.text = "Ranger";
    Deliver(FullRecord(a));
    SlotRecord b;
    b.slot = 2;
    b.id = 1002;
    b.name = "Bram";
    b.weapon = 70;
    b.text = "Guard";
    Deliver(FullRecord(b));
    ASSERT_NE(g_menuSelPerson, nullptr);
    golden::Check(DrawnSelection(), "selection_screen_demo", "tests/frontend/golden");
}

// The chosen hero's name, id, class and level stand inside the info panel: in
// the columns where they start, the panel's gold rim runs above the first line
// (under the grid's bottom row) and below the second, and nowhere between.
TEST_F(SelectionDemoArtTest, TheChosenHerosTextsSitOnTheInfoPanel) {
    SlotRecord a;
    a.name = "Ayla";
    Deliver(FullRecord(a));
    ASSERT_NE(g_menuSelPerson, nullptr);
    const RgbaImage img = DrawnSelection();
    auto rim = [&](int x, int y) {
        const uint32_t c = img.Rgb(x, y), want = 0xB08A4A;
        for (int shift = 0; shift < 24; shift += 8)
            if (std::abs(int((c >> shift) & 0xFF) - int((want >> shift) & 0xFF)) > 40) return false;
        return true;
    };
    constexpr int kFirstLine = 461, kSecondLine = 493, kLineHeight = 16;
    for (const int x : {253 - 3, 492 - 3}) {
        std::vector<int> rows;
        for (int y = 440; y < 600; ++y)
            if (rim(x, y)) rows.push_back(y);
        ASSERT_FALSE(rows.empty()) << "no panel rim in column " << x;
        EXPECT_LT(rows.front(), kFirstLine) << "column " << x;
        EXPECT_GE(rows.back(), kSecondLine + kLineHeight) << "column " << x;
        for (const int y : rows)
            EXPECT_FALSE(y >= kFirstLine && y < kSecondLine + kLineHeight) << "rim at " << x << "," << y;
    }
}

// A button that cannot be pressed looks so: the create button once all six
// places are filled and the enter button on an empty place are drawn in their
// grey disabled picture, not as the pressable one.
TEST_F(SelectionDemoArtTest, ButtonsThatCannotBePressedAreDrawnGrey) {
    // How far the button's inner pixels lie from grey, summed.
    auto colourfulness = [](const RgbaImage& img, const MenuButton& b) {
        long sum = 0;
        for (int y = b.geom.y + 4; y < b.geom.y + b.geom.h - 4; ++y)
            for (int x = b.geom.x + 4; x < b.geom.x + b.geom.w - 4; ++x) {
                const uint32_t c = img.Rgb(x, y);
                const int r = int(c >> 16) & 0xFF, g = int(c >> 8) & 0xFF, bl = int(c) & 0xFF;
                sum += std::max({r, g, bl}) - std::min({r, g, bl});
            }
        return sum;
    };
    SlotRecord first;
    Deliver(FullRecord(first));
    ASSERT_NE(g_menuSelPerson, nullptr);
    MenuSelPerson& sel = *g_menuSelPerson;
    ASSERT_EQ(sel.login_button->state, 1);
    ASSERT_EQ(sel.create_button->state, 1);
    const RgbaImage pressable = DrawnSelection();
    sel.Select(2);  // an empty place: nothing to enter with
    ASSERT_EQ(sel.login_button->state, 0);
    EXPECT_LT(colourfulness(DrawnSelection(), *sel.login_button), colourfulness(pressable, *sel.login_button) * 6 / 10);
    for (int slot = 2; slot <= 6; ++slot) {
        SlotRecord r;
        r.slot = slot;
        r.id = 100 + slot;
        Deliver(FullRecord(r));
    }
    ASSERT_EQ(sel.create_button->state, 0);
    EXPECT_LT(colourfulness(DrawnSelection(), *sel.create_button),
              colourfulness(pressable, *sel.create_button) * 6 / 10);
}

// The buttons of the side panels letter their captions at one size: Enter,
// Create and Back on the character list, Create and Back on the creation
// screen (Create only fits the small letters).
TEST_F(SelectionDemoArtTest, TheSidePanelButtonsShareOneLetterSize) {
    SlotRecord a;
    Deliver(FullRecord(a));
    ASSERT_NE(g_menuSelPerson, nullptr);
    ASSERT_EQ(g_menuSelPerson->login_button->state, 1);
    const RgbaImage list = DrawnSelection();
    const RgbaImage creation = DrawnCreation("Quill");
    struct Row {
        const char* name;
        const RgbaImage& img;
        const MenuButton& button;
    };
    const Row rows[] = {{"Enter", list, *g_menuSelPerson->login_button},
                        {"Create on the list", list, *g_menuSelPerson->create_button},
                        {"Back on the list", list, *g_menuSelPerson->back_button},
                        {"Create", creation, *g_menuNewLogin->create_button},
                        {"Back", creation, *g_menuNewLogin->back_button}};
    int first = -1;
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        const auto [top, bottom] = CaptionRows(r.img, r.button);
        ASSERT_GE(top, 0) << "no caption drawn";
        if (first < 0) first = bottom - top;
        EXPECT_EQ(bottom - top, first) << "caption rows";
    }
}

}  // namespace
