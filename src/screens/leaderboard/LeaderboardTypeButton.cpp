/*
 * Passes a tap to the linked view as this button's type, and recolours background and label
 * together when told whether that type is shown.
 */
#include "screens/leaderboard/LeaderboardTypeButton.h"

#include "engine/core/Object.h"
#include "screens/common/ScreenLinks.h"
#include "screens/leaderboard/LeaderboardView.h"

DG_REGISTER_COMPONENT(LeaderboardTypeButton)

void LeaderboardTypeButton::Awake() {
    screens::OnClick(engine::Ref<engine::Object>(gameObject()), this, &LeaderboardTypeButton::OnSelect);
}

void LeaderboardTypeButton::OnSelect() {
    // LeaderboardView::Awake sets the link; without one a tap does nothing.
    if (LeaderboardView* v = view.Get()) v->SelectType(type);
}

void LeaderboardTypeButton::SetHighlight(bool value) {
    highlighted = value;
    if (engine::UIImage* b = backgroundImage.Get())
        b->SetColor(value ? highlightBackgroundColor : normalBackgroundColor);
    if (engine::Text* t = text.Get()) t->SetColor(value ? highlightTextColor : normalTextColor);
}
