#pragma once
// An animation controller: parameters, states playing clips of keyed
// properties, and the transitions between them. A JSON asset under
// assets/Resources (".json"), shared read-only by every Animator that plays it.
//
// {
//   "updateMode": "scaled" | "unscaled",       game time, or real time (interface
//                                                views animate while the game is paused)
//   "parameters": [ {"name": "Show", "type": "trigger"},
//                   {"name": "IsActive", "type": "bool", "default": false},
//                   {"name": "AnimationType", "type": "int", "default": 0},
//                   {"name": "PlaybackTime", "type": "float", "default": 0} ],
//   "clips": [ { "name": "Show", "loop": false, "length": 0.25,
//                "curves": [ {"property": "Panel:Transform.localScale", "keys": [[0, 0], [0.25, 1]]},
//                            {"property": "Panel:Image.color",
//                             "components": [KEYS, KEYS, KEYS, KEYS]} ],
//                "events": [ {"time": 0.25, "name": "OnEndPlayingAnimShow"} ] } ],
//   "defaultState": "Hidden",                   (the first state when absent)
//   "states": [ { "name": "Showing", "clip": "Show", "speed": 1, "cycleOffset": "Offset",
//                 "transitions": [ {"to": "Shown", "exitTime": 1} ] } ],
//   "anyState": [ { "to": "Showing", "conditions": [ {"parameter": "Show"} ], "duration": 0 } ]
// }
//
// Properties are named as AnimatedProperty.h says. A curve's "keys" are [time,
// value] pairs joined by straight lines, or {"time", "value", "inTangent",
// "outTangent"} keyframes (Hermite, as AnimationCurve evaluates them); "keys"
// drives every component of the property alike, "components" gives one curve
// per component. A clip is as long as its "length", or else as its last key or
// event; never shorter than kMinClipLength. A state without a clip plays
// nothing for one second.
//
// "cycleOffset" names a float parameter: its value, in cycles of the clip, shifts the
// point at which the state's clip is sampled (a value of 0.25 shows a looping clip a
// quarter of the way in at the state's entry), so copies of one object can play a
// shared clip at different phases. It moves the pose only: the state's time, its
// events, its end and exit times still count from the entry.
//
// Transitions: "conditions" all hold ("mode" "if" (trigger or bool set),
// "ifNot" (bool clear), "greater" / "less" (int or float against "value"),
// "equals" / "notEqual" (int)); "exitTime", when present, is the normalised
// state time from which it may be taken (for a looping clip and an exit time
// below 1: only in the update after a loop passes that point);
// a transition needs conditions, an exit time or both. "duration" (seconds of
// the animator's time, default 0) cross-fades. Any-state transitions do not
// go to the state already playing unless "canTransitionToSelf" is true.
//
// Every key is checked: an unknown key, a missing name or a wrong type is a
// load error naming the file and the place, and nothing is loaded.
#include <memory>
#include <string>
#include <vector>

#include "engine/core/AnimationCurve.h"
#include "engine/core/Resources.h"

namespace engine {

class AnimatorController : public Asset {
public:
    static constexpr float kMinClipLength = 1.0f / 60.0f;

    enum class UpdateMode { Scaled, Unscaled };
    enum class ParameterType { Trigger, Bool, Int, Float };
    enum class ConditionMode { If, IfNot, Greater, Less, Equals, NotEqual };

    struct Parameter {
        std::string name;
        ParameterType type = ParameterType::Float;
        float defaultFloat = 0;
        int defaultInt = 0;
        bool defaultBool = false;
    };
    struct Condition {
        int parameter = 0;
        ConditionMode mode = ConditionMode::If;
        float value = 0;
    };
    struct Transition {
        int to = 0;
        std::vector<Condition> conditions;
        bool hasExitTime = false;
        float exitTime = 1;
        float duration = 0;
        bool canTransitionToSelf = false;
    };
    struct Curve {
        int property = 0;                    // index into properties
        std::vector<AnimationCurve> curves;  // one for every component, or one each
    };
    struct Event {
        float time = 0;
        std::string name;
    };
    struct Clip {
        std::string name;
        float length = 1;
        bool loop = false;
        std::vector<Curve> curves;
        std::vector<Event> events;
    };
    struct State {
        std::string name;
        int clip = -1;  // none: nothing animated, one second long
        float speed = 1;
        int cycleOffset = -1;  // float parameter, or none
        std::vector<Transition> transitions;
    };

    UpdateMode updateMode = UpdateMode::Scaled;
    std::vector<Parameter> parameters;
    std::vector<std::string> properties;  // every property any clip animates, once
    std::vector<Clip> clips;
    std::vector<State> states;
    std::vector<Transition> anyState;
    int defaultState = 0;

    int FindState(const std::string& name) const;
    int FindParameter(const std::string& name) const;
    float ClipLength(int state) const;
    bool ClipLoops(int state) const;

    static std::shared_ptr<AnimatorController> LoadResource(const std::string& path);
    // Null, with every error logged, when the text is not a valid controller.
    static std::shared_ptr<AnimatorController> FromJson(const std::string& text, const std::string& fileName);
};

}  // namespace engine
