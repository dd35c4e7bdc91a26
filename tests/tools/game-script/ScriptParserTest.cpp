// The script parser: a table of lines that read, what they read as, and lines that do not.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "ScriptParser.h"
#include "flow/Game.h"

namespace GameScript {
namespace {

using Kind = ScriptStep::Kind;

// For lines that must parse. The checks are not fatal and a failed parse gives a default step, so
// a table test goes on to its other rows. The 7 is an arbitrary line number that
// GoodLinesReadAsTheirSteps expects back in the step.
ScriptStep Read(const std::string& line) {
    std::optional<ScriptStep> step;
    std::string error;
    EXPECT_TRUE(ScriptParser::ParseLine(line, 7, step, error)) << line << ": " << error;
    EXPECT_TRUE(step) << line;
    return step.value_or(ScriptStep{});
}

// The counterpart of Read: the parse must fail and leave the step unset, and the message is
// returned for the caller to search.
std::string Error(const std::string& line) {
    std::optional<ScriptStep> step;
    std::string error;
    EXPECT_FALSE(ScriptParser::ParseLine(line, 7, step, error)) << line << " should not parse";
    EXPECT_FALSE(step);
    return error;
}

// Success without a step means there is nothing to run, which callers must tell apart from a
// failed parse. A lone "\r" is what a blank line with a Windows line end leaves once it is split
// at "\n".
TEST(ScriptParser, BlankAndCommentLinesAreNoSteps) {
    for (const char* line : {"", "   ", "\t", "# a comment", "   # indented comment", "\r"}) {
        std::optional<ScriptStep> step;
        std::string error;
        EXPECT_TRUE(ScriptParser::ParseLine(line, 1, step, error)) << line;
        EXPECT_FALSE(step) << "'" << line << "'";
        EXPECT_EQ(error, "");
    }
}

// One row: a line and the fields its step must have. Which field holds an argument depends on the
// kind: "ad-network banner fill 0.5" puts the format in name, the setting in path and the value in
// text. Fields a kind does not use are expected empty or 0.
struct Good {
    const char* line;
    Kind kind;
    std::string name, path, text;
    double seconds;
};

TEST(ScriptParser, GoodLinesReadAsTheirSteps) {
    const double T = ScriptParser::kDefaultTimeout;
    // Among the rules the rows pin down: a '#' starts a comment after a space but not inside a
    // word or quotes, so "Go # go on" reads as "Go" while "Level#1" stays whole. Free text runs to
    // the end of the line and loses its outer spaces unless quoted. A wait for a view, a state or
    // an ad falls back to T when no time is given.
    const std::vector<Good> table = {
        {"wait-view HUD", Kind::WaitView, "HUD", "", "", T},
        {"wait-view UI/Views/HUD 12.5", Kind::WaitView, "UI/Views/HUD", "", "", 12.5},
        {"  wait-view   HUD   3  # spaces and a comment", Kind::WaitView, "HUD", "", "", 3},
        {"wait-state RUN", Kind::WaitState, "RUN", "", "", T},
        {"wait-state SELECT_LEVEL 2", Kind::WaitState, "SELECT_LEVEL", "", "", 2},
        {"tap HUD/Top/PauseButton", Kind::Tap, "", "HUD/Top/PauseButton", "", 0},
        {"tap \"Shop/Buy Button\"", Kind::Tap, "", "Shop/Buy Button", "", 0},
        {"tap-text Play", Kind::TapText, "", "", "Play", 0},
        {"tap-text Play again   ", Kind::TapText, "", "", "Play again", 0},
        {"tap-text \"Level #1\"", Kind::TapText, "", "", "Level #1", 0},
        {"tap-text Level#1", Kind::TapText, "", "", "Level#1", 0},
        {"tap-text Go # go on", Kind::TapText, "", "", "Go", 0},
        {"tap-text Tiếng Việt", Kind::TapText, "", "", "Tiếng Việt", 0},
        {"type hello world", Kind::Type, "", "", "hello world", 0},
        {"type \" padded \\\"quoted\\\" \\\\ \"", Kind::Type, "", "", " padded \"quoted\" \\ ", 0},
        {"type \"two\\nlines\\tand a tab\"", Kind::Type, "", "", "two\nlines\tand a tab", 0},
        {"wait 0", Kind::Wait, "", "", "", 0},
        {"wait 1.5", Kind::Wait, "", "", "", 1.5},
        {"expect-text HUD/Top/Score 0", Kind::ExpectText, "", "HUD/Top/Score", "0", 0},
        {"expect-text HUD/Top/Score \"\"", Kind::ExpectText, "", "HUD/Top/Score", "", 0},
        {"expect-text A/B  Play again ", Kind::ExpectText, "", "A/B", "Play again", 0},
        {"expect-bind lang en", Kind::ExpectBind, "", "lang", "en", 0},
        {"expect-bind game.coin 250", Kind::ExpectBind, "", "game.coin", "250", 0},
        {"minimise", Kind::Minimise, "", "", "", 0},
        {"minimize", Kind::Minimise, "", "", "", 0},
        {"restore", Kind::Restore, "", "", "", 0},
        {"screenshot shots/hud.png", Kind::Screenshot, "", "shots/hud.png", "", 0},
        {"quit", Kind::Quit, "", "", "", 0},
        {"quit   # the end", Kind::Quit, "", "", "", 0},
        {"show-ad rewarded", Kind::ShowAd, "rewarded", "", "", 0},
        {"wait-ad interstitial", Kind::WaitAd, "interstitial", "", "", T},
        {"wait-ad rewarded 60", Kind::WaitAd, "rewarded", "", "", 60},
        {"expect-ad rewarded granted", Kind::ExpectAd, "rewarded", "", "granted", 0},
        {"expect-ad interstitial finished", Kind::ExpectAd, "interstitial", "", "finished", 0},
        {"ad-network banner fill 0.5", Kind::AdNetwork, "banner", "fill", "0.5", 0},
        {"ad-network rewarded error Server is down", Kind::AdNetwork, "rewarded", "error", "Server is down",
         0},
    };
    for (const Good& g : table) {
        ScriptStep s = Read(g.line);
        EXPECT_EQ(s.kind, g.kind) << g.line;
        EXPECT_EQ(s.name, g.name) << g.line;
        EXPECT_EQ(s.path, g.path) << g.line;
        EXPECT_EQ(s.text, g.text) << g.line;
        EXPECT_DOUBLE_EQ(s.seconds, g.seconds) << g.line;
        EXPECT_EQ(s.line, 7) << g.line;
        // The source is the whole line as written, with its leading spaces and its comment, not
        // the trimmed part that was parsed.
        EXPECT_EQ(s.source, g.line) << g.line;
    }
}

// Covers the fields the Good table has no columns for: coordinates, the yes/no flag and the state
// number.
TEST(ScriptParser, ArgumentsOfTheirOwnKind) {
    ScriptStep d = Read("drag 0.5 0.9 0.25 0.1 0.75");
    EXPECT_EQ(d.kind, Kind::Drag);
    EXPECT_FLOAT_EQ(d.x1, 0.5f);
    EXPECT_FLOAT_EQ(d.y1, 0.9f);
    EXPECT_FLOAT_EQ(d.x2, 0.25f);
    EXPECT_FLOAT_EQ(d.y2, 0.1f);
    EXPECT_DOUBLE_EQ(d.seconds, 0.75);
    // A drag may take 0 seconds, whereas the time-out of a wait-view must be above 0.
    EXPECT_DOUBLE_EQ(Read("drag 0 0 1 1 0").seconds, 0);

    // The coins travel in x1, the field a drag uses for its first coordinate; the provider is in
    // name and the account in path.
    ScriptStep c = Read("cloud-account facebook ann 90");
    EXPECT_EQ(c.kind, Kind::CloudAccount);
    EXPECT_EQ(c.name, "facebook");
    EXPECT_EQ(c.path, "ann");
    EXPECT_FLOAT_EQ(c.x1, 90.0f);

    EXPECT_TRUE(Read("expect-paused yes").yes);
    EXPECT_FALSE(Read("expect-paused no").yes);

    EXPECT_EQ(Read("wait-state RUN").state, static_cast<int>(Game::State::RUN));
    EXPECT_EQ(Read("wait-state IDLE").state, static_cast<int>(Game::State::IDLE));
    EXPECT_EQ(Read("wait-state LOGIN_MERGE").state, static_cast<int>(Game::State::LOGIN_MERGE));
    // Each number from -1 to 5 goes to its name and back, so the two lookups have to agree and no
    // two of these numbers may share a name.
    for (int s = -1; s <= 5; s++) EXPECT_EQ(ScriptParser::StateByName(ScriptParser::StateName(s)), s);
}

struct Bad {
    const char* line;
    const char* says;  // a part of the error message
};

// Names are case-sensitive: "Wait 1" and "wait-state run" both fail. A number must fill its whole
// argument and be finite, which rules out "1s", "nan" and "inf". Limits depend on the step: "wait
// 0" is good, yet "wait-view HUD 0" is not. The same holds for outcomes: "granted" fits a rewarded
// ad but not an interstitial.
TEST(ScriptParser, BadLinesSayWhatIsWrong) {
    const std::vector<Bad> table = {
        {"jump", "unknown step 'jump'"},
        {"Wait 1", "unknown step 'Wait'"},
        {"wait-view", "missing NAME"},
        {"wait-view HUD soon", "SECONDS must be a number of seconds > 0, not 'soon'"},
        {"wait-view HUD 0", "> 0"},
        {"wait-view HUD -1", "> 0"},
        {"wait-view HUD 1 2", "unexpected argument '2'"},
        {"wait-state", "missing STATE"},
        {"wait-state run", "unknown state 'run'"},
        {"wait-state PLAYING", "states: IDLE, LOADING, RUN"},
        {"wait-state RUN inf", "not 'inf'"},
        {"tap", "missing PATH"},
        {"tap HUD/A HUD/B", "unexpected argument 'HUD/B'"},
        {"tap \"HUD/A", "no closing quote"},
        {"tap \"HUD\"/A", "a closing quote must end its argument"},
        {"tap-text", "missing TEXT"},
        {"tap-text \"\"", "TEXT may not be empty"},
        {"tap-text \"Play\" now", "nothing may follow the quoted text"},
        {"tap-text \"bad \\q escape\"", "unknown escape \\q"},
        {"drag 0 0 1", "missing Y2"},
        {"drag 0 0 1 1", "missing SECONDS"},
        {"drag 0 0 1.5 1 1", "X2 must be a screen fraction from 0 to 1, not '1.5'"},
        {"drag 0 -0.1 1 1 1", "Y1 must be a screen fraction"},
        {"drag 0 0 1 1 -1", "SECONDS must be a number of seconds >= 0"},
        {"drag a 0 1 1 1", "X1 must be a screen fraction"},
        {"drag 0 0 1 1 1 1", "unexpected argument"},
        {"type", "missing TEXT"},
        {"wait", "missing SECONDS"},
        {"wait 1s", "not '1s'"},
        {"wait nan", "not 'nan'"},
        {"wait 1 2", "unexpected argument '2'"},
        {"cloud-account google ann", "missing COINS"},
        {"cloud-account apple ann 5", "unknown provider 'apple'"},
        {"cloud-account google ann 1.5", "COINS must be a whole number"},
        {"cloud-account google ann -3", "COINS must be a whole number"},
        {"cloud-account google ann 5 6", "unexpected argument '6'"},
        {"show-ad banner", "unknown ad format 'banner'"},
        {"show-ad rewarded now", "unexpected argument 'now'"},
        {"expect-ad interstitial granted", "unknown outcome 'granted' of interstitial"},
        {"expect-ad rewarded", "missing OUTCOME"},
        {"ad-network video fill 1", "unknown ad format 'video'"},
        {"ad-network rewarded fill 2", "fill must be a number from 0 to 1"},
        {"ad-network rewarded latency -1", "latency must be a number of seconds"},
        {"ad-network rewarded speed 1", "unknown ad network setting 'speed'"},
        {"expect-text", "missing PATH"},
        {"expect-text HUD/Top/Score", "missing TEXT"},
        {"expect-bind lang", "missing VALUE"},
        {"expect-paused", "missing yes or no"},
        {"expect-paused maybe", "takes yes or no, not 'maybe'"},
        {"expect-paused yes no", "unexpected argument 'no'"},
        {"minimise now", "unexpected argument 'now'"},
        {"restore 1", "unexpected argument '1'"},
        {"screenshot", "missing FILE"},
        {"screenshot a.png b.png", "unexpected argument 'b.png'"},
        {"quit now", "unexpected argument 'now'"},
    };
    for (const Bad& b : table) {
        std::string error = Error(b.line);
        // Looks for a part of the message only, so a row can check the telling words and leave the
        // rest of the wording free.
        EXPECT_NE(error.find(b.says), std::string::npos) << b.line << " -> " << error;
    }
}

TEST(ScriptParser, AScriptKeepsLineNumbersAndReportsEveryBadLine) {
    Script s = ScriptParser::Parse(
        "# smoke\r\n"
        "wait-view HUD\r\n"
        "\n"
        "tapp HUD/Top/PauseButton\n"
        "expect-paused yes\n"
        "wait -1\n"
        "quit");
    // Fatal, because the indexing below would run past the end of a shorter list.
    ASSERT_EQ(s.steps.size(), 3u);
    EXPECT_EQ(s.steps[0].line, 2);
    EXPECT_EQ(s.steps[0].source, "wait-view HUD") << "no carriage return kept";
    EXPECT_EQ(s.steps[1].line, 5);
    EXPECT_EQ(s.steps[2].line, 7);
    ASSERT_EQ(s.errors.size(), 2u);
    EXPECT_EQ(s.errors[0].line, 4);
    EXPECT_EQ(s.errors[0].source, "tapp HUD/Top/PauseButton");
    EXPECT_NE(s.errors[0].message.find("unknown step 'tapp'"), std::string::npos);
    EXPECT_EQ(s.errors[1].line, 6);
    // One error is enough to make the script not ok, even though three steps were read.
    EXPECT_FALSE(s.ok());
}

TEST(ScriptParser, StepsAfterQuitAreAnError) {
    Script s = ScriptParser::Parse("quit\n# fine\nwait 1\n");
    ASSERT_EQ(s.errors.size(), 1u);
    EXPECT_EQ(s.errors[0].line, 3);
    EXPECT_NE(s.errors[0].message.find("quits at line 1"), std::string::npos);
}

// Runs the parser over the real smoke script, so a change to the syntax that breaks that file
// shows up here. The script must also end with a quit.
TEST(ScriptParser, TheSmokeScriptParses) {
    // Binary mode passes the bytes on as stored, so the parser itself meets whatever line ends the
    // file has.
    std::FILE* f = std::fopen(DG_SCRIPTS_DIR "/smoke.script", "rb");
    ASSERT_NE(f, nullptr);
    std::string text;
    char buf[4096];
    // Only the n bytes just read are appended, since the buffer has no terminator. A file of 5000
    // bytes would come in as 4096, then 904, and the next read of 0 ends the loop.
    for (size_t n; (n = std::fread(buf, 1, sizeof buf, f)) > 0;) text.append(buf, n);
    std::fclose(f);
    Script s = ScriptParser::Parse(text);
    EXPECT_TRUE(s.ok()) << (s.errors.empty() ? "" : s.errors[0].message);
    // Fatal, because back() on an empty list is undefined.
    ASSERT_FALSE(s.steps.empty());
    EXPECT_EQ(s.steps.back().kind, Kind::Quit);
}

}  // namespace
}  // namespace GameScript
