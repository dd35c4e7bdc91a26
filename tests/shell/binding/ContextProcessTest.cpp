#include <gtest/gtest.h>

#include <string>

#include "BindingTest.h"
#include "engine/core/Log.h"
#include "shell/binding/Context.h"

namespace {

using bindingtest::TreeTest;
using engine::LogCapture;
using engine::LogLevel;

class ProcessTest : public TreeTest {
protected:
    void SetUp() override {
        TreeTest::SetUp();
        root()->SetData("/game.coin", 1200);
        root()->SetData("/ratio", 0.25f);
        root()->SetData("/a.x", 5);
        root()->SetData("/b", "x");
        root()->SetData("/shop.item.price", 1234567);
        root()->SetData("/shop.item.name", "Wheel");
        root()->SetData("/name", "Bob");
        root()->SetData("/greet", "Hello [/name]");
        root()->SetData("/s.TITLE", "Best: [/scratch.score:,]");
        root()->SetData("/words", "one:two:three");
        root()->SetData("/fmt", "{0} of {1}");
        root()->SetData("/printf", "%s%n%d {0}");
        root()->SetData("/half", "1.5");
        root()->SetData("/comma", "1,5");
        root()->SetData("/big", 1234.5f);
    }
};

TEST_F(ProcessTest, Templates) {
    struct Case {
        const char* tmpl;
        const char* out;
        bool error;
    };
    const Case cases[] = {
        {"[/game.coin:,]", "1,200", false},
        {"[/game.coin]", "1200", false},
        {"Coins: [/game.coin] left", "Coins: 1200 left", false},
        {"no markers", "no markers", false},
        {"[/missing]", " ", true},
        {"a[/missing]b", "a b", true},
        {"[/missing:E=0]", "0", false},
        {"[/missing:E=Unknown]", "UNKNOWN", false},
        {"[/name:E=Unknown]", "BOB", false},  // the default's letters are specifiers too
        {"[/a.[/b]]", "5", false},
        {"[price@/shop.item:,]", "1,234,567", false},
        {"[name@/shop.item] [/game.coin]", "Wheel 1200", false},
        {"[price@/nowhere]", " ", true},
        {"[/greet]", "Hello Bob", false},
        {"[/ratio]", "0.25", false},
        {"[/ratio:%,]", "25", false},
        {"[/words:|1U]", "TWO", false},
        {"unclosed [/name", "unclosed [/name", false},
        {"stray ] and [/name]", "stray ] and Bob", false},
        // A "[" that is only text keeps the text as it stands, in every round.
        {"[[/name]", "[[/name]", false},
        {"a [ b [/name]", "a [ b [/name]", false},
        {"[/fmt:/(3,5)]", "3 of 5", false},
        // A failure before an "@" marker that resolves stays a failure, and one
        // inside it reaches the whole expansion.
        {"[/missing][name@/shop.item]", " Wheel", true},
        {"[name@/shop.item][/missing]", "Wheel ", true},
        {"[nothing@/shop.item] [/name]", "  Bob", true},
        {"[nothing@/shop.item:E=-]", "-", false},
        // A "]" before a marker is text, wherever it stands.
        {"]]] [/name] ]", "]]] Bob ]", false},
        {"] [/missing]", "]  ", true},
        // Composite formats substitute the placeholders themselves.
        {"[/printf:/(x)]", "%s%n%d x", false},
        {"[/fmt:/(%s,%n)]", "%s of %n", false},
        // Numbers in values read with "." whatever the display format prints.
        {"[/half:a]", "1.5", false},
        {"[/half:,]", "2", false},
        {"[/comma:a]", "1,5", false},
        {"[/comma:,]", "1,5", false},
        {"[/big:,]", "1,235", false},
        {"[/big]", "1234.5", false},
    };
    LogCapture log;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.tmpl);
        bool hasError = !c.error;
        EXPECT_EQ(root()->Process(c.tmpl, hasError), c.out);
        EXPECT_EQ(hasError, c.error);
    }
    EXPECT_EQ(log.Count(LogLevel::Error), 0u);
}

TEST_F(ProcessTest, MarkersReadFromTheContextAsked) {
    auto item = root()->Exists("shop.item");
    EXPECT_EQ(item->Process("[name] costs [price:,] of [/game.coin]"), "Wheel costs 1,234,567 of 1200");
    root()->Scratch->SetData("score", 4321);
    EXPECT_EQ(root()->Scratch->Process("[/s.TITLE]"), "Best: 4,321");
    EXPECT_EQ(item->ProcessOrElse("[price]", -1), 1234567);
    EXPECT_EQ(item->ProcessOrElse("[name]", -1), -1);
}

TEST_F(ProcessTest, NestedRoundsStopAfterDepthTen) {
    // k0 -> k1 -> ... -> kN, where kN holds the text "end": reading kN's text takes N
    // nested rounds, and rounds 0 to 10 run.
    auto chain = [&](int n) {
        for (int i = 0; i < n; i++)
            root()->SetData("k" + std::to_string(i), "[/k" + std::to_string(i + 1) + "]");
        root()->SetData("k" + std::to_string(n), "end");
    };
    LogCapture log;
    chain(10);
    EXPECT_EQ(root()->Process("[/k0]"), "end");
    EXPECT_EQ(log.Count(LogLevel::Error), 0u);

    chain(11);
    EXPECT_EQ(root()->Process("[/k0]"), "");
    ASSERT_EQ(log.Count(LogLevel::Error), 1u);
    EXPECT_EQ(log.Lines()[0].text, "Process has recursed too many times, current string: [/k11]");
}

TEST_F(ProcessTest, SelfReferenceEndsWithTheEmptyTextAndOneErrorLine) {
    root()->SetData("loop", "[/loop]");
    LogCapture log;
    bool hasError = true;
    EXPECT_EQ(root()->Process("[/loop]", hasError), "");
    EXPECT_FALSE(hasError);
    ASSERT_EQ(log.Count(LogLevel::Error), 1u);
    EXPECT_EQ(log.Lines()[0].text, "Process has recursed too many times, current string: [/loop]");
}

TEST_F(ProcessTest, ATextThatNamesItselfManyTimesStaysBounded) {
    // Each round would multiply the work by eight: 8^11 markers without a bound.
    root()->SetData("boom", "[/boom][/boom][/boom][/boom][/boom][/boom][/boom][/boom]");
    LogCapture log;
    EXPECT_EQ(root()->Process("[/boom]"), "");
    EXPECT_TRUE(log.Contains("Process has expanded too many markers"));
    EXPECT_LT(log.Count(LogLevel::Error), 5000u);
}

TEST_F(ProcessTest, AnExpansionIsCutAtTheLengthCap) {
    const size_t cap = Context::PROCESS_MAX_LENGTH;
    struct Case {
        const char* name;
        std::string value;  // stored under /v, then "[/v]" is expanded
        size_t length;      // of the result
    };
    // A text that doubles at every round: its 2^9 copies of 1 KB pass the cap long
    // before the nesting limit would end it.
    root()->SetData("/d", std::string(1024, 'x') + "[/d][/d]");
    const Case cases[] = {
        {"just under", std::string(cap - 4, 'a'), cap - 4},
        {"exactly", std::string(cap, 'a'), cap},
        {"one leaf over", std::string(cap + 10, 'a'), cap},
        {"a padded composite", "{0,999999}", 10},  // the format is refused, the text stays
        {"doubling", "[/d]", cap},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        root()->SetData("/v", c.value);
        std::string tmpl = c.name == std::string("a padded composite") ? "[/v:/(a)]" : "[/v]";
        LogCapture log;
        std::string out = root()->Process(tmpl);
        EXPECT_EQ(out.size(), c.length);
        if (c.name != std::string("doubling")) {
            EXPECT_LE(log.Count(LogLevel::Error), 1u);
        }
        EXPECT_EQ(log.Contains("Process has expanded past 65536 characters"),
                  c.length == cap && c.value.size() != cap);
    }
}

TEST_F(ProcessTest, TheCapCutsBetweenCharacters) {
    // "é" is two bytes: a cut inside it keeps the whole characters before it.
    std::string text = "a";
    while (text.size() < Context::PROCESS_MAX_LENGTH + 8) text += "é";
    root()->SetData("/v", text);
    LogCapture log;
    std::string out = root()->Process("[/v]");
    EXPECT_EQ(out.size(), Context::PROCESS_MAX_LENGTH - 1);
    EXPECT_EQ(out.back(), "é"[1]);
}

TEST_F(ProcessTest, AMarkerBuiltFromAnExpandedValueIsExpandedInTheNextRound) {
    root()->SetData("key", "name");
    root()->SetData("open", "[");
    EXPECT_EQ(root()->Process("[/[key]]"), "Bob");  // nested: inner first, then outer
    EXPECT_EQ(root()->Process("[/open]/name]"), "Bob");
    EXPECT_EQ(root()->Process("[/open]/name] and [/name]"), "Bob and Bob");
}

}  // namespace
