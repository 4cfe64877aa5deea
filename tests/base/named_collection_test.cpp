#include "base/named_collection.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace pimbley {
namespace {

std::vector<std::string> Keys(const NamedCollection<int>& c) {
    std::vector<std::string> keys;
    for (const auto& e : c) keys.push_back(e.key);
    return keys;
}

TEST(NamedCollection, KeepsInsertionOrderAndRejectsKeysEqualIgnoringCase) {
    NamedCollection<int> c;
    EXPECT_TRUE(c.Add("walk", 1));
    EXPECT_TRUE(c.Add("Idle", 2));
    EXPECT_TRUE(c.Add("\xC9t\xE9", 3));  // "Été" in Windows-1252
    EXPECT_TRUE(c.Add("alpha", 4));

    // Duplicates ignoring case, Latin-1 letters included, change nothing.
    EXPECT_FALSE(c.Add("WALK", 10));
    EXPECT_FALSE(c.Add("\xE9t\xC9", 30));
    EXPECT_EQ(Keys(c), (std::vector<std::string>{"walk", "Idle", "\xC9t\xE9", "alpha"}));
    EXPECT_EQ(*c.Find("walk"), 1);

    ASSERT_NE(c.Find("IDLE"), nullptr);
    EXPECT_EQ(*c.Find("IDLE"), 2);
    ASSERT_NE(c.Find("\xE9T\xC9"), nullptr);
    EXPECT_EQ(*c.Find("\xE9T\xC9"), 3);
    EXPECT_EQ(*c.KeyOf("ALPHA"), "alpha");  // the key as first written
    EXPECT_EQ(c.Find("walks"), nullptr);
    // Letters without a case partner in Windows-1252 stay distinct.
    EXPECT_FALSE(c.Contains("\xD7t\xE9"));
    EXPECT_EQ(c.At(2), 3);
}

TEST(NamedCollection, RemoveKeepsOrderOfTheRestAndSetReplacesInPlace) {
    NamedCollection<int> c;
    for (const char* key : {"a", "b", "c", "d"}) c.Add(key, static_cast<int>(key[0]));
    EXPECT_TRUE(c.Remove("B"));
    EXPECT_FALSE(c.Remove("b"));
    EXPECT_EQ(Keys(c), (std::vector<std::string>{"a", "c", "d"}));
    EXPECT_FALSE(c.Contains("b"));

    c.Set("C", 99);  // existing key: value replaced, position and spelling kept
    c.Set("e", 5);   // new key: appended
    EXPECT_EQ(Keys(c), (std::vector<std::string>{"a", "c", "d", "e"}));
    EXPECT_EQ(*c.Find("c"), 99);

    // A removed key can be added again; it goes to the end.
    EXPECT_TRUE(c.Add("B", 7));
    EXPECT_EQ(Keys(c), (std::vector<std::string>{"a", "c", "d", "e", "B"}));

    // Erase while walking keeps the index consistent.
    for (auto it = c.begin(); it != c.end();)
        it = (it->value % 2 == 1) ? c.Erase(it) : std::next(it);
    EXPECT_EQ(Keys(c), (std::vector<std::string>{"d"}));
    EXPECT_FALSE(c.Contains("a"));
    EXPECT_TRUE(c.Contains("D"));
}

TEST(NamedCollection, CopiesAreIndependent) {
    NamedCollection<int> a;
    a.Add("one", 1);
    a.Add("two", 2);
    NamedCollection<int> b = a;
    b.Set("ONE", 100);
    b.Remove("two");
    EXPECT_EQ(*a.Find("one"), 1);
    EXPECT_TRUE(a.Contains("TWO"));
    EXPECT_EQ(*b.Find("one"), 100);
    EXPECT_EQ(b.Size(), 1u);
}

}  // namespace
}  // namespace pimbley
