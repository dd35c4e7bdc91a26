/*
 * Pins down what SafeJson promises: broken, trailing or too deeply nested input gives a false
 * result plus a reason, and dumping copes with text that is not valid UTF-8.
 */
#include <gtest/gtest.h>

#include "engine/data/SafeJson.h"

namespace engine {
namespace {

// Nested(2) is "[[]]", so the depth is the number of brackets open at once.
std::string Nested(int depth) { return std::string(size_t(depth), '[') + std::string(size_t(depth), ']'); }

TEST(Json, ParsesAndReportsErrorsWithoutThrowing) {
    std::string error;
    auto v = SafeJson::Parse("{\"message\":\"https://cfg.example.test/a.json\",\"n\":5}", &error);
    ASSERT_TRUE(v) << error;
    EXPECT_EQ((*v)["message"], "https://cfg.example.test/a.json");
    EXPECT_EQ((*v)["n"], 5);

    // In the sixth text C3 opens a two-byte UTF-8 sequence, which 28 cannot continue.
    for (const char* bad : {"", "{", "{\"a\":}", "[1,]", "nul", "\"\xC3\x28\"", "{} trailing"}) {
        EXPECT_FALSE(SafeJson::Parse(bad, &error)) << bad;
        EXPECT_NE(error.find("json: "), std::string::npos) << bad;
    }
}

TEST(Json, RefusesNestingDeeperThanTheLimit) {
    std::string error;
    EXPECT_TRUE(SafeJson::Parse(Nested(SafeJson::kDefaultMaxDepth), &error)) << error;
    EXPECT_FALSE(SafeJson::Parse(Nested(SafeJson::kDefaultMaxDepth + 1), &error));
    EXPECT_NE(error.find("nested deeper than 64"), std::string::npos) << error;
    EXPECT_FALSE(SafeJson::Parse(Nested(100000), &error));
    // Three containers are open at the inner array, one more than the limit of 2 passed here.
    EXPECT_FALSE(SafeJson::Parse("{\"a\":{\"b\":[]}}", &error, 2));
    // Brackets inside strings, escaped quotes included, are text.
    EXPECT_TRUE(SafeJson::Parse("[\"[[[[\\\"[[[[\"]", &error, 1)) << error;
}

TEST(Json, DumpNeverThrowsAndKeepsOrderWhenAsked) {
    nlohmann::json v = {{"name", std::string("bad \xFF byte")}};
    std::string text;
    EXPECT_NO_THROW(text = SafeJson::Dump(v));
    EXPECT_EQ(text, "{\"name\":\"bad \xEF\xBF\xBD byte\"}");

    // A plain nlohmann::json would sort the keys; ordered_json keeps b before a.
    auto ordered = SafeJson::Parse<nlohmann::ordered_json>("{ \"b\": 1, \"a\": [true, null] }");
    ASSERT_TRUE(ordered);
    EXPECT_EQ(SafeJson::Dump(*ordered), "{\"b\":1,\"a\":[true,null]}");
}

}  // namespace
}  // namespace engine
