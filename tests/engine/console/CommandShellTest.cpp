/*
 * Feeds whole input lines to a CommandShell and checks what reaches a command's handler or which
 * error comes back. The fixture registers four commands whose handlers write their typed arguments
 * into one shared list, so a run is judged by that text as well as by the result. The second test
 * offers malformed commands to the same shell and expects the four to stay as they were.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/console/CommandShell.h"

namespace {

using engine::ArgType;
using engine::CommandArg;
using engine::CommandShell;

// A shell with a command of each kind of bounds; runs record what the handler was given.
struct ShellFixture : ::testing::Test {
    CommandShell shell;
    std::vector<std::string> calls;

    void SetUp() override {
        // The returned handler copies name, because the parameter is a reference that need not
        // live until a command runs. It keeps this to reach calls, so the handlers must not run
        // after the fixture is gone.
        auto record = [this](const std::string& name) {
            return [this, name](std::span<const CommandArg> args) {
                std::string s = name;
                for (const CommandArg& a : args) {
                    s += " ";
                    // A letter for the type goes before the value, so the text also shows how an
                    // argument was parsed: coins 25 gives i25, not s25. std::to_string prints six
                    // decimals, hence f1.500000 for 1.5.
                    switch (a.type) {
                        case ArgType::Int:
                            s += "i" + std::to_string(a.intValue);
                            break;
                        case ArgType::Float:
                            s += "f" + std::to_string(a.floatValue);
                            break;
                        case ArgType::Bool:
                            s += a.boolValue ? "btrue" : "bfalse";
                            break;
                        case ArgType::String:
                            s += "s" + a.text;
                            break;
                    }
                }
                calls.push_back(s);
            };
        };
        ASSERT_TRUE(shell.AddCommand({"next", "Go to next level", 0, 0, {}, record("next")}));
        ASSERT_TRUE(
            shell.AddCommand({"speed", "Set speed", 1, 2, {ArgType::Float, ArgType::Bool}, record("speed")}));
        ASSERT_TRUE(shell.AddCommand({"coins", "Add coins", 1, 1, {ArgType::Int}, record("coins")}));
        // No types are listed although up to three arguments are allowed; the cases below expect
        // such arguments to arrive as strings.
        ASSERT_TRUE(shell.AddCommand({"say", "Say", 1, 3, {}, record("say")}));
    }
};

TEST_F(ShellFixture, RunsOnlyLinesThatFitTheCommandsBounds) {
    struct Case {
        std::string line;
        bool ran;
        std::string call;   // what the handler saw, when it ran
        std::string error;  // a fragment of the error, when it did not
    };
    // Where ran is false and the error is empty, the line is blank and must be ignored without
    // complaint. The last line is four bytes over the limit: the word say and its space come
    // before kMaxLineBytes letters.
    const std::vector<Case> cases = {
        {"next", true, "next", ""},
        {"  next  ", true, "next", ""},
        {"next 1", false, "", "takes 0 argument(s), got 1"},
        {"Next", false, "", "Unknown command: Next"},
        {"nope", false, "", "Unknown command"},
        {"", false, "", ""},
        {"   ", false, "", ""},
        {"coins 25", true, "coins i25", ""},
        {"coins -3", true, "coins i-3", ""},
        {"coins", false, "", "takes 1 argument(s), got 0"},
        {"coins 2.5", false, "", "argument 1 must be a whole number"},
        {"coins 12abc", false, "", "whole number"},
        {"coins 99999999999999999999999", false, "", "whole number"},
        {"speed 1.5", true, "speed f1.500000", ""},
        {"speed 2 true", true, "speed f2.000000 btrue", ""},
        {"speed 2 yes", false, "", "argument 2 must be true or false"},
        {"speed nan", false, "", "must be a number"},
        {"speed inf", false, "", "must be a number"},
        {"speed 1 0 extra", false, "", "takes 1 to 2 argument(s), got 3"},
        {"say \"hello world\" x", true, "say shello world sx", ""},
        {"say \"\"", true, "say s", ""},
        {"say \"open", false, "", "Unclosed quote"},
        {"say " + std::string(CommandShell::kMaxLineBytes, 'a'), false, "", "Line too long"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        calls.clear();
        CommandShell::Result r = shell.Run(c.line);
        EXPECT_EQ(r.ran, c.ran);
        if (c.ran) {
            ASSERT_EQ(calls.size(), 1u);
            EXPECT_EQ(calls[0], c.call);
        } else {
            EXPECT_TRUE(calls.empty());
            // A search for an empty fragment succeeds in any text, so the absence of an error
            // needs a check of its own.
            if (c.error.empty())
                EXPECT_TRUE(r.error.empty()) << r.error;
            else
                EXPECT_NE(r.error.find(c.error), std::string::npos) << r.error;
        }
    }
}

TEST_F(ShellFixture, RefusesCommandsThatCannotBeRun) {
    auto noop = [](std::span<const CommandArg>) {};
    EXPECT_FALSE(shell.AddCommand({"next", "again", 0, 0, {}, noop}));  // taken
    EXPECT_FALSE(shell.AddCommand({"", "empty", 0, 0, {}, noop}));
    EXPECT_FALSE(shell.AddCommand({"two words", "", 0, 0, {}, noop}));
    EXPECT_FALSE(shell.AddCommand({"neg", "", -1, 0, {}, noop}));
    EXPECT_FALSE(shell.AddCommand({"inverted", "", 2, 1, {}, noop}));
    EXPECT_FALSE(shell.AddCommand({"many", "", 0, CommandShell::kMaxArgs + 1, {}, noop}));
    EXPECT_FALSE(shell.AddCommand({"nohandler", "", 0, 0, {}, {}}));
    // All seven refusals must leave the table alone: still four entries, and next keeps its first
    // help text, not the one offered with the duplicate.
    EXPECT_EQ(shell.Commands().size(), 4u);
    EXPECT_EQ(shell.Commands().at("next").help, "Go to next level");
}

}  // namespace
