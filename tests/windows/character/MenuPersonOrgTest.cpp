// The character sheet hosts the organisation pages: its page 2 takes their
// records, buttons by sub-page, backgrounds and mouse; page 0's title button
// opens their title list.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "scene/RoleAttr.h"
#include "scene/WinGame.h"
#include "support/WindowsFixture.h"
#include "ui/MenuButton.h"
#include "windows/GameWindows.h"
#include "windows/character/MenuPerson.h"
#include "windows/character/OrgPages.h"
#include "windows/character/WindowTestSupport.h"

namespace {

using wintest::At;
using wintest::Payload;
using wintest::Sent;

class MenuPersonOrgTest : public wintest::WindowFixture {
protected:
    void SetUp() override {
        WindowFixture::SetUp();
        person = std::make_unique<MenuPerson>(nullptr, 0, 0, 0, 0);
        person->hooks.send_line = [this](const char* line) { sheet_lines.emplace_back(line); };
    }
    void TearDown() override {
        person.reset();
        WindowFixture::TearDown();
    }
    bool Listed(const std::unique_ptr<MenuButton>& b) const {
        const auto& list = person->ActiveButtons();
        return std::find(list.begin(), list.end(), b.get()) != list.end();
    }
    std::unique_ptr<MenuPerson> person;
    std::vector<std::string> sheet_lines;
};

TEST_F(MenuPersonOrgTest, OrganisationRecordsReachThePages) {
    Payload info(RecordBuilder::Long(149).U8('Q').U8(1).U8(2).U8(3).Zeros(28).Text("Clan", 12).U8(9));
    person->OnOrgMessage(info.View());
    ASSERT_NE(person->Org(), nullptr);
    EXPECT_STREQ(person->Org()->info.name, "Clan");
    EXPECT_EQ(person->Org()->info.rank, 9);
    person->Open(0);
    EXPECT_STREQ(person->Org()->info.name, "");  // the sheet's reset clears them
}

TEST_F(MenuPersonOrgTest, PageTwoListsTheButtonsOfItsSubPage) {
    struct Case {
        int sub;
        std::vector<const std::unique_ptr<MenuButton>*> shown;
    };
    person->SelectPage(2);
    EXPECT_EQ(sheet_lines, std::vector<std::string>{"org status\r\n"});
    EXPECT_EQ(person->Org()->sub_page, 0);
    const Case cases[] = {
        {1, {&person->accept, &person->refuse}},
        {2, {&person->spare}},
        {0, {&person->befriend, &person->invite, &person->chat}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.sub);
        person->Org()->SelectSubPage(c.sub);
        EXPECT_EQ(person->ActiveButtons().size(), 2 + c.shown.size());
        for (const auto* b : c.shown) EXPECT_TRUE(Listed(*b));
    }
    EXPECT_EQ(Sent(), (std::vector<std::string>{"org joinlist\r\n", "org note\r\n", "org stutus\r\n"}));
    // Choosing the page again starts on the member list without another sub-page request.
    person->Org()->SelectSubPage(2);
    Sent();
    person->SelectPage(2);
    EXPECT_EQ(person->Org()->sub_page, 0);
    EXPECT_TRUE(Sent().empty());
    // A tab press on the page goes to the pages in window coordinates.
    person->OnLButtonDown(0, At(person->x + 150, person->y + 290));
    EXPECT_EQ(person->Org()->sub_page, 1);
}

TEST_F(MenuPersonOrgTest, TitleButtonNeedsATitleAndOpensTheList) {
    person->SelectPage(0);
    EXPECT_FALSE(Listed(person->titles));
    std::strcpy(g_roleAttr->text_entries[0].key, "k1");
    std::strcpy(g_roleAttr->text_entries[0].text, "Hero");
    g_roleAttr->text_entry_count = 1;
    person->SelectPage(0);
    EXPECT_TRUE(Listed(person->titles));
    person->titles->on_click();
    EXPECT_TRUE(person->Org()->TitlesOpen());
    // The open list takes the press first: its first row hides the title.
    Sent();
    person->OnLButtonDown(0, At(person->x + OrgPages::kTitleX, person->y + OrgPages::kTitleY + 2));
    EXPECT_FALSE(person->Org()->TitlesOpen());
    EXPECT_EQ(Sent(), std::vector<std::string>{"title hide\r\n"});
    person->titles->on_click();
    person->Show(false);
    EXPECT_FALSE(person->Org()->TitlesOpen());
}

}  // namespace
