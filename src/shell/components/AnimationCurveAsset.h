#pragma once
// One animation curve kept as an asset, so several components can share it. A JSON asset
// under assets/Resources: {"curve": {"keys": [{"time": 0, "value": 0, "inTangent": 0,
// "outTangent": 1}, ...]}}.
#include <memory>
#include <string>

#include "engine/core/AnimationCurve.h"
#include "engine/core/Fields.h"
#include "engine/core/Resources.h"

class AnimationCurveAsset : public engine::Asset {
public:
    engine::AnimationCurve curve;

    template <class V>
    void Fields(V& v) {
        v("curve", curve);
    }

    // Null, with a log line naming the file and the field, for a missing or malformed file.
    static std::shared_ptr<AnimationCurveAsset> LoadResource(const std::string& path);
};
