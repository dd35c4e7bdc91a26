#pragma once
// A progress bar that can show a coming value ahead of its fill and grow the fill toward it
// at progressIncSpeed fill units per second of game time.
#include "engine/core/Handle.h"
#include "engine/core/TypeRegistry.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UIImage.h"
#include "shell/widgets/ProgressBar.h"

class LevelProgressBar : public ProgressBar {
    DG_COMPONENT("LevelProgressBar")
public:
    engine::Ref<engine::UIImage> nextFillImage;
    float progressIncSpeed = 1;

    template <class V>
    void Fields(V& v) {
        ProgressBar::Fields(v);
        v("nextFillImage", nextFillImage);
        v("progressIncSpeed", progressIncSpeed);
    }

    void Awake() override;
    void Update() override;

    // Stops any growth: fill, coming and current value all become val.
    void SetProgress(float val) override;
    void SetNextProgress(float val);
    bool HasNextProgress() const { return hasNextProgress; }
    float GetFill() const;

private:
    void ShowNext(bool value);

    engine::Ref<engine::RectTransform> nextFillRectTransform;
    float width = 0;
    bool hasNextProgress = false;
    float nextProgress = 0;
    float curProgress = 0;
};
