// The product table of the crafting windows: product.txt lines and the display
// names of vlpd.txt, good and broken files.
#include <gtest/gtest.h>

#include <string>

#include "windows/character/ProductTable.h"

namespace {

struct ListCase {
    const char* what;
    std::string text;
    size_t entries;
    bool error;
};

TEST(ProductTableTest, ProductListLines) {
    std::string many;
    for (int i = 0; i < 4001; ++i) many += std::to_string(i) + " P" + std::to_string(i) + " 5\n";
    const ListCase cases[] = {
        {"two lines", "1 Silk 11\n2 Thread 12\n", 2, false},
        {"no line feed at the end", "1 Silk 11", 1, false},
        {"CR LF lines", "1 Silk 11\r\n2 Hemp 12\r\n", 2, false},
        {"blanks around the fields", "  7\tBolt   9  \n", 1, false},
        {"empty file", "", 0, false},
        {"a bad id stops the reading", "1 Silk 11\nx Bad 3\n2 Hemp 12\n", 1, true},
        {"a missing icon stops it", "1 Silk\n2 Hemp 12\n", 0, true},
        {"an empty line stops it", "1 Silk 11\n\n2 Hemp 12\n", 1, true},
        {"an id past 32 bits", "99999999999 Big 1\n", 0, true},
        {"an icon with letters", "1 Silk 1x\n", 0, true},
        {"bytes of a broken file", std::string("\0\xff\x01 \n", 5), 0, true},
        {"more than the table holds", many, ProductTable::kMaxEntries, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ProductTable t;
        EXPECT_EQ(t.ParseList(c.text), c.entries);
        EXPECT_EQ(t.Count(), c.entries);
        EXPECT_EQ(!t.error.empty(), c.error) << t.error;
    }
}

TEST(ProductTableTest, FieldsOfALine) {
    ProductTable t;
    ASSERT_EQ(t.ParseList("-5 Iron_ore 2001\n42 Silk 7\n"), 2u);
    EXPECT_EQ(t.entries[0].id, -5);
    EXPECT_STREQ(t.entries[0].name, "Iron_ore");
    EXPECT_EQ(t.entries[0].picture, 2001);
    ASSERT_NE(t.Find(42), nullptr);
    EXPECT_STREQ(t.Find(42)->name, "Silk");
    EXPECT_EQ(t.Find(43), nullptr);
}

TEST(ProductTableTest, LongNamesAreCutWithoutSplittingACharacter) {
    std::string name;
    for (int i = 0; i < 100; ++i) name += "\xC3\xA9";  // 200 bytes of two-byte characters
    ProductTable t;
    ASSERT_EQ(t.ParseList("1 " + name + " 3\n"), 1u);
    const std::string kept = t.entries[0].name;
    EXPECT_LE(kept.size(), 127u);
    EXPECT_EQ(kept.size() % 2, 0u);
    EXPECT_EQ(kept, name.substr(0, kept.size()));
}

struct NameCase {
    const char* what;
    std::string text;
    size_t taken;
    const char* first;
    const char* second;
};

TEST(ProductTableTest, DisplayNamesReplaceTheListNames) {
    const NameCase cases[] = {
        {"CR LF lines after two leading bytes",
         "\xff\xfe"
         "Fine silk\r\nHemp thread\r\n",
         2, "Fine silk", "Hemp thread"},
        {"text after the last line feed is no line", "##Fine silk\r\nHemp", 1, "Fine silk", "B"},
        {"an empty line ends the names", "##Fine silk\r\n\nHemp\r\n", 1, "Fine silk", "B"},
        {"a line without CR keeps its last byte", "##Fine silk\nHemp\n", 2, "Fine silk", "Hemp"},
        {"an empty line with CR clears a name", "##\r\nHemp\r\n", 2, "", "Hemp"},
        {"more lines than products", "##a\r\nb\r\nc\r\nd\r\n", 2, "a", "b"},
        {"a file of one byte", "#", 0, "A", "B"},
        {"nothing after the leading bytes", "##", 0, "A", "B"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ProductTable t;
        ASSERT_EQ(t.ParseList("1 A 5\n2 B 6\n"), 2u);
        EXPECT_EQ(t.ApplyNames(c.text), c.taken);
        EXPECT_STREQ(t.entries[0].name, c.first);
        EXPECT_STREQ(t.entries[1].name, c.second);
    }
}

TEST(ProductTableTest, DescriptionsGoToTheFirstEntryOfTheId) {
    ProductTable t;
    t.ParseList("1 A 5\n1 A2 6\n");
    t.SetDesc(1, "soft and light");
    t.SetDesc(9, "nobody");
    EXPECT_STREQ(t.entries[0].desc, "soft and light");
    EXPECT_STREQ(t.entries[1].desc, "");
    t.SetDesc(1, std::string(2000, 'x'));
    EXPECT_EQ(std::string(t.entries[0].desc).size(), ProductEntry::kDescSize - 1);
}

}  // namespace
