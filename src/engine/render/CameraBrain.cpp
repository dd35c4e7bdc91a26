/*
 * Steps the active virtual cameras each LateUpdate, picks the live one and writes its state, or a
 * blend towards it, to this object's transform and Camera. The last state written is kept in
 * output_, because a blend cut short by another change has to start from it. The cameras are
 * stepped before the choice, so both ends of a blend belong to the same frame.
 */
#include "engine/render/CameraBrain.h"

#include <algorithm>

#include "engine/core/Time.h"
#include "engine/render/Camera.h"

namespace engine {

DG_REGISTER_COMPONENT(CameraBrain)

float CameraBrain::BlendWeight() const {
    if (!blending_ || blendDuration_ <= 0) return 1.0f;
    float t = std::clamp(blendElapsed_ / blendDuration_, 0.0f, 1.0f);
    // A quarter of the way in, t = 0.25 gives 0.0625 * 2.5 = 0.156; halfway gives 0.5.
    return t * t * (3.0f - 2.0f * t);
}

float CameraBrain::BlendTime(const std::string& from, const std::string& to) const {
    // Most specific first: the exact pair, then any target, then any source.
    for (const auto& b : customBlends)
        if (b.from == from && b.to == to) return b.time;
    for (const auto& b : customBlends)
        if (b.from == from && b.to == "*") return b.time;
    for (const auto& b : customBlends)
        if (b.from == "*" && b.to == to) return b.time;
    return defaultBlendTime;
}

VirtualCamera* CameraBrain::PickLive() const {
    VirtualCamera* best = nullptr;
    for (VirtualCamera* c : VirtualCamera::ActiveCameras()) {
        if (!best || c->priority > best->priority ||
            (c->priority == best->priority && c->activationStamp() > best->activationStamp()))
            best = c;
    }
    return best;
}

void CameraBrain::Apply(const VirtualCamera::State& s) {
    transform().SetPositionAndRotation(s.position, s.rotation);
    if (Camera* cam = GetComponent<Camera>()) cam->fieldOfView = s.fieldOfView;
    output_ = s;
    hasOutput_ = true;
}

void CameraBrain::LateUpdate() {
    const float dt = Time::deltaTime();
    for (VirtualCamera* c : VirtualCamera::ActiveCameras()) c->UpdateState(dt);
    if (blending_) blendElapsed_ += dt;

    VirtualCamera* top = PickLive();
    if (top != live_.Get()) {
        VirtualCamera* outgoing = live_.Get();
        float duration = 0;
        // The first pose ever shown, a requested cut and a change to no camera keep a duration of
        // 0. The old name comes from liveName_, since the outgoing camera may no longer be there
        // to ask.
        if (top && hasOutput_ && !cutRequested_) duration = BlendTime(liveName_, top->Name());
        if (!blending_ && outgoing && outgoing->isActiveAndEnabled()) {
            from_ = outgoing;
            fromState_ = outgoing->GetState();
        } else {
            // Gone, or caught mid-blend: start from what is on screen.
            from_.Reset();
            fromState_ = output_;
        }
        live_ = top;
        liveName_ = top ? top->Name() : std::string();
        blending_ = top && duration > 0;
        blendElapsed_ = 0;
        blendDuration_ = duration;
    }
    // Outside the change test, so a cut also ends a blend whose live camera stays the same.
    if (cutRequested_) {
        cutRequested_ = false;
        blending_ = false;
    }
    if (!top) return;

    VirtualCamera::State out = top->GetState();
    if (blending_) {
        VirtualCamera* src = from_.Get();
        if (src && src->isActiveAndEnabled()) fromState_ = src->GetState();
        out = VirtualCamera::State::Blend(fromState_, out, BlendWeight());
        if (blendElapsed_ >= blendDuration_) blending_ = false;
    }
    Apply(out);
}

}  // namespace engine
