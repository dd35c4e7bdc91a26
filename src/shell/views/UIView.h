#pragma once
// The base of every screen: a component on an interface object made from a view template
// ("UI/Views/" + name) and kept on one layer's stack by the view manager (UIManager).
//
// Hooks over a view's life, in order: Awake (caches the animator), OnLoaded, the show
// animation, OnShown, OnActivated; then any number of OnDeactivated / OnActivated pairs
// (and hide / show when full-screen views cover and uncover it); then OnDeactivated (when it
// was on top), the hide animation, OnUnloaded and destruction.
//
// Show and hide animations: with an Animator on the view's object, PlayShowAnimation fires
// its trigger "Show" (PlayHideAnimation "Hide") and the view counts as animating until the
// clip raises the event "OnEndPlayingAnimShow" ("OnEndPlayingAnimHide"); clips may also
// raise "OnStartPlayingAnimShow" / "OnStartPlayingAnimHide". The controllers under
// UI/Animators run on unscaled time, since views are pushed while the game is paused.
// Without an Animator (or one without a controller) a view shows and hides at once.
#include <string>

#include "engine/anim/Animator.h"
#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/Math.h"
#include "engine/core/TypeRegistry.h"
#include "shell/views/UILayer.h"

class UIView : public engine::Component {
    DG_COMPONENT("UIView")
public:
    // The point of the view's own rectangle (origin at its pivot) under a screen point;
    // (0, 0) when the view has no rectangle.
    engine::Vec2 ScreenPointToLocal(float x, float y) const;

    static constexpr const char* SHOW_TRIGGER = "Show";
    static constexpr const char* HIDE_TRIGGER = "Hide";

    // Covers the whole screen: pushing it hides the views beneath, popping it shows them.
    bool isFullscreen = false;
    // When a full-screen view covers or uncovers this one, its object is simply deactivated
    // or reactivated instead of playing its hide or show animation.
    bool showDefault = true;

    template <class V>
    void Fields(V& v) {
        Component::Fields(v);
        v("isFullscreen", isFullscreen);
        v("showDefault", showDefault);
        v("canClose", canClose);
    }

    // The creation hook: caches the animator and listens to its clip events. Screens with a
    // creation step of their own call it first.
    void Awake() override;

    virtual bool IsInAnimation() const { return isInMenuTransision; }
    virtual void PlayShowAnimation();
    virtual void OnStartPlayingAnimShow() {}
    virtual void OnEndPlayingAnimShow() { isInMenuTransision = false; }
    virtual void PlayHideAnimation();
    virtual void OnStartPlayingAnimHide() {}
    virtual void OnEndPlayingAnimHide() { isInMenuTransision = false; }
    // Right after a push created the view (screens set themselves up here).
    virtual void OnLoaded() {}
    // The show animation has ended.
    virtual void OnShown() {}
    // Popped and hidden, just before it is destroyed.
    virtual void OnUnloaded() {}
    // Became the top of its layer.
    virtual void OnActivated() {}
    // Stopped being the top of its layer.
    virtual void OnDeactivated() {}
    // Asks the manager to pop the top view of this view's layer. A view that is already
    // closing (its pop is queued, or it is being hidden) ignores further closes, so a double
    // tap never pops the view beneath.
    virtual void OnClose();

    bool IsActive() const;
    void SetActive(bool value);
    void SetLayer(UILayer value) { layer = value; }
    UILayer GetLayer() const { return layer; }
    // The template the view manager made it from ("UI/Views/HUD"); empty for a view made
    // some other way. Set before OnLoaded.
    const std::string& GetTemplatePath() const { return templatePath; }
    void SetTemplatePath(std::string value) { templatePath = std::move(value); }
    void Destroy();
    bool CanClose() const { return canClose; }
    void SetCanClose(bool value) { canClose = value; }
    // Null when the view has none.
    engine::Animator* GetAnimator() const { return animator.Get(); }

protected:
    // Whether the show and hide animations go through the animator.
    bool HasAnimation() const;

    bool isInMenuTransision = false;
    engine::Ref<engine::Animator> animator;
    UILayer layer = UILayer::FOREGROUND;
    bool canClose = true;
    std::string templatePath;

private:
    void OnAnimationEvent(const std::string& name);
};
