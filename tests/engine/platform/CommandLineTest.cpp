/*
 * Feeds made-up argument lists to CommandLine and checks which values its number readers accept.
 * Each case steps onto the option with Next and then reads the value after it with Whole or
 * Number.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/platform/CommandLine.h"

namespace {

// The arguments after the program's name, read as an option and its value.
struct Args {
    // The name goes in before the pointers are taken, because the insert moves the strings. A copy
    // of an Args would keep pointers into the original's text.
    explicit Args(std::vector<std::string> a) : text(std::move(a)) {
        text.insert(text.begin(), "program");
        for (std::string& s : text) argv.push_back(s.data());
    }
    // The pointers belong to this object, so the tests keep it in a variable for as long as they
    // use the line.
    engine::CommandLine Line() { return engine::CommandLine(static_cast<int>(argv.size()), argv.data()); }
    std::vector<std::string> text;
    std::vector<char*> argv;
};

TEST(CommandLineTest, ANumberIsTheWholeOfItsArgumentWithinItsRange) {
    struct Case {
        std::vector<std::string> args;
        bool ok;
        long want;
    };
    // Text left over after the digits spoils the number, but spaces around it do not. The lone
    // option covers a value that is missing altogether.
    const Case cases[] = {
        {{"--frames", "120"}, true, 120}, {{"--frames", "0"}, true, 0},   {{"--frames", "12x"}, false, 0},
        {{"--frames", "-3"}, false, 0},   {{"--frames", ""}, false, 0},   {{"--frames"}, false, 0},
        {{"--frames", "1e3"}, false, 0},  {{"--frames", " 7 "}, true, 7},
    };
    for (const Case& c : cases) {
        Args args(c.args);
        engine::CommandLine line = args.Line();
        std::string_view option;
        ASSERT_TRUE(line.Next(option));
        long frames = -1;
        EXPECT_EQ(line.Whole(frames), c.ok) << c.args.size() << " arguments, value " << c.args.back();
        if (c.ok) {
            EXPECT_EQ(frames, c.want);
        }
    }
}

TEST(CommandLineTest, NumbersOutsideTheirRangeOrNotFiniteAreRefused) {
    struct Case {
        const char* value;
        bool ok;
    };
    // 9 and 1001 lie just outside the limits of 10 and 1000 passed below.
    for (const Case& c : {Case{"60", true}, Case{"9", false}, Case{"1001", false}, Case{"60.5", false}}) {
        Args args({"--fps", c.value});
        engine::CommandLine line = args.Line();
        std::string_view option;
        ASSERT_TRUE(line.Next(option));
        int fps = 0;
        EXPECT_EQ(line.Whole(fps, 10, 1000), c.ok) << c.value;
    }
    // Comparisons with nan are false, so a test for too small or too large alone would let it
    // through.
    for (const Case& c : {Case{"8", true}, Case{"0.25", true}, Case{"-1", false}, Case{"nan", false},
                          Case{"inf", false}, Case{"8s", false}}) {
        Args args({"--shot-time", c.value});
        engine::CommandLine line = args.Line();
        std::string_view option;
        ASSERT_TRUE(line.Next(option));
        double t = 0;
        EXPECT_EQ(line.Number(t, 0, 1e9), c.ok) << c.value;
    }
}

}  // namespace
