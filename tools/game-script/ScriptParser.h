#pragma once
// Reads a game script: one step a line, `#` starts a comment (at the start of a line or
// after a space, outside quotes), blank lines are skipped. An argument is a word, or a
// double-quoted text in which \" \\ \n and \t stand for themselves. The text argument that
// ends a line (tap-text, type, expect-text, expect-bind) is the rest of the line, trimmed, or
// one quoted text (for spaces at its ends, a " #", or the empty text).
//
//   wait-view NAME [SECONDS]        a view made from template NAME is on top of its layer, or
//                                   a panel of that name is shown on its own canvas
//   wait-state STATE [SECONDS]      the flow controller's state is STATE
//   tap PATH                        presses and releases the mouse at the object's centre
//   tap-text TEXT                   the same on the button whose label reads TEXT
//   drag X1 Y1 X2 Y2 SECONDS        a mouse drag between screen fractions, over SECONDS
//   type TEXT                       text input events
//   wait SECONDS
//   expect-text PATH TEXT           the label at or under the object reads TEXT
//   expect-bind PATH VALUE          the binding tree's value at PATH reads VALUE
//   expect-paused yes|no
//   minimise, restore               the window goes to the background and back
//   screenshot FILE
//   show-ad rewarded|interstitial   asks the flow controller for the ad, as a screen does
//   wait-ad rewarded|interstitial [SECONDS]   the mediator has one ready
//   expect-ad FORMAT OUTCOME        what the last show-ad of the format answered (ScriptAds.h)
//   quit
//
// Every line is checked before anything runs: an unknown step, a missing or extra argument,
// a bad number or name is an error with its line number.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "ScriptStep.h"

namespace GameScript {

struct ScriptError {
    int line = 0;
    std::string source;
    std::string message;
};

struct Script {
    std::vector<ScriptStep> steps;
    std::vector<ScriptError> errors;
    bool ok() const { return errors.empty(); }
};

class ScriptParser {
public:
    // The time-out of wait-view and wait-state when the line gives none.
    static constexpr double kDefaultTimeout = 30;

    static Script Parse(std::string_view text);
    // One line: true with a step, true with none (blank, comment), or false with the error.
    static bool ParseLine(std::string_view line, int number, std::optional<ScriptStep>& step,
                          std::string& error);
    // The step reference for --help.
    static const char* Reference();
    // The flow controller's state by name (IDLE, LOADING, RUN, ...), as an int of Game::State.
    static std::optional<int> StateByName(std::string_view name);
    static std::string StateName(int state);
};

}  // namespace GameScript
