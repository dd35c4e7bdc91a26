#pragma once
// The scrolling song list of the level selection: one row per song of the campaign list
// that offers the chosen difficulty, in the list's order, with the VIP-priced songs moved
// to vipLevelStartIndex and every vipLevelGap rows after it (past the end of the list they
// go at the end). The list is the rows' callback.
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/Object.h"
#include "engine/core/Template.h"
#include "engine/core/TypeRegistry.h"
#include "screens/selection/SongButton.h"

class LevelSelectionView;
class GameApplication;

class LevelScrollView : public engine::Component, public SongButton::ISongButtonCallback {
    DG_COMPONENT("LevelScrollView")
public:
    std::shared_ptr<engine::Template> songButtonTemplate;
    engine::Ref<engine::Object> content;
    float buttonHeight = 0;
    float buttonPadding = 0;
    int vipLevelStartIndex = 0;
    int vipLevelGap = 0;

    template <class V>
    void Fields(V& v) {
        Component::Fields(v);
        v("songButtonTemplate", songButtonTemplate);
        v("content", content);
        v("buttonHeight", buttonHeight);
        v("buttonPadding", buttonPadding);
        v("vipLevelStartIndex", vipLevelStartIndex);
        v("vipLevelGap", vipLevelGap);
    }

    // Rebuilds the rows for the difficulty.
    void Init(LevelSelectionView* view, BeatmapDifficulty difficulty);
    void Select(const std::string& levelName, BeatmapDifficulty difficulty, bool showInterstitial) override;
    void ClearSongList();

    // The campaign list in row order: the VIP songs moved in among the others.
    static std::vector<std::string> OrderLevels(const GameApplication& app,
                                                const std::vector<std::string>& levels, int vipStart,
                                                int vipGap);
    const std::vector<engine::Ref<engine::Object>>& GetRows() const { return songButtonList; }
    // The row of a song, null when it has none.
    SongButton* FindRow(const std::string& levelName) const;

private:
    static void Proceed(engine::Ref<LevelScrollView> self, std::string levelName,
                        BeatmapDifficulty difficulty);

    engine::Ref<LevelSelectionView> view;
    std::vector<engine::Ref<engine::Object>> songButtonList;
};
