#pragma once
// A score text that counts up to the score it is given, on unscaled time so it counts on
// during a pause. The count rate is at least moveSpeed per second and closes any gap within
// maxMoveTime; a lower score (a restart) is shown at once. A score of 0 shows nothing.
//
// The count is kept as a real number and only the shown value is rounded: rounding the
// step itself would leave the display standing still at high frame rates, where one
// frame's step is below half a point.
#include <cstdint>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/TypeRegistry.h"
#include "engine/ui/Text.h"

class ScoreDisplay : public engine::Component {
    DG_COMPONENT("ScoreDisplay")
public:
    engine::Ref<engine::Text> text;
    float moveSpeed = 100;
    float maxMoveTime = 0.5f;

    template <class V>
    void Fields(V& v) {
        Component::Fields(v);
        v("text", text);
        v("moveSpeed", moveSpeed);
        v("maxMoveTime", maxMoveTime);
    }

    void SetNumber(int n) { targetScore = n; }
    void Update() override;
    // One count step of dt seconds.
    void Step(float dt);

    int GetScore() const { return score; }
    int GetTargetScore() const { return targetScore; }

private:
    void ShowScore();

    int score = 0;
    int targetScore = 0;
    double counted = 0;  // the real-valued count that score rounds
};
