#pragma once
// A virtual camera: a named, prioritised view that the CameraBrain on the real camera
// turns into that camera's pose and field of view. The brain shows the active virtual
// camera of highest priority and blends when that changes (see CameraBrain.h).
//
// Its pose:
//  - with a follow target, the target's pose applied to followOffset (the offset is in
//    the target's frame, so a chase camera stays behind a turning car), otherwise the
//    camera's own transform (something else moves it);
//  - its rotation looks from that position at the look-at target's point (lookAtOffset,
//    in the target's frame) with +Y up; without a look-at target it is the follow
//    target's rotation, or the camera's own.
// Damping smooths the approach exponentially: after `positionDamping` seconds about 63 %
// of the gap is closed; 0 follows at once. A camera that has just become active starts
// at its target pose. The brain steps every active virtual camera once a frame in its
// LateUpdate, so a camera that is not shown keeps tracking and is ready when it is.
// The pose is written to the virtual camera's own transform, which is where it is.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/TypeRegistry.h"

namespace engine {

class VirtualCamera : public Component {
    DG_COMPONENT("VirtualCamera")
public:
    // What a camera shows.
    struct State {
        Vec3 position;
        Quat rotation;
        float fieldOfView = 60;
        // w = 0 gives a, w = 1 gives b (position and field of view linear, rotation
        // spherical).
        static State Blend(const State& a, const State& b, float w);
    };

    std::string cameraName;  // empty: the object's name
    int priority = 10;
    Ref<Object> follow;
    Ref<Object> lookAt;
    Vec3 followOffset;
    Vec3 lookAtOffset;
    float fieldOfView = 60;
    float positionDamping = 0;  // seconds
    float rotationDamping = 0;  // seconds

    template <class V>
    void Fields(V& v) {
        v("cameraName", cameraName);
        v("priority", priority);
        v("follow", follow);
        v("lookAt", lookAt);
        v("followOffset", followOffset);
        v("lookAtOffset", lookAtOffset);
        v("fieldOfView", fieldOfView);
        v("positionDamping", positionDamping);
        v("rotationDamping", rotationDamping);
    }

    const std::string& Name() const { return cameraName.empty() ? name() : cameraName; }

    // The pose aimed at now, before damping.
    State TargetState() const;
    // The pose it has now (its transform) with its field of view.
    State GetState() const;
    // Moves toward the target pose by dt seconds of damping; at most once a frame.
    void UpdateState(float dt);
    // The next step jumps to the target pose.
    void SnapToTarget() { snap_ = true; }

    void OnEnable() override;
    void OnDisable() override;
    // Rises each time a virtual camera becomes active; the later of two equal
    // priorities wins.
    uint64_t activationStamp() const { return activationStamp_; }

    // The active, enabled virtual cameras, in the order they became active.
    static std::vector<VirtualCamera*> ActiveCameras();
    // By name among every virtual camera of the loaded scenes, active or not (the
    // first in walk order); null when there is none.
    static VirtualCamera* FindByName(std::string_view name);

private:
    bool snap_ = true;
    int64_t lastUpdateFrame_ = -1;
    uint64_t activationStamp_ = 0;
};

}  // namespace engine
