#pragma once
// A prototype 2D note marker: placed at a start position, it slides left as the time offset
// grows (speed units a second) and scales by its size curve.
#include <memory>

#include "engine/core/AnimationCurve.h"
#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/TypeRegistry.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/UIImage.h"

class HitCircle : public engine::Component {
    DG_COMPONENT("HitCircle")
public:
    engine::Ref<engine::RectTransform> rectTransform;
    engine::Vec2 startPosition;
    float speed = 0;
    engine::AnimationCurve sizeCurve;
    engine::Ref<engine::UIImage> image;

    template <class V>
    void Fields(V& v) {
        v("rectTransform", rectTransform);
        v("sizeCurve", sizeCurve);
        v("image", image);
    }

    void Awake() override;
    void Init(engine::Vec2 position, float speed, std::shared_ptr<engine::Sprite> sprite);
    void SetPosition(engine::Vec2 p);
    void SetTimeOffset(float t);
    void SetSizeScale(float s);

private:
    engine::Transform* cachedTransform = nullptr;  // its own, living as long as it
};
