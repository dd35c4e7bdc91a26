#pragma once
// The win or lose icon at the end of a level. Its "Win" and "Lose" clips end with the event
// "FinishPlayAnimation", which calls OnFinishPlaying.
#include <functional>
#include <string>

#include "engine/anim/Animator.h"
#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/TypeRegistry.h"
#include "engine/render/ParticleSystemComponent.h"

class ResultIcon : public engine::Component {
    DG_COMPONENT("ResultIcon")
public:
    static constexpr const char* FINISH_EVENT = "FinishPlayAnimation";

    engine::Ref<engine::Animator> animator;
    engine::Ref<engine::ParticleSystemComponent> winPS;
    std::function<void()> OnFinishPlaying;

    template <class V>
    void Fields(V& v) {
        Component::Fields(v);
        v("animator", animator);
        v("winPS", winPS);
    }

    void Awake() override;
    void SetActive(bool value);
    void PlayAnimation(bool isWin);
    void FinishPlayAnimation();

private:
    void OnAnimatorEvent(const std::string& name);
};
