#pragma once
// Plays an AnimatorController on its object: keeps the parameter values, the
// state playing and any cross-fade, and writes the clips' properties.
//
// Each LateUpdate (after Update and routines, so a parameter set there counts in
// the same frame), with dt the frame's scaled or unscaled delta as the
// controller's updateMode says, times speed:
//  1. unless a cross-fade runs, the any-state transitions and then the playing
//     state's own are tried in listed order; the first that holds is taken and
//     the trigger parameters its conditions test are reset (a trigger no
//     transition uses stays set until one does, or ResetTrigger);
//  2. the playing state (and the one faded to) advance by dt times the state's
//     speed; clip events and ends passed on the way are collected;
//  3. the pose is written: the clip of the playing state, or during a
//     cross-fade both, numbers, vectors and colours blended by the share of the
//     duration gone, booleans, integers and active flags taken from the state
//     faded to; a property only one of the two animates comes from that one. A
//     property no longer animated keeps its last value;
//  4. then onEvent (each event's name, as its time is passed) and onClipEnd (the
//     state's name) are called: a clip that plays once ends once, a looping
//     clip at the end of every loop. However long dt is, each event and end
//     fires at most once per update.
// A newly entered state starts at time 0 and advances in the same update, and
// events at time 0 fire on entry.
//
// Enabling the component (again) restarts it: default state, default
// parameters. Parameters that do not exist, or have another type, are warned
// about once per name and ignored.
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "engine/anim/AnimatedProperty.h"
#include "engine/anim/AnimatorController.h"
#include "engine/core/Component.h"
#include "engine/core/Multicast.h"
#include "engine/core/TypeRegistry.h"

namespace engine {

class Animator : public Component {
    DG_COMPONENT("Animator")
public:
    template <class V>
    void Fields(V& v) {
        v("controller", controller_);
        v("speed", speed);
    }

    const std::shared_ptr<AnimatorController>& controller() const { return controller_; }
    // Restarts with the new controller.
    void SetController(std::shared_ptr<AnimatorController> c);
    // Playback speed; below 0 counts as 0.
    float speed = 1;

    void SetTrigger(const std::string& name);
    void ResetTrigger(const std::string& name);
    void SetBool(const std::string& name, bool value);
    void SetInteger(const std::string& name, int value);
    void SetFloat(const std::string& name, float value);
    // GetBool reads triggers too.
    bool GetBool(const std::string& name) const;
    int GetInteger(const std::string& name) const;
    float GetFloat(const std::string& name) const;

    // The state playing (the one faded from during a cross-fade); empty without
    // a controller.
    std::string GetCurrentStateName() const;
    // Its time over its clip's length: 1 at the end of the first play, 2.5
    // halfway through a loop's third round.
    float GetCurrentNormalizedTime() const;
    bool IsInTransition() const { return inTransition_; }
    // The state faded to; empty when no cross-fade runs.
    std::string GetNextStateName() const;

    Multicast<const std::string&> onEvent;
    Multicast<const std::string&> onClipEnd;

    void OnEnable() override;
    void LateUpdate() override;

private:
    struct Value {
        float f = 0;
        int i = 0;
        bool b = false;
    };
    struct Playing {
        int state = -1;
        float time = 0;
        float prevNormalized = 0;  // before the last advance
        bool fresh = true;         // not advanced yet
        bool endFired = false;
    };
    struct Sample {
        bool set = false;
        AnimatedProperty::Values v{};
    };
    struct Fired {
        bool end;
        std::string name;
    };
    using ParameterType = AnimatorController::ParameterType;

    void Restart();
    void Step(float dt);
    void TryTransitions();
    bool Holds(const AnimatorController::Transition& t) const;
    void Take(const AnimatorController::Transition& t);
    void Advance(Playing& p, float dt);
    void SampleState(const Playing& p, std::vector<Sample>& out);
    void ApplyPose();
    template <class T>
    void Write(T& slot, T value);
    // The parameter, or null (warned once) when missing or of a type not accepted.
    Value* Param(const std::string& name, std::initializer_list<ParameterType> types, const char* op) const;

    std::shared_ptr<AnimatorController> controller_;
    mutable std::vector<Value> params_;
    std::vector<AnimatedProperty> properties_;
    Playing current_, next_;
    bool inTransition_ = false;
    float transitionTime_ = 0, transitionDuration_ = 0;
    // The state whose transitions were all tried and none held, with no parameter changed
    // since and none of them on an exit time; -1 when none is.
    int settledState_ = -1;
    std::vector<Sample> from_, to_;
    std::vector<Fired> fired_;
    mutable std::set<std::string> warned_;
};

}  // namespace engine
