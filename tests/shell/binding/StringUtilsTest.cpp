/*
 * Checks the text and number helpers on plain strings and numbers, without a node tree. Most tests
 * run a table of inputs and expected outputs in a loop, with a trace that names the failing row.
 * The locale tests switch a process-wide locale, run one shared set of checks under it and then
 * put the previous locale back, so that other tests are not affected.
 */
#include <gtest/gtest.h>

#include <climits>
#include <clocale>
#include <locale>
#include <string>

#include "shell/binding/ContextUtils.h"
#include "shell/binding/NumberFormat.h"
#include "shell/binding/StringUtils.h"

namespace {

// Specifiers are read from left to right, each working on the result of the one before: "|1U" on
// "one:two:three" picks "two", then gives "TWO". Text that does not parse as a number passes
// through the numeric specifiers unchanged.
TEST(StringUtilsTest, FormatSpecifiers) {
    struct Case {
        const char* text;
        const char* format;
        const char* out;
    };
    // Order and rounding decide many rows. "%," scales 0.25 first and then rounds to a whole
    // number, giving 25. "F" rounds 42.6 to 43%, while "I" cuts -7.9 to -7%. "i" gives one minus
    // the value, and "|5" past the last part gives empty text.
    const Case cases[] = {
        // "," : "N0"
        {"1200", ",", "1,200"},
        {"1234567", ",", "1,234,567"},
        {"-1234.5", ",", "-1,235"},
        {"3000000000", ",", "3,000,000,000"},  // too big for an int: read as a float
        {" 42 ", ",", "42"},
        {"abc", ",", "abc"},
        {"", ",", ""},
        {"  ", ",", "  "},
        // "%"
        {"0.25", "%,", "25"},
        {"0.25", "%", "25.00001"},
        {"-0.5", "%", "-50.00001"},
        {"0", "%", "0"},
        {"x", "%", "x"},
        // "F" and "I"
        {"42.6", "F", "43%"},
        {"-12", "F", "-12%"},
        {"1234.6", "F", "1,235%"},
        {"-0.5", "I", "0%"},
        {"-7.9", "I", "-7%"},
        {"x", "F", "x"},
        // "|"
        {"one:two:three", "|1", "two"},
        {"one:two:three", "|5", ""},
        {"one:two:three", "|1U", "TWO"},
        {"one:two:three", "|", "one"},
        {"", "|1", ""},
        // "a", "i", "f", "U", "l"
        {"-3.5", "a", "3.5"},
        {"0.25", "i", "0.75"},
        {"x", "a", "x"},
        {"Hello big World", "f", "Hello"},
        {"Hello", "f", "Hello"},
        {"Hello World", "U", "HELLO WORLD"},
        {"Hello World", "l", "hello world"},
        {"привет ёж", "U", "ПРИВЕТ ЁЖ"},
        {"Đường phố", "U", "ĐƯỜNG PHỐ"},
        {"ÉCOLE ÀÇŒ", "l", "école àçœ"},
        {"straße", "U", "STRAßE"},
        // "R"
        {"a.b.c", "R.,", "a,b,c"},
        {"1 000", "R _", "1_000"},
        {"a-b", "R-é", "aéb"},
        {"abc", "R", "abc"},
        {"abc", "Ra", "abc"},
        // "/"
        {"{0} of {1}", "/(3,5)", "3 of 5"},
        {"{0}", "/(a)U", "A"},  // reading goes on after the ")"
        {"[{0,4}|{0,-4}]", "/(ab)", "[  ab|ab  ]"},
        {"{{{0}}}", "/(x)", "{x}"},
        {"{0:00}", "/(7)", "7"},  // text arguments take no number format
        {"{1}", "/(a)", "{1}"},   // names an argument that was not given
        {"{0", "/(a)", "{0"},
        {"x", "/(a", "x"},
        {"x", "/U", "X"},
        // other characters are skipped
        {"Text", "E=zzz", "Text"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.text) + " with " + c.format);
        EXPECT_EQ(StringUtils::ProcessTextFormat(c.text, c.format), c.out);
    }
}

TEST(StringUtilsTest, DefaultValues) {
    struct Case {
        const char* format;
        const char* value;  // null: no default
    };
    // A default starts after "E=" and runs to the next "E" or the end, so "aEb" yields "a". "E="
    // is an empty default, which differs from having none, and in "EE=x" the first "E" lacks its
    // "=" so there is none.
    const Case cases[] = {
        {"E=0", "0"},   {",E=Unknown", "Unknown"}, {"E=", ""}, {"E=aEb", "a"}, {"", nullptr}, {",", nullptr},
        {"E", nullptr}, {"EE=x", nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.format);
        auto v = StringUtils::ExtractDefaultValue(c.format);
        ASSERT_EQ(v.has_value(), c.value != nullptr);
        // Rows without a default have a null c.value, and comparing a std::string with a null
        // pointer is undefined, so they stop at the check above.
        if (v) {
            EXPECT_EQ(*v, c.value);
        }
    }
}

TEST(StringUtilsTest, NumberFormats) {
    EXPECT_EQ(StringUtils::FormatPercentageStrInt(-7), "-7%");
    // INT_MIN has no positive counterpart in an int, so code that negates the number before
    // grouping its digits would overflow here.
    EXPECT_EQ(StringUtils::FormatPercentageStrInt(INT_MIN), "-2,147,483,648%");
    EXPECT_EQ(StringUtils::FormatPercentageStrFloat(1234.6f), "1,235%");
    EXPECT_EQ(StringUtils::FormatNumberPlacesStr("1234567"), "1,234,567");
    EXPECT_EQ(StringUtils::FormatNumberPlacesStr("abc"), "abc");
    EXPECT_EQ(StringUtils::FormatNumberStr("1234.5", 2), "1,234.50");
    EXPECT_EQ(StringUtils::FormatNumberStr("x", 2), "x");
    EXPECT_EQ(StringUtils::FormatPercentageStrInt("1e12"), "2,147,483,647%");  // saturated, not undefined
}

TEST(NumberFormatTest, GeneralForms) {
    struct FloatCase {
        float v;
        const char* out;
    };
    // A float shows at most seven significant digits, so 12345678 becomes 1.234568E+07 while
    // 1234567 stays plain. Small values change to an exponent between 0.0001 and 0.00001, and
    // negative zero loses its sign.
    const FloatCase floats[] = {
        {0.25f, "0.25"},     {25.00001f, "25.00001"}, {1.0f / 3.0f, "0.3333333"},
        {100.0f, "100"},     {1234567.0f, "1234567"}, {12345678.0f, "1.234568E+07"},
        {0.0001f, "0.0001"}, {0.00001f, "1E-05"},     {-2.5f, "-2.5"},
        {-0.0f, "0"},        {1e20f, "1E+20"},
    };
    for (const FloatCase& c : floats) {
        SCOPED_TRACE(c.out);
        EXPECT_EQ(NumberFormat::General(c.v), c.out);
    }
    EXPECT_EQ(NumberFormat::General(0.1), "0.1");
    // Doubles get fifteen digits: this number has exactly fifteen and stays plain, while 1e15
    // needs sixteen and takes an exponent.
    EXPECT_EQ(NumberFormat::General(123456789012345.0), "123456789012345");
    EXPECT_EQ(NumberFormat::General(1e15), "1E+15");
}

TEST(NumberFormatTest, GroupedNumbersRoundHalfAwayFromZero) {
    struct Case {
        double v;
        int places;
        const char* out;
    };
    // 2.5 and 0.125 are exact in binary, so they are true ties: rounding to even would give 2 and
    // 0.12. 999999.96 carries into a new group, -0.4 must not print as "-0", and 1e21 is too large
    // for a 64-bit integer.
    const Case cases[] = {
        {2.5, 0, "3"},
        {-2.5, 0, "-3"},
        {0.5, 0, "1"},
        {-0.4, 0, "0"},
        {0.125, 2, "0.13"},
        {1234.5678, 2, "1,234.57"},
        {999.5, 0, "1,000"},
        {999999.96, 1, "1,000,000.0"},
        {1e21, 0, "1,000,000,000,000,000,000,000"},
        {12, 3, "12.000"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.out);
        EXPECT_EQ(NumberFormat::Number(c.v, c.places), c.out);
    }
}

// A locale whose numbers use "," before the decimals and "." between groups.
struct CommaDecimals : std::numpunct<char> {
    char do_decimal_point() const override { return ','; }
    char do_thousands_sep() const override { return '.'; }
    // The string holds one char with the value 3, not the digit "3", and means groups of three
    // digits.
    std::string do_grouping() const override { return "\3"; }
};

// Called while a comma-decimal locale is active. "0,5" has to be refused even there, and "0.5" has
// to parse.
void ExpectLocaleFreeNumbers() {
    EXPECT_EQ(NumberFormat::General(0.25f), "0.25");
    EXPECT_EQ(NumberFormat::Number(1234.5, 1), "1,234.5");
    EXPECT_EQ(NumberFormat::ParseFloat("0.5"), 0.5f);
    EXPECT_FALSE(NumberFormat::ParseFloat("0,5"));
    EXPECT_EQ(StringUtils::ProcessTextFormat("0.25", "%,"), "25");
    EXPECT_EQ(StringUtils::ProcessTextFormat("1234.6", "F"), "1,235%");
}

TEST(NumberFormatTest, TheGlobalLocaleChangesNothing) {
    // The locale object owns the facet made with new and deletes it, so no delete is needed. A
    // locale built this way has no name, so the C locale need not follow it; the next test sets
    // that one directly.
    std::locale previous = std::locale::global(std::locale(std::locale::classic(), new CommaDecimals));
    ExpectLocaleFreeNumbers();
    std::locale::global(previous);
}

TEST(NumberFormatTest, TheCLocaleChangesNothing) {
    // A null argument only asks for the current setting. The answer is copied into a string
    // because later setlocale calls may overwrite the returned buffer.
    std::string previous = std::setlocale(LC_ALL, nullptr);
    const char* found = nullptr;
    // Locale names differ between systems. The first one that setlocale accepts is already active
    // when the loop ends.
    for (const char* name : {"de_DE.UTF-8", "de_DE.utf8", "fr_FR.UTF-8", "ru_RU.UTF-8"})
        if (std::setlocale(LC_ALL, name)) {
            found = name;
            break;
        }
    if (!found || std::string(std::localeconv()->decimal_point) != ",") {
        // GTEST_SKIP returns from the test, so the locale has to be restored before it.
        std::setlocale(LC_ALL, previous.c_str());
        GTEST_SKIP() << "no comma-decimal C locale is installed";
    }
    ExpectLocaleFreeNumbers();
    std::setlocale(LC_ALL, previous.c_str());
}

TEST(ContextUtilsTest, KeysOfATemplate) {
    // A repeated key is listed once, in order of first appearance. The empty "[]" and the unclosed
    // "[d" give no key, and specifiers stay part of theirs, as in "c:,".
    EXPECT_EQ(ContextUtils::GetUniqueKeysFromContextString("[a] and [b] and [a] [] [c:,] [d"),
              (std::vector<std::string>{"a", "b", "c:,"}));
    std::vector<std::string> keys{"b"};
    // This overload adds to the list it is given: "b" is already there, so only "a" is appended.
    ContextUtils::GetUniqueKeysFromContextString("[a][b]", keys);
    EXPECT_EQ(keys, (std::vector<std::string>{"b", "a"}));

    struct Case {
        const char* in;
        const char* out;
    };
    // Brackets come off only when the text starts with "[" and a "]" follows. The first "]" ends
    // the key, so "[a]b]" gives "a".
    const Case cases[] = {{"[lang]", "lang"}, {"[a]b]", "a"},   {"[", "["},
                          {"[]", ""},         {"x[a]", "x[a]"}, {"", ""}};
    for (const Case& c : cases) EXPECT_EQ(ContextUtils::RemoveContextStringBrackets(c.in), c.out) << c.in;
}

}  // namespace
