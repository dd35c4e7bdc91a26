/*
 * Moves the shown score towards the target a step per frame, rewriting the text only when the
 * rounded value changes.
 */
#include "screens/hud/ScoreDisplay.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/core/Time.h"

DG_REGISTER_COMPONENT(ScoreDisplay)

void ScoreDisplay::Update() { Step(engine::Time::unscaledDeltaTime()); }

void ScoreDisplay::Step(float dt) {
    const int before = score;
    if (targetScore >= score) {
        const double target = targetScore;
        const double time = maxMoveTime > 0 ? maxMoveTime : 1e-6;
        // Worked out anew from the remaining gap: by default a gap of 1000 gives 2000 points a
        // second, one of 50 or less gives 100.
        const double rate = std::max(static_cast<double>(moveSpeed), (target - counted) / time);
        counted = std::min(target, counted + static_cast<double>(dt) * rate);
        score = std::min(targetScore, static_cast<int>(std::lround(counted)));
    } else {
        score = targetScore;
        counted = targetScore;
    }
    if (score != before) ShowScore();
}

void ScoreDisplay::ShowScore() {
    if (engine::Text* t = text.Get()) t->SetText(score > 0 ? std::to_string(score) : std::string());
}
