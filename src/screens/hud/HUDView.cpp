/*
 * Passes the music level's events on to the HUD's displays, and the button presses back to the
 * level. Awake subscribes to the LevelDisplay and picks up a level that is already running;
 * OnDestroy removes those subscriptions. The value handlers keep what they were given even when
 * the template lacks the display, so the getters still answer. A result lasts from ShowResultIcon
 * to OnEndResultIcon, which is reached from the icon's animation or from the watchdog, and
 * resultIconShown lets only the first of the two notify the Game.
 */
#include "screens/hud/HUDView.h"

#include <string>

#include "engine/core/Log.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/core/World.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/RectTransformUtility.h"
#include "flow/Game.h"
#include "gameplay/music/Level.h"
#include "gameplay/music/LevelDisplay.h"
#include "screens/hud/HudLink.h"
#include "shell/sound/SoundSystem.h"
#include "shell/views/UIManager.h"
#include "shell/widgets/AttachmentObject.h"

DG_REGISTER_COMPONENT(HUDView)

void HUDView::Awake() {
    UIView::Awake();
    if (ResultIcon* icon = resultIcon.Get()) {
        // The callback looks the view up through a Ref instead of holding this, and does nothing
        // once that gives null.
        engine::Ref<HUDView> self(this);
        icon->OnFinishPlaying = [self] {
            if (HUDView* h = self.Get()) h->OnEndResultIcon();
        };
        icon->SetActive(false);
    }
    if (engine::Button* b = pauseButton.Get()) b->onClick.Add(this, &HUDView::PauseLevel);
    if (engine::Button* b = retryButton.Get()) b->onClick.Add(this, &HUDView::RetryLevel);
    if (engine::Object* o = skipButton.Get())
        if (auto* b = o->GetComponent<engine::Button>()) b->onClick.Add(this, &HUDView::SkipLevel);
    if (engine::Button* b = debugViewButton.Get()) b->onClick.Add(this, &HUDView::ShowDebugView);

    Music::LevelDisplay& d = Music::LevelDisplay::Get();
    // Subscribes a method and stores the matching removal for OnDestroy. The stored closure refers
    // to the event itself, so the LevelDisplay must still exist when it runs.
    auto listen = [this](auto& event, auto method) {
        int token = event.Add(this, method);
        unsubscribe.push_back([&event, token] { event.Remove(token); });
    };
    listen(d.onBegin, &HUDView::SetLevel);
    listen(d.onEnd, &HUDView::OnLevelEnd);
    listen(d.onProgress, &HUDView::SetProgress);
    listen(d.onScore, &HUDView::SetScore);
    listen(d.onCombo, &HUDView::ShowCombo);
    listen(d.onMultiplier, &HUDView::ShowMultiplier);
    listen(d.onHitResult, &HUDView::SpawnHitResult);
    listen(d.onCoinAdd, &HUDView::ShowCoinAdd);
    listen(d.onShowHand, &HUDView::ShowHand);
    listen(d.onHideHand, &HUDView::HideHand);
    // A level that began before this overlay came up.
    if (Music::Level* l = d.Current()) SetLevel(l);
}

void HUDView::OnDestroy() {
    for (auto& fn : unsubscribe) fn();
    unsubscribe.clear();
    UIView::OnDestroy();
}

void HUDView::OnLevelEnd(Music::Level* l) {
    // Only the linked level clears the link: if a new level has already been set, the late end of
    // the old one leaves it in place.
    if (level.Get() == l) level.Reset();
}

void HUDView::OnLoaded() { isVisible = true; }

void HUDView::Init(Game* g) { game = engine::Ref<Game>(g); }

Game* HUDView::GetGame() const { return game.Get(); }

void HUDView::ShowDebugButton() {
    debugButtonShown = true;
    if (engine::Object* b = debugButton.Get()) b->SetActive(true);
}

void HUDView::ShowResultIcon(bool isWin) {
    resultIconShown = true;
    resultIsWin = isWin;
    if (ResultIcon* icon = resultIcon.Get()) {
        icon->SetActive(true);
        icon->PlayAnimation(isWin);
    }
    // A watchdog left from an earlier result would otherwise cut this one short.
    StopRoutine(watchdog);
    watchdog = StartRoutine(ResultWatchdog());
}

engine::Routine HUDView::ResultWatchdog() {
    co_await engine::WaitRealSeconds(RESULT_TIMEOUT);
    if (!resultIconShown) co_return;
    engine::Log::Error("[HUD] the result icon did not report the end of its \"" +
                       std::string(resultIsWin ? "Win" : "Lose") + "\" animation; the round ends without it");
    OnEndResultIcon();
}

void HUDView::OnEndResultIcon() {
    if (!resultIconShown) return;
    // Cleared before the Game is told, so a second call, even one made from inside
    // NotifyEndResult, returns at the top.
    resultIconShown = false;
    StopRoutine(watchdog);
    if (ResultIcon* icon = resultIcon.Get()) icon->SetActive(false);
    if (Game* g = game.Get()) g->NotifyEndResult();
}

engine::Vec2 HUDView::GetHUDPosition(float x, float y) const { return ScreenPointToLocal(x, y); }

void HUDView::SetLevel(Music::Level* l) { level = engine::Ref<Music::Level>(l); }

Music::Level* HUDView::GetLevel() const { return level.Get(); }

void HUDView::SetProgress(float value) {
    progress = engine::Mathf::Clamp01(value);
    if (ProgressBar* bar = progressBar.Get()) bar->SetProgress(progress);
}

void HUDView::SetScore(int value) {
    score = value;
    if (ScoreDisplay* d = scoreDisplay.Get()) d->SetNumber(value);
}

// Splits a value into glyph indices, lowest digit first, then the sign: 120 gives 0, 2, 1, 10. A
// negative value is treated as 0.
void HUDView::Digits(int value, std::vector<int>& out) {
    out.clear();
    unsigned v = value < 0 ? 0u : static_cast<unsigned>(value);
    // The body runs at least once, so 0 still gives a digit: 0, 10.
    do {
        out.push_back(static_cast<int>(v % 10));
        v /= 10;
    } while (v > 0);
    out.push_back(SIGN_GLYPH);
}

void HUDView::ShowCombo(int value, bool showAnimation) {
    comboAnimated = false;
    ComboDisplay* d = comboDisplay.Get();
    // A combo of 0 or 1 is not drawn; it empties the display and the kept digits.
    if (value < 2) {
        comboDigits.clear();
        if (d) d->Clear();
        return;
    }
    Digits(value, digitList);
    comboDigits = digitList;
    comboAnimated = showAnimation;
    if (!d) return;
    d->SetNumber(digitList);
    if (showAnimation) d->SetAnimatorTrigger("Show");
}

// Unlike the combo this has no lower limit: a value of 1 is drawn too, as 1, 10.
void HUDView::ShowMultiplier(int value, bool showAnimation) {
    ComboDisplay* d = multiplierDisplay.Get();
    Digits(value, digitList);
    multiplierDigits = digitList;
    multiplierAnimated = showAnimation;
    if (!d) return;
    d->SetNumber(digitList);
    if (showAnimation) d->SetAnimatorTrigger("Show");
}

void HUDView::SpawnHitResult(Music::HitResult result) {
    // The entry is the index HitDisplay uses for its objects and particle effects, so these
    // numbers must match the order of its lists in the template. Any other result returns early
    // and leaves the last pop-up and lastHitEntry as they were.
    int entry = -1;
    switch (result) {
        case Music::HitResult::Good:
            entry = 0;
            break;
        case Music::HitResult::Normal:
            entry = 1;
            break;
        case Music::HitResult::Bad:
            entry = 2;
            break;
        default:
            return;
    }
    lastHitEntry = entry;
    if (HitDisplay* d = hitDisplay.Get()) d->Show(entry);
}

void HUDView::ShowCoinAdd(int value) {
    lastCoinAdd = value;
    if (CoinAddDisplay* d = coinAddDisplay.Get()) d->Show(value);
}

void HUDView::ShowHand() {
    handShown = true;
    if (engine::Object* h = hand.Get()) h->SetActive(true);
}

void HUDView::HideHand() {
    handShown = false;
    if (engine::Object* h = hand.Get()) h->SetActive(false);
}

void HUDView::PauseLevel() {
    Music::Level* l = level.Get();
    // With no level linked the press is ignored before the sound plays; retry and skip do the
    // same.
    if (!l) return;
    if (SoundSystem* s = SoundSystem::Instance()) s->PlaySFX(SoundIDs::SFX_SELECT);
    l->Pause(false);
}

void HUDView::RetryLevel() {
    Music::Level* l = level.Get();
    if (!l) return;
    if (SoundSystem* s = SoundSystem::Instance()) s->PlaySFX(SoundIDs::SFX_SELECT);
    l->Retry();
}

void HUDView::SkipLevel() {
    Music::Level* l = level.Get();
    if (!l) return;
    if (SoundSystem* s = SoundSystem::Instance()) s->PlaySFX(SoundIDs::SFX_SELECT);
    l->Skip();
}

void HUDView::ShowDebugView() {
    UIManager* views = UIManager::Instance();
    if (!views) return;
    // The callback gets the finished view later, so the HUD is looked up again then. A view that
    // is not a HudLink is left without a link.
    engine::Ref<HUDView> self(this);
    views->PushView("UI/Views/Debug", UILayer::FOREGROUND, [self](UIView* view) {
        HUDView* h = self.Get();
        if (auto* debug = dynamic_cast<HudLink*>(view); debug && h) debug->SetHUD(h);
    });
}

engine::Object* HUDView::AddAttachmentObject(const engine::Template& t) {
    engine::World* world = engine::World::Get();
    engine::RectTransform* root = attachmentRoot.Get();
    // Callers get null when there is no world or the template has no attachmentRoot.
    if (!world || !root) return nullptr;
    engine::Object* o = world->Instantiate(t, &root->gameObject()->transform());
    if (!o) return nullptr;
    for (AttachmentObject* a : o->GetComponentsInChildren<AttachmentObject>(true))
        a->hud = engine::Ref<UIView>(this);
    return o;
}

void HUDView::SetVisible(bool value) {
    if (value == isVisible) return;
    isVisible = value;
    // Only topPanel is switched; the view itself stays subscribed and goes on taking level events.
    if (engine::Object* p = topPanel.Get()) p->SetActive(value);
}
