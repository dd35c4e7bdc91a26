#pragma once
// A prototype 2D hold-note marker: a body as long as its last tick offset, an end cap there,
// and a tick at each offset; it slides right as the time offset grows.
#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/Template.h"
#include "engine/core/TypeRegistry.h"
#include "engine/ui/RectTransform.h"

class HitSlider : public engine::Component {
    DG_COMPONENT("HitSlider")
public:
    engine::Vec2 startPosition;
    float speed = 0;
    engine::Ref<engine::RectTransform> tickRoot;
    std::shared_ptr<engine::Template> tickTemplate;
    engine::Ref<engine::RectTransform> body;
    engine::Ref<engine::RectTransform> end;
    engine::Ref<engine::RectTransform> rectTransform;
    std::vector<engine::Ref<engine::RectTransform>> ticks;

    template <class V>
    void Fields(V& v) {
        v("tickRoot", tickRoot);
        v("tickTemplate", tickTemplate);
        v("body", body);
        v("end", end);
    }

    void Awake() override;
    void Init(engine::Vec2 position, const std::vector<float>& offsets, float speed);
    void SetPosition(engine::Vec2 p);
    void SetTimeOffset(float t);
    // Destroys the first num ticks.
    void ClearTicks(int num);
};
