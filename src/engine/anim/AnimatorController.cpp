/*
 * Builds an AnimatorController from JSON and answers the index and clip questions Animator asks
 * while playing. LoadResource finds and reads the file and hands its text to FromJson, which walks
 * the document with one Parser. Names are turned into indices as they are read, so parameters and
 * clips come before states, and all states before the first transition. Problems are collected in
 * the Parser's errors and reading goes on, so one load can report many of them; a single one makes
 * the result null.
 */
#include "engine/anim/AnimatorController.h"

#include <algorithm>
#include <fstream>
#include <initializer_list>
#include <map>
#include <sstream>

#include "engine/anim/AnimatedProperty.h"
#include "engine/core/Fields.h"
#include "engine/core/Log.h"

namespace engine {

int AnimatorController::FindState(const std::string& name) const {
    for (size_t i = 0; i < states.size(); i++)
        if (states[i].name == name) return static_cast<int>(i);
    return -1;
}

int AnimatorController::FindParameter(const std::string& name) const {
    for (size_t i = 0; i < parameters.size(); i++)
        if (parameters[i].name == name) return static_cast<int>(i);
    return -1;
}

// Normalized time is divided by this, so it is held at kMinClipLength or more; a clip whose single
// key is at time 0 would otherwise have length 0. A state without a clip counts as 1 long, which
// makes its exit time a plain time. state must be a valid index.
float AnimatorController::ClipLength(int state) const {
    int c = states[static_cast<size_t>(state)].clip;
    return c < 0 ? 1.0f : std::max(clips[static_cast<size_t>(c)].length, kMinClipLength);
}

bool AnimatorController::ClipLoops(int state) const {
    int c = states[static_cast<size_t>(state)].clip;
    return c >= 0 && clips[static_cast<size_t>(c)].loop;
}

namespace {

using C = AnimatorController;

// The readers share one convention: true means the value is present and of the right kind. An
// absent optional key gives false without an error, a wrong kind gives false with one, and in both
// cases out keeps what it held, so callers preset their defaults there. Callers may go on after a
// failure, because the errors list decides at the end whether the controller is kept.
class Parser {
public:
    explicit Parser(std::string f) : file(std::move(f)) {}
    std::string file;
    std::vector<std::string> errors;

    void Error(const std::string& where, const std::string& what) {
        errors.push_back(file + ": " + where + ": " + what);
    }

    // An unknown key is an error but no reason to stop: the result stays true and the known keys
    // are still checked. A key newly read by a caller must also be added to its allowed list.
    bool Object(const Json& j, const std::string& where, std::initializer_list<const char*> allowed) {
        if (!j.is_object()) {
            Error(where, "expected an object");
            return false;
        }
        for (auto it = j.begin(); it != j.end(); ++it)
            if (std::none_of(allowed.begin(), allowed.end(), [&](const char* a) { return it.key() == a; }))
                Error(where + "." + it.key(), "unknown key");
        return true;
    }
    // Null stands for both an absent key and a wrong type, the latter reported. The pointer leads
    // into j and lasts no longer than that document.
    const Json* Array(const Json& j, const char* key, const std::string& where) {
        auto it = j.find(key);
        if (it == j.end()) return nullptr;
        if (!it->is_array()) {
            Error(where + "." + key, "expected an array");
            return nullptr;
        }
        return &*it;
    }
    bool String(const Json& j, const char* key, const std::string& where, std::string& out, bool required) {
        auto it = j.find(key);
        if (it == j.end()) {
            if (required) Error(where + "." + key, "missing");
            return false;
        }
        // An empty string is refused even for an optional key; leaving the key out is the way to
        // omit it.
        if (!it->is_string() || it->get<std::string>().empty()) {
            Error(where + "." + key, "expected a non-empty string");
            return false;
        }
        out = it->get<std::string>();
        return true;
    }
    bool Number(const Json& j, const char* key, const std::string& where, float& out) {
        auto it = j.find(key);
        if (it == j.end()) return false;
        if (!it->is_number() || !std::isfinite(it->get<double>())) {
            Error(where + "." + key, "expected a number");
            return false;
        }
        out = it->get<float>();
        return true;
    }
    bool Bool(const Json& j, const char* key, const std::string& where, bool& out) {
        auto it = j.find(key);
        if (it == j.end()) return false;
        if (!it->is_boolean()) {
            Error(where + "." + key, "expected true or false");
            return false;
        }
        out = it->get<bool>();
        return true;
    }

    // Keys come as [time, value] pairs or as objects with their own tangents, and one curve may
    // mix both; linear remembers which keys need slopes worked out. The first bad key ends the
    // reading and leaves out untouched.
    bool Curve(const Json& j, const std::string& where, AnimationCurve& out) {
        if (!j.is_array() || j.empty()) {
            Error(where, "expected an array of keys");
            return false;
        }
        std::vector<Keyframe> keys;
        std::vector<bool> linear;
        for (size_t i = 0; i < j.size(); i++) {
            const Json& k = j[i];
            std::string w = where + "[" + std::to_string(i) + "]";
            Keyframe f;
            if (k.is_array()) {
                if (k.size() != 2 || !k[0].is_number() || !k[1].is_number()) {
                    Error(w, "expected [time, value]");
                    return false;
                }
                f.time = k[0].get<float>();
                f.value = k[1].get<float>();
                linear.push_back(true);
            } else {
                if (!Object(k, w, {"time", "value", "inTangent", "outTangent"})) return false;
                if (!Number(k, "time", w, f.time) || !Number(k, "value", w, f.value)) {
                    Error(w, "a key needs a time and a value");
                    return false;
                }
                Number(k, "inTangent", w, f.inTangent);
                Number(k, "outTangent", w, f.outTangent);
                linear.push_back(false);
            }
            // Equal times are accepted, and slope below allows for them. FromJson relies on the
            // order too: it takes the last key's time as the curve's end.
            if (!keys.empty() && f.time < keys.back().time) {
                Error(w, "keys must be in time order");
                return false;
            }
            keys.push_back(f);
        }
        // [time, value] keys get the slopes of their segments: straight lines.
        for (size_t i = 0; i < keys.size(); i++) {
            if (!linear[i]) continue;
            // Two keys at the same time would divide by zero, so their slope is 0. For the keys
            // [0,0], [2,4], [3,4] the middle one gets 2 as inTangent and 0 as outTangent; the
            // outer sides of the first and last key are 0.
            auto slope = [&](size_t a, size_t b) {
                float dt = keys[b].time - keys[a].time;
                return dt > 0 ? (keys[b].value - keys[a].value) / dt : 0.0f;
            };
            keys[i].inTangent = i > 0 ? slope(i - 1, i) : 0.0f;
            keys[i].outTangent = i + 1 < keys.size() ? slope(i, i + 1) : 0.0f;
        }
        out = AnimationCurve(std::move(keys));
        return true;
    }
};

bool ParseParameterType(const std::string& s, C::ParameterType& t) {
    static const std::map<std::string, C::ParameterType> m = {{"trigger", C::ParameterType::Trigger},
                                                              {"bool", C::ParameterType::Bool},
                                                              {"int", C::ParameterType::Int},
                                                              {"float", C::ParameterType::Float}};
    auto it = m.find(s);
    if (it == m.end()) return false;
    t = it->second;
    return true;
}

bool ParseConditionMode(const std::string& s, C::ConditionMode& m) {
    static const std::map<std::string, C::ConditionMode> modes = {
        {"if", C::ConditionMode::If},           {"ifNot", C::ConditionMode::IfNot},
        {"greater", C::ConditionMode::Greater}, {"less", C::ConditionMode::Less},
        {"equals", C::ConditionMode::Equals},   {"notEqual", C::ConditionMode::NotEqual}};
    auto it = modes.find(s);
    if (it == modes.end()) return false;
    m = it->second;
    return true;
}

// Guards what Animator::Holds reads: If and IfNot look at a parameter's bool, Equals and NotEqual
// at its int. A float parameter with Equals would compare the int slot, which SetFloat does not
// write.
bool ModeFits(C::ParameterType t, C::ConditionMode m) {
    using P = C::ParameterType;
    using M = C::ConditionMode;
    switch (t) {
        case P::Trigger:
            return m == M::If;
        case P::Bool:
            return m == M::If || m == M::IfNot;
        case P::Int:
            return m == M::Greater || m == M::Less || m == M::Equals || m == M::NotEqual;
        case P::Float:
            return m == M::Greater || m == M::Less;
    }
    return false;
}

// Needs the complete state and parameter lists in c, since it turns names into indices.
// Transitions are appended in document order, which is the order Animator tries them in. One with
// errors may still be appended; FromJson then drops the whole controller.
void ParseTransition(Parser& p, const C& c, const Json& j, const std::string& w, bool any,
                     std::vector<C::Transition>& out) {
    if (!p.Object(j, w, {"to", "conditions", "exitTime", "duration", "canTransitionToSelf"})) return;
    C::Transition t;
    std::string to;
    if (p.String(j, "to", w, to, true)) {
        t.to = c.FindState(to);
        if (t.to < 0) p.Error(w + ".to", "no state \"" + to + "\"");
    }
    // The key's presence turns the exit time on, so an exitTime of 0 is not the same as leaving it
    // out.
    t.hasExitTime = p.Number(j, "exitTime", w, t.exitTime);
    if (p.Number(j, "duration", w, t.duration) && t.duration < 0)
        p.Error(w + ".duration", "must not be negative");
    // Bool tells whether the key was read, not its value, so even false is refused on a state's
    // own transition.
    if (p.Bool(j, "canTransitionToSelf", w, t.canTransitionToSelf) && !any)
        p.Error(w + ".canTransitionToSelf", "only any-state transitions have it");
    if (const Json* conds = p.Array(j, "conditions", w)) {
        for (size_t i = 0; i < conds->size(); i++) {
            const Json& cj = (*conds)[i];
            std::string cw = w + ".conditions[" + std::to_string(i) + "]";
            if (!p.Object(cj, cw, {"parameter", "mode", "value"})) continue;
            C::Condition cond;
            // With no mode the test is "if", so naming a trigger or bool parameter is enough. An
            // int or float parameter needs a mode, or ModeFits turns it down.
            std::string name, mode = "if";
            if (!p.String(cj, "parameter", cw, name, true)) continue;
            cond.parameter = c.FindParameter(name);
            if (cond.parameter < 0) {
                p.Error(cw + ".parameter", "no parameter \"" + name + "\"");
                continue;
            }
            p.String(cj, "mode", cw, mode, false);
            if (!ParseConditionMode(mode, cond.mode)) {
                p.Error(cw + ".mode", "unknown mode \"" + mode + "\"");
                continue;
            }
            C::ParameterType type = c.parameters[static_cast<size_t>(cond.parameter)].type;
            if (!ModeFits(type, cond.mode)) {
                p.Error(cw + ".mode", "\"" + mode + "\" does not apply to parameter \"" + name + "\"");
                continue;
            }
            bool needsValue = cond.mode != C::ConditionMode::If && cond.mode != C::ConditionMode::IfNot;
            // Number comes first in the test so that a malformed value is reported for if and
            // ifNot as well, where a valid one is read but not used.
            if (!p.Number(cj, "value", cw, cond.value) && needsValue) p.Error(cw + ".value", "missing");
            t.conditions.push_back(cond);
        }
    }
    // Holds returns true for a transition with neither, so it would be taken at the first chance.
    // The message can also follow from conditions dropped above for their own errors.
    if (t.conditions.empty() && !t.hasExitTime) p.Error(w, "a transition needs conditions or an exit time");
    out.push_back(std::move(t));
}

}  // namespace

std::shared_ptr<AnimatorController> AnimatorController::FromJson(const std::string& text,
                                                                 const std::string& fileName) {
    Parser p(fileName);
    Json doc;
    try {
        doc = Json::parse(text);
    } catch (const std::exception& e) {
        Log::Error("[Animator] " + fileName + ": " + e.what());
        return nullptr;
    }
    auto c = std::make_shared<AnimatorController>();
    if (p.Object(doc, "controller",
                 {"updateMode", "parameters", "clips", "defaultState", "states", "anyState"})) {
        std::string mode;
        if (p.String(doc, "updateMode", "controller", mode, false)) {
            if (mode == "scaled")
                c->updateMode = UpdateMode::Scaled;
            else if (mode == "unscaled")
                c->updateMode = UpdateMode::Unscaled;
            else
                p.Error("updateMode", "expected \"scaled\" or \"unscaled\"");
        }

        if (const Json* params = p.Array(doc, "parameters", "controller")) {
            for (size_t i = 0; i < params->size(); i++) {
                const Json& pj = (*params)[i];
                std::string w = "parameters[" + std::to_string(i) + "]";
                // A skipped entry shifts the indices of those after it. This does not reach
                // Animator, because a skip comes with an error and the controller is then dropped
                // at the end.
                if (!p.Object(pj, w, {"name", "type", "default"})) continue;
                Parameter par;
                std::string type;
                if (!p.String(pj, "name", w, par.name, true) || !p.String(pj, "type", w, type, true))
                    continue;
                if (!ParseParameterType(type, par.type)) {
                    p.Error(w + ".type", "expected trigger, bool, int or float");
                    continue;
                }
                if (c->FindParameter(par.name) >= 0) p.Error(w + ".name", "\"" + par.name + "\" twice");
                if (pj.contains("default")) {
                    const Json& d = pj["default"];
                    bool ok = false;
                    switch (par.type) {
                        case ParameterType::Trigger:
                            break;
                        case ParameterType::Bool:
                            ok = d.is_boolean();
                            if (ok) par.defaultBool = d.get<bool>();
                            break;
                        case ParameterType::Int:
                            // A number written 2.0 is a float to the JSON library and is refused
                            // here, while a float parameter accepts 2.
                            ok = d.is_number_integer();
                            if (ok) par.defaultInt = d.get<int>();
                            break;
                        case ParameterType::Float:
                            ok = d.is_number();
                            if (ok) par.defaultFloat = d.get<float>();
                            break;
                    }
                    if (!ok) p.Error(w + ".default", "does not fit a " + type + " parameter");
                }
                c->parameters.push_back(par);
            }
        }

        if (const Json* clips = p.Array(doc, "clips", "controller")) {
            for (size_t i = 0; i < clips->size(); i++) {
                const Json& cj = (*clips)[i];
                std::string w = "clips[" + std::to_string(i) + "]";
                if (!p.Object(cj, w, {"name", "loop", "length", "curves", "events"})) continue;
                Clip clip;
                if (!p.String(cj, "name", w, clip.name, true)) continue;
                w = "clips." + clip.name;
                for (auto& other : c->clips)
                    if (other.name == clip.name) p.Error(w, "a second clip of that name");
                p.Bool(cj, "loop", w, clip.loop);
                float last = 0;
                if (const Json* curves = p.Array(cj, "curves", w)) {
                    for (size_t k = 0; k < curves->size(); k++) {
                        const Json& kj = (*curves)[k];
                        std::string kw = w + ".curves[" + std::to_string(k) + "]";
                        if (!p.Object(kj, kw, {"property", "keys", "components"})) continue;
                        std::string prop, why;
                        if (!p.String(kj, "property", kw, prop, true)) continue;
                        AnimatedProperty parsed;
                        // This checks the form of the name; whether the object and field exist
                        // shows when Animator resolves them below its own object. The parsed
                        // result is discarded, and Animator::Restart parses the stored text again.
                        if (!AnimatedProperty::Parse(prop, parsed, why)) {
                            p.Error(kw + ".property", "\"" + prop + "\": " + why);
                            continue;
                        }
                        Curve curve;
                        auto at = std::find(c->properties.begin(), c->properties.end(), prop);
                        // Clips that animate the same property text share one index, which is how
                        // ApplyPose pairs the two sides of a cross-fade. For a new text at is the
                        // end, so the difference is the size: with 3 entries it gives 3, the place
                        // push_back then fills. It must be computed before that, as push_back may
                        // invalidate at.
                        curve.property = static_cast<int>(at - c->properties.begin());
                        if (at == c->properties.end()) c->properties.push_back(prop);
                        bool hasKeys = kj.contains("keys"), hasComponents = kj.contains("components");
                        if (hasKeys == hasComponents) {
                            p.Error(kw, "give \"keys\" or \"components\"");
                            continue;
                        }
                        if (hasKeys) {
                            AnimationCurve ac;
                            if (p.Curve(kj["keys"], kw + ".keys", ac)) curve.curves.push_back(std::move(ac));
                        } else {
                            const Json& comps = kj["components"];
                            // Four is the size of AnimatedProperty::Values. Whether the count
                            // suits the property is found out at play time, in SampleState.
                            if (!comps.is_array() || comps.empty() || comps.size() > 4) {
                                p.Error(kw + ".components", "expected one to four curves");
                                continue;
                            }
                            for (size_t n = 0; n < comps.size(); n++) {
                                AnimationCurve ac;
                                if (p.Curve(comps[n], kw + ".components[" + std::to_string(n) + "]", ac))
                                    curve.curves.push_back(std::move(ac));
                            }
                        }
                        for (auto& ac : curve.curves) last = std::max(last, ac.keys.back().time);
                        clip.curves.push_back(std::move(curve));
                    }
                }
                if (const Json* events = p.Array(cj, "events", w)) {
                    for (size_t k = 0; k < events->size(); k++) {
                        const Json& ej = (*events)[k];
                        std::string ew = w + ".events[" + std::to_string(k) + "]";
                        if (!p.Object(ej, ew, {"time", "name"})) continue;
                        Event e;
                        // Number says nothing about an absent key, so the message here covers it.
                        // Negative times are refused because Animator starts a fresh state's span
                        // at -1 to catch events at 0.
                        if (!p.Number(ej, "time", ew, e.time) || e.time < 0)
                            p.Error(ew + ".time", "expected a time");
                        if (!p.String(ej, "name", ew, e.name, true)) continue;
                        last = std::max(last, e.time);
                        clip.events.push_back(std::move(e));
                    }
                }
                // The latest key or event sets the length unless one is given: keys up to 1.2 and
                // an event at 1.5 make 1.5. A given length of 2 puts the end 0.5 later, and a
                // shorter one ends the clip before its last key or event.
                clip.length = last;
                if (p.Number(cj, "length", w, clip.length) && clip.length < 0)
                    p.Error(w + ".length", "must not be negative");
                c->clips.push_back(std::move(clip));
            }
        }

        // States first, so transitions can name any of them.
        const Json* states = p.Array(doc, "states", "controller");
        if (!states || states->empty()) p.Error("states", "a controller needs at least one state");
        if (states) {
            for (size_t i = 0; i < states->size(); i++) {
                const Json& sj = (*states)[i];
                std::string w = "states[" + std::to_string(i) + "]";
                if (!p.Object(sj, w, {"name", "clip", "speed", "cycleOffset", "transitions"})) continue;
                State s;
                if (!p.String(sj, "name", w, s.name, true)) continue;
                if (c->FindState(s.name) >= 0) p.Error(w + ".name", "\"" + s.name + "\" twice");
                std::string clip;
                if (p.String(sj, "clip", w, clip, false)) {
                    for (size_t k = 0; k < c->clips.size(); k++)
                        if (c->clips[k].name == clip) s.clip = static_cast<int>(k);
                    if (s.clip < 0) p.Error(w + ".clip", "no clip \"" + clip + "\"");
                }
                // Advance looks for events between an old and a later time, so a state cannot play
                // backwards; 0 is allowed and stops its time.
                if (p.Number(sj, "speed", w, s.speed) && s.speed < 0)
                    p.Error(w + ".speed", "must not be negative");
                std::string offset;
                if (p.String(sj, "cycleOffset", w, offset, false)) {
                    s.cycleOffset = c->FindParameter(offset);
                    if (s.cycleOffset < 0)
                        p.Error(w + ".cycleOffset", "no parameter \"" + offset + "\"");
                    else if (c->parameters[static_cast<size_t>(s.cycleOffset)].type != ParameterType::Float)
                        p.Error(w + ".cycleOffset", "\"" + offset + "\" is not a float parameter");
                }
                c->states.push_back(std::move(s));
            }
            // A second pass over the same array. Index i means the same state in both lists as
            // long as no entry was skipped above; a skip has already recorded an error, and the
            // size test keeps the index in range.
            for (size_t i = 0; i < states->size() && i < c->states.size(); i++) {
                const Json& sj = (*states)[i];
                if (!sj.is_object()) continue;
                std::string w = "states." + c->states[i].name;
                if (const Json* ts = p.Array(sj, "transitions", w))
                    for (size_t k = 0; k < ts->size(); k++)
                        ParseTransition(p, *c, (*ts)[k], w + ".transitions[" + std::to_string(k) + "]", false,
                                        c->states[i].transitions);
            }
        }
        // Passing true for any allows canTransitionToSelf. The list is kept apart from the states'
        // own, because Animator tries it first, whatever state is playing.
        if (const Json* any = p.Array(doc, "anyState", "controller"))
            for (size_t k = 0; k < any->size(); k++)
                ParseTransition(p, *c, (*any)[k], "anyState[" + std::to_string(k) + "]", true, c->anyState);

        std::string def;
        // Without the key defaultState keeps the value it was created with. A name that is not
        // found is an error rather than a fallback.
        if (p.String(doc, "defaultState", "controller", def, false)) {
            c->defaultState = c->FindState(def);
            if (c->defaultState < 0) p.Error("defaultState", "no state \"" + def + "\"");
        }
    }
    // The errors are logged together and the half-read controller is given up, so no -1 from a
    // failed name lookup reaches Animator, which uses these indices unchecked.
    if (!p.errors.empty()) {
        for (auto& e : p.errors) Log::Error("[Animator] " + e);
        return nullptr;
    }
    return c;
}

// Each way to fail logs its own message and gives null. An empty file is not caught here; its
// empty text fails in FromJson as invalid JSON.
std::shared_ptr<AnimatorController> AnimatorController::LoadResource(const std::string& path) {
    std::string f = Resources::FindFile(path, {".json"});
    if (f.empty()) {
        Log::Error("[Animator] no controller at \"" + path + "\"");
        return nullptr;
    }
    // Binary mode hands the bytes to the parser without newline translation.
    std::ifstream in(f, std::ios::binary);
    if (!in) {
        Log::Error("[Animator] cannot read " + f);
        return nullptr;
    }
    std::ostringstream ss;
    ss << in.rdbuf();
    return FromJson(ss.str(), f);
}

}  // namespace engine
