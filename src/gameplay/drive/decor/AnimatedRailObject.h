#pragma once
// A rail object whose animation runs in time with the music: cycleLength of the
// animator's own time per 1 / beatMultiplier beats. Each object starts at its own phase,
// taken from its distance, through the animator's float parameter "Offset" (the
// controller's state names it as its cycle offset).
#include "engine/anim/Animator.h"
#include "engine/core/Handle.h"
#include "engine/core/TypeRegistry.h"
#include "gameplay/drive/RailObject.h"

namespace DriveGame {

class AnimatedRailObject : public RailObject {
    DG_COMPONENT("DriveGame.AnimatedRailObject")
public:
    static constexpr const char* OFFSET_PARAMETER = "Offset";

    engine::Ref<engine::Animator> animator;
    float cycleLength = 1;     // one animation cycle, in the animator's own time
    float beatMultiplier = 1;  // animation cycles per beat

    template <class V>
    void Fields(V& v) {
        RailObject::Fields(v);
        v("animator", animator);
        v("cycleLength", cycleLength);
        v("beatMultiplier", beatMultiplier);
    }

    // With b = seconds per animation cycle at the current tempo: playback speed
    // cycleLength / b, "Offset" = the remainder of distance / b. Without a tempo (or with
    // no cycles per beat) the animator is left as it is.
    void Init(float distance) override;
};

}  // namespace DriveGame
