/*
 * Runs the state machine of a controller and turns its clips into property writes, once per
 * LateUpdate. The setters change slots of params_ and clear settledState_, which lets
 * TryTransitions look for a transition again. Step then goes in a fixed order: pick a transition,
 * advance the playing states, write the pose, finish a cross-fade, call the listeners. Advance
 * leaves events and clip ends in fired_, and SampleState leaves values in from_ and to_, which
 * ApplyPose blends. params_ and properties_ follow the order of the controller's lists, since
 * conditions and curves hold indices; Restart rebuilds both.
 */
#include "engine/anim/Animator.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"
#include "engine/core/Time.h"

namespace engine {

DG_REGISTER_COMPONENT(Animator)

using Ctl = AnimatorController;

void Animator::SetController(std::shared_ptr<AnimatorController> c) {
    controller_ = std::move(c);
    Restart();
}

void Animator::OnEnable() { Restart(); }

// A null or stateless controller leaves current_.state at -1, which Step and the getters take as
// nothing to play. Names already in warned_ stay there, so a restart does not repeat their
// warnings.
void Animator::Restart() {
    params_.clear();
    properties_.clear();
    current_ = {};
    next_ = {};
    inTransition_ = false;
    transitionTime_ = transitionDuration_ = 0;
    settledState_ = -1;
    if (!controller_ || controller_->states.empty()) return;
    for (auto& p : controller_->parameters) params_.push_back({p.defaultFloat, p.defaultInt, p.defaultBool});
    for (auto& text : controller_->properties) {
        AnimatedProperty prop;
        std::string why;
        AnimatedProperty::Parse(text, prop, why);  // checked when the controller was loaded
        properties_.push_back(std::move(prop));
    }
    current_.state = controller_->defaultState;
}

// Getters and setters share this lookup, so params_ is mutable and the method const. The size
// check covers a controller_ set without Restart, as Fields can do, while params_ is still shorter
// than the parameter list.
Animator::Value* Animator::Param(const std::string& name, std::initializer_list<ParameterType> types,
                                 const char* op) const {
    auto warn = [&](const std::string& why) {
        if (warned_.insert(name).second)
            Log::Warning("[Animator] " + (gameObject() ? gameObject()->Path() : std::string("?")) + ": " +
                         op + "(\"" + name + "\"): " + why);
    };
    if (!controller_) {
        warn("no controller");
        return nullptr;
    }
    int i = controller_->FindParameter(name);
    if (i < 0 || static_cast<size_t>(i) >= params_.size()) {
        warn("no such parameter");
        return nullptr;
    }
    ParameterType t = controller_->parameters[static_cast<size_t>(i)].type;
    if (std::find(types.begin(), types.end(), t) == types.end()) {
        warn("the parameter has another type");
        return nullptr;
    }
    return &params_[static_cast<size_t>(i)];
}

// A parameter that changes may make a transition hold: the settled state is tried again.
template <class T>
void Animator::Write(T& slot, T value) {
    if (slot == value) return;
    slot = value;
    settledState_ = -1;
}

void Animator::SetTrigger(const std::string& name) {
    if (Value* v = Param(name, {ParameterType::Trigger}, "SetTrigger")) Write(v->b, true);
}
void Animator::ResetTrigger(const std::string& name) {
    if (Value* v = Param(name, {ParameterType::Trigger}, "ResetTrigger")) Write(v->b, false);
}
void Animator::SetBool(const std::string& name, bool value) {
    if (Value* v = Param(name, {ParameterType::Bool, ParameterType::Trigger}, "SetBool")) Write(v->b, value);
}
void Animator::SetInteger(const std::string& name, int value) {
    if (Value* v = Param(name, {ParameterType::Int}, "SetInteger")) Write(v->i, value);
}
void Animator::SetFloat(const std::string& name, float value) {
    if (Value* v = Param(name, {ParameterType::Float}, "SetFloat")) Write(v->f, value);
}
bool Animator::GetBool(const std::string& name) const {
    Value* v = Param(name, {ParameterType::Bool, ParameterType::Trigger}, "GetBool");
    return v && v->b;
}
int Animator::GetInteger(const std::string& name) const {
    Value* v = Param(name, {ParameterType::Int}, "GetInteger");
    return v ? v->i : 0;
}
float Animator::GetFloat(const std::string& name) const {
    Value* v = Param(name, {ParameterType::Float}, "GetFloat");
    return v ? v->f : 0.0f;
}

std::string Animator::GetCurrentStateName() const {
    if (!controller_ || current_.state < 0) return {};
    return controller_->states[static_cast<size_t>(current_.state)].name;
}

std::string Animator::GetNextStateName() const {
    if (!controller_ || !inTransition_) return {};
    return controller_->states[static_cast<size_t>(next_.state)].name;
}

float Animator::GetCurrentNormalizedTime() const {
    if (!controller_ || current_.state < 0) return 0;
    return current_.time / controller_->ClipLength(current_.state);
}

void Animator::LateUpdate() {
    if (!controller_) return;
    float dt =
        controller_->updateMode == Ctl::UpdateMode::Unscaled ? Time::unscaledDeltaTime() : Time::deltaTime();
    // Time must not run backwards: Advance finds passed events by comparing the old time with a
    // later one.
    Step(dt * std::max(speed, 0.0f));
}

bool Animator::Holds(const Ctl::Transition& t) const {
    const Ctl& c = *controller_;
    if (t.hasExitTime) {
        float len = c.ClipLength(current_.state);
        float n = current_.time / len, pn = current_.prevNormalized, e = t.exitTime;
        if (!c.ClipLoops(current_.state) || e >= 1) {
            if (n < e) return false;
        } else {
            // Looping: only in the update after a loop's point e was passed.
            float k = std::floor(n - e);
            // k is the latest round in which e was reached, and that point must lie after the
            // previous normalized time. With e = 0.75, pn = 1.6 and n = 1.8, k is 1 and 1.75 > 1.6
            // holds; one update later pn is 1.8 and it fails, so a condition met too late waits
            // for 2.75.
            if (k < 0 || e + k <= pn) return false;
        }
    }
    for (const Ctl::Condition& cond : t.conditions) {
        const Value& v = params_[static_cast<size_t>(cond.parameter)];
        bool isInt = c.parameters[static_cast<size_t>(cond.parameter)].type == ParameterType::Int;
        float num = isInt ? static_cast<float>(v.i) : v.f;
        bool ok = false;
        switch (cond.mode) {
            case Ctl::ConditionMode::If:
                ok = v.b;
                break;
            case Ctl::ConditionMode::IfNot:
                ok = !v.b;
                break;
            case Ctl::ConditionMode::Greater:
                ok = num > cond.value;
                break;
            case Ctl::ConditionMode::Less:
                ok = num < cond.value;
                break;
            case Ctl::ConditionMode::Equals:
                ok = v.i == static_cast<int>(std::lround(cond.value));
                break;
            case Ctl::ConditionMode::NotEqual:
                ok = v.i != static_cast<int>(std::lround(cond.value));
                break;
        }
        if (!ok) return false;
    }
    return true;
}

void Animator::Take(const Ctl::Transition& t) {
    // The triggers below are cleared without Write, so the settled mark is dropped here by hand.
    settledState_ = -1;
    for (const Ctl::Condition& cond : t.conditions)
        if (controller_->parameters[static_cast<size_t>(cond.parameter)].type == ParameterType::Trigger)
            params_[static_cast<size_t>(cond.parameter)].b = false;
    Playing p;
    p.state = t.to;
    if (t.duration <= 0) {
        // The switch happens before Step advances, so the new state gets the whole dt and the old
        // one fires nothing more.
        current_ = p;
        return;
    }
    next_ = p;
    inTransition_ = true;
    transitionTime_ = 0;
    transitionDuration_ = t.duration;
}

void Animator::TryTransitions() {
    // Tried before in this state, nothing held and nothing has changed since (no transition
    // there waits on time): nothing can hold now either. Most animators wait so, every frame.
    if (current_.state == settledState_) return;
    const Ctl& c = *controller_;
    bool timed = false;
    for (const Ctl::Transition& t : c.anyState) {
        // Without this a bool that stays true would keep restarting its target state. A skipped
        // transition does not count as timed, since it cannot be taken from here.
        if (t.to == current_.state && !t.canTransitionToSelf) continue;
        timed = timed || t.hasExitTime;
        if (Holds(t)) {
            Take(t);
            return;
        }
    }
    for (const Ctl::Transition& t : c.states[static_cast<size_t>(current_.state)].transitions) {
        timed = timed || t.hasExitTime;
        if (Holds(t)) {
            Take(t);
            return;
        }
    }
    // An exit time can be reached with no parameter changing, so a state with such a transition is
    // tried again in the next update.
    if (!timed) settledState_ = current_.state;
}

// p.time is not wrapped or stopped at the clip's end. In a loop it counts whole rounds, which
// Holds and the floor tests below need; SampleState brings it into the clip's range.
void Animator::Advance(Playing& p, float dt) {
    const Ctl& c = *controller_;
    const Ctl::State& s = c.states[static_cast<size_t>(p.state)];
    float len = c.ClipLength(p.state);
    bool loop = c.ClipLoops(p.state);
    float prev = p.time;
    float cur = prev + dt * s.speed;
    p.prevNormalized = prev / len;
    if (s.clip >= 0) {
        const Ctl::Clip& clip = c.clips[static_cast<size_t>(s.clip)];
        float from = p.fresh ? -1.0f : prev;  // events at time 0 fire on entry
        for (const Ctl::Event& e : clip.events) {
            if (!loop) {
                // The span excludes its start and includes its end, so an event exactly on the
                // boundary between two updates fires in the first of them alone.
                if (from < e.time && e.time <= cur) fired_.push_back({false, e.name});
            } else {
                // The latest pass of the event's time; once per update at most.
                float k = std::floor((cur - e.time) / len);
                // With len 2, an event at 0.5, prev 2.3 and cur 4.6, k is 2 and the pass at 4.5
                // lies after 2.3, so the event fires; the pass at 2.5 in the same update adds
                // nothing.
                if (k >= 0 && e.time + k * len > from) fired_.push_back({false, e.name});
            }
        }
        if (!loop) {
            if (!p.endFired && cur >= len) {
                p.endFired = true;
                fired_.push_back({true, s.name});
            }
        } else if (std::floor(cur / len) > std::floor(prev / len)) {
            fired_.push_back({true, s.name});
        }
    }
    p.time = cur;
    // Cleared even when dt is 0, so events at time 0 do not fire twice on a paused animator.
    p.fresh = false;
}

void Animator::SampleState(const Playing& p, std::vector<Sample>& out) {
    out.assign(properties_.size(), Sample{});
    const Ctl& c = *controller_;
    int clipIndex = c.states[static_cast<size_t>(p.state)].clip;
    if (clipIndex < 0) return;
    const Ctl::Clip& clip = c.clips[static_cast<size_t>(clipIndex)];
    float len = c.ClipLength(p.state);
    float t = p.time;
    // The offset is a share of the clip, so 0.25 on a length of 2 adds 0.5. It shifts the sampled
    // pose alone: events, ends and exit times go by p.time.
    if (int off = c.states[static_cast<size_t>(p.state)].cycleOffset; off >= 0)
        t += params_[static_cast<size_t>(off)].f * len;
    t = clip.loop ? Mathf::Repeat(t, len) : std::clamp(t, 0.0f, len);
    Object* root = gameObject();
    for (const Ctl::Curve& curve : clip.curves) {
        AnimatedProperty& prop = properties_[static_cast<size_t>(curve.property)];
        int n = prop.Resolve(root);
        if (n == 0) continue;
        int given = static_cast<int>(curve.curves.size());
        if (given != 1 && given != n) {
            prop.Fail(root, "clip \"" + clip.name + "\" gives " + std::to_string(given) + " curves for " +
                                std::to_string(n) + " components");
            continue;
        }
        Sample& s = out[static_cast<size_t>(curve.property)];
        s.set = true;
        for (int i = 0; i < n; i++)
            s.v[static_cast<size_t>(i)] = curve.curves[static_cast<size_t>(given == 1 ? 0 : i)].Evaluate(t);
    }
}

void Animator::ApplyPose() {
    SampleState(current_, from_);
    if (inTransition_)
        SampleState(next_, to_);
    else
        to_.assign(properties_.size(), Sample{});
    // Step has already added dt, so the first faded frame shows some of the new state: 0.1 of 0.4
    // gives 0.25.
    float w =
        inTransition_ && transitionDuration_ > 0 ? std::min(transitionTime_ / transitionDuration_, 1.0f) : 1;
    Object* root = gameObject();
    for (size_t i = 0; i < properties_.size(); i++) {
        const Sample& a = from_[i];
        const Sample& b = to_[i];
        if (!a.set && !b.set) continue;
        // Starting from b leaves discrete properties on the new state's value. For the others, 2
        // and 6 at w = 0.25 blend to 3.
        AnimatedProperty::Values v = b.set ? b.v : a.v;
        if (a.set && b.set && !properties_[i].discrete())
            for (size_t k = 0; k < v.size(); k++) v[k] = a.v[k] + (b.v[k] - a.v[k]) * w;
        properties_[i].Write(root, v);
    }
}

void Animator::Step(float dt) {
    if (!controller_ || current_.state < 0) return;
    fired_.clear();
    if (!inTransition_) TryTransitions();
    Advance(current_, dt);
    if (inTransition_) {
        Advance(next_, dt);
        transitionTime_ += dt;
    }
    // A state without a clip, not fading, writes nothing: most animators wait so (a target
    // before its hit) and are stepped every frame.
    if (inTransition_ || controller_->states[static_cast<size_t>(current_.state)].clip >= 0) ApplyPose();
    // Tested after the pose, so the last frame of the fade is written at full weight. next_ is
    // taken over with its time and flags, so its entry events do not fire again.
    if (inTransition_ && transitionTime_ >= transitionDuration_) {
        current_ = next_;
        inTransition_ = false;
    }
    if (fired_.empty()) return;
    // Listeners may change this animator (or destroy it): they run last, on a copy.
    std::vector<Fired> fired = std::move(fired_);
    fired_.clear();
    for (const Fired& f : fired) (f.end ? onClipEnd : onEvent).Invoke(f.name);
}

}  // namespace engine
