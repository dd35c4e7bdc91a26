#pragma once
// One row of a song list: icon, title, artist and best score on a background that shows the
// difficulty, and one or two action groups at its right end: play (or download first) for a
// song the player owns; for one not owned, a locked group per price (coins, reward video).
// Its owner is its callback, asked to start the song on play.
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/Object.h"
#include "engine/core/TypeRegistry.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIImage.h"
#include "screens/selection/SongButtonActionGroup.h"
#include "shell/catalogue/BeatmapDifficulty.h"
#include "shell/catalogue/SongData.h"

class SongButton : public engine::Component {
    DG_COMPONENT("SongButton")
public:
    class ISongButtonCallback {
    public:
        virtual ~ISongButtonCallback() = default;
        virtual void Select(const std::string& levelName, BeatmapDifficulty difficulty,
                            bool showInterstitial) = 0;
    };

    engine::Ref<engine::Text> songNameText;
    engine::Ref<engine::Text> artistNameText;
    engine::Ref<engine::RectTransform> songNameRect;
    engine::Ref<engine::RectTransform> artistNameRect;
    float nameBaseWidth = 805;
    float actionGroupWidth = 190;
    engine::Ref<engine::RawImage> iconImage;
    engine::Ref<engine::Text> scoreText;
    engine::Ref<engine::Object> normalPanel;
    engine::Ref<engine::Object> lockedPanel;
    std::vector<std::shared_ptr<engine::Sprite>> nameBackgroundDifficultySprites;
    engine::Ref<engine::UIImage> nameBackgroundImage;
    std::vector<engine::Ref<SongButtonActionGroup>> actionGroups;

    template <class V>
    void Fields(V& v) {
        Component::Fields(v);
        v("songNameText", songNameText);
        v("artistNameText", artistNameText);
        v("songNameRect", songNameRect);
        v("artistNameRect", artistNameRect);
        v("nameBaseWidth", nameBaseWidth);
        v("actionGroupWidth", actionGroupWidth);
        v("iconImage", iconImage);
        v("scoreText", scoreText);
        v("normalPanel", normalPanel);
        v("lockedPanel", lockedPanel);
        v("nameBackgroundDifficultySprites", nameBackgroundDifficultySprites);
        v("nameBackgroundImage", nameBackgroundImage);
        v("actionGroups", actionGroups);
    }

    void Awake() override;
    void OnDestroy() override;

    // True when it has just recorded a free song as owned (not yet uploaded). The callback
    // must outlive the row.
    bool Setup(ISongButtonCallback* callback, const SongData& data, BeatmapDifficulty difficulty);
    void UpdateStatus();
    void ClearActionGroups();
    void OnButtonClicked(SongButtonActionGroup::Status status);
    // Makes group index a locked group for the price: COIN, or VIDEO; false (no group) for
    // any other price, or a coin price below 0.
    bool InitLockedActionGroup(int index, const Price& price);
    // The song's music as the menu's background music, as a preview.
    void PlayBackgroundSong();

    const std::string& GetLevelName() const { return levelName; }
    const SongData& GetData() const { return data; }
    int GetScore() const { return score; }
    bool NeedsDownload() const { return needDownload; }
    int GetNumActiveActionGroups() const { return numActiveActionGroups; }
    bool ShouldShowInterstitial() const { return shouldShowInterstitial; }
    BeatmapDifficulty GetDifficulty() const { return difficulty; }
    SongButtonActionGroup* GetActionGroup(int index) const;

private:
    SongButtonActionGroup::Callback GroupCallback();

    ISongButtonCallback* songButtonCallback = nullptr;
    std::string levelName;
    SongData data;
    int score = 0;
    bool needDownload = false;
    int numActiveActionGroups = 0;
    bool shouldShowInterstitial = true;
    BeatmapDifficulty difficulty = BeatmapDifficulty::NORMAL;
};
