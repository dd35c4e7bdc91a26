#pragma once
// One song of the leaderboard screen's list: its icon and title on a background that is
// highlighted while the song is the one shown. A tap selects it through its callback.
#include <string>

#include "engine/core/Handle.h"
#include "engine/core/Math.h"
#include "engine/core/TypeRegistry.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIImage.h"
#include "shell/catalogue/SongData.h"

class LeaderboardSongButton : public engine::Component {
    DG_COMPONENT("LeaderboardSongButton")
public:
    class ISongButtonCallback {
    public:
        virtual ~ISongButtonCallback() = default;
        virtual void Select(const SongData& songData) = 0;
    };

    engine::Ref<engine::UIImage> backgroundImage;
    engine::Ref<engine::RawImage> iconImage;
    engine::Ref<engine::Text> nameText;
    engine::Color highlightColor{1, 1, 1, 1};
    engine::Color normalColor{1, 1, 1, 1};

    template <class V>
    void Fields(V& v) {
        Component::Fields(v);
        v("backgroundImage", backgroundImage);
        v("iconImage", iconImage);
        v("nameText", nameText);
        v("highlightColor", highlightColor);
        v("normalColor", normalColor);
    }

    void Awake() override;
    // The callback must outlive the button.
    void Setup(ISongButtonCallback* callback, const SongData& songData);
    void OnSelect();
    void SetHighlight(bool value);
    const SongData& GetSongData() const { return songData; }
    bool IsHighlighted() const { return highlighted; }

private:
    ISongButtonCallback* songButtonCallback = nullptr;
    SongData songData;
    bool highlighted = false;
};
