#pragma once
// The in-level overlay: progress, score, combo and multiplier digits, hit-result pop-ups,
// checkpoint coins, the tutorial hand and the win or lose icon. The flow controller pushes
// it from "UI/Views/HUD" and the music level writes into it; the view hands each value to
// its display and keeps what it last gave (digit lists are glyph indices, the least
// significant digit first, then the sign glyph 10).
//
// Where the template puts the pop-ups: the chase camera sets the horizon about a third of
// the way down the portrait screen and the car just below the middle, and the road the
// player reads runs between the two, bending anywhere across the width. So the multiplier,
// the combo and the coin gain stack in the sky under the top bar, anchored to the top edge
// so that a squarer screen does not lower them onto the road; the hit result shows under
// the car, over road already driven, near where the player looks.
//
// The result icon's end event moves the flow on (NotifyEndResult). A template whose icon
// never raises it must not hang the game on the result: a watchdog on real time logs and
// ends the round after RESULT_TIMEOUT seconds.
#include <cstdint>
#include <functional>
#include <vector>

#include "engine/core/Handle.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "engine/core/Template.h"
#include "engine/core/TypeRegistry.h"
#include "engine/ui/Button.h"
#include "flow/GameHud.h"
#include "gameplay/music/HitResult.h"
#include "screens/hud/CoinAddDisplay.h"
#include "screens/hud/ComboDisplay.h"
#include "screens/hud/HitDisplay.h"
#include "screens/hud/ResultIcon.h"
#include "screens/hud/ScoreDisplay.h"
#include "shell/views/UIView.h"
#include "shell/widgets/ProgressBar.h"

class Game;
namespace Music {
class Level;
}

class HUDView : public UIView, public GameHud {
    DG_COMPONENT("HUDView")
public:
    static constexpr int SIGN_GLYPH = 10;
    // Longer than any result animation.
    static constexpr double RESULT_TIMEOUT = 5.0;

    // Settings of the template.
    engine::Ref<engine::Object> topPanel;
    engine::Ref<engine::Button> pauseButton;
    engine::Ref<engine::Button> retryButton;
    engine::Ref<engine::Button> debugViewButton;
    engine::Ref<engine::Object> skipButton;
    engine::Ref<engine::Object> skipVideoIcon;
    engine::Ref<engine::Object> debugButton;
    engine::Ref<ResultIcon> resultIcon;
    engine::Ref<engine::RectTransform> attachmentRoot;
    engine::Ref<ProgressBar> progressBar;
    engine::Ref<ScoreDisplay> scoreDisplay;
    engine::Ref<ComboDisplay> comboDisplay;
    engine::Ref<ComboDisplay> multiplierDisplay;  // may be absent
    engine::Ref<CoinAddDisplay> coinAddDisplay;
    engine::Ref<HitDisplay> hitDisplay;
    engine::Ref<engine::Object> hand;

    template <class V>
    void Fields(V& v) {
        UIView::Fields(v);
        v("topPanel", topPanel);
        v("pauseButton", pauseButton);
        v("retryButton", retryButton);
        v("debugViewButton", debugViewButton);
        v("skipButton", skipButton);
        v("skipVideoIcon", skipVideoIcon);
        v("debugButton", debugButton);
        v("resultIcon", resultIcon);
        v("attachmentRoot", attachmentRoot);
        v("progressBar", progressBar);
        v("scoreDisplay", scoreDisplay);
        v("comboDisplay", comboDisplay);
        v("multiplierDisplay", multiplierDisplay);
        v("coinAddDisplay", coinAddDisplay);
        v("hitDisplay", hitDisplay);
        v("hand", hand);
    }

    // Listens to the music level's display events from here to its destruction.
    void Awake() override;
    void OnDestroy() override;
    void OnLoaded() override;

    // Called by the flow controller.
    void Init(Game* game) override;
    void ShowResultIcon(bool isWin) override;
    void ShowDebugButton() override;
    void ClearProgress() override {}
    void CheckSkipButton() override {}
    // The result icon's animation has ended (or the watchdog gave up on it): the flow
    // controller goes on. Once per result.
    void OnEndResultIcon();

    // The music level's display events.
    void SetLevel(Music::Level* level);
    Music::Level* GetLevel() const;
    void SetProgress(float value);
    void SetScore(int value);
    void ShowCombo(int value, bool showAnimation);
    void ShowMultiplier(int value, bool showAnimation);
    void SpawnHitResult(Music::HitResult result);
    void ShowCoinAdd(int value);
    void ShowHand();
    void HideHand();

    // The pause, retry and skip buttons: only while a level is linked.
    void PauseLevel();
    void RetryLevel();
    void SkipLevel();
    // The debug button: "UI/Views/Debug", given a link to this HUD once loaded.
    void ShowDebugView();
    // A copy of the template under attachmentRoot whose AttachmentObject components get
    // this HUD; its component T (null when it has none).
    template <class T>
    T* AddAttachmentObject(const engine::Template& t) {
        engine::Object* o = AddAttachmentObject(t);
        return o ? o->GetComponent<T>() : nullptr;
    }
    engine::Object* AddAttachmentObject(const engine::Template& t) override;

    // The debug screen's HUD switch.
    void SetVisible(bool value);
    void ToggleVisible() { SetVisible(!isVisible); }
    bool IsVisible() const { return isVisible; }

    // The point of the HUD's own rectangle (origin at its pivot) under a screen point;
    // attached displays and the tutorial hand are placed with it.
    engine::Vec2 GetHUDPosition(float x, float y) const;

    // What the displays were given.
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
    void OnLevelEnd(Music::Level* level);
    engine::Routine ResultWatchdog();

    engine::Ref<Game> game;
    engine::Ref<Music::Level> level;
    engine::RoutineHandle watchdog;
    std::vector<std::function<void()>> unsubscribe;
    bool isVisible = true;
    float progress = 0;
    int score = 0;
    std::vector<int> digitList;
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
