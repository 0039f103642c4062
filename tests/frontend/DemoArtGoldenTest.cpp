// Golden pictures of the login screen and the quit dialog on the demo art (the
// packs the build makes in demo/; the no-answer notice the link's status record
// shows: tests/records/frontend/DemoArtGoldenTest.cpp). Skipped when the demo
// data was not built.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "DemoArtFixture.h"
#include "DrawnRows.h"
#include "FrontEndFixtures.h"
#include "core/TextTable.h"
#include "engine/WCanvas.h"
#include "engine/WFile.h"
#include "engine/WPixel.h"
#include "frontend/MenuAgreement.h"
#include "frontend/MenuLogin.h"
#include "frontend/MenuQuit.h"
#include "frontend/MenuServer.h"
#include "net/NetLink.h"
#include "support/DemoSet.h"
#include "support/GoldenPicture.h"
#include "ui/EditBox.h"
#include "ui/MenuButton.h"
#include "ui/NoticeBanner.h"
#include "ui/ScrollThumb.h"
#include "ui/TextRenderer.h"
#include "windows/GameWindows.h"

using namespace frontend_test;

namespace {

class DemoArtGoldenTest : public DemoArtFixtureOn<FrontEndFixture> {
protected:
    // The login screen made, shown and drawn whole.
    static RgbaImage DrawnLogin(const char* account, const char* password) {
        FrontEndScreens().menu_login.Make(nullptr, 0, 0, 0, 0);
        g_menuLogin->Show(true);
        if (account) g_menuLogin->account_box->SetText(account);
        if (password) g_menuLogin->password_box->SetText(password);
        WCanvas canvas(800, 600);
        canvas.Clear(0);
        g_menuLogin->Draw(&canvas);
        return golden::FromCanvas(canvas);
    }
};

TEST_F(DemoArtGoldenTest, LoginScreen) {
    WriteFile("vd.ini", "[USER]\nname=player\n");
    golden::Check(DrawnLogin(nullptr, "secret"), "login_screen_demo", "tests/frontend/golden");
}

// The agreement's scroll marker is a closed bar along its track, the same width
// on every row between its rounded ends: an arrow there reads as a button that
// scrolls, which a press on it does not do (it only starts a drag).
TEST_F(DemoArtGoldenTest, TheAgreementsScrollMarkerIsABarAlongItsTrack) {
    ScrollThumb thumb(nullptr, 0, 0, MenuAgreement::kTrackW, MenuAgreement::kTrackH, "menu/share/scroll2.tca");
    ASSERT_GT(thumb.thumb_w, 0) << "the demo has no scroll marker";
    EXPECT_GT(thumb.thumb_h, thumb.thumb_w) << "the marker does not lie along its track";
    WCanvas canvas(MenuAgreement::kTrackW, thumb.thumb_h);
    canvas.Clear(0);
    thumb.Draw(&canvas);
    const RgbaImage drawn = golden::FromCanvas(canvas);
    std::set<int> widths;
    for (int y = 1; y + 1 < drawn.h; ++y) {
        int inked = 0;
        for (int x = 0; x < drawn.w; ++x) inked += drawn.Rgb(x, y) != 0;
        widths.insert(inked);
    }
    EXPECT_EQ(widths.size(), 1u) << "the marker's rows differ in width (" << widths.size()
                                 << " widths): not a closed bar";
}

TEST_F(DemoArtGoldenTest, QuitDialogOverTheScreen) {
    auto made = std::make_unique<MenuQuit>(nullptr, 0, 0, 0, 0);
    MenuQuit& quit = *made;
    g_game->windows->quit = std::move(made);
    quit.Show(true);
    // The three buttons stand one above the other, each clear of the next.
    const MenuButton* column[] = {quit.back_button.get(), quit.quit_button.get(), quit.close_button.get()};
    for (int i = 0; i + 1 < 3; ++i)
        EXPECT_LE(column[i]->geom.y + column[i]->geom.h, column[i + 1]->geom.y)
            << "button " << i << " overlaps the next";
    // The farewell and the buttons stand clear of the picture's 2-pixel frame,
    // with room to read them: nothing runs to the dialog's right edge.
    constexpr int kFrame = 2, kClearance = 8;
    const int inner_right = quit.w - kFrame - kClearance;
    ASSERT_NE(quit.font, nullptr);
    const std::string text = MenuQuit::kGoodBye;
    for (size_t start = 0; start <= text.size();) {
        const size_t end = std::min(text.find('\n', start), text.size());
        const std::string line = text.substr(start, end - start);
        EXPECT_LE(MenuQuit::kTextX + TextRenderer::MeasureText(quit.font, line.c_str()), inner_right)
            << "\"" << line << "\" runs to the " << quit.w << "-pixel dialog's edge";
        start = end + 1;
    }
    for (const MenuButton* b : column) EXPECT_LE(b->geom.x + b->geom.w, inner_right) << b->caption;
    // The farewell and the buttons stand on one plain field of the picture:
    // no stripe or figure of it runs behind them.
    {
        ASSERT_TRUE(quit.back.HasPicture());
        WCanvas back(quit.w, quit.h);
        back.Clear(0);
        back.SetPos(0, 0);
        back.Draw(quit.back.sprite, 0);
        const int left = MenuQuit::kTextX - 4, top = MenuQuit::kTextY - 4;
        const int right = quit.close_button->geom.x + quit.close_button->geom.w + 4;
        const int bottom = quit.close_button->geom.y + quit.close_button->geom.h + 4;
        // One field: every pixel within a small shade of the first.
        const uint32_t field = PixelToRgb(back.PixelAt(left, top));
        const auto near = [&](uint32_t rgb) {
            for (int shift : {0, 8, 16})
                if (std::abs(int((rgb >> shift) & 0xFF) - int((field >> shift) & 0xFF)) > 16) return false;
            return true;
        };
        int other = 0;
        for (int y = top; y < bottom; ++y)
            for (int x = left; x < right; ++x) other += !near(PixelToRgb(back.PixelAt(x, y)));
        EXPECT_EQ(other, 0) << "pixels of another colour behind the farewell and the buttons";
    }
    WCanvas canvas(800, 600);
    canvas.Clear(0);
    quit.Draw(&canvas);
    golden::Check(golden::FromCanvas(canvas), "quit_dialog_demo", "tests/frontend/golden");
}

// On the demo art the typed account sits in the middle of its field, and the
// five lower buttons (New, Pay, Web, Staff, Exit) letter their captions at
// one size.
TEST_F(DemoArtGoldenTest, TheAccountSitsInTheMiddleOfItsFieldAndTheLowerButtonsShareOneLetterSize) {
    const RgbaImage img = DrawnLogin("WANDERER", nullptr);

    const TextInField account = MeasureTextInField(img, *g_menuLogin->account_box);
    ASSERT_TRUE(account.found) << "no account text in the field";
    EXPECT_LE(std::abs(account.above - account.below), 2)
        << "rows above the text " << account.above << ", below it " << account.below;

    // The captions' height: the rows with the light caption colour.
    struct Named {
        const char* name;
        const MenuButton* button;
    };
    const Named buttons[] = {{"New", g_menuLogin->apply_button.get()},
                             {"Pay", g_menuLogin->pay_button.get()},
                             {"Web", g_menuLogin->web_button.get()},
                             {"Staff", g_menuLogin->staff_button.get()},
                             {"Exit", g_menuLogin->exit_button.get()}};
    int first = -1;
    for (const Named& n : buttons) {
        SCOPED_TRACE(n.name);
        const auto [top, bottom] = CaptionRows(img, *n.button);
        ASSERT_GE(top, 0) << "no caption drawn";
        if (first < 0) first = bottom - top;
        EXPECT_EQ(bottom - top, first) << "caption rows";
    }
}

// The login screen's account rules tell the player, in the demo's texts, what
// is wrong with what he typed: a short or empty account is not "too long".
TEST_F(DemoArtGoldenTest, AccountRuleNoticesSayWhatIsWrong) {
    g_game->notice_banner = std::make_unique<NoticeBanner>();
    FrontEndScreens().menu_login.Make(nullptr, 0, 0, 0, 0);
    g_menuLogin->Show(true);
    struct Case {
        const char* account;
        const char* notice;
    };
    const Case cases[] = {
        {"", "An account name takes 3 to 20 characters."},
        {"ab", "An account name takes 3 to 20 characters."},
        {"abcdefghijklmnopqrstu", "An account name takes 3 to 20 characters."},
        {"a b", "The name may not contain spaces."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.account);
        g_game->notice_banner->text.clear();
        g_menuLogin->account_box->SetText(c.account);
        g_menuLogin->OnLoginButton();
        NoticeBanner& notice = *g_game->notice_banner;
        EXPECT_EQ(notice.text, c.notice);
        EXPECT_LE(notice.MeasureText(notice.text.c_str()), NoticeBanner::kOneLineWidth);  // one line
    }
}

}  // namespace
