#pragma once
// The leaderboard screen's list of songs: one button per distinct name of the level list
// that names a catalogue song, in list order. Selecting one asks the screen to show it.
#include <map>
#include <memory>
#include <string>

#include "engine/core/Handle.h"
#include "engine/core/Object.h"
#include "engine/core/Template.h"
#include "engine/core/TypeRegistry.h"
#include "engine/ui/ScrollRect.h"
#include "screens/leaderboard/LeaderboardSongButton.h"

class LeaderboardView;

class LeaderboardSongScrollView : public engine::Component,
                                  public LeaderboardSongButton::ISongButtonCallback {
    DG_COMPONENT("LeaderboardSongScrollView")
public:
    std::shared_ptr<engine::Template> songButtonTemplate;
    engine::Ref<engine::Object> content;
    engine::Ref<engine::ScrollRect> scrollView;

    template <class V>
    void Fields(V& v) {
        Component::Fields(v);
        v("songButtonTemplate", songButtonTemplate);
        v("content", content);
        v("scrollView", scrollView);
    }

    void Init(LeaderboardView* view);
    void SetButtonHighlight(const std::string& levelName, bool value);
    void Select(const SongData& songData) override;
    LeaderboardSongButton* GetButton(const std::string& levelName) const;
    size_t ButtonCount() const { return buttonMap.size(); }

private:
    engine::Ref<LeaderboardView> view;
    std::map<std::string, engine::Ref<LeaderboardSongButton>> buttonMap;
};
