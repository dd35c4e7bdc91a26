#pragma once
// One step of a game script, as the parser read it from one line (ScriptParser.h says what
// each step means and which arguments it takes).
#include <string>

namespace GameScript {

struct ScriptStep {
    enum class Kind {
        WaitView,      // name, seconds (time-out)
        TapText,       // text
        Tap,           // path
        Drag,          // x1 y1 x2 y2 (screen fractions, origin top-left), seconds
        Type,          // text
        Wait,          // seconds
        WaitState,     // state, seconds (time-out)
        ExpectText,    // path, text
        ExpectBind,    // path, text
        ExpectPaused,  // yes
        Minimise,
        Restore,
        Screenshot,  // path (the file)
        ShowAd,      // name (the format)
        WaitAd,      // name, seconds (time-out)
        ExpectAd,    // name, text (the outcome)
        AdNetwork,   // name (the format), path (the setting), text (its value)
        OpenGarage,
        WaitGone,      // name, seconds (time-out)
        Key,           // name (the key), state (its SDL key code), x1 (its scan code)
        SignIn,        // name (the provider), text (the outcome), path (identity or error text)
        CloudAccount,  // name (the provider), path (the identity), x1 (the coins)
        Tutorial,      // name, text (its lines, each ended by " | " in the script)
        Quit,
    };

    Kind kind = Kind::Quit;
    int line = 0;        // in the script, from 1
    std::string source;  // the line as written
    std::string name;    // a view name, a state name or an ad format
    std::string path;    // an object path, a binding path or a file
    std::string text;    // a label, typed text, an expected text or value
    double seconds = 0;
    float x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    int state = 0;  // Game::State, for WaitState
    bool yes = false;
};

}  // namespace GameScript
