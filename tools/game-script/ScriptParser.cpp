/*
 * Turns script text into steps: Parse cuts it into lines, and ParseLine drops the comment, looks
 * the first word up in the step table and has the arguments read into the step. A cursor splits
 * the line into words and quoted texts, and a reader on top of it checks numbers, ranges and
 * names. One error string is shared by these layers: empty means no failure so far, and once it
 * holds a message the reader takes no further arguments. A bad line does not stop the parse, so
 * one pass gathers the errors of the whole script.
 */
#include "ScriptParser.h"

#include <charconv>
#include <cmath>
#include <utility>

#include "ScriptAds.h"
#include "ScriptKeys.h"
#include "flow/Game.h"

namespace GameScript {

namespace {

using Kind = ScriptStep::Kind;

// A newline is not in the set, since Parse has already cut the text at each one.
bool IsSpace(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\f' || c == '\v'; }

// The line up to its comment: a # at the start or after a space, outside quotes.
std::string_view StripComment(std::string_view line) {
    bool quoted = false;
    for (size_t i = 0; i < line.size(); i++) {
        char c = line[i];
        if (quoted) {
            // Skips the escaped character too, so that \" does not end the quoted stretch and a #
            // after it stays text.
            if (c == '\\')
                i++;
            else if (c == '"')
                quoted = false;
        } else if (c == '"') {
            quoted = true;
        } else if (c == '#' && (i == 0 || IsSpace(line[i - 1]))) {
            // `tap A #1` is cut after the space, while `tap A#1` keeps its # as part of the path.
            return line.substr(0, i);
        }
    }
    // With an unclosed quote the line comes back whole, a later # included, and Quoted can then
    // report the missing quote.
    return line;
}

// Words and quoted texts of one line.
class Cursor {
public:
    // Only a view is kept, so the line must outlive the cursor.
    explicit Cursor(std::string_view s) : s_(s) {}

    bool AtEnd() {
        SkipSpace();
        return pos_ >= s_.size();
    }
    // The next word or quoted text; false at the end of the line or on an error (set).
    bool Next(std::string& out, std::string& error) {
        out.clear();
        // False with `error` untouched means the line has ended. Callers rely on this to tell a
        // missing argument from a broken one.
        if (AtEnd()) return false;
        // A quote counts only as the first character of an argument; in the middle of a word, as
        // in a"b, it is an ordinary character.
        if (s_[pos_] == '"') return Quoted(out, error);
        while (pos_ < s_.size() && !IsSpace(s_[pos_])) out += s_[pos_++];
        return true;
    }
    // The rest of the line: one quoted text alone, or the words as written, trimmed.
    bool Rest(std::string& out, std::string& error) {
        out.clear();
        if (AtEnd()) return false;
        if (s_[pos_] == '"') {
            if (!Quoted(out, error)) return false;
            // `"one" two` is refused here, because it is unclear whether the quotes belong to the
            // text.
            if (!AtEnd()) {
                error = "nothing may follow the quoted text (quote all of it)";
                return false;
            }
            return true;
        }
        // Text that does not start with a quote is taken raw: say "hi" keeps its quotes,
        // backslashes are not escapes, and spaces between words stay as they are.
        std::string_view rest = s_.substr(pos_);
        while (!rest.empty() && IsSpace(rest.back())) rest.remove_suffix(1);
        out = std::string(rest);
        // Moves to the end, so a read after this one finds nothing more.
        pos_ = s_.size();
        return true;
    }

private:
    void SkipSpace() {
        while (pos_ < s_.size() && IsSpace(s_[pos_])) pos_++;
    }
    // Expects `pos_` on the opening quote and leaves it just past the closing one. `out` may hold
    // part of the text when this fails.
    bool Quoted(std::string& out, std::string& error) {
        pos_++;  // the opening quote
        while (pos_ < s_.size()) {
            char c = s_[pos_++];
            if (c == '"') {
                // Without this check `"a"b` would be read as two arguments with no space between
                // them.
                if (pos_ < s_.size() && !IsSpace(s_[pos_])) {
                    error = "a closing quote must end its argument";
                    return false;
                }
                return true;
            }
            if (c != '\\') {
                out += c;
                continue;
            }
            // A backslash as the last character has nothing to escape, so it ends in the error for
            // a missing closing quote.
            if (pos_ >= s_.size()) break;
            char e = s_[pos_++];
            switch (e) {
                case '"':
                case '\\':
                    out += e;
                    break;
                case 'n':
                    out += '\n';
                    break;
                case 't':
                    out += '\t';
                    break;
                default:
                    error = std::string("unknown escape \\") + e + " (known: \\\" \\\\ \\n \\t)";
                    return false;
            }
        }
        error = "the quoted text has no closing quote";
        return false;
    }

    std::string_view s_;
    size_t pos_ = 0;
};

// One spelling of a step. Two rows may share a kind, as minimise and minimize do, and `usage` is
// what the error messages show in brackets.
struct StepName {
    const char* name;
    Kind kind;
    const char* usage;
};

// Each kind listed here needs its case in ReadArguments; a kind without one is reported as bad
// arguments on every use.
constexpr StepName kSteps[] = {
    {"wait-view", Kind::WaitView, "wait-view NAME [SECONDS]"},
    {"wait-state", Kind::WaitState, "wait-state STATE [SECONDS]"},
    {"tap", Kind::Tap, "tap PATH"},
    {"tap-text", Kind::TapText, "tap-text TEXT"},
    {"drag", Kind::Drag, "drag X1 Y1 X2 Y2 SECONDS"},
    {"type", Kind::Type, "type TEXT"},
    {"wait", Kind::Wait, "wait SECONDS"},
    {"expect-text", Kind::ExpectText, "expect-text PATH TEXT"},
    {"expect-bind", Kind::ExpectBind, "expect-bind PATH VALUE"},
    {"expect-paused", Kind::ExpectPaused, "expect-paused yes|no"},
    {"minimise", Kind::Minimise, "minimise"},
    {"minimize", Kind::Minimise, "minimise"},
    {"restore", Kind::Restore, "restore"},
    {"screenshot", Kind::Screenshot, "screenshot FILE"},
    {"show-ad", Kind::ShowAd, "show-ad rewarded|interstitial"},
    {"wait-ad", Kind::WaitAd, "wait-ad rewarded|interstitial [SECONDS]"},
    {"expect-ad", Kind::ExpectAd, "expect-ad rewarded|interstitial OUTCOME"},
    {"ad-network", Kind::AdNetwork, "ad-network banner|interstitial|rewarded fill|latency|error VALUE"},
    {"open-garage", Kind::OpenGarage, "open-garage"},
    {"wait-gone", Kind::WaitGone, "wait-gone NAME [SECONDS]"},
    {"key", Kind::Key, "key NAME"},
    {"sign-in", Kind::SignIn, "sign-in google|facebook success IDENTITY | cancel | failure TEXT"},
    {"cloud-account", Kind::CloudAccount, "cloud-account google|facebook IDENTITY COINS"},
    {"tutorial", Kind::Tutorial, "tutorial NAME LINE [| LINE ...]"},
    {"quit", Kind::Quit, "quit"},
};

struct StateNameEntry {
    const char* name;
    Game::State state;
};

// Serves both directions of the lookup and the list in the error message. A state that is not here
// cannot be named in a script.
constexpr StateNameEntry kStates[] = {
    {"IDLE", Game::State::IDLE},
    {"LOADING", Game::State::LOADING},
    {"RUN", Game::State::RUN},
    {"RESULT", Game::State::RESULT},
    {"SELECT_LEVEL", Game::State::SELECT_LEVEL},
    {"LOGIN", Game::State::LOGIN},
    {"LOGIN_MERGE", Game::State::LOGIN_MERGE},
};

std::string StateList() {
    std::string out;
    for (const auto& s : kStates) out += (out.empty() ? "" : ", ") + std::string(s.name);
    return out;
}

// The whole word must be a number: "5s" fails because parsing stops at the s, and "inf" and "nan"
// parse but are not finite. `out` may have been changed even when the result is false, as "5s"
// leaves 5 in it.
bool Number(const std::string& word, double& out) {
    const char* end = word.data() + word.size();
    auto r = std::from_chars(word.data(), end, out);
    return r.ec == std::errc() && r.ptr == end && std::isfinite(out);
}

// The arguments of one step, read in order; the first failure is kept.
class Args {
public:
    // `error` must be empty at the start, since any text in it counts as an earlier failure and
    // makes the reads return false.
    Args(Cursor& c, const StepName& step, std::string& error) : c_(c), step_(step), error_(error) {}

    bool Word(const char* what, std::string& out) {
        if (failed()) return false;
        if (c_.Next(out, error_)) return true;
        // The cursor's own message, such as a missing closing quote, is more exact and is not
        // overwritten.
        if (error_.empty()) error_ = std::string("missing ") + what + " (" + step_.usage + ")";
        return false;
    }
    // Takes everything up to the end of the line, so it has to be the last read of a step and
    // needs no End after it.
    bool Text(const char* what, std::string& out, bool mayBeEmpty) {
        if (failed()) return false;
        if (!c_.Rest(out, error_)) {
            if (error_.empty()) error_ = std::string("missing ") + what + " (" + step_.usage + ")";
            return false;
        }
        // Only a quoted "" gets here empty; a line that simply stops has already been reported as
        // missing its text.
        if (out.empty() && !mayBeEmpty) {
            error_ = std::string(what) + " may not be empty";
            return false;
        }
        return true;
    }
    // A number of seconds: > 0, or >= 0 when zero is allowed.
    bool Seconds(const char* what, double& out, bool allowZero) {
        std::string w;
        if (!Word(what, w)) return false;
        return CheckSeconds(what, w, out, allowZero);
    }
    // An optional time-out: the default when the line ends here.
    bool Timeout(double& out) {
        if (failed()) return false;
        out = ScriptParser::kDefaultTimeout;
        std::string w;
        // No word and no error means that the line ended, and the default set above stands. A
        // quoting error also gives no word, but fails.
        if (!c_.Next(w, error_)) return !failed();
        // Zero is refused, so a time-out that is written out is longer than nothing.
        return CheckSeconds("SECONDS", w, out, false);
    }
    // A screen fraction from 0 to 1.
    bool Fraction(const char* what, float& out) {
        std::string w;
        if (!Word(what, w)) return false;
        double v = 0;
        // Both ends are allowed: 0 and 1 pass, 1.01 and -0.1 do not.
        if (!Number(w, v) || v < 0 || v > 1) {
            error_ = std::string(what) + " must be a screen fraction from 0 to 1, not '" + w + "'";
            return false;
        }
        out = static_cast<float>(v);
        return true;
    }
    // Closes a step of fixed arguments, so that a surplus word is an error and is not silently
    // ignored.
    bool End() {
        if (failed()) return false;
        std::string extra;
        // A quoted "" is an argument as well and is refused like any other.
        if (!c_.Next(extra, error_)) return !failed();
        error_ = "unexpected argument '" + extra + "' (" + step_.usage + ")";
        return false;
    }
    bool failed() const { return !error_.empty(); }
    std::string& error() { return error_; }

private:
    // `out` is written before the range is checked, so its value counts only when this returns
    // true.
    bool CheckSeconds(const char* what, const std::string& w, double& out, bool allowZero) {
        if (!Number(w, out) || out < 0 || (!allowZero && out == 0)) {
            error_ = std::string(what) + " must be a number of seconds " + (allowZero ? ">= 0" : "> 0") +
                     ", not '" + w + "'";
            return false;
        }
        return true;
    }

    Cursor& c_;
    const StepName& step_;
    std::string& error_;
};

// Shared by three steps that begin with a format. The format goes to `name`, a time-out to
// `seconds` and an expected outcome to `text`.
bool AdArguments(Args& a, ScriptStep& s) {
    if (!a.Word("FORMAT", s.name)) return false;
    std::optional<ScriptAds::Format> f = ScriptAds::ByName(s.name);
    if (!f) {
        a.error() = "unknown ad format '" + s.name + "' (rewarded, interstitial)";
        return false;
    }
    if (s.kind == Kind::WaitAd) return a.Timeout(s.seconds) && a.End();
    if (s.kind == Kind::ShowAd) return a.End();
    // Only expect-ad comes this far, as the other two kinds have returned above.
    if (!a.Word("OUTCOME", s.text)) return false;
    // The outcomes depend on the format: "granted" is for rewarded ads and "finished" for
    // interstitials, so the format has to be resolved first.
    if (!ScriptAds::KnownOutcome(*f, s.text)) {
        a.error() = "unknown outcome '" + s.text + "' of " + s.name +
                    (*f == ScriptAds::Format::Rewarded ? " (none, pending, granted, refused)"
                                                       : " (none, pending, finished)");
        return false;
    }
    return a.End();
}

// The provider goes to `name`, the outcome to `text`, and the identity or the failure's text to
// `path`, so the meaning of `path` depends on `text`.
bool SignInArguments(Args& a, ScriptStep& s) {
    // Both words are read before either is checked, so a line with an unknown provider and nothing
    // after it is reported as missing OUTCOME.
    if (!a.Word("PROVIDER", s.name) || !a.Word("OUTCOME", s.text)) return false;
    if (s.name != "google" && s.name != "facebook") {
        a.error() = "unknown provider '" + s.name + "' (google, facebook)";
        return false;
    }
    if (s.text == "cancel") return a.End();
    if (s.text == "success") return a.Word("IDENTITY", s.path) && a.End();
    // No End here, because the text has used up the line.
    if (s.text == "failure") return a.Text("TEXT", s.path, false);
    a.error() = "unknown outcome '" + s.text + "' (success, cancel, failure)";
    return false;
}

bool CloudAccountArguments(Args& a, ScriptStep& s) {
    std::string coins;
    if (!a.Word("PROVIDER", s.name) || !a.Word("IDENTITY", s.path) || !a.Word("COINS", coins)) return false;
    if (s.name != "google" && s.name != "facebook") {
        a.error() = "unknown provider '" + s.name + "' (google, facebook)";
        return false;
    }
    double v = -1;
    // "1e3" passes as 1000, while "2.5" fails because it differs from its floor, 2.
    if (!Number(coins, v) || v < 0 || v > 1e6 || v != std::floor(v)) {
        a.error() = "COINS must be a whole number from 0 to 1000000, not '" + coins + "'";
        return false;
    }
    // The coins travel in `x1`. A float holds every whole number up to 16777216 exactly, so
    // nothing is rounded below the limit of 1000000.
    s.x1 = static_cast<float>(v);
    return a.End();
}

bool KeyArguments(Args& a, ScriptStep& s) {
    if (!a.Word("NAME", s.name)) return false;
    std::optional<ScriptKey> key = ScriptKeys::ByName(s.name);
    if (!key) {
        a.error() = "unknown key '" + s.name + "' (" + ScriptKeys::Names() + ")";
        return false;
    }
    // The key code goes into the integer field because a float could not hold each one: SDL sets
    // bit 30 in the codes of keys such as the arrows, and floats of that size are 128 apart. Scan
    // codes are below 512 and fit in `x1` exactly.
    s.state = key->keyCode;
    s.x1 = static_cast<float>(key->scanCode);
    return a.End();
}

// Fills the fields that belong to the step's kind and leaves the rest at their defaults. Fields
// are reused between kinds, so code that runs a step must read the same ones. The && chains read
// from left to right and stop at the first failure, so their order is the order of the arguments
// on the line.
bool ReadArguments(Args& a, ScriptStep& s) {
    switch (s.kind) {
        case Kind::WaitView:
            return a.Word("NAME", s.name) && a.Timeout(s.seconds) && a.End();
        case Kind::WaitState: {
            if (!a.Word("STATE", s.name)) return false;
            std::optional<int> st = ScriptParser::StateByName(s.name);
            if (!st) {
                a.error() = "unknown state '" + s.name + "' (states: " + StateList() + ")";
                return false;
            }
            // Kept as a plain integer, which StateName can turn back into the name.
            s.state = *st;
            return a.Timeout(s.seconds) && a.End();
        }
        case Kind::Tap:
            return a.Word("PATH", s.path) && a.End();
        case Kind::TapText:
            return a.Text("TEXT", s.text, false);
        case Kind::Drag:
            return a.Fraction("X1", s.x1) && a.Fraction("Y1", s.y1) && a.Fraction("X2", s.x2) &&
                   a.Fraction("Y2", s.y2) && a.Seconds("SECONDS", s.seconds, true) && a.End();
        case Kind::Type:
            return a.Text("TEXT", s.text, false);
        case Kind::Wait:
            return a.Seconds("SECONDS", s.seconds, true) && a.End();
        case Kind::ExpectText:
            // An empty text is allowed here and for expect-bind, so a script can check with ""
            // that nothing is shown or set.
            return a.Word("PATH", s.path) && a.Text("TEXT", s.text, true);
        case Kind::ExpectBind:
            return a.Word("PATH", s.path) && a.Text("VALUE", s.text, true);
        case Kind::ExpectPaused: {
            std::string w;
            if (!a.Word("yes or no", w)) return false;
            if (w != "yes" && w != "no") {
                a.error() = "expect-paused takes yes or no, not '" + w + "'";
                return false;
            }
            s.yes = w == "yes";
            return a.End();
        }
        case Kind::Screenshot:
            return a.Word("FILE", s.path) && a.End();
        case Kind::ShowAd:
        case Kind::WaitAd:
        case Kind::ExpectAd:
            return AdArguments(a, s);
        case Kind::AdNetwork:
            if (!a.Word("FORMAT", s.name) || !a.Word("SETTING", s.path) || !a.Text("VALUE", s.text, false))
                return false;
            // The value is judged together with its format and setting, and the shared error
            // string is handed on to take the reason.
            return ScriptAds::Check(s.name, s.path, s.text, a.error());
        case Kind::WaitGone:
            return a.Word("NAME", s.name) && a.Timeout(s.seconds) && a.End();
        case Kind::Key:
            return KeyArguments(a, s);
        case Kind::SignIn:
            return SignInArguments(a, s);
        case Kind::CloudAccount:
            return CloudAccountArguments(a, s);
        case Kind::Tutorial:
            // The lines stay one text, with the | marks between them; they are not split here.
            return a.Word("NAME", s.name) && a.Text("LINE", s.text, false);
        case Kind::Minimise:
        case Kind::Restore:
        case Kind::OpenGarage:
        case Kind::Quit:
            return a.End();
    }
    // Reached only by a kind that has no case above; ParseLine then adds a message of its own.
    return false;
}

}  // namespace

// The match is exact, so "run" does not find RUN.
std::optional<int> ScriptParser::StateByName(std::string_view name) {
    for (const auto& s : kStates)
        if (name == s.name) return static_cast<int>(s.state);
    return std::nullopt;
}

std::string ScriptParser::StateName(int state) {
    for (const auto& s : kStates)
        if (static_cast<int>(s.state) == state) return s.name;
    // A state without a name in the table is shown as its number, so a message can still be
    // written for it.
    return std::to_string(state);
}

// Has three results: false with `error` set, true with a step, and true without one for a line
// that is blank or only a comment. Callers must look at `step` before using it.
bool ScriptParser::ParseLine(std::string_view line, int number, std::optional<ScriptStep>& step,
                             std::string& error) {
    step.reset();
    // Text left from an earlier line would make the argument reader fail before its first read.
    error.clear();
    Cursor c(StripComment(line));
    if (c.AtEnd()) return true;
    std::string word;
    // The step's name is read like an argument, so it may be quoted, and a quoting error in it
    // fails here.
    if (!c.Next(word, error)) return false;
    const StepName* found = nullptr;
    for (const auto& s : kSteps)
        if (word == s.name) found = &s;
    if (!found) {
        error = "unknown step '" + word + "' (steps:";
        for (const auto& s : kSteps) error += std::string(" ") + s.name;
        error += ")";
        return false;
    }
    ScriptStep s;
    s.kind = found->kind;
    s.line = number;
    // Keeps the line as written, comment included; the parsed parts are in the other fields.
    s.source = std::string(line);
    while (!s.source.empty() && (s.source.back() == '\r' || s.source.back() == '\n')) s.source.pop_back();
    Args a(c, *found, error);
    if (!ReadArguments(a, s)) {
        // Makes sure that a failure never comes back without a message, even when the reader gave
        // none.
        if (error.empty()) error = std::string("bad arguments (") + found->usage + ")";
        return false;
    }
    step = std::move(s);
    return true;
}

// The result can hold steps and errors side by side, so the caller has to check `errors` before it
// runs anything.
Script ScriptParser::Parse(std::string_view text) {
    Script out;
    int number = 0;
    int quitLine = 0;
    size_t start = 0;
    // The <= lets empty text count as one blank line, and text that ends in a newline as having a
    // blank last line; neither adds a step.
    while (start <= text.size()) {
        size_t end = text.find('\n', start);
        if (end == std::string_view::npos) end = text.size();
        std::string_view line = text.substr(start, end - start);
        // With CRLF line ends the \r is still there after the cut at \n; it is removed so that
        // error entries show the bare line.
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        number++;
        std::optional<ScriptStep> step;
        std::string error;
        if (!ParseLine(line, number, step, error)) {
            out.errors.push_back({number, std::string(line), error});
        } else if (step) {
            if (quitLine)
                out.errors.push_back({number, std::string(line),
                                      "never runs: the script quits at line " + std::to_string(quitLine)});
            else if (step->kind == Kind::Quit)
                quitLine = number;
            // A step after quit is added as well; the entry in `errors` is what marks the script
            // as bad.
            out.steps.push_back(std::move(*step));
        }
        if (end == text.size()) break;
        start = end + 1;
    }
    return out;
}

// The step forms, states, key names and time-outs are written out here and not built from the
// tables above, so a change to those has to be made here too. The text is a literal that lasts for
// the whole run and is not to be freed.
const char* ScriptParser::Reference() {
    return R"(Steps, one a line (# starts a comment; blank lines are skipped):
  wait-view NAME [SECONDS]   a view made from the template NAME ("HUD" for UI/Views/HUD, or the
                             whole path) is on top of its layer (time-out 30 s)
  wait-state STATE [SECONDS] the flow controller's state is STATE: IDLE LOADING RUN RESULT
                             SELECT_LEVEL LOGIN LOGIN_MERGE (time-out 30 s)
  tap PATH                   mouse press and release at the centre of the object's rectangle,
                             once it is active, on the screen and not covered (waits up to 5 s)
  tap-text TEXT              the same on the one button whose label (a Text on it or below it)
                             reads TEXT as it is shown now, in the current language
  drag X1 Y1 X2 Y2 SECONDS   mouse press at (X1, Y1), moves every frame, release at (X2, Y2);
                             screen fractions 0..1 from the top-left corner
  type TEXT                  text input events, as the keyboard sends them
  wait SECONDS
  expect-text PATH TEXT      the Text on the object, or the first one below it, reads TEXT
  expect-bind PATH VALUE     the binding tree's value at PATH ("lang", "game.coin") reads VALUE
                             (numbers compare as numbers)
  expect-paused yes|no       yes: the flow controller's pause count > 0 and the time scale 0;
                             no: the count is 0 and the time scale is not
  minimise | restore         the window goes to the background and comes back
  screenshot FILE            saves the frame as PNG (under --screenshot-dir when relative)
  show-ad rewarded|interstitial
                             asks the flow controller for a reward video or an interstitial,
                             as a screen does; the ad is a panel ("AdRewardedVideo",
                             "AdInterstitial") to tap like a view
  wait-ad rewarded|interstitial [SECONDS]
                             the ads mediator has one ready to show (time-out 30 s)
  expect-ad FORMAT OUTCOME   what the last show-ad of FORMAT answered: none, pending, and
                             granted or refused (rewarded) or finished (interstitial)
  ad-network FORMAT SETTING VALUE
                             the local ad network from now on, for banner, interstitial or
                             rewarded: fill 0..1, latency SECONDS (0..60), error TEXT
  open-garage                the flow controller opens the garage screen (the way the song
                             selection's garage buttons do)
  wait-gone NAME [SECONDS]   no view made from the template NAME is on any layer (the splash
                             has gone, a popup has closed) (time-out 30 s)
  key NAME                   a key pressed and released, through the window's key events:
                             GRAVE (the console key), RETURN, ESCAPE, BACKSPACE, TAB, SPACE,
                             UP, DOWN, LEFT, RIGHT, A..Z, 0..9
  sign-in PROVIDER OUTCOME [ARG]
                             the local google or facebook sign-in answers its next sign-in
                             (silent or not) without showing its dialog: success IDENTITY,
                             cancel, or failure TEXT; waits for the account manager (30 s)
  cloud-account PROVIDER IDENTITY COINS
                             another device has signed in as that google or facebook identity:
                             the local cloud holds its account with a record of COINS coins
                             (waits at most 30 s)
  quit                       ends the game; the script passes (also at the end of the script)

Object paths: VIEW/CHILD/... where VIEW is a view's template name as in wait-view (the topmost
such view on the view manager's layers) and each CHILD an object name below it, e.g.
HUD/Top/PauseButton; VIEW alone is the view's own object. A name with spaces is quoted:
tap "Shop/Buy Button". An argument is a word or a "quoted text" (\" \\ \n \t); the text that ends
a line (tap-text, type, expect-text, expect-bind) is the rest of the line, or one quoted text.
A # starts a comment at the start of a line or after a space, outside quotes.

Time: in a window every time-out and wait is real time. Headless it is game time, the manual
clock's 1/60 s a frame, which runs on while the game is paused; a headless time-out also waits
as many real seconds before it fails, since the game's background work (files, song decoding)
runs on real time while headless frames race ahead.)";
}

}  // namespace GameScript
