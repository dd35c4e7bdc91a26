/*
 * Keeps a map from level name to button, so that a highlight asked for by name reaches its button
 * directly. Init fills the map and must run before the highlight calls, which do nothing for a
 * name that is not in it. A tap comes back through Select, which passes the song on to the
 * LeaderboardView.
 */
#include "screens/leaderboard/LeaderboardSongScrollView.h"

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "flow/GameApplication.h"
#include "screens/leaderboard/LeaderboardView.h"

DG_REGISTER_COMPONENT(LeaderboardSongScrollView)

void LeaderboardSongScrollView::Init(LeaderboardView* v) {
    view = engine::Ref<LeaderboardView>(v);
    GameApplication* app = GameApplication::Instance();
    const std::vector<std::string>* levels = app ? app->GetLevelList() : nullptr;
    if (!levels) return;
    if (!songButtonTemplate) {
        engine::Log::Error("[Leaderboard] no song button template: the list stays empty");
        return;
    }
    engine::Transform* parent = content ? &content->transform() : &gameObject()->transform();
    for (const std::string& name : *levels) {
        // A name listed twice gets one button, and a second Init adds only the names still
        // missing.
        if (buttonMap.count(name)) continue;
        const SongData* song = app->GetSongData(name);
        if (!song) continue;
        engine::Object* o = engine::World::Get()->Instantiate(*songButtonTemplate, parent);
        auto* button = o ? o->GetComponent<LeaderboardSongButton>() : nullptr;
        if (!button) {
            // An instance without the button component is of no use here; left alone it would stay
            // under the parent as a stray row.
            if (o) engine::Object::Destroy(o);
            continue;
        }
        o->SetName(name);
        button->Setup(this, *song);
        buttonMap[name] = engine::Ref<LeaderboardSongButton>(button);
    }
}

LeaderboardSongButton* LeaderboardSongScrollView::GetButton(const std::string& levelName) const {
    auto it = buttonMap.find(levelName);
    return it == buttonMap.end() ? nullptr : it->second.Get();
}

void LeaderboardSongScrollView::SetButtonHighlight(const std::string& levelName, bool value) {
    if (LeaderboardSongButton* b = GetButton(levelName)) b->SetHighlight(value);
}

void LeaderboardSongScrollView::Select(const SongData& songData) {
    if (LeaderboardView* v = view.Get()) v->SelectSong(songData);
}
