// The auto-reply window: the per-character answer file, saving, the switch and
// the reply the dispatcher sends for an incoming message notice.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "records/HandleServerMsg.h"
#include "scene/RoleAttr.h"
#include "scene/WinGame.h"
#include "support/FakeClock.h"
#include "support/GlobalsFixture.h"
#include "support/RecordBuilder.h"
#include "ui/MemoEdit.h"
#include "ui/MenuButton.h"
#include "windows/GameWindows.h"
#include "windows/character/WindowTestSupport.h"
#include "windows/social/MenuAuto.h"

namespace {

using wintest::Sent;
using Lines = std::vector<std::string>;

class MenuAutoTest : public wintest::WindowFixtureOn<GlobalsFixture> {
protected:
    void SetUp() override {
        WindowFixture::SetUp();
        g_roleAttr->role_number = 4711;
        g_game->windows->auto_reply = std::make_unique<MenuAuto>(nullptr, 0, 0, 0, 0);
        a = g_game->windows->auto_reply.get();
    }
    void Incoming(const std::string& text) {
        auto buf = RecordBuilder::Short(77).U8(255).I32(31).Raw(text).Buffer();
        HandleServerMsg(buf.data(), buf.size());
    }
    MenuAuto* a = nullptr;
};

TEST_F(MenuAutoTest, ThePathHoldsOnlyTheRoleNumber) {
    const std::string path = MenuAuto::AnswerFilePath(-12);
    EXPECT_NE(path.find("txt"), std::string::npos);
    EXPECT_EQ(path.substr(path.size() - 11), "/-12_re.txt");
}

TEST_F(MenuAutoTest, WithoutAFileTheDefaultAnswerIsUsed) {
    a->Show(true);
    EXPECT_STREQ(a->answers[0], MenuAuto::kDefaultAnswer);
    EXPECT_EQ(a->ReplyText(), nullptr);  // off after every reset
    a->OnSwitch();
    Sent();
    Incoming("hi");
    EXPECT_EQ(Sent(), (Lines{"mail 31 \tSorry,I am Busy\r\n", "mail\r\n"}));
    // An automatic reply (LF then TAB) is not answered.
    Incoming("busy\n\tauto");
    EXPECT_EQ(Sent(), Lines{"mail\r\n"});
}

TEST_F(MenuAutoTest, AFileWithOnlyTheFirstAnswerGivesEmptyOthers) {
    WriteFile("txt/4711_re.txt", "[AUTO]\r\nANSWER1=gone fishing\r\n");
    a->Show(true);
    EXPECT_STREQ(a->answers[0], "gone fishing");
    for (int i = 1; i < MenuAuto::kAnswers; ++i) EXPECT_STREQ(a->answers[i], "") << i;
    // Loading puts the stored answer into the editor: saving unedited keeps it.
    EXPECT_STREQ(a->editor->text, "gone fishing");
    a->OnSave();
    const std::string file = ReadFile("txt/4711_re.txt");
    EXPECT_NE(file.find("ANSWER1=gone fishing"), std::string::npos);
    EXPECT_EQ(file.find("Sorry,I am Busy"), std::string::npos);
    EXPECT_NE(file.find("ANSWER10="), std::string::npos);
}

TEST_F(MenuAutoTest, EachPartnerGetsOneReplyAMinute) {
    FakeClockScope clock(5000);
    a->reply_on = 1;
    std::strcpy(a->answers[0], "away");
    Sent();
    auto from = [](int32_t sender) {
        auto buf = RecordBuilder::Short(77).U8(255).I32(sender).Raw("hi").Buffer();
        HandleServerMsg(buf.data(), buf.size());
        return Sent();
    };
    const Lines replied31{"mail 31 \taway\r\n", "mail\r\n"}, none{"mail\r\n"};
    struct Case {
        const char* name;
        uint32_t advance;
        int32_t sender;
        Lines lines;
    } cases[] = {
        {"the first message", 0, 31, replied31},
        {"again at once", 0, 31, none},
        {"another partner", 0, 32, {"mail 32 \taway\r\n", "mail\r\n"}},
        {"59.999 seconds on", 59999, 31, none},
        {"a minute on", 1, 31, replied31},
        {"just after that", 10, 31, none},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        g_fakeNow += c.advance;
        EXPECT_EQ(from(c.sender), c.lines);
    }
    // A reset forgets who was answered.
    a->Open(0);
    a->reply_on = 1;
    EXPECT_EQ(from(31).size(), 2u);
}

TEST_F(MenuAutoTest, SavingWaitsForAKeyInTheEditor) {
    a->Show(true);
    EXPECT_EQ(a->save_button->state, StateButton::kDisabled);
    a->OnKeyDown('A', 0);
    EXPECT_EQ(a->save_button->state, StateButton::kDisabled);  // the editor has no keyboard
    const ControlGeom& g = a->editor->geom;
    a->OnLButtonDown(0, wintest::At(a->x + g.x + 1, a->y + g.y + 1));
    EXPECT_NE(a->OnKeyDown('A', 0), 0);  // the key goes on to the editor
    EXPECT_NE(a->save_button->state, StateButton::kDisabled);
    a->editor->SetText("back soon");
    a->OnSave();
    EXPECT_STREQ(a->answers[0], "back soon");
    EXPECT_NE(ReadFile("txt/4711_re.txt").find("ANSWER1=back soon"), std::string::npos);
    EXPECT_EQ(a->save_button->state, StateButton::kDisabled);
}

TEST_F(MenuAutoTest, AReplyNeverCarriesALineBreakIntoTheCommand) {
    a->reply_on = 1;
    std::strcpy(a->answers[0], "one\r\nfriend - 5");
    Sent();
    Incoming("hi");
    EXPECT_EQ(Sent(), (Lines{"mail 31 \tone  friend - 5\r\n", "mail\r\n"}));
}

}  // namespace
