// The auto-reply window's answer to an incoming message notice, which the
// dispatcher hands it: the default answer, one reply a minute to each partner,
// and no line break in the command.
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
#include "windows/social/MenuAutoFixture.h"

namespace {

using wintest::Sent;
using Lines = std::vector<std::string>;

class MenuAutoTest : public MenuAutoFixtureOn<GlobalsFixture> {
protected:
    void Incoming(const std::string& text) {
        auto buf = RecordBuilder::Short(77).U8(255).I32(31).Raw(text).Buffer();
        HandleServerMsg(buf.data(), buf.size());
    }
};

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

TEST_F(MenuAutoTest, AReplyNeverCarriesALineBreakIntoTheCommand) {
    a->reply_on = 1;
    std::strcpy(a->answers[0], "one\r\nfriend - 5");
    Sent();
    Incoming("hi");
    EXPECT_EQ(Sent(), (Lines{"mail 31 \tone  friend - 5\r\n", "mail\r\n"}));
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

}  // namespace
