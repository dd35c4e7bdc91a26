/*
 * Places a UI marker, then moves and scales it from values the caller passes in; Init must come
 * before SetTimeOffset, which works from the stored start and speed.
 */
#include "gameplay/prototype/HitCircle.h"

DG_REGISTER_COMPONENT(HitCircle)

void HitCircle::Awake() {
    cachedTransform = &transform();
    if (!rectTransform)
        rectTransform =
            engine::Ref<engine::RectTransform>(gameObject()->GetComponent<engine::RectTransform>());
}

void HitCircle::Init(engine::Vec2 position, float s, std::shared_ptr<engine::Sprite> sprite) {
    startPosition = position;
    speed = s;
    if (engine::UIImage* i = image.Get()) i->SetSprite(std::move(sprite));
    SetPosition(position);
}

void HitCircle::SetPosition(engine::Vec2 p) {
    if (engine::RectTransform* r = rectTransform.Get()) r->SetAnchoredPosition(p);
}

// Computed from the start, not the current place, so calls do not add up: start x 300, speed 100
// and t 0.5 give 250.
void HitCircle::SetTimeOffset(float t) { SetPosition({startPosition.x - speed * t, startPosition.y}); }

void HitCircle::SetSizeScale(float s) {
    const float k = sizeCurve.Evaluate(s);
    if (cachedTransform) cachedTransform->SetLocalScale({k, k, k});
}
