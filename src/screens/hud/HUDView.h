#pragma once
// The in-level overlay: progress, score, combo and multiplier digits, hit-result pop-ups,
// checkpoint coins, the tutorial hand and the win or lose icon. The flow controller pushes
// it from "UI/Views/HUD" and the music level writes into it.
//
// The view keeps what each of its displays shows (the digit lists are glyph indices, the
// least significant digit first, then the sign glyph 10); the display components take
// these values once the interface toolkit draws them.
#include <cstdint>
#include <vector>

#include "engine/core/Handle.h"
#include "engine/core/Math.h"
#include "engine/core/TypeRegistry.h"
#include "gameplay/music/HitResult.h"
#include "shell/views/UIView.h"

class Game;
namespace Music {
class Level;
}

class HUDView : public UIView {
    DG_COMPONENT("HUDView")
public:
    static constexpr int SIGN_GLYPH = 10;

    // Called by the flow controller.
    void Init(Game* game);
    void ShowResultIcon(bool isWin);
    void ShowDebugButton() { debugButtonShown = true; }
    void ClearProgress() {}
    void CheckSkipButton() {}
    // The result icon's animation has ended: the flow controller goes on.
    void OnEndResultIcon();

    // Called by the music level.
    void SetLevel(Music::Level* level);
    Music::Level* GetLevel() const;
    void SetProgress(float value);
    void SetScore(int value) { score = value; }
    void ShowCombo(int value, bool showAnimation);
    void ShowMultiplier(int value, bool showAnimation);
    void SpawnHitResult(Music::HitResult result);
    void ShowCoinAdd(int value) { lastCoinAdd = value; }
    void ShowHand() { handShown = true; }
    void HideHand() { handShown = false; }

    // The point of the HUD's own rectangle (origin at its pivot) under a screen point;
    // attached displays and the tutorial hand are placed with it.
    engine::Vec2 GetHUDPosition(float x, float y) const;

    // What the displays show.
    Game* GetGame() const;
    float Progress() const { return progress; }
    int Score() const { return score; }
    const std::vector<int>& ComboDigits() const { return comboDigits; }
    const std::vector<int>& MultiplierDigits() const { return multiplierDigits; }
    bool ComboAnimated() const { return comboAnimated; }
    bool MultiplierAnimated() const { return multiplierAnimated; }
    // The hit display's entry last shown: 0 Good, 1 Normal, 2 Bad; -1 none yet.
    int LastHitEntry() const { return lastHitEntry; }
    int LastCoinAdd() const { return lastCoinAdd; }
    bool IsHandShown() const { return handShown; }
    bool IsResultIconShown() const { return resultIconShown; }
    bool ResultIsWin() const { return resultIsWin; }
    bool IsDebugButtonShown() const { return debugButtonShown; }

private:
    static void Digits(int value, std::vector<int>& out);

    engine::Ref<Game> game;
    engine::Ref<Music::Level> level;
    float progress = 0;
    int score = 0;
    std::vector<int> comboDigits;
    std::vector<int> multiplierDigits;
    bool comboAnimated = false;
    bool multiplierAnimated = false;
    int lastHitEntry = -1;
    int lastCoinAdd = 0;
    bool handShown = false;
    bool resultIconShown = false;
    bool resultIsWin = false;
    bool debugButtonShown = false;
};
