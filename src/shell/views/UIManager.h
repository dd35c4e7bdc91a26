#pragma once
// The view manager: three stacks of views, one per layer (UILayer), whose views are made
// from templates loaded by resource path ("UI/Views/HUD") and created under the layer's root.
// It runs the show and hide transitions of the views a new view covers or uncovers, calls
// the views' hooks in a fixed order (UIView.h), and fades a full-screen overlay in and out to
// hide scene changes. It is a persistent single instance; reach it with UIManager::Instance().
//
// Requests (PushView, PopView, GetTopView) are carried out at once when the manager is
// ready (no transition runs and nothing waits); otherwise they wait in a queue, of which
// one command runs per frame once the current transition has ended, so requests always run
// in the order they were made. A push's or pop's first step runs inside the call that
// starts it: a view without a show animation is wholly pushed, its callback run, before
// PushView returns.
//
// Waits for a view's animation are on real time and give up after ANIMATION_TIMEOUT
// seconds with a warning, ending the animation as if its clip had (a controller on scaled
// time while the game is paused, or a clip without its end event, must not hold every
// later request for ever).
//
// Callers usually hide a scene change with: FadeInOverlay, pushes and pops, WaitForReady,
// FadeOutOverlay.
#include <array>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Handle.h"
#include "engine/core/Math.h"
#include "engine/core/Routine.h"
#include "engine/core/Template.h"
#include "engine/core/TypeRegistry.h"
#include "engine/render/Camera.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/UIImage.h"
#include "shell/utilities/SingletonPersistent.h"
#include "shell/views/UILayer.h"
#include "shell/views/UIView.h"
#include "shell/views/ViewCommand.h"

class UIManager : public Orvane::Utilities::SingletonPersistent<UIManager> {
    DG_COMPONENT("UIManager")
public:
    using ViewCallback = std::function<void(UIView*)>;
    using Callback = std::function<void()>;

    // Alpha units per second of the overlay fades (real time).
    static constexpr float OVERLAY_FADE_SPEED = 4.0f;
    // Real seconds a view's show or hide animation may hold the manager: well past any view's
    // animation, the splash's two-second fade included.
    static constexpr float ANIMATION_TIMEOUT = 10.0f;
    static constexpr int LAYER_COUNT = static_cast<int>(UILayer::COUNT);

    // The camera that renders the interface, for code that maps screen points (may be
    // absent: canvases map screen pixels straight).
    engine::Ref<engine::Camera> uiCamera;
    // A full-screen image above every layer, for fades; inactive while not faded in.
    engine::Ref<engine::UIImage> overlay;
    // Its red, green and blue; the fades set the alpha.
    engine::Color overlayColor = engine::Color::Black();
    // The root objects of the layers' views, indexed by UILayer.
    std::vector<engine::Ref<engine::Object>> LayerTransforms;

    template <class V>
    void Fields(V& v) {
        Component::Fields(v);
        v("uiCamera", uiCamera);
        v("overlay", overlay);
        v("overlayColor", overlayColor);
        v("LayerTransforms", LayerTransforms);
    }

    void Awake() override;
    // Carries out the oldest waiting request when no transition runs.
    void Update() override;

    // Creates the view from the template at path on top of layer; callback (may be empty)
    // gets the new view once the push has completed, or null when the path names no view
    // template (logged).
    void PushView(const std::string& path, UILayer layer, ViewCallback callback = {});
    // Removes and destroys the top view of layer; callback runs when the pop has completed.
    // On an empty layer nothing happens and the callback is not called.
    void PopView(UILayer layer, Callback callback = {});
    // Pops the top view of view's layer (which need not be view). Ignored when view has
    // already asked for a pop that waits, is the one being popped, or is gone: a second
    // close of one view never pops the view beneath.
    void PopView(UIView* view, Callback callback = {});
    // Removes and destroys view wherever it stands in its layer's stack (the top or below);
    // callback runs when it has gone. Taking the top is a pop; a view below leaves with its
    // hide animation, and when it was the full-screen view covering those beneath (nothing
    // full-screen above it), they are shown again. Ignored, without a callback, for a view
    // that is gone, already closing, or on no stack.
    void RemoveView(UIView* view, Callback callback = {});
    // Whether path names a view template (nothing is logged when it does not).
    bool HasViewTemplate(const std::string& path);
    // Passes the top view of layer (null when it is empty), in order with the waiting requests.
    void GetTopView(UILayer layer, ViewCallback callback);

    // At once, without queuing: the first view of type T in layer's stack, from the bottom.
    template <class T>
    T* GetActiveView(UILayer layer) const {
        if (!ValidLayer(layer)) return nullptr;
        for (const auto& r : viewStacks[Index(layer)])
            if (T* t = dynamic_cast<T*>(r.Get())) return t;
        return nullptr;
    }
    // The layer's views, bottom first.
    std::vector<UIView*> GetViews(UILayer layer) const;
    bool IsLayerEmpty(UILayer layer) const;
    bool IsInTransition() const { return isInTransition; }
    // No transition runs and no request waits.
    bool IsReady() const { return !isInTransition && queueCommands.empty(); }

    // Ends in the first frame in which IsReady() holds (at once when it holds).
    engine::Routine WaitForReady();
    // Activates the overlay and raises its alpha from 0 to 1 at OVERLAY_FADE_SPEED of real
    // time; it stays active and opaque.
    engine::Routine FadeInOverlay();
    // From 1 to 0, then deactivates the overlay.
    engine::Routine FadeOutOverlay();
    // Enables or disables the interface canvas.
    void SetCanvasVisible(bool value);
    engine::Canvas* GetCanvas() const { return canvas.Get(); }

private:
    friend class PushViewCommand;
    friend class PopViewCommand;
    friend class GetTopViewCommand;
    friend class RemoveViewCommand;

    static bool ValidLayer(UILayer layer) {
        return static_cast<int>(layer) >= 0 && static_cast<int>(layer) < LAYER_COUNT;
    }
    static size_t Index(UILayer layer) { return static_cast<size_t>(layer); }

    // The requests, carried out now.
    void RunPush(const std::string& path, UILayer layer, ViewCallback callback);
    void RunPop(UILayer layer, Callback callback, UIView* closer);
    void RunGetTopView(UILayer layer, ViewCallback callback);
    void RunRemove(UIView* view, Callback callback);

    engine::Routine PushRoutine(std::shared_ptr<engine::Template> view, std::string path, UILayer layer,
                                ViewCallback callback);
    // Takes the view at index off the layer's stack, uncovers what it covered, hides it.
    engine::Routine PopRoutine(UILayer layer, Callback callback, size_t index);
    // Waits, a frame at a time, while the view animates (see ANIMATION_TIMEOUT).
    engine::Routine WaitForAnimation(engine::Ref<UIView> view, bool show);

    std::shared_ptr<engine::Template> LoadTemplate(const std::string& path);
    engine::Transform* LayerRoot(UILayer layer);
    // Drops views destroyed by others (a scene unloaded under them).
    void Prune(UILayer layer);
    bool IsClosing(const UIView* view) const;
    void ForgetClose(const UIView* view);

    std::map<std::string, std::shared_ptr<engine::Template>> templateCache;
    std::array<std::vector<engine::Ref<UIView>>, LAYER_COUNT> viewStacks;
    std::deque<std::unique_ptr<ViewCommand>> queueCommands;
    engine::Ref<engine::Canvas> canvas;
    bool isInTransition = false;
    // The view a running pop has taken off its stack, while it hides.
    engine::Ref<UIView> poppingView;
    // Views whose own pop (PopView(view)) waits in the queue.
    std::vector<engine::Ref<UIView>> closeRequests;
};
