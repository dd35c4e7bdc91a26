/*
 * Runs BeatmapNumber's parsers over tables of texts and expected values, where nullopt means the
 * text is refused. Blanks around a number and one leading sign are accepted; anything left over
 * after the number refuses the whole text. The reals are read under a changed process locale,
 * which is put back at the end.
 */
#include <gtest/gtest.h>

#include <clocale>
#include <optional>

#include "gameplay/music/BeatmapNumber.h"

namespace Music {
namespace {

TEST(BeatmapNumber, Integers) {
    // The lowest value is written as -2147483647 - 1 because 2147483648 does not fit an int
    // literal. The texts one step beyond either end must be refused, not wrapped or clamped.
    const struct {
        const char* text;
        std::optional<int32_t> value;
    } cases[] = {
        {"0", 0},
        {"-12", -12},
        {"+12", 12},
        {" \t42 ", 42},
        {"2147483647", 2147483647},
        {"-2147483648", -2147483647 - 1},
        {"2147483648", std::nullopt},
        {"-2147483649", std::nullopt},
        {"", std::nullopt},
        {"  ", std::nullopt},
        {"+", std::nullopt},
        {"-", std::nullopt},
        {"+-1", std::nullopt},
        {"++1", std::nullopt},
        {"1 2", std::nullopt},
        {"1.0", std::nullopt},
        {"1e3", std::nullopt},
        {"0x10", std::nullopt},
        {"12a", std::nullopt},
    };
    for (const auto& c : cases) EXPECT_EQ(BeatmapNumber::ParseInt(c.text), c.value) << '"' << c.text << '"';
}

TEST(BeatmapNumber, RealsAreLocaleFree) {
    // A decimal comma locale must not change how "1.5" reads; setlocale is allowed to fail when
    // the locale is not installed, the cases still hold.
    const char* old = std::setlocale(LC_ALL, nullptr);
    // Copied at once, since a later setlocale call may overwrite the string that the pointer
    // refers to.
    const std::string saved = old ? old : "C";
    std::setlocale(LC_ALL, "de_DE.UTF-8");
    const struct {
        const char* text;
        std::optional<double> value;
    } cases[] = {
        {"1.5", 1.5},          {"-1.5", -1.5},          {"+1.5", 1.5},           {" .5 ", 0.5},
        {"5.", 5.0},           {"-.25", -0.25},         {"+.25", 0.25},          {"1e3", 1000.0},
        {"2E-2", 0.02},        {"1,5", std::nullopt},   {"inf", std::nullopt},   {"-Infinity", std::nullopt},
        {"nan", std::nullopt}, {"1e999", std::nullopt}, {"0x1p3", std::nullopt}, {"", std::nullopt},
        {".", std::nullopt},   {"+-1", std::nullopt},
    };
    for (const auto& c : cases)
        EXPECT_EQ(BeatmapNumber::ParseDouble(c.text), c.value) << '"' << c.text << '"';
    EXPECT_EQ(BeatmapNumber::ParseFloat("127.5"), 127.5f);
    EXPECT_EQ(BeatmapNumber::ParseFloat("1e39"), std::nullopt);  // beyond a 32-bit real
    // The same text is a valid double, so the refusal above comes from the range of float and not
    // from the spelling.
    EXPECT_TRUE(BeatmapNumber::ParseDouble("1e39").has_value());
    // The locale belongs to the whole process, so leaving it changed would reach the tests that
    // run afterwards.
    std::setlocale(LC_ALL, saved.c_str());
}

}  // namespace
}  // namespace Music
