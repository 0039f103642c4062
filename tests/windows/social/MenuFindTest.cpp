// The find-player window: searching by id or name, the server's result and the
// one action of each mode.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "scene/WinGame.h"
#include "support/WindowsFixture.h"
#include "ui/EditBox.h"
#include "ui/MenuButton.h"
#include "windows/GameWindows.h"
#include "windows/character/WindowTestSupport.h"
#include "windows/social/MenuFind.h"

namespace {

using wintest::Sent;
using Lines = std::vector<std::string>;

class MenuFindTest : public wintest::WindowFixture {
protected:
    void SetUp() override {
        WindowFixture::SetUp();
        find = std::make_unique<MenuFind>(nullptr, 0, 0, 0, 0);
    }
    void Result(int id, const std::string& name) {
        find->ShowResult(id, RecordView(reinterpret_cast<const uint8_t*>(name.data()), name.size()));
    }
    std::unique_ptr<MenuFind> find;
};

TEST_F(MenuFindTest, SearchPrefersTheId) {
    struct Case {
        const char* name;
        const char* id;
        Lines sent;
    };
    const Case cases[] = {
        {"Ann", "42", {"friend ? 42\r\n"}},
        {"Ann", "", {"friend ? Ann\r\n"}},
        {"", "", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        find->name_box->SetText(c.name);
        find->id_box->SetText(c.id);
        find->OnSearch();
        EXPECT_EQ(Sent(), c.sent);
    }
}

TEST_F(MenuFindTest, TheActionWaitsForAResultAndDependsOnTheMode) {
    struct Case {
        int mode;
        Lines sent;
    };
    const Case cases[] = {
        {MenuFind::kFriendMode, {"friend + 9\r\n"}},
        {MenuFind::kBlacklistMode, {"black + 9 Bob\r\n"}},
        {MenuFind::kTeamMode, {"team + 9\r\n"}},
        {5, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mode);
        find->Open(0);
        find->Toggle(c.mode);
        ASSERT_TRUE(find->IsShown());
        find->OnAction();
        EXPECT_TRUE(Sent().empty());  // no result yet
        EXPECT_EQ(find->action_button->state, StateButton::kDisabled);
        Result(9, "Bob Smith\r\n");
        EXPECT_STREQ(find->name_box->text, "Bob");  // the first word only
        EXPECT_STREQ(find->id_box->text, "9");
        EXPECT_NE(find->action_button->state, StateButton::kDisabled);
        find->OnAction();
        EXPECT_EQ(Sent(), c.sent);
        EXPECT_EQ(find->IsShown(), c.sent.empty());
    }
}

// A name or id edited after the result came asks about someone else: the
// action no longer acts on the old result, in any mode, until a new one comes.
TEST_F(MenuFindTest, AnEditedResultIsNotActedOn) {
    struct Case {
        const char* name;
        std::function<void()> edit;
    };
    const Case cases[] = {
        {"another name typed", [this] { find->name_box->SetText("Carl"); }},
        {"another id typed", [this] { find->id_box->SetText("10"); }},
        {"the name emptied", [this] { find->name_box->SetText(""); }},
        {"a press into the name box empties the id",
         [this] {
             const ControlGeom& n = find->name_box->geometry;
             find->OnLButtonDown(0, wintest::At(find->x + n.x + 2, find->y + n.y + 2));
         }},
    };
    for (int mode : {MenuFind::kFriendMode, MenuFind::kBlacklistMode, MenuFind::kTeamMode}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(testing::Message() << c.name << ", mode " << mode);
            find->Open(0);
            find->Toggle(mode);
            Result(9, "Bob");
            c.edit();
            find->OnAction();
            EXPECT_EQ(Sent(), Lines{});
            EXPECT_TRUE(find->IsShown());
            EXPECT_EQ(find->result_id, 0);
            EXPECT_EQ(find->action_button->state, StateButton::kDisabled);
            // The new search's answer is acted on.
            Result(10, "Carl");
            find->OnAction();
            EXPECT_EQ(Sent().size(), 1u);
            EXPECT_FALSE(find->IsShown());
        }
    }
}

TEST_F(MenuFindTest, TypingInOneBoxEmptiesTheOther) {
    find->Show(true);
    find->name_box->SetText("Ann");
    find->id_box->SetText("5");
    const ControlGeom& n = find->name_box->geometry;
    find->OnLButtonDown(0, wintest::At(find->x + n.x + 2, find->y + n.y + 2));
    EXPECT_STREQ(find->id_box->text, "");
    EXPECT_STREQ(find->name_box->text, "Ann");
    find->id_box->SetText("5");
    const ControlGeom& i = find->id_box->geometry;
    find->OnLButtonDown(0, wintest::At(find->x + i.x + 2, find->y + i.y + 2));
    EXPECT_STREQ(find->name_box->text, "");
    // Hiding forgets what was typed and disables the action.
    find->Show(false);
    EXPECT_STREQ(find->id_box->text, "");
}

}  // namespace
