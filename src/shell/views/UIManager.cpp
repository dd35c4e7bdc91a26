/*
 * Carries out view requests one at a time. A public request calls its Run method at once or queues
 * a command that Update later passes to the same method. RunPush starts PushRoutine, while RunPop
 * and RunRemove share PopRoutine; these routines keep isInTransition raised across their waits,
 * which holds off whatever else would change a stack. They lower it before the callback, so a
 * request made there runs at once when nothing waits. Views are held by Ref and tested again after
 * waits, since they can be destroyed meanwhile.
 */
#include "shell/views/UIManager.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/core/Numbers.h"
#include "engine/core/Object.h"
#include "engine/core/Resources.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "shell/views/GetTopViewCommand.h"
#include "shell/views/PopViewCommand.h"
#include "shell/views/PushViewCommand.h"
#include "shell/views/RemoveViewCommand.h"

DG_REGISTER_COMPONENT(UIManager)

namespace {
constexpr const char* TAG = "[UIManager] ";
}

void UIManager::Awake() {
    SingletonPersistent::Awake();
    if (!claimed()) return;
    canvas = engine::Ref<engine::Canvas>(GetComponent<engine::Canvas>());
    templateCache.clear();
    queueCommands.clear();
    for (auto& s : viewStacks) s.clear();
    isInTransition = false;
    for (int i = 0; i < LAYER_COUNT; i++) {
        size_t k = static_cast<size_t>(i);
        if (k >= LayerTransforms.size() || !LayerTransforms[k])
            engine::Log::Error(std::string(TAG) + "layer " + std::to_string(i) +
                               " has no root object; its views go under the manager");
    }
}

void UIManager::Update() {
    if (isInTransition || queueCommands.empty()) return;
    // Off the queue before it runs: if it was the last one, IsReady() already holds inside a
    // GetTopView callback, and a request made there is carried out directly.
    std::unique_ptr<ViewCommand> command = std::move(queueCommands.front());
    queueCommands.pop_front();
    command->Run(*this);
}

// ---------------------------------------------------------------- requests

void UIManager::PushView(const std::string& path, UILayer layer, ViewCallback callback) {
    if (IsReady())
        RunPush(path, layer, std::move(callback));
    else
        queueCommands.push_back(std::make_unique<PushViewCommand>(path, layer, std::move(callback)));
}

void UIManager::PopView(UILayer layer, Callback callback) {
    if (IsReady())
        RunPop(layer, std::move(callback), nullptr);
    else
        queueCommands.push_back(std::make_unique<PopViewCommand>(layer, std::move(callback)));
}

void UIManager::PopView(UIView* view, Callback callback) {
    // A view already popped (destroyed, or hiding) or whose pop waits has asked once: a
    // second ask (a double tap on its close button) would pop the view beneath.
    if (!view || view->IsMarkedDestroyed() || IsClosing(view)) return;
    if (IsReady()) {
        RunPop(view->GetLayer(), std::move(callback), view);
    } else {
        // Noted while the command waits, so that IsClosing refuses a second ask; RunPop or
        // RunRemove takes the note away.
        closeRequests.emplace_back(view);
        queueCommands.push_back(
            std::make_unique<PopViewCommand>(view->GetLayer(), std::move(callback), view));
    }
}

void UIManager::RemoveView(UIView* view, Callback callback) {
    if (!view || view->IsMarkedDestroyed() || IsClosing(view)) return;
    if (IsReady()) {
        RunRemove(view, std::move(callback));
    } else {
        closeRequests.emplace_back(view);
        queueCommands.push_back(std::make_unique<RemoveViewCommand>(view, std::move(callback)));
    }
}

void UIManager::GetTopView(UILayer layer, ViewCallback callback) {
    if (IsReady())
        RunGetTopView(layer, std::move(callback));
    else
        queueCommands.push_back(std::make_unique<GetTopViewCommand>(layer, std::move(callback)));
}

// closeRequests answers for closes still waiting, poppingView for the one under way.
bool UIManager::IsClosing(const UIView* view) const {
    if (poppingView == view) return true;
    return std::any_of(closeRequests.begin(), closeRequests.end(), [&](const auto& r) { return r == view; });
}

// Null comes from a pop by layer, which has no asking view, or from a view destroyed while its
// command waited.
void UIManager::ForgetClose(const UIView* view) {
    if (!view) return;
    auto it =
        std::find_if(closeRequests.begin(), closeRequests.end(), [&](const auto& r) { return r == view; });
    if (it != closeRequests.end()) closeRequests.erase(it);
}

// ---------------------------------------------------------------- queries

std::vector<UIView*> UIManager::GetViews(UILayer layer) const {
    std::vector<UIView*> out;
    if (!ValidLayer(layer)) return out;
    for (const auto& r : viewStacks[Index(layer)])
        if (UIView* v = r.Get()) out.push_back(v);
    return out;
}

// Counts live views only, so a stack of destroyed ones reads as empty even before Prune has run.
bool UIManager::IsLayerEmpty(UILayer layer) const { return GetViews(layer).empty(); }

void UIManager::SetCanvasVisible(bool value) {
    if (engine::Canvas* c = canvas.Get()) c->SetEnabled(value);
}

// ---------------------------------------------------------------- carrying out

bool UIManager::HasViewTemplate(const std::string& path) {
    if (templateCache.count(path)) return true;
    std::shared_ptr<engine::Template> t = engine::Resources::Load<engine::Template>(path);
    // A hit is kept for the push that may follow; a miss is not, so a later ask tries the load
    // again.
    if (t) templateCache[path] = t;
    return t != nullptr;
}

std::shared_ptr<engine::Template> UIManager::LoadTemplate(const std::string& path) {
    auto it = templateCache.find(path);
    if (it != templateCache.end()) return it->second;
    std::shared_ptr<engine::Template> t = engine::Resources::Load<engine::Template>(path);
    if (!t) {
        engine::Log::Error(std::string(TAG) + "no view template at \"" + path + "\"");
        return nullptr;
    }
    templateCache[path] = t;
    return t;
}

// Falls back to the manager's own transform when the list is too short or the layer's root has
// been destroyed.
engine::Transform* UIManager::LayerRoot(UILayer layer) {
    size_t k = Index(layer);
    if (k < LayerTransforms.size())
        if (engine::Object* o = LayerTransforms[k].Get()) return &o->transform();
    return &transform();
}

// Shifts the entries that remain, so it must run before an index or size is taken from the stack.
void UIManager::Prune(UILayer layer) {
    auto& s = viewStacks[Index(layer)];
    s.erase(std::remove_if(s.begin(), s.end(), [](const auto& r) { return !r; }), s.end());
}

void UIManager::RunPush(const std::string& path, UILayer layer, ViewCallback callback) {
    isInTransition = true;
    // Stays null for a bad layer, an inactive manager or a failed load, so one exit below serves
    // all three.
    std::shared_ptr<engine::Template> t;
    if (!ValidLayer(layer))
        engine::Log::Error(std::string(TAG) + "no layer " + std::to_string(static_cast<int>(layer)) +
                           " for \"" + path + "\"");
    else if (!gameObject()->activeInHierarchy())
        engine::Log::Error(std::string(TAG) + "inactive: \"" + path + "\" is not pushed");
    else
        t = LoadTemplate(path);
    if (!t) {
        // The manager must not stay in transition, and the caller hears that nothing came.
        isInTransition = false;
        if (callback) callback(nullptr);
        return;
    }
    StartRoutine(PushRoutine(std::move(t), path, layer, std::move(callback)));
}

// Takes its parameters by value because they must outlast the call that started it. The new view
// joins the stack at the very end, so GetViews does not list it while it animates in.
engine::Routine UIManager::PushRoutine(std::shared_ptr<engine::Template> view, std::string path,
                                       UILayer layer, ViewCallback callback) {
    isInTransition = true;
    const size_t k = Index(layer);
    Prune(layer);
    engine::Object* o = engine::World::Get()->Instantiate(*view, LayerRoot(layer));
    engine::Ref<UIView> created(o ? o->GetComponent<UIView>() : nullptr);
    if (!created) {
        engine::Log::Error(std::string(TAG) + "\"" + path +
                           "\" is not a view template (no UIView on its root)");
        if (o) engine::Object::Destroy(o);
        isInTransition = false;
        if (callback) callback(nullptr);
        co_return;
    }
    created->SetLayer(layer);
    created->SetTemplatePath(path);
    created->OnLoaded();
    if (created) created->PlayShowAnimation();
    // Returns at once for a view that OnLoaded or PlayShowAnimation destroyed, so the tests below
    // cover a loss there as well as one during the animation.
    co_await WaitForAnimation(created, true);
    if (created) created->OnShown();
    if (!created) {
        // Destroyed by its own hooks or with its scene: nothing was pushed.
        isInTransition = false;
        if (callback) callback(nullptr);
        co_return;
    }

    // The view about to be covered, as the new one is not stacked yet; -1 on an empty layer.
    int pos = static_cast<int>(viewStacks[k].size()) - 1;
    created->OnActivated();
    if (pos >= 0)
        if (UIView* old = viewStacks[k][static_cast<size_t>(pos)].Get()) old->OnDeactivated();

    // Hides downwards up to and including the nearest full-screen view. With A, B, C stacked and
    // only B full-screen, a full-screen D hides C, then B, and stops, since B covered A when it
    // was pushed.
    if (created && created->isFullscreen) {
        for (int i = pos; i >= 0; i--) {
            engine::Ref<UIView> below = viewStacks[k][static_cast<size_t>(i)];
            if (!below) continue;
            // Read now, because the view may be gone after the wait.
            const bool last = below->isFullscreen;
            // Views with showDefault are switched off directly, without an animation to wait for.
            if (below->showDefault) {
                below->SetActive(false);
            } else {
                below->PlayHideAnimation();
                co_await WaitForAnimation(below, false);
            }
            if (last) break;
        }
    }

    if (created) viewStacks[k].push_back(created);
    isInTransition = false;
    if (callback) callback(created.Get());
}

// Pops whatever is on top now; closer only tells whose request is settled. That is forgotten
// before the early returns, or the view would go on counting as closing and its later asks would
// be ignored.
void UIManager::RunPop(UILayer layer, Callback callback, UIView* closer) {
    ForgetClose(closer);
    if (!ValidLayer(layer)) return;
    Prune(layer);
    if (viewStacks[Index(layer)].empty()) return;
    isInTransition = true;
    StartRoutine(PopRoutine(layer, std::move(callback), viewStacks[Index(layer)].size() - 1));
}

void UIManager::RunRemove(UIView* view, Callback callback) {
    ForgetClose(view);
    // A view destroyed while waiting arrives here as null, which ForgetClose skips, so its dead
    // entry is dropped this way.
    std::erase_if(closeRequests, [](const auto& r) { return !r; });
    if (!view || view->IsMarkedDestroyed()) return;
    const UILayer layer = view->GetLayer();
    if (!ValidLayer(layer)) return;
    Prune(layer);
    auto& stack = viewStacks[Index(layer)];
    auto it = std::find_if(stack.begin(), stack.end(), [&](const auto& r) { return r == view; });
    if (it == stack.end()) return;
    isInTransition = true;
    StartRoutine(PopRoutine(layer, std::move(callback), static_cast<size_t>(it - stack.begin())));
}

// index must lie within a stack that has just been pruned. The view leaves the stack first and is
// destroyed last, after those it covered are back.
engine::Routine UIManager::PopRoutine(UILayer layer, Callback callback, size_t index) {
    isInTransition = true;
    const size_t k = Index(layer);
    // With three views, index 2 is the top and index 1 is not. Taken before the erase, which moves
    // the views above down by one, so that they then start at index itself.
    const bool wasTop = index + 1 == viewStacks[k].size();
    const int pos = static_cast<int>(index);
    engine::Ref<UIView> removed = viewStacks[k][index];
    viewStacks[k].erase(viewStacks[k].begin() + static_cast<std::ptrdiff_t>(index));
    // Takes over from the forgotten request, so a close of this view is still refused while it
    // hides.
    poppingView = removed;
    // A full-screen view above the removed one still covers what lies beneath.
    const bool stillCovered =
        std::any_of(viewStacks[k].begin() + static_cast<std::ptrdiff_t>(index), viewStacks[k].end(),
                    [](const auto& r) { return r && r->isFullscreen; });

    // Activation changes hands only at the top; removing a view further down leaves the active one
    // alone.
    if (wasTop) {
        if (pos > 0)
            if (UIView* top = viewStacks[k][static_cast<size_t>(pos - 1)].Get()) top->OnActivated();
        if (removed) removed->OnDeactivated();
    }

    // The reverse of the covering in PushRoutine: with A, B, C stacked and A and C full-screen,
    // taking C shows B, then A, and stops there. They return before C starts to hide.
    if (removed && removed->isFullscreen && !stillCovered) {
        for (int i = pos - 1; i >= 0; i--) {
            engine::Ref<UIView> below = viewStacks[k][static_cast<size_t>(i)];
            if (!below) continue;
            const bool last = below->isFullscreen;
            if (below->showDefault) {
                below->SetActive(true);
            } else {
                below->PlayShowAnimation();
                co_await WaitForAnimation(below, true);
            }
            if (last) break;
        }
    }

    if (removed) {
        removed->PlayHideAnimation();
        co_await WaitForAnimation(removed, false);
    }
    if (removed) {
        removed->OnUnloaded();
        // Tested again because OnUnloaded may itself have destroyed the view.
        if (removed) removed->Destroy();
    }
    poppingView.Reset();
    isInTransition = false;
    if (callback) callback();
}

// Raises no transition and starts no routine: the callback runs inside this call, with null for an
// invalid layer.
void UIManager::RunGetTopView(UILayer layer, ViewCallback callback) {
    if (!callback) return;
    UIView* top = nullptr;
    if (ValidLayer(layer)) {
        Prune(layer);
        if (!viewStacks[Index(layer)].empty()) top = viewStacks[Index(layer)].back().Get();
    }
    callback(top);
}

engine::Routine UIManager::WaitForAnimation(engine::Ref<UIView> view, bool show) {
    const double start = engine::Time::unscaledTimeAsDouble();
    while (UIView* v = view.Get()) {
        // Tested before the first frame is awaited, so a view without an animation costs no frame.
        if (!v->IsInAnimation()) co_return;
        // A wait begun at 100 s gives up on the first frame at or after 110 s.
        if (engine::Time::unscaledTimeAsDouble() - start >= ANIMATION_TIMEOUT) {
            engine::Log::Warning(std::string(TAG) + "the " + (show ? "show" : "hide") + " animation of \"" +
                                 v->gameObject()->name() + "\" has not ended after " +
                                 engine::Numbers::Format(ANIMATION_TIMEOUT) + " s; going on without it");
            if (show)
                v->OnEndPlayingAnimShow();
            else
                v->OnEndPlayingAnimHide();
            co_return;
        }
        co_await engine::NextFrame();
    }
}

// ---------------------------------------------------------------- routines for callers

engine::Routine UIManager::WaitForReady() {
    // The manager may be destroyed between frames; the Ref then reads null and the wait simply
    // ends.
    engine::Ref<UIManager> self(this);
    while (UIManager* m = self.Get()) {
        if (m->IsReady()) co_return;
        co_await engine::NextFrame();
    }
}

engine::Routine UIManager::FadeInOverlay() {
    // Image and colour are copied at the start, so changing the fields during a fade affects only
    // the next one.
    engine::Ref<engine::UIImage> image = overlay;
    const engine::Color c = overlayColor;
    if (!image) co_return;
    image->gameObject()->SetActive(true);
    float alpha = 0;
    while (engine::UIImage* o = image.Get()) {
        // At 4 units a second and frames of 0.1 s, alpha is drawn as 0, 0.4 and 0.8; the 1.2 that
        // follows is drawn as exactly 1.
        if (alpha >= 1) {
            o->SetColor({c.r, c.g, c.b, 1});
            co_return;
        }
        o->SetColor({c.r, c.g, c.b, alpha});
        alpha += OVERLAY_FADE_SPEED * engine::Time::unscaledDeltaTime();
        co_await engine::NextFrame();
    }
}

engine::Routine UIManager::FadeOutOverlay() {
    engine::Ref<engine::UIImage> image = overlay;
    const engine::Color c = overlayColor;
    if (!image) co_return;
    image->gameObject()->SetActive(true);
    // Starts opaque whatever the overlay showed before, so without a FadeInOverlay first the
    // colour appears at full strength at once.
    float alpha = 1;
    while (engine::UIImage* o = image.Get()) {
        if (alpha <= 0) {
            o->SetColor({c.r, c.g, c.b, 0});
            o->gameObject()->SetActive(false);
            co_return;
        }
        o->SetColor({c.r, c.g, c.b, alpha});
        alpha -= OVERLAY_FADE_SPEED * engine::Time::unscaledDeltaTime();
        co_await engine::NextFrame();
    }
}
