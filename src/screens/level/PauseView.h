#pragma once
// The pause screen over a running level ("UI/Views/Pause", pushed by the level's Pause and
// linked to it once loaded). Continue unpauses with the music, retry reloads the level
// after an interstitial, back returns to the song list, settings opens over the pause.
// Until the level has linked itself the buttons do nothing: the pause stays.
#include "engine/core/Handle.h"
#include "engine/core/Object.h"
#include "engine/core/TypeRegistry.h"
#include "gameplay/base/LevelHost.h"
#include "screens/widgets/CrossPromoButton.h"
#include "shell/views/UIView.h"

namespace Music {
class Level;
}

class PauseView : public UIView, public Base::LevelScreen {
    DG_COMPONENT("PauseView")
public:
    engine::Ref<CrossPromoButton> crossPromoButton;
    engine::Ref<engine::Object> continueButton;
    engine::Ref<engine::Object> playlistButton;
    engine::Ref<engine::Object> retryButton;
    engine::Ref<engine::Object> settingsButton;

    template <class V>
    void Fields(V& v) {
        UIView::Fields(v);
        v("crossPromoButton", crossPromoButton);
        v("continueButton", continueButton);
        v("playlistButton", playlistButton);
        v("retryButton", retryButton);
        v("settingsButton", settingsButton);
    }

    void Awake() override;
    // Fills the tile with the next promotion each time the screen shows.
    void OnShown() override;
    void UpdateCrossPromoButton();

    void LinkLevel(Base::Level& level) override;
    // Shows the continue button, and the playlist button only with a campaign list.
    void Init(Music::Level* level);
    Music::Level* GetLevel() const;

    void OnContinueClick();
    void OnRetryClick();
    void OnBackClick();
    void OpenSettings();

private:
    engine::Ref<Music::Level> level;
};
