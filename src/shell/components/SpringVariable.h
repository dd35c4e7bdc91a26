#pragma once
// A damped spring value: the car's body sways, rolls and bounces on six of these.
//
// Values are stored scaled (value, target, limits) so one set of spring constants
// serves quantities of very different sizes; callers pass and read unscaled values
// through the *NoScale and Init / SetTargetValue calls. A scale of 0 would make
// GetValueNoScale divide by zero and every Init land at 0, so a record that says
// "scale": 0 is a load error, naming the file and the field, and the object holding it
// is not built.
#include <limits>

#include "engine/core/Fields.h"

class SpringVariable {
public:
    float targetValue = 0;
    float value = 0;
    float velocity = 0;
    float spring = 100;
    float damper = 0.05f;
    float minValue = std::numeric_limits<float>::lowest();
    float maxValue = std::numeric_limits<float>::max();
    float scale = 1;

    template <class V>
    void Fields(V& v) {
        v("targetValue", targetValue);
        v("value", value);
        v("velocity", velocity);
        v("spring", spring);
        v("damper", damper);
        v("minValue", minValue);
        v("maxValue", maxValue);
        v("scale", scale);
    }

    // Value and target at scale x defaultValue, at rest.
    void Init(float defaultValue);
    void SetTargetValue(float v) { targetValue = scale * v; }
    void AddVelocity(float v) { velocity += v; }
    void AddVelocityNoScale(float v) { velocity += scale * v; }
    float GetValue() const { return value; }
    float GetValueNoScale() const { return value / scale; }

    // One step: the spring pulls the velocity toward the target, the value moves, the
    // limits stop it (dropping only the velocity that pushes outward), and the damper
    // takes its share of the velocity once per call.
    void Update(float dt);
};

// Loading checks the scale; copying and inspecting are those of any record.
template <>
struct engine::FieldIO<SpringVariable> {
    static void Read(const Json& j, SpringVariable& f, LoadContext& ctx, const std::string& name);
    static void Write(const SpringVariable& f, Json& j) {
        j = Json::object();
        InspectVisitor v{j};
        const_cast<SpringVariable&>(f).Fields(v);
    }
    static void Copy(const SpringVariable& s, SpringVariable& d, CopyContext&) { d = s; }
};
