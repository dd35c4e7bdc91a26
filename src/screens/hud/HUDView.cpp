#include "screens/hud/HUDView.h"

#include "engine/core/Math.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/RectTransformUtility.h"
#include "gameplay/music/Level.h"
#include "shell/game/Game.h"

DG_REGISTER_COMPONENT(HUDView)

void HUDView::Init(Game* g) { game = engine::Ref<Game>(g); }

Game* HUDView::GetGame() const { return game.Get(); }

void HUDView::ShowResultIcon(bool isWin) {
    resultIconShown = true;
    resultIsWin = isWin;
}

void HUDView::OnEndResultIcon() {
    resultIconShown = false;
    if (Game* g = game.Get()) g->NotifyEndResult();
}

engine::Vec2 HUDView::GetHUDPosition(float x, float y) const {
    engine::Vec2 local{0, 0};
    if (const engine::RectTransform* rt = GetComponent<engine::RectTransform>())
        engine::RectTransformUtility::ScreenPointToLocalPointInRectangle(*rt, {x, y}, local);
    return local;
}

void HUDView::SetLevel(Music::Level* l) { level = engine::Ref<Music::Level>(l); }

Music::Level* HUDView::GetLevel() const { return level.Get(); }

void HUDView::SetProgress(float value) { progress = engine::Mathf::Clamp01(value); }

void HUDView::Digits(int value, std::vector<int>& out) {
    out.clear();
    unsigned v = value < 0 ? 0u : static_cast<unsigned>(value);
    do {
        out.push_back(static_cast<int>(v % 10));
        v /= 10;
    } while (v > 0);
    out.push_back(SIGN_GLYPH);
}

void HUDView::ShowCombo(int value, bool showAnimation) {
    comboAnimated = false;
    if (value < 2) {
        comboDigits.clear();
        return;
    }
    Digits(value, comboDigits);
    comboAnimated = showAnimation;
}

void HUDView::ShowMultiplier(int value, bool showAnimation) {
    Digits(value, multiplierDigits);
    multiplierAnimated = showAnimation;
}

void HUDView::SpawnHitResult(Music::HitResult result) {
    switch (result) {
        case Music::HitResult::Good:
            lastHitEntry = 0;
            break;
        case Music::HitResult::Normal:
            lastHitEntry = 1;
            break;
        case Music::HitResult::Bad:
            lastHitEntry = 2;
            break;
        default:
            break;
    }
}
