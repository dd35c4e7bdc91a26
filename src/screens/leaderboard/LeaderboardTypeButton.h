#pragma once
// One of the leaderboard screen's board-type buttons (global, friends): a tap asks the
// screen for its type; the shown type's button is highlighted.
#include "engine/core/Handle.h"
#include "engine/core/Math.h"
#include "engine/core/TypeRegistry.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIImage.h"
#include "screens/widgets/Leaderboard.h"

class LeaderboardView;

class LeaderboardTypeButton : public engine::Component {
    DG_COMPONENT("LeaderboardTypeButton")
public:
    engine::Ref<LeaderboardView> view;
    Leaderboard::LeaderboardType type = Leaderboard::LeaderboardType::GLOBAL;
    engine::Ref<engine::UIImage> backgroundImage;
    engine::Ref<engine::Text> text;
    engine::Color highlightBackgroundColor{1, 1, 1, 1};
    engine::Color highlightTextColor{1, 1, 1, 1};
    engine::Color normalBackgroundColor{1, 1, 1, 1};
    engine::Color normalTextColor{1, 1, 1, 1};

    template <class V>
    void Fields(V& v) {
        Component::Fields(v);
        v("view", view);
        v("boardType", type);  // "type" names the component in a template
        v("backgroundImage", backgroundImage);
        v("text", text);
        v("highlightBackgroundColor", highlightBackgroundColor);
        v("highlightTextColor", highlightTextColor);
        v("normalBackgroundColor", normalBackgroundColor);
        v("normalTextColor", normalTextColor);
    }

    void Awake() override;
    void OnSelect();
    void SetHighlight(bool value);
    bool IsHighlighted() const { return highlighted; }

private:
    bool highlighted = false;
};
