// Paths, key and value order, and how values are brought to the database's tree form.
#include <gtest/gtest.h>

#include <algorithm>
#include <random>

#include "engine/online/DataSnapshot.h"
#include "engine/online/DatabaseOrder.h"
#include "engine/online/DatabasePath.h"
#include "engine/online/DatabaseValue.h"

namespace engine::online {
namespace {

TEST(DatabasePath, PathsThatWouldMissTheirRecordAreRefused) {
    struct Case {
        std::string path;
        bool ok;
    };
    // The explicit lengths keep the odd byte in the string: "users/a" is 7 bytes, so 8 takes in
    // one more and 9 two more. Without the 9, the text would end at the zero byte and become the
    // valid path "users/a". The last two cases sit on either side of the limit for one key, 768
    // bytes.
    const Case cases[] = {
        {"users/abc", true},
        {"user-scores/Song|2_v3/u1", true},
        {"facebook-users/1234567890", true},
        {"users/Ünïcode name", true},
        {"", false},            // the root
        {"users/", false},      // an empty id: the whole collection
        {"/users/abc", false},  // leading slash
        {"users//abc", false},  // empty segment
        {"users/a.b", false},
        {"users/a#b", false},
        {"users/a$b", false},
        {"users/a[b", false},
        {"users/a]b", false},
        {std::string("users/a\nb"), false},
        {std::string("users/a\x7f", 8), false},
        {std::string("users/a\0b", 9), false},
        {"users/\xff\xfe", false},  // not UTF-8
        {"users/" + std::string(769, 'k'), false},
        {"users/" + std::string(768, 'k'), true},
    };
    for (const Case& c : cases) {
        // A fresh text for each case, so a message left by an earlier path cannot satisfy the
        // check below.
        std::string error;
        auto keys = DatabasePath::Split(c.path, &error);
        EXPECT_EQ(keys.has_value(), c.ok) << "'" << c.path << "'";
        if (!c.ok) {
            EXPECT_NE(error.find("Invalid database path"), std::string::npos) << error;
        }
    }
    std::string deep = "a";
    // The text starts with one key and the loop adds kMaxDepth - 1 more, so it holds exactly the
    // allowed number; one further key is refused.
    for (size_t i = 1; i < DatabasePath::kMaxDepth; i++) deep += "/a";
    EXPECT_TRUE(DatabasePath::Split(deep));
    EXPECT_FALSE(DatabasePath::Split(deep + "/a"));
}

TEST(DatabaseOrder, IntegerKeysComeFirstByValueThenTheOthersByBytes) {
    // A key counts as an integer only if it is written the plain way and fits 32 bits. So
    // "2147483647" sorts as a number, while "2147483648" is too large and "02", "-0" and "1a" are
    // not plain integers; those sort as text, where '-' comes before the digits and "A" before
    // "a".
    std::vector<std::string> keys = {"b", "10",         "a",          "2",           "-3", "02", "1a",
                                     "A", "2147483647", "2147483648", "-2147483648", "-0", "0"};
    std::vector<std::string> want = {"-2147483648", "-3", "0",          "2", "10", "2147483647", "-0",
                                     "02",          "1a", "2147483648", "A", "a",  "b"};
    // A fixed seed gives the same shuffles on each run, so a failure can be repeated.
    std::mt19937 rng(5);
    for (int round = 0; round < 5; round++) {
        std::shuffle(keys.begin(), keys.end(), rng);
        // The same shuffled keys are sorted once by the comparison and once by the sort text. No
        // two keys are equal, so there is just one right result for both.
        auto byCompare = keys, bySortText = keys;
        std::sort(byCompare.begin(), byCompare.end(),
                  [](auto& a, auto& b) { return DatabaseOrder::CompareKeys(a, b) < 0; });
        // The index's sort text orders the same way.
        std::sort(bySortText.begin(), bySortText.end(), [](auto& a, auto& b) {
            return DatabaseOrder::KeySortText(a) < DatabaseOrder::KeySortText(b);
        });
        EXPECT_EQ(byCompare, want);
        EXPECT_EQ(bySortText, want);
    }
}

TEST(DatabaseOrder, ValuesGoNullFalseTrueNumbersStringsObjects) {
    // Strictly ascending, so a value's place tells the expected answer for each pair. A new value
    // must go in at its sorted place, and none may equal a neighbour.
    const std::vector<Json> ascending = {nullptr, false, true,
                                         -1e300,  -5,    0,
                                         0.5,     1,     9007199254740992LL,
                                         1e300,   "",    "A",
                                         "a",     "ab",  Json::object({{"x", 1}})};
    for (size_t i = 0; i < ascending.size(); i++)
        for (size_t j = 0; j < ascending.size(); j++) {
            // For example -1e300 at 3 against 0 at 5 gives -1, the swapped pair gives 1, and a
            // value against itself gives 0. Both directions are checked, so a comparison that is
            // right one way only fails.
            int want = i < j ? -1 : (i > j ? 1 : 0);
            EXPECT_EQ(DatabaseOrder::CompareValues(ascending[i], ascending[j]), want)
                << ascending[i].dump() << " vs " << ascending[j].dump();
        }
    EXPECT_EQ(DatabaseOrder::CompareValues(Json::object({{"a", 1}}), Json::object({{"b", 2}})), 0)
        << "objects tie; their keys decide";
}

TEST(DatabaseValue, ValuesAreBroughtToTreeForm) {
    struct Case {
        const char* name;
        std::string in;
        std::string tree;  // dump of the tree form; "null" when nothing is left
    };
    // An array's places become keys, and its nulls go as any null does: [1,null,3] keeps "0" and
    // "2". Whole numbers stay integers up to 2^53. The next one, 9007199254740993, has no exact
    // double; it rounds to 9007199254740992 and is kept in the double's notation, which tells it
    // apart from the exact 2^53 above it.
    const Case cases[] = {
        {"nulls dropped", R"({"a":1,"b":null})", R"({"a":1})"},
        {"emptied objects vanish", R"({"a":{"b":null},"c":{}})", "null"},
        {"nested empties vanish", R"({"a":{"b":{"c":null}},"d":true})", R"({"d":true})"},
        {"arrays become objects", R"({"s":[1,null,3]})", R"({"s":{"0":1,"2":3}})"},
        {"an integral double is an integer", R"({"v":1.0,"w":-0.0})", R"({"v":1,"w":0})"},
        {"2^52 written as a double", R"(4.503599627370496e15)", "4503599627370496"},
        {"2^53 exact", R"(9007199254740992)", "9007199254740992"},
        {"2^53 as a double", R"(9.007199254740992e15)", "9007199254740992"},
        {"past 2^53 is a double", R"(9007199254740993)", "9.007199254740992e+15"},
        {"fractions stay", R"(0.25)", "0.25"},
        {"strings and booleans", R"({"n":"x","r":false})", R"({"n":"x","r":false})"},
        {"only null", "null", "null"},
    };
    for (const Case& c : cases) {
        std::string error;
        auto tree = DatabaseValue::FromJsonText(c.in, &error);
        // This asks whether the text was accepted, not whether anything is left. The text "null"
        // is accepted and gives a tree that dumps as "null".
        ASSERT_TRUE(tree) << c.name << ": " << error;
        EXPECT_EQ(tree->dump(), c.tree) << c.name;
    }
}

TEST(DatabaseValue, TextThatIsNoValueOfTheDatabaseIsRefused) {
    // Besides broken JSON, these are well-formed texts with keys that paths refuse too, one with
    // an empty key, and one whose arrays are nested too deep.
    const char* bad[] = {"",
                         "{",
                         "{\"a.b\":1}",
                         "{\"a/b\":1}",
                         "{\"\":1}",
                         "{\"$x\":1}",
                         "[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[1]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]"};
    for (const char* text : bad) {
        std::string error;
        EXPECT_FALSE(DatabaseValue::FromJsonText(text, &error)) << text;
        EXPECT_FALSE(error.empty()) << text;
    }
}

TEST(DatabaseValue, ListsReadBackAsListsWhenTheirKeysSaySo) {
    struct Case {
        std::string tree;
        std::string out;
    };
    // The list would be as long as the highest key plus one, and more than half of its places must
    // be filled. {"1":5} would fill one place of two, so it stays an object. A single key that is
    // no integer also keeps the object, and the rule holds for nested objects as well.
    const Case cases[] = {
        {R"({"0":1,"1":1})", "[1,1]"},
        {R"({"0":1,"2":3})", "[1,null,3]"},        // two of three places filled
        {R"({"0":1,"3":4})", R"({"0":1,"3":4})"},  // half filled: an object
        {R"({"1":5})", R"({"1":5})"},
        {R"({"0":1,"a":2})", R"({"0":1,"a":2})"},
        {R"({"s":{"0":4503599627370496}})", R"({"s":[4503599627370496]})"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(DatabaseValue::ToOutput(Json::parse(c.tree)).dump(), c.out) << c.tree;
}

TEST(DataSnapshot, ChildrenComeInKeyOrderOrInTheQuerysOrder) {
    // Integer keys go by value, so "2" comes before "10", which plain text order would turn round.
    DataSnapshot plain("board", Json::parse(R"({"b":1,"10":2,"2":3,"a":4})"));
    std::vector<std::string> keys;
    for (auto& c : plain.Children()) keys.push_back(c.Key());
    EXPECT_EQ(keys, (std::vector<std::string>{"2", "10", "a", "b"}));
    // The third argument gives the children's order and wins over the key order, which would put
    // "a" first.
    DataSnapshot queried("board", Json::parse(R"({"b":1,"a":4})"), {"b", "a"});
    keys.clear();
    for (auto& c : queried.Children()) keys.push_back(c.Key());
    EXPECT_EQ(keys, (std::vector<std::string>{"b", "a"}));
    EXPECT_EQ(queried.Child("a").GetRawJsonValue(), "4");
    EXPECT_FALSE(queried.Child("zz").Exists());
    // A child that is not there gives empty text, not "null".
    EXPECT_EQ(queried.Child("zz").GetRawJsonValue(), "");
    // ValueAsText gives the bare string, without the quotes its JSON form would have.
    EXPECT_EQ(DataSnapshot("id", "u1").ValueAsText(), "u1");
}

}  // namespace
}  // namespace engine::online
