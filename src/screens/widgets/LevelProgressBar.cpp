/*
 * Shows a coming value with a second image and grows the main fill until it gets there.
 * SetNextProgress starts the growth, Update advances it from the fill image's present amount, and
 * SetProgress ends it at once. hasNextProgress is true while the growth runs.
 */
#include "screens/widgets/LevelProgressBar.h"

#include <algorithm>

#include "engine/core/Object.h"
#include "engine/core/Time.h"

DG_REGISTER_COMPONENT(LevelProgressBar)

void LevelProgressBar::Awake() {
    if (engine::UIImage* next = nextFillImage.Get()) {
        nextFillRectTransform =
            engine::Ref<engine::RectTransform>(next->GetComponent<engine::RectTransform>());
        if (engine::RectTransform* rt = nextFillRectTransform.Get()) width = rt->rect().width;
    }
    hasNextProgress = false;
}

float LevelProgressBar::GetFill() const {
    engine::UIImage* f = fillImage.Get();
    return f ? f->fillAmount() : 0;
}

void LevelProgressBar::ShowNext(bool value) {
    if (engine::UIImage* next = nextFillImage.Get()) next->gameObject()->SetActive(value);
}

void LevelProgressBar::SetProgress(float val) {
    ProgressBar::SetProgress(val);
    nextProgress = curProgress = val;
    if (hasNextProgress) ShowNext(false);
    hasNextProgress = false;
}

void LevelProgressBar::SetNextProgress(float val) {
    nextProgress = val;
    if (!hasNextProgress) ShowNext(true);
    hasNextProgress = true;
    if (engine::RectTransform* rt = nextFillRectTransform.Get()) {
        engine::Vec2 p = rt->anchoredPosition();
        // At width 200, going from 0.4 to 0.7 moves the image to x -60 and gives it a fill of
        // about 0.3.
        rt->SetAnchoredPosition({-(1 - nextProgress) * width, p.y});
    }
    if (engine::UIImage* next = nextFillImage.Get())
        next->SetFillAmount(std::max(nextProgress - curProgress, 0.0f));
}

void LevelProgressBar::Update() {
    if (!hasNextProgress) return;
    const float fill = GetFill() + engine::Time::deltaTime() * progressIncSpeed;
    engine::UIImage* next = nextFillImage.Get();
    // The last step lands on the target: 0.65 plus 0.1 passes 0.7, so 0.7 is set.
    if (fill >= nextProgress) {
        if (next) next->SetFillAmount(0);
        ShowNext(false);
        hasNextProgress = false;
        ProgressBar::SetProgress(nextProgress);
        return;
    }
    if (next) next->SetFillAmount(std::max(nextProgress - fill, 0.0f));
    // The base version is called because this class's own SetProgress would end the growth.
    ProgressBar::SetProgress(fill);
}
