#include "core/ReadPackFile.h"

#include <gtest/gtest.h>

#include <string>

#include "support/CoreFixture.h"

namespace {

class ReadPackFileTest : public CoreFixture {};

TEST_F(ReadPackFileTest, MembersUnder1000BytesAreRefused) {
    struct Case {
        size_t size;
        bool ok;
    } cases[] = {{999, false}, {1000, true}, {4096, true}, {0, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.size);
        std::string bytes(c.size, 'w');
        if (c.size > 10) bytes[10] = '\0';  // binary content is kept whole
        WriteFile("menu/share/newmap.txt", bytes);
        std::string out = "old";
        size_t length = 7;
        EXPECT_EQ(ReadPackFile("menu/share/newmap.txt", out, length), c.ok);
        EXPECT_EQ(length, c.size);
        if (c.ok) {
            EXPECT_EQ(out, bytes);
            EXPECT_EQ(out.c_str()[c.size], '\0');
        } else {
            EXPECT_TRUE(out.empty());
        }
    }
}

TEST_F(ReadPackFileTest, MissingMember) {
    std::string out;
    size_t length = 5;
    EXPECT_FALSE(ReadPackFile("menu/share/none.txt", out, length));
    EXPECT_EQ(length, 0u);
    EXPECT_FALSE(ReadPackFile(nullptr, out, length));
}

}  // namespace
