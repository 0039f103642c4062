// The staff screen (every mouse event consumed, the return to the login screen)
// and the user agreement (Agree usable only once the text was scrolled to its
// end, what Agree stores before it connects, Disagree, the hover pointer).
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "FrontEndFixtures.h"
#include "core/InputState.h"
#include "core/MissingData.h"
#include "engine/WCanvas.h"
#include "frontend/FrontEndScreens.h"
#include "frontend/MenuAgreement.h"
#include "frontend/MenuLogin.h"
#include "frontend/MenuNewLogin.h"
#include "frontend/MenuServer.h"
#include "frontend/MenuStaff.h"
#include "support/MousePoint.h"
#include "ui/MenuButton.h"
#include "ui/ScrollThumb.h"
#include "ui/TextBox.h"
#include "ui/WheelScroll.h"

using namespace frontend_test;
using button_test::Solid;
using button_test::SolidTca;

namespace {

using input_test::Point;

// ---- staff ----

class MenuStaffTest : public FrontEndTest {
protected:
    void SetUp() override {
        FrontEndTest::SetUp();
        packs.push_back(std::make_unique<MemoryPack>(
            "menu/staff.dat", MemoryPack::Members{{"menu/staff/back.tcb", BuildTcb(Solid(800, 600, 0x102030))},
                                                  {"menu/staff/ret.tca", SolidTca(4, 72, 36)}}));
        FrontEndScreens().menu_staff.Make(nullptr, 0, 0, 0, 0);
    }
};

TEST_F(MenuStaffTest, TakesTheBackgroundsSizeAndStartsHidden) {
    EXPECT_FALSE(g_menuStaff->IsShown());
    EXPECT_EQ(g_menuStaff->x, 0);
    EXPECT_EQ(g_menuStaff->w, 800);
    EXPECT_EQ(g_menuStaff->h, 600);
}

TEST_F(MenuStaffTest, EveryMouseEventIsConsumed) {
    g_menuStaff->Show(true);
    const LPARAM points[] = {Point(10, 10), Point(400, 300), Point(688 + 5, 496 + 5), Point(799, 599)};
    for (LPARAM p : points) {
        SCOPED_TRACE(p);
        EXPECT_EQ(g_menuStaff->OnMouseMove(0, p), 1);
        EXPECT_EQ(g_menuStaff->OnLButtonUp(0, p), 1);
    }
    EXPECT_EQ(g_menuStaff->OnLButtonDown(0, Point(10, 10)), 1);
    EXPECT_TRUE(g_menuStaff->IsShown());
}

TEST_F(MenuStaffTest, ReturnAlwaysEndsOnTheLoginScreen) {
    for (int shownBefore : {0, 1}) {
        SCOPED_TRACE(shownBefore);
        FrontEndScreens().menu_server.Make(nullptr, 0, 0, 0, 0);
        FrontEndScreens().menu_new_login.Make(nullptr, 0, 0, 0, 0);
        FrontEndScreens().menu_login.Make(nullptr, 0, 0, 0, 0);
        (shownBefore ? static_cast<MenuWindow*>(g_menuServer) : g_menuNewLogin)->Show(true);
        g_menuStaff->Show(true);
        g_menuStaff->OnLButtonDown(0, Point(688 + 5, 496 + 5));
        EXPECT_FALSE(g_menuStaff->IsShown());
        EXPECT_FALSE(g_menuServer->IsShown());
        EXPECT_FALSE(g_menuNewLogin->IsShown());
        EXPECT_TRUE(g_menuLogin->IsShown());
        FrontEndScreens().menu_server.Reset();
        FrontEndScreens().menu_new_login.Reset();
        FrontEndScreens().menu_login.Reset();
    }
}

TEST_F(MenuStaffTest, DrawsItsLineInWhiteOverTheBackground) {
    if (!button_test::FontsInstalled()) GTEST_SKIP() << "font packages not installed";
    LoadTexts({{472, "Made by the team"}});
    g_menuStaff->Show(true);
    WCanvas canvas(800, 600);
    g_menuStaff->Draw(&canvas);
    EXPECT_EQ(canvas.PixelAt(5, 5), RgbToPixel(0x102030));
    int white = 0;
    for (int y = 485; y < 505; ++y)
        for (int x = 370; x < 500; ++x) white += canvas.PixelAt(x, y) == RgbToPixel(0xFFFFFF);
    EXPECT_GT(white, 20);
}

// ---- agreement ----

constexpr uint32_t kMarkColour = 0xF8FCF8;
constexpr int kTrackX = MenuAgreement::kTrackX, kTrackY = MenuAgreement::kTrackY;
LPARAM OnAgree() { return Point(MenuAgreement::kAgreeX + 5, MenuAgreement::kAgreeY + 5); }
LPARAM OnDisagree() { return Point(MenuAgreement::kDisagreeX + 5, MenuAgreement::kDisagreeY + 5); }
LPARAM OnTrackBottom() { return Point(kTrackX + 5, kTrackY + MenuAgreement::kTrackH - 1); }
LPARAM OnTrackMiddle() { return Point(kTrackX + 5, kTrackY + MenuAgreement::kTrackH / 2); }

class MenuAgreementTest : public FrontEndTest {
protected:
    void MakeWith(const std::string* licence) {
        MemoryPack::Members m{{"menu/licence/back.tcb", BuildTcb(Solid(800, 600, 0x203020))},
                              {"menu/licence/sel.tca", BuildTca({Solid(80, 36, kMarkColour)})},
                              {"menu/licence/agree.tca", SolidTca(4, 80, 36)},
                              {"menu/licence/disagree.tca", SolidTca(4, 80, 36)}};
        if (licence) m["menu/licence/licence.txt"] = Bytes(licence->begin(), licence->end());
        packs.push_back(std::make_unique<MemoryPack>("menu/licence.dat", m));
        packs.push_back(std::make_unique<MemoryPack>(
            "menu/share.dat", MemoryPack::Members{{"menu/share/scroll2.tca", SolidTca(1, 20, 20)}}));
        FrontEndScreens().menu_agreement.Make(nullptr, 0, 0, 0, 0);
        g_menuAgreement->Show(true);
    }
    MenuAgreement& A() { return *g_menuAgreement; }
};

std::string Lines(int n) {
    std::string s;
    for (int i = 0; i < n; ++i) s += "Line " + std::to_string(i) + " of the agreement\n";
    return s;
}

// A text that fits the box leaves nothing to scroll to: Agree is usable at once.
TEST_F(MenuAgreementTest, ShortTextEnablesAgreeAtOnce) {
    const std::string text = Lines(3);
    MakeWith(&text);
    EXPECT_EQ(A().scroll_thumb->max, 0);
    EXPECT_EQ(A().agree_button->state, 1);
    A().OnLButtonDown(0, OnAgree());
    EXPECT_TRUE(g_menuLogin && g_menuLogin->IsShown());
}

// A missing licence is reported, the box says so in place of staying blank,
// and there is nothing to read before Agree.
TEST_F(MenuAgreementTest, MissingLicenceIsReportedShownAsAMessageAndLeavesAgreeUsable) {
    const size_t before = MissingDataReport().size();
    MakeWith(nullptr);
    // (The fixture has no emote pictures: their loads are reported too.)
    const std::vector<MissingDataEntry> report = MissingDataReport();
    const auto licence =
        std::count_if(report.begin() + std::ptrdiff_t(before), report.end(),
                      [](const MissingDataEntry& e) { return e.file.find("licence.txt") != std::string::npos; });
    EXPECT_EQ(licence, 1);
    EXPECT_GT(A().text_box->GetLineCount(), 0);
    EXPECT_EQ(A().agree_button->state, 1);
}

// The scrolling keys (the main window's routing of them) and the wheel scroll
// the text as the thumb does; the end reached by any of them makes Agree usable.
TEST_F(MenuAgreementTest, KeysAndWheelScrollTheTextToItsEnd) {
    const std::string text = Lines(80);
    MakeWith(&text);
    ScrollThumb& t = *A().scroll_thumb;
    ASSERT_GT(t.max, 40);
    const int page = A().text_box->GetShownLineCount() - 1;
    struct Step {
        const char* what;
        std::function<void()> act;
        int value;
    };
    const Step steps[] = {
        {"Down", [&] { KeyScrollWindow(&A(), 400, 300, VK_DOWN); }, 1},
        {"PageDown", [&] { KeyScrollWindow(&A(), 400, 300, VK_NEXT); }, 1 + page},
        {"Up", [&] { KeyScrollWindow(&A(), 400, 300, VK_UP); }, page},
        {"PageUp", [&] { KeyScrollWindow(&A(), 400, 300, VK_PRIOR); }, 0},
        {"wheel on", [&] { WheelScrollWindow(&A(), 400, 300, -120); }, kWheelLines},
        {"wheel back", [&] { WheelScrollWindow(&A(), 400, 300, 120); }, 0},
        {"End", [&] { KeyScrollWindow(&A(), 400, 300, VK_END); }, t.max},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.what);
        EXPECT_EQ(A().agree_button->state, 0);
        s.act();
        EXPECT_EQ(t.value, s.value);
        EXPECT_EQ(std::max(A().text_box->GetViewLine(), 0), s.value);
        // The thumb stands where its value puts it.
        EXPECT_EQ(t.thumb_y, t.y + int64_t(t.h - t.thumb_h) * s.value / t.max);
    }
    EXPECT_EQ(A().agree_button->state, 1);
    KeyScrollWindow(&A(), 400, 300, VK_HOME);
    EXPECT_EQ(t.value, 0);
    EXPECT_EQ(A().agree_button->state, 1);
}

TEST_F(MenuAgreementTest, LongTextEnablesAgreeOnlyAtTheEndAndKeepsIt) {
    const std::string text = Lines(80);
    MakeWith(&text);
    ASSERT_GT(A().scroll_thumb->max, 0);
    A().OnLButtonDown(0, OnTrackMiddle());
    A().OnLButtonUp(0, OnTrackMiddle());
    EXPECT_EQ(A().agree_button->state, 0);
    A().OnLButtonDown(0, OnTrackBottom());
    A().OnLButtonUp(0, OnTrackBottom());
    EXPECT_EQ(A().scroll_thumb->value, A().scroll_thumb->max);
    EXPECT_EQ(A().agree_button->state, 1);
    A().OnLButtonDown(0, OnTrackMiddle());  // back up: stays usable
    EXPECT_EQ(A().agree_button->state, 1);
}

TEST_F(MenuAgreementTest, AgreeStoresTheFlagThenOpensTheLoginScreen) {
    const std::string text = Lines(2);
    MakeWith(&text);
    A().OnLButtonDown(0, OnTrackMiddle());
    A().OnLButtonDown(0, OnAgree());
    EXPECT_NE(ReadFile("vd.ini").find("FirstLogin=0"), std::string::npos);
    EXPECT_FALSE(FirstLoginPending());
    EXPECT_FALSE(A().IsShown());
    ASSERT_NE(g_menuLogin, nullptr);
    EXPECT_TRUE(g_menuLogin->IsShown());
    EXPECT_EQ(connects, 0);  // the login screen connects once the account is typed
}

// The way from the server list to the login screen: the agreement first while
// vd.ini's FirstLogin is set, never again once agreed.
TEST_F(MenuAgreementTest, TheAgreementComesBeforeTheLoginScreenOnlyOnAFirstLogin) {
    struct Case {
        const char* what;
        const char* ini;
        bool agreement;
    };
    const Case cases[] = {
        {"no settings yet", "", true},
        {"flag set", "[LOGIN]\nFirstLogin=1\n", true},
        {"agreed before", "[LOGIN]\nFirstLogin=0\n", false},
    };
    const std::string text = Lines(2);
    packs.push_back(std::make_unique<MemoryPack>(
        "menu/licence.dat", MemoryPack::Members{{"menu/licence/licence.txt", Bytes(text.begin(), text.end())},
                                                {"menu/licence/agree.tca", SolidTca(4, 80, 36)},
                                                {"menu/licence/disagree.tca", SolidTca(4, 80, 36)}}));
    packs.push_back(std::make_unique<MemoryPack>("menu/share.dat",
                                                 MemoryPack::Members{{"menu/share/scroll2.tca", SolidTca(1, 20, 20)}}));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        WriteFile("vd.ini", c.ini);
        FrontEndScreens().menu_server.Make(nullptr, 0, 0, 0, 0);
        g_menuServer->Show(true);
        OpenLoginScreen();
        EXPECT_EQ(g_menuAgreement && g_menuAgreement->IsShown(), c.agreement);
        EXPECT_EQ(g_menuLogin && g_menuLogin->IsShown(), !c.agreement);
        EXPECT_EQ(g_menuServer->IsShown(), !c.agreement);  // the agreement stands alone
        if (c.agreement) {
            A().OnLButtonDown(0, OnTrackMiddle());
            A().OnLButtonDown(0, OnAgree());
            EXPECT_TRUE(g_menuLogin && g_menuLogin->IsShown());
            // The next start: straight to the login screen.
            FrontEndScreens().menu_agreement.Reset();
            FrontEndScreens().menu_login.Reset();
            OpenLoginScreen();
            EXPECT_EQ(g_menuAgreement, nullptr);
            EXPECT_TRUE(g_menuLogin && g_menuLogin->IsShown());
        }
        FrontEndScreens().menu_agreement.Reset();
        FrontEndScreens().menu_login.Reset();
        FrontEndScreens().menu_server.Reset();
    }
}

TEST_F(MenuAgreementTest, DisagreeEndsTheProgramAndStoresNothing) {
    const std::string text = Lines(2);
    MakeWith(&text);
    A().OnLButtonDown(0, OnDisagree());
    EXPECT_EQ(quits, 1);
    EXPECT_EQ(connects, 0);
    EXPECT_FALSE(Exists("vd.ini"));
}

TEST_F(MenuAgreementTest, HighlightBlinksOnTwoOfFourFramesOnceUsable) {
    const std::string text = Lines(2);
    MakeWith(&text);
    A().OnLButtonDown(0, OnTrackMiddle());
    WCanvas canvas(800, 600);
    int marked = 0;
    for (int i = 0; i < 8; ++i) {
        canvas.Clear(0);
        A().Draw(&canvas);
        // The highlight's first frame is drawn over the agree button.
        if (canvas.PixelAt(MenuAgreement::kAgreeX + 2, MenuAgreement::kAgreeY + 2) == RgbToPixel(kMarkColour)) ++marked;
    }
    EXPECT_EQ(marked, 4);
}

TEST_F(MenuAgreementTest, DeletingDropsTheHoverPointer) {
    const std::string text = Lines(2);
    MakeWith(&text);
    A().OnMouseMove(0, OnDisagree());
    EXPECT_EQ(g_hoverButton, static_cast<HoverButton*>(A().disagree_button.get()));
    FrontEndScreens().menu_agreement.Reset();
    EXPECT_EQ(g_hoverButton, nullptr);
}

}  // namespace
