// The link markup the speech bubble and the message log drop from a chat
// record's text (the chat records themselves: tests/records/windows/ChatRecordTest.cpp).
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "windows/social/ChatRecord.h"
#include "windows/social/TeamWindowsSupport.h"

namespace {

class ChatRecordTest : public teamtest::TeamWindowFixture {};

TEST_F(ChatRecordTest, StripLinkMarkupTable) {
    struct Case {
        const char* in;
        const char* out;
    };
    const Case cases[] = {
        {"a \t+12,Ann=z- b", "a Ann b"},
        {"\t*5,[Axe]=1,2,3/ and \t+1,Bo=q-", "[Axe] and Bo"},
        {"\t+1=,x-y", "y"},  // '=' before the name: the token goes without a name
        {"keep\tother tab", "keep\tother tab"},
        {"cut \t+1,Ann=no end", "cut "},
        {"cut \t+1-,Ann=late", "cut "},  // the end mark comes before the name
        {"", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.in);
        char text[64];
        std::snprintf(text, sizeof text, "%s", c.in);
        StripLinkMarkup(text);
        EXPECT_STREQ(text, c.out);
    }
}

}  // namespace
