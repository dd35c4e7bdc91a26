#pragma once
// The brain sits on the real camera's object and drives that one Camera from the
// virtual cameras (VirtualCamera.h).
//
// Every LateUpdate (scaled frame time, so the manual clock makes it exact):
//  1. every active virtual camera is stepped (its follow, look-at and damping);
//  2. the live camera is the active one of highest priority; of equal priorities the
//     one that became active last;
//  3. when the live camera changes, a blend starts from what the real camera showed to
//     the new one over the pair's blend time: the first matching entry of
//     customBlends for (from, to), then (from, "*"), then ("*", to), else
//     defaultBlendTime. A time of 0 is a cut. While the outgoing camera stays active
//     the blend follows it as it moves; a blend interrupted by another change starts
//     the next one from the pose shown at that moment;
//  4. the blend weight eases in and out (3w^2 - 2w^3 of the elapsed share); the blend
//     starts at weight 0 on the frame of the change and ends once its time has passed;
//  5. the object's world pose and the Camera's field of view take the result.
// Cut(): at the next LateUpdate the real camera jumps to the live camera, ending a
// blend in progress or one that update would start. With no active virtual camera the
// real camera stays where it is.
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/TypeRegistry.h"
#include "engine/render/VirtualCamera.h"

namespace engine {

class CameraBrain : public Component {
    DG_COMPONENT("CameraBrain")
public:
    struct CustomBlend {
        std::string from;  // a camera name, or "*" for any
        std::string to;
        float time = 0;  // seconds
        template <class V>
        void Fields(V& v) {
            v("from", from);
            v("to", to);
            v("time", time);
        }
    };

    float defaultBlendTime = 1.0f;
    std::vector<CustomBlend> customBlends;

    template <class V>
    void Fields(V& v) {
        v("defaultBlendTime", defaultBlendTime);
        v("customBlends", customBlends);
    }

    void LateUpdate() override;

    // The camera shown, or blended to; null when no virtual camera is active.
    VirtualCamera* LiveCamera() const { return live_.Get(); }
    bool IsBlending() const { return blending_; }
    // Eased weight of the live camera in the blend (1 when not blending).
    float BlendWeight() const;
    // Blend time from one camera name to another (see above).
    float BlendTime(const std::string& from, const std::string& to) const;
    // The next LateUpdate jumps to the live camera (see above).
    void Cut() { cutRequested_ = true; }
    // What the real camera was given last.
    const VirtualCamera::State& Output() const { return output_; }

private:
    VirtualCamera* PickLive() const;
    void Apply(const VirtualCamera::State& s);

    Ref<VirtualCamera> live_;
    std::string liveName_;
    Ref<VirtualCamera> from_;         // outgoing camera, followed while it stays active
    VirtualCamera::State fromState_;  // its last pose, or the frozen pose to blend from
    bool blending_ = false;
    float blendElapsed_ = 0;
    float blendDuration_ = 0;
    bool cutRequested_ = false;
    bool hasOutput_ = false;
    VirtualCamera::State output_;
};

}  // namespace engine
