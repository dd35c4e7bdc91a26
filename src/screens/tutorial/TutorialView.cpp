/*
 * Converts screen points to the overlay's own coordinates and puts the hand there, then leaves the
 * motion to the animator or, for a swipe, slides the hand from Update. handAnimationType decides
 * which: while it is SWIPE, Update steps handLocalPos from fromLocalPos to toLocalPos and starts
 * over. Displays are kept in a map by name, and a new one under a used name replaces the old. The
 * hand, its animator and the guide text may each be missing, and that part is then skipped.
 */
#include "screens/tutorial/TutorialView.h"

#include <cmath>

#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "engine/core/Template.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/ui/Canvas.h"

DG_REGISTER_COMPONENT(TutorialView)

int TutorialView::AnimationValue(HandAnimationType type) {
    // Enum and animator values differ, so a cast would not do: TAP is 4 in the enum but 3 for the
    // animator, and 3 in the enum is SWIPE.
    switch (type) {
        case HandAnimationType::IDLE:
            return 0;
        case HandAnimationType::TAP_AND_HOLD:
            return 1;
        case HandAnimationType::RELEASE:
            return 2;
        case HandAnimationType::TAP:
            return 3;
        case HandAnimationType::SWIPE:
            return -1;
    }
    return -1;
}

void TutorialView::OnLoaded() {
    handAnimationType = HandAnimationType::IDLE;
    // A display may already be destroyed, so its handle is checked before use.
    for (auto& [name, display] : attachedDisplays)
        if (engine::Object* o = display.Get()) engine::Object::Destroy(o);
    attachedDisplays.clear();
}

void TutorialView::Update() {
    if (handAnimationType != HandAnimationType::SWIPE) return;
    const engine::Vec2 d{toLocalPos.x - handLocalPos.x, toLocalPos.y - handLocalPos.y};
    const float distance = std::sqrt(d.x * d.x + d.y * d.y);
    const float step = SWIPE_SPEED * engine::Time::unscaledDeltaTime();
    // Landing exactly when the target is within one step prevents overshoot and, when both ends
    // are the same point, a division by zero. At 1/60 s a step is 450 / 60 = 7.5 units.
    if (distance <= step) {
        handLocalPos = toLocalPos;
    } else {
        handLocalPos.x += d.x / distance * step;
        handLocalPos.y += d.y / distance * step;
    }
    const float dx = toLocalPos.x - handLocalPos.x, dy = toLocalPos.y - handLocalPos.y;
    // Arrival sends the hand back to the start in the same frame, so the slide repeats until
    // another type is set.
    if (std::sqrt(dx * dx + dy * dy) < 0.001f) handLocalPos = fromLocalPos;
    SetHandLocalPosition(handLocalPos);
}

bool TutorialView::IsHandShown() const {
    engine::RectTransform* h = hand.Get();
    return h && h->gameObject()->activeSelf();
}

engine::Vec2 TutorialView::GetLocalPos(engine::Vec2 screenPoint) const {
    // A hint may come in the frame the overlay was pushed, before its first layout.
    engine::Canvas::ForceUpdateCanvases();
    return ScreenPointToLocal(screenPoint.x, screenPoint.y);
}

void TutorialView::SetHandLocalPosition(engine::Vec2 localPoint) {
    if (engine::RectTransform* h = hand.Get()) h->SetAnchoredPosition(localPoint);
}

void TutorialView::SetHandPosition(engine::Vec2 screenPoint) {
    handLocalPos = GetLocalPos(screenPoint);
    SetHandLocalPosition(handLocalPos);
}

void TutorialView::SetHandAnimationType(HandAnimationType type) {
    if (type == handAnimationType) return;
    handAnimationType = type;
    const int value = AnimationValue(type);
    if (value < 0) return;
    if (engine::Animator* a = handAnimator.Get()) a->SetInteger(ANIMATION_PARAMETER, value);
}

void TutorialView::ShowHandAt(engine::Vec2 screenPoint, HandAnimationType type) {
    if (engine::RectTransform* h = hand.Get()) h->gameObject()->SetActive(true);
    SetHandPosition(screenPoint);
    // Leaving SWIPE here also stops a running slide, which would otherwise carry the hand off this
    // point.
    SetHandAnimationType(type);
}

void TutorialView::ShowHandTapAndRun(engine::Vec2 p) { ShowHandAt(p, HandAnimationType::TAP_AND_HOLD); }
void TutorialView::ShowHandTap(engine::Vec2 p) { ShowHandAt(p, HandAnimationType::TAP); }
void TutorialView::ShowHandRelease(engine::Vec2 p) { ShowHandAt(p, HandAnimationType::RELEASE); }

void TutorialView::ShowHandSwipe(engine::Vec2 from, engine::Vec2 to) {
    if (engine::RectTransform* h = hand.Get()) h->gameObject()->SetActive(true);
    // Both ends are converted once, so the slide runs between fixed local points; calling again
    // restarts it.
    fromLocalPos = GetLocalPos(from);
    toLocalPos = GetLocalPos(to);
    handLocalPos = fromLocalPos;
    SetHandLocalPosition(handLocalPos);
    handAnimationType = HandAnimationType::SWIPE;
}

void TutorialView::HideHand() {
    // IDLE also ends a swipe, so Update stops moving the hidden hand.
    SetHandAnimationType(HandAnimationType::IDLE);
    if (engine::RectTransform* h = hand.Get()) h->gameObject()->SetActive(false);
}

void TutorialView::ShowGuideText(const std::string& text) {
    ContextTextMeshProUGUI* g = guideText.Get();
    if (!g) return;
    g->gameObject()->SetActive(true);
    g->SetText(text);
}

void TutorialView::HideGuideText() {
    if (ContextTextMeshProUGUI* g = guideText.Get()) g->gameObject()->SetActive(false);
}

void TutorialView::AttachDisplay(const std::string& name, const std::string& path) {
    // The old display goes first, so a failed load leaves the name with none.
    DetachDisplay(name);
    auto t = engine::Resources::Load<engine::Template>(path);
    if (!t) {
        engine::Log::Error("[Tutorial] no display template at \"" + path + "\"");
        return;
    }
    engine::Transform* parent = attachmentRoot ? &attachmentRoot->transform() : &gameObject()->transform();
    if (engine::Object* o = engine::World::Get()->Instantiate(*t, parent))
        attachedDisplays[name] = engine::Ref<engine::Object>(o);
}

void TutorialView::DetachDisplay(const std::string& name) {
    auto it = attachedDisplays.find(name);
    if (it == attachedDisplays.end()) return;
    if (engine::Object* o = it->second.Get()) engine::Object::Destroy(o);
    attachedDisplays.erase(it);
}

engine::Object* TutorialView::GetDisplay(const std::string& name) const {
    auto it = attachedDisplays.find(name);
    // Null for an unknown name, and also when the display was destroyed elsewhere while its entry
    // remains.
    return it == attachedDisplays.end() ? nullptr : it->second.Get();
}
