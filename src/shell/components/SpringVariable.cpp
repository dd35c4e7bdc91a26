/*
 * Steps the damped spring and loads its record, working in scaled units.
 */
#include "shell/components/SpringVariable.h"

void SpringVariable::Init(float defaultValue) {
    value = scale * defaultValue;
    targetValue = value;
    velocity = 0;
}

void SpringVariable::Update(float dt) {
    // The new velocity already moves the value in this step: from rest at 0 with target 1, spring
    // 100, damper 0.05 and dt 0.01, v is 1, value becomes 0.01 and the stored velocity 0.95.
    float v = velocity + (targetValue - value) * spring * dt;
    value += v * dt;
    if (value < minValue) {
        value = minValue;
        if (v < 0) v = 0;
    } else if (value > maxValue) {
        value = maxValue;
        if (v > 0) v = 0;
    }
    velocity = v * (1 - damper);
}

void engine::FieldIO<SpringVariable>::Read(const Json& j, SpringVariable& f, LoadContext& ctx,
                                           const std::string& name) {
    if (!j.is_object()) {
        ctx.Error(name, "expected an object");
        return;
    }
    // Put back at the end, so later fields are not reported under this name.
    std::string saved = ctx.where;
    ctx.where += "." + name;
    LoadRecord(j, f, ctx);
    if (f.scale == 0) ctx.Error("scale", "must not be 0");
    ctx.where = saved;
}
