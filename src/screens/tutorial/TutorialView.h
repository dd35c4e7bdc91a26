#pragma once
// The tutorial's overlay ("UI/Views/Tutorial"): an animated hand shown at screen points (tap,
// tap and hold, release, or sliding from one point to another), a guide text, and display
// objects attached by name under its attachment root. A level's tutorial script drives it
// (gameplay/base/Tutorial.h).
#include <map>
#include <string>

#include "engine/anim/Animator.h"
#include "engine/core/Handle.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/core/TypeRegistry.h"
#include "engine/ui/RectTransform.h"
#include "gameplay/base/TutorialOverlay.h"
#include "shell/binding/ContextTextMeshProUGUI.h"
#include "shell/views/UIView.h"

class TutorialView : public UIView, public Base::TutorialOverlay {
    DG_COMPONENT("TutorialView")
public:
    enum class HandAnimationType : int { IDLE = 0, TAP_AND_HOLD = 1, RELEASE = 2, SWIPE = 3, TAP = 4 };
    // Units of the view's rectangle per second of real time.
    static constexpr float SWIPE_SPEED = 450.0f;
    static constexpr const char* ANIMATION_PARAMETER = "AnimationType";

    engine::Ref<engine::RectTransform> hand;
    engine::Ref<engine::Animator> handAnimator;
    engine::Ref<ContextTextMeshProUGUI> guideText;
    engine::Ref<engine::Object> attachmentRoot;

    template <class V>
    void Fields(V& v) {
        UIView::Fields(v);
        v("hand", hand);
        v("handAnimator", handAnimator);
        v("guideText", guideText);
        v("attachmentRoot", attachmentRoot);
    }

    void OnLoaded() override;
    // Slides a swiping hand on unscaled time: the game is often paused under a tutorial.
    void Update() override;

    void ShowHandTapAndRun(engine::Vec2 screenPoint) override;
    void ShowHandTap(engine::Vec2 screenPoint) override;
    void ShowHandRelease(engine::Vec2 screenPoint) override;
    void ShowHandSwipe(engine::Vec2 from, engine::Vec2 to) override;
    void HideHand() override;
    void ShowGuideText(const std::string& text) override;
    void HideGuideText() override;
    void AttachDisplay(const std::string& name, const std::string& path) override;
    void DetachDisplay(const std::string& name) override;

    // Writes the type's value to the hand's animator, unless it is the type already set
    // (a swipe writes nothing: the code moves the hand).
    void SetHandAnimationType(HandAnimationType type);
    void SetHandPosition(engine::Vec2 screenPoint);
    void SetHandLocalPosition(engine::Vec2 localPoint);
    engine::Vec2 GetLocalPos(engine::Vec2 screenPoint) const;

    HandAnimationType GetHandAnimationType() const { return handAnimationType; }
    engine::Vec2 GetHandLocalPosition() const { return handLocalPos; }
    bool IsHandShown() const;
    engine::Object* GetDisplay(const std::string& name) const;
    size_t DisplayCount() const { return attachedDisplays.size(); }

    // The animator value of a type; -1 for a swipe, which writes none.
    static int AnimationValue(HandAnimationType type);

private:
    void ShowHandAt(engine::Vec2 screenPoint, HandAnimationType type);

    HandAnimationType handAnimationType = HandAnimationType::IDLE;
    engine::Vec2 fromLocalPos{0, 0};
    engine::Vec2 toLocalPos{0, 0};
    engine::Vec2 handLocalPos{0, 0};
    std::map<std::string, engine::Ref<engine::Object>> attachedDisplays;
};
