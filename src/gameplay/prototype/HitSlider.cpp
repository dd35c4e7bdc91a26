/*
 * Lays out a hold marker from a list of offsets, slides it by time and removes ticks from the
 * front. Awake finds the transform that SetPosition moves and empties the tick list, so it has to
 * run before Init.
 */
#include "gameplay/prototype/HitSlider.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/core/World.h"

DG_REGISTER_COMPONENT(HitSlider)

using engine::RectTransform;

void HitSlider::Awake() {
    rectTransform = engine::Ref<RectTransform>(gameObject()->GetComponent<RectTransform>());
    ticks.clear();
}

void HitSlider::Init(engine::Vec2 position, const std::vector<float>& offsets, float s) {
    startPosition = position;
    speed = s;
    SetPosition(position);
    // The last offset is taken as the length, so offsets are expected in ascending order; an empty
    // list gives 0.
    const float last = offsets.empty() ? 0 : offsets.back();
    if (RectTransform* b = body.Get()) b->SetSizeWithCurrentAnchors(RectTransform::Axis::Horizontal, last);
    // Offsets run to the left: for a last offset of 120 the cap sits at x -120.
    if (RectTransform* e = end.Get()) e->SetAnchoredPosition({-last, 0});
    if (!tickTemplate || !tickRoot) {
        if (!offsets.empty())
            engine::Log::Error("[HitSlider] " + gameObject()->Path() + ": no tick template or root");
        return;
    }
    for (float offset : offsets) {
        engine::Object* tick = engine::World::Get()->Instantiate(*tickTemplate, &tickRoot.Get()->transform());
        auto* r = tick ? tick->GetComponent<RectTransform>() : nullptr;
        if (!r) continue;
        r->SetAnchoredPosition({-offset, 0});
        ticks.push_back(engine::Ref<RectTransform>(r));
    }
}

void HitSlider::SetPosition(engine::Vec2 p) {
    if (RectTransform* r = rectTransform.Get()) r->SetAnchoredPosition(p);
}

void HitSlider::SetTimeOffset(float t) { SetPosition({startPosition.x + speed * t, startPosition.y}); }

void HitSlider::ClearTicks(int num) {
    // Clamped to what exists: with 3 ticks, -1 clears none and 5 clears 3.
    const size_t n = std::min(ticks.size(), static_cast<size_t>(std::max(num, 0)));
    for (size_t i = 0; i < n; ++i)
        if (RectTransform* r = ticks[i].Get()) engine::Object::Destroy(r->gameObject());
    // Cleared entries leave the list, so the next call counts from the first remaining tick.
    ticks.erase(ticks.begin(), ticks.begin() + static_cast<std::ptrdiff_t>(n));
}
