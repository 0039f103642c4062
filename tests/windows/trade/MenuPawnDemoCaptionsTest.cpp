// The storage window's buttons on the demo data: every caption fits inside its
// button, as the player reads it. Skipped when the demo data was not built.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "core/TextTable.h"
#include "engine/WFile.h"
#include "support/DemoSet.h"
#include "support/GlobalsFixture.h"
#include "support/TestFonts.h"
#include "ui/MenuButton.h"
#include "ui/TextRenderer.h"
#include "windows/trade/MenuPawn.h"

namespace {

class MenuPawnDemoCaptionsTest : public GlobalsFixture {
protected:
    void SetUp() override {
        GlobalsFixture::SetUp();
        if (!std::filesystem::exists(kDemoDir + "/menu/pawn.dat")) GTEST_SKIP() << "demo data not built";
        if (!test_fonts::FontsInstalled()) GTEST_SKIP() << "font packages not installed";
        WFile::SetBaseDir(kDemoDir);
        LoadTextTable((kDemoDir + "/menu/vl.dat").c_str());
        MakeGameObjects();
    }
};

TEST_F(MenuPawnDemoCaptionsTest, DepositAndWithdrawCaptionsFitTheirButtons) {
    MenuPawn pawn(nullptr, 0, 0, 0, 0);
    for (const MenuButton* b : {pawn.deposit_button.get(), pawn.withdraw_button.get()}) {
        ASSERT_NE(b, nullptr);
        ASSERT_NE(b->font, nullptr) << b->caption;
        ASSERT_GT(b->caption_len, 0);
        EXPECT_LE(TextRenderer::MeasureText(b->font, b->caption), b->geom.w)
            << "\"" << b->caption << "\" is wider than its " << b->geom.w << "-pixel button";
    }
    // Side by side, as the window places them: the buttons do not overlap.
    EXPECT_LE(pawn.deposit_button->geom.x + pawn.deposit_button->geom.w, pawn.withdraw_button->geom.x);
}

}  // namespace
