// The question dialog: the record's modes and limits, the reply line built
// from the server's format (never used as a printf format), the banned-word
// refusal, the recent values walked by the arrow keys, the drop-down list and
// the number dialog of the skill keys.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "PictureWriter.h"
#include "core/Config.h"
#include "core/EditFocus.h"
#include "engine/WCanvas.h"
#include "net/BanFilter.h"
#include "scene/HudCommon.h"
#include "scene/WinGame.h"
#include "support/PictureFixtures.h"
#include "support/RecordBuilder.h"
#include "support/TestFonts.h"
#include "support/WindowsFixture.h"  // the game objects (also picks the test program's libraries)
#include "ui/EditBox.h"
#include "ui/ListCtrl.h"
#include "windows/GameWindows.h"
#include "windows/character/WindowTestSupport.h"
#include "windows/info/MenuAnswer.h"

namespace {

using wintest::Payload;
using wintest::Sent;
using Lines = std::vector<std::string>;

RecordBuilder Ask(uint8_t mode) { return RecordBuilder::Long(63).U8(mode); }

class MenuAnswerTest : public wintest::WindowFixture {
protected:
    void SetUp() override {
        WindowFixture::SetUp();
        std::string err;
        pack = std::make_unique<picture_test::MemoryPack>(
            "menu/answer.dat",
            picture_test::MemoryPack::Members{
                {"menu/answer/back.tcb", BuildTcb(picture_test::MakeFrame(170, 140, 1), false, 0, 0, &err)},
                {"menu/answer/list.tcb", BuildTcb(picture_test::MakeFrame(130, 100, 2), false, 0, 0, &err)}});
        answer = std::make_unique<MenuAnswer>(nullptr, 0, 0, 0, 0);
    }
    void TearDown() override {
        answer.reset();
        pack.reset();
        WindowFixture::TearDown();
    }
    void Feed(const RecordBuilder& b) {
        Payload p(b);
        answer->SetQuestion(p.View());
    }
    void Type(const char* text) { answer->edit->SetText(text); }
    std::unique_ptr<picture_test::MemoryPack> pack;
    std::unique_ptr<MenuAnswer> answer;
};

TEST(MenuAnswerReply, TheFormatTakesTheTextOnlyInItsFirstPercentS) {
    struct Case {
        std::string format, typed, line;
    } cases[] = {
        {"give %s gold", "25", "give 25 gold"},
        {"%s and %s", "a", "a and %s"},
        {"100%% sure %s", "x", "100% sure x"},
        {"%n%d%x %s", "v", "%n%d%x v"},  // other directives stay text
        {"name %s", std::string(300, 'n'), "name " + std::string(241, 'n')},
        {"trailing %", "x", "trailing %"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.format);
        EXPECT_EQ(MenuAnswer::ReplyLine(c.format, c.typed), c.line);
    }
    // Never cut inside a character.
    const std::string line = MenuAnswer::ReplyLine("%s", std::string(245, 'a') + "\xE4\xB8\xAD");
    EXPECT_EQ(line, std::string(245, 'a'));
}

TEST_F(MenuAnswerTest, ModesSetTheEditBox) {
    constexpr int kNone = EditBox::kNoMaxValue;
    struct Case {
        const char* name;
        RecordBuilder record;
        int numeric, max_value, max_len;
        uint8_t password;
        const char* text;
        const char* prompt;
        const char* format;
        int unit_price;
    } cases[] = {
        {"number",
         Ask(1).I32(99).Raw("How many?\x1b"
                            "buy %s"),
         1, 99, 0, 0, "", "How many?", "buy %s", 0},
        {"priced", Ask(2).I32(50).I32(12).Raw("Shoes\x1bshoes %s"), 1, 50, 0, 0, "1", "Shoes", "shoes %s", 12},
        {"remembered", Ask(3).I32(500).I32(42).Raw("Again\x1bpf %s"), 1, 500, 0, 0, "42", "Again", "pf %s", 0},
        {"text", Ask(16).I32(12).Raw("Name?\x1bname %s"), 0, kNone, 12, 0, "", "Name?", "name %s", 0},
        {"signed", Ask(32).I32(8).Raw("Sign\x1bs %s"), 2, kNone, 8, 0, "", "Sign", "s %s", 0},
        {"secret",
         Ask(64).I32(6).Raw("Code\x1b"
                            "code %s"),
         0, kNone, 6, 1, "", "Code", "code %s", 0},
        {"other mode", Ask('W').Raw("hat?\x1bw %s"), 0, kNone, 0, 0, "", "What?", "w %s", 0},
        {"no reply format", Ask(16).I32(5).Raw("Only a prompt"), 0, kNone, 5, 0, "", "Only a prompt", "", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Feed(c.record);
        EXPECT_TRUE(answer->IsShown());
        EXPECT_EQ(answer->edit->numeric, c.numeric);
        EXPECT_EQ(answer->edit->max_value, c.max_value);
        EXPECT_EQ(answer->edit->max_len, c.max_len);
        EXPECT_EQ(answer->edit->password, c.password);
        EXPECT_STREQ(answer->edit->text, c.text);
        EXPECT_STREQ(answer->prompt, c.prompt);
        EXPECT_STREQ(answer->reply_format, c.format);
        EXPECT_EQ(answer->unit_price, c.unit_price);
        EXPECT_EQ(g_focusEdit, answer->edit.get());
    }
}

// The priced question's lines as a player reads them: each line a band of
// ink of its own, no line's letters touching the next line's.
TEST_F(MenuAnswerTest, ThePromptsLinesStandApart) {
    if (!test_fonts::FontsInstalled()) GTEST_SKIP() << "font packages not installed";
    const auto font = test_fonts::MakeFont(13);
    g_hudText.wrapped = font.get();
    Feed(
        Ask(2).I32(20).I32(5).Raw("How many horseshoes? 5 gold each.\x1b"
                                  "buy shoes %s"));
    answer->SetPos(0, 0);
    const auto drawn = [&] {
        auto canvas = std::make_unique<WCanvas>(answer->w, answer->h);
        canvas->Clear(0);
        answer->Draw(canvas.get());
        return canvas;
    };
    const auto asked = drawn();
    answer->prompt[0] = '\0';
    answer->unit_price = 0;
    const auto blank = drawn();
    g_hudText.wrapped = nullptr;
    // Rows above the edit box that the prompt inked, as bands of rows.
    std::vector<std::pair<int, int>> bands;
    for (int y = 0; y < answer->edit->geometry.y; ++y) {
        bool ink = false;
        for (int x = 0; x < answer->w && !ink; ++x) ink = asked->PixelAt(x, y) != blank->PixelAt(x, y);
        if (!ink) continue;
        if (!bands.empty() && bands.back().second == y - 1)
            bands.back().second = y;
        else
            bands.push_back({y, y});
    }
    ASSERT_GE(bands.size(), 2u) << "the prompt is not drawn on lines of its own";
    for (const auto& [top, bottom] : bands) EXPECT_LE(bottom - top + 1, font->GetHeight()) << "lines touch at " << top;
}

TEST_F(MenuAnswerTest, OkSendsTheReplyAndHides) {
    Feed(
        Ask(1).I32(99).Raw("How many?\x1b"
                           "buy %s apples"));
    answer->OnOkClick();  // an empty box sends nothing
    EXPECT_EQ(Sent(), Lines{});
    EXPECT_TRUE(answer->IsShown());
    std::string after;
    answer->after_send = [&](const char* t) { after = t; };
    Type("7");
    answer->OnOkClick();
    EXPECT_EQ(Sent(), Lines{"buy 7 apples\r\n"});
    EXPECT_EQ(after, "7");
    EXPECT_FALSE(answer->IsShown());
    EXPECT_FALSE(answer->after_send);
    EXPECT_NE(g_focusEdit, answer->edit.get());
    // Without a reply format nothing goes out, and the dialog still closes.
    Feed(Ask(16).I32(9).Raw("Only a prompt"));
    Type("x");
    answer->OnOkClick();
    EXPECT_EQ(Sent(), Lines{});
    EXPECT_FALSE(answer->IsShown());
}

TEST_F(MenuAnswerTest, ABannedWordIsMaskedAndRefused) {
    ASSERT_TRUE(g_game->ban_str_filter);
    std::vector<uint8_t> list;
    for (char c : std::string("bad*")) list.push_back(uint8_t(~uint8_t(c)));  // stored inverted
    g_game->ban_str_filter->SetList(list.data(), list.size());
    g_systemCodePage = 0;
    Feed(Ask(16).I32(30).Raw("Name\x1bname %s"));
    Type("so bad");
    answer->OnOkClick();
    EXPECT_EQ(Sent(), Lines{});
    EXPECT_TRUE(answer->IsShown());
    EXPECT_STREQ(answer->edit->text, "so ***");
    // Stars the player typed are no refusal.
    Type("a*b");
    answer->OnOkClick();
    EXPECT_EQ(Sent(), Lines{"name a*b\r\n"});
}

TEST_F(MenuAnswerTest, RecentValuesMoveToTheNewestPlaceAndArrowsSkipEmptySlots) {
    for (int v : {5, 6, 7, 5, 0, -3}) Feed(Ask(3).I32(100).I32(v).Raw("n\x1bn %s"));
    // 5 moved from slot 0 to slot 3; 0 and below are shown but not kept.
    EXPECT_EQ(answer->recent[0], 0);
    EXPECT_EQ(answer->recent[1], 6);
    EXPECT_EQ(answer->recent[2], 7);
    EXPECT_EQ(answer->recent[3], 5);
    EXPECT_EQ(answer->write_index, 4);
    EXPECT_STREQ(answer->edit->text, "3");  // a digits-only box drops the sign
    struct Step {
        int key;
        const char* text;
    } steps[] = {
        {MenuAnswer::kVkUp, "7"},   {MenuAnswer::kVkUp, "6"},
        {MenuAnswer::kVkUp, "6"},  // back from slot 0 it stops at the write index
        {MenuAnswer::kVkDown, "6"}, {MenuAnswer::kVkDown, "7"},
        {MenuAnswer::kVkDown, "5"}, {MenuAnswer::kVkDown, "5"},  // forward it stops there too
    };
    for (const Step& s : steps) {
        answer->OnKeyDown(s.key, 0);
        EXPECT_STREQ(answer->edit->text, s.text);
    }
    // Other modes leave the keys alone.
    Feed(Ask(1).I32(100).Raw("n\x1bn %s"));
    answer->OnKeyDown(MenuAnswer::kVkUp, 0);
    EXPECT_STREQ(answer->edit->text, "");
}

TEST_F(MenuAnswerTest, TheDropDownListFillsTheBox) {
    answer->EnableHistory(true);
    answer->ClearHistory();
    for (const char* v : {"30", "20", "10"}) answer->AddHistoryItem(v);
    answer->Ask("Count", "pf 4091.%s");
    answer->Show(true);
    EXPECT_EQ(answer->active_count, 5);
    answer->OnHistoryClick();
    ASSERT_TRUE(answer->ListOpen());
    const ListCtrl& l = *answer->list;
    const int row = 1;
    const int px = l.GetScreenX() + 20, py = l.GetScreenY() + l.top_margin + row * l.row_height + 2;
    EXPECT_TRUE(answer->HitTest(px, py));
    answer->OnLButtonDown(0, wintest::At(px, py));
    EXPECT_STREQ(answer->edit->text, "20");
    EXPECT_FALSE(answer->ListOpen());
    answer->OnOkClick();
    EXPECT_EQ(Sent(), Lines{"pf 4091.20\r\n"});
    // Hiding turns the list mode off.
    EXPECT_EQ(answer->active_count, 4);
}

TEST_F(MenuAnswerTest, ShortRecordsReadNothingPastTheirEnd) {
    for (size_t n = 0; n < 10; ++n) {
        std::vector<uint8_t> bytes(n, 3);
        answer->SetQuestion(RecordView(bytes.data(), bytes.size()));
        EXPECT_TRUE(answer->IsShown());
    }
}

}  // namespace
