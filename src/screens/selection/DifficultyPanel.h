#pragma once
// Fills a tab group with one tab per difficulty a mask offers, in difficulty order, and
// tells its owner (the level selection, the leaderboard screen) which one the player
// picked. Selecting a tab that is already selected tells nobody.
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/Template.h"
#include "engine/core/TypeRegistry.h"
#include "shell/catalogue/BeatmapDifficulty.h"
#include "shell/widgets/TabGroup.h"

class DifficultyTabButton;

class DifficultyPanel : public engine::Component {
    DG_COMPONENT("DifficultyPanel")
public:
    class IDifficultyPanelCallback {
    public:
        virtual ~IDifficultyPanelCallback() = default;
        virtual void SelectDifficulty(BeatmapDifficulty difficulty) = 0;
    };

    engine::Ref<TabGroup> tabGroup;
    // The template of one tab, holding a DifficultyTabButton.
    std::shared_ptr<engine::Template> tabButtonTemplate;

    template <class V>
    void Fields(V& v) {
        Component::Fields(v);
        v("tabGroup", tabGroup);
        v("tabButtonTemplate", tabButtonTemplate);
    }

    void Awake() override;
    void OnDestroy() override;

    // The callback must outlive the panel or be cleared (SetCallback(nullptr)) first.
    void SetCallback(IDifficultyPanelCallback* value) { callback = value; }
    // One tab per set bit of mask (bit n: difficulty n); selects defaultDifficulty's tab,
    // else the first. With no tab nothing is selected and the callback is not called.
    void Init(int mask, BeatmapDifficulty defaultDifficulty);
    void OnSelect(int id);
    // The tabs made by the last Init, in order.
    std::vector<DifficultyTabButton*> GetTabs() const;

private:
    IDifficultyPanelCallback* callback = nullptr;
};
