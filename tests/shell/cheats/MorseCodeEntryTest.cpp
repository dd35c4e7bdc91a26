#include <gtest/gtest.h>

#include <string>

#include "shell/cheats/MorseCodeEntry.h"

namespace {

// Taps the symbols of one letter, then waits the given time in frames of 0.1 s; returns how
// many frames reported the code as completed.
int TapLetter(MorseCodeEntry& e, const std::string& symbols, std::string_view code, float pause = 0.6f) {
    for (char s : symbols) e.AddCheatSignal(s);
    int matches = 0;
    for (float t = 0; t < pause - 1e-4f; t += 0.1f) matches += e.Step(0.1f, code) ? 1 : 0;
    return matches;
}

TEST(MorseCodeEntryTest, TheTableIsTheInternationalCodeOfLettersAndDigits) {
    const auto& map = MorseCodeEntry::MorseCodeMap();
    EXPECT_EQ(map.size(), 36u);
    EXPECT_EQ(map.at("01"), 'a');
    EXPECT_EQ(map.at("1000"), 'b');
    EXPECT_EQ(map.at("1100"), 'z');
    EXPECT_EQ(map.at("01111"), '1');
    EXPECT_EQ(map.at("11111"), '0');
    EXPECT_EQ(map.at("00011"), '3');
}

TEST(MorseCodeEntryTest, AFullCodeMatchesOnceHalfASecondAfterItsLastLetter) {
    MorseCodeEntry e;
    const std::string code = "sos";
    EXPECT_EQ(TapLetter(e, "000", code), 0);
    EXPECT_EQ(e.CurrentWord(), "s");
    EXPECT_EQ(TapLetter(e, "111", code), 0);
    EXPECT_EQ(e.CurrentWord(), "so");
    for (char s : std::string("000")) e.AddCheatSignal(s);
    EXPECT_FALSE(e.Step(0.4f, code));  // the letter is not over yet
    EXPECT_TRUE(e.Step(0.1f, code));
    EXPECT_TRUE(e.CurrentWord().empty());
    EXPECT_TRUE(e.CurrentSignal().empty());
    EXPECT_FALSE(e.Step(1.0f, code));  // nothing new afterwards
}

TEST(MorseCodeEntryTest, MistakesDropTheWholeWord) {
    struct Case {
        const char* name;
        std::string second;  // symbols of the second letter of "ab"
    };
    for (const Case& c : {Case{"wrong letter", "0"}, Case{"unknown signal", "0011"}}) {
        SCOPED_TRACE(c.name);
        MorseCodeEntry e;
        EXPECT_EQ(TapLetter(e, "01", "ab"), 0);
        EXPECT_EQ(e.CurrentWord(), "a");
        EXPECT_EQ(TapLetter(e, c.second, "ab"), 0);
        EXPECT_TRUE(e.CurrentWord().empty());
        EXPECT_TRUE(e.CurrentSignal().empty());
    }
    // Six symbols in one letter clear everything at once, before any pause.
    MorseCodeEntry e;
    TapLetter(e, "01", "ab");
    for (char s : std::string("010101")) e.AddCheatSignal(s);
    EXPECT_TRUE(e.CurrentWord().empty());
    EXPECT_TRUE(e.CurrentSignal().empty());
}

TEST(MorseCodeEntryTest, ALongerWordOrAnEmptyCodeNeverMatches) {
    MorseCodeEntry e;
    EXPECT_EQ(TapLetter(e, "0", ""), 0);
    EXPECT_TRUE(e.CurrentWord().empty());
    EXPECT_EQ(TapLetter(e, "0", "e"), 1);
    EXPECT_EQ(TapLetter(e, "1", "E"), 0);  // exact and case-sensitive
}

TEST(MorseCodeEntryTest, APauseBetweenLettersKeepsTheLettersEntered) {
    MorseCodeEntry e;
    TapLetter(e, "01", "ab");
    EXPECT_FALSE(e.Step(5.0f, "ab"));
    EXPECT_EQ(e.CurrentWord(), "a");
    EXPECT_EQ(TapLetter(e, "1000", "ab"), 1);
}

}  // namespace
