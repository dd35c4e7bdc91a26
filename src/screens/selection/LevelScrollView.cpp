/*
 * Builds the song rows for one difficulty and carries a row's choice on to the start of the level.
 * Init clears the old rows, orders the whole level list, then makes a row for each song that has
 * the difficulty. Select runs Proceed at once or after an interstitial, and Proceed reaches the
 * level through the view given to Init, so without an owner nothing starts.
 */
#include "screens/selection/LevelScrollView.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "flow/Game.h"
#include "flow/GameApplication.h"
#include "screens/selection/LevelSelectionView.h"

DG_REGISTER_COMPONENT(LevelScrollView)

std::vector<std::string> LevelScrollView::OrderLevels(const GameApplication& app,
                                                      const std::vector<std::string>& levels, int vipStart,
                                                      int vipGap) {
    std::vector<std::string> vip, others;
    for (const std::string& name : levels) {
        // A name without song data goes with the others and still takes a place in the order; Init
        // passes over it later.
        const SongData* song = app.GetSongData(name);
        (song && song->price.type == PriceType::VIP ? vip : others).push_back(name);
    }
    for (size_t i = 0; i < vip.size(); i++) {
        // Each VIP song lands one gap plus its own row after the one before. With others A B C D,
        // VIP songs X Y, start 1 and gap 2, the places are 1 and 4, giving A X B C Y D. Negative
        // settings count as 0, and the wide type keeps large ones from overflowing.
        const long long at = static_cast<long long>(std::max(vipStart, 0)) +
                             static_cast<long long>(i) * (static_cast<long long>(std::max(vipGap, 0)) + 1);
        const size_t index =
            static_cast<size_t>(std::min<long long>(at, static_cast<long long>(others.size())));
        others.insert(others.begin() + static_cast<std::ptrdiff_t>(index), vip[i]);
    }
    return others;
}

void LevelScrollView::Init(LevelSelectionView* owner, BeatmapDifficulty difficulty) {
    view = engine::Ref<LevelSelectionView>(owner);
    // Comes before the checks below, so a build that stops early leaves an empty list and not the
    // rows of the previous difficulty.
    ClearSongList();
    GameApplication* app = GameApplication::Instance();
    engine::World* world = engine::World::Get();
    const std::vector<std::string>* levels = app ? app->GetLevelList() : nullptr;
    if (!levels || !world) return;
    if (!songButtonTemplate) {
        engine::Log::Error("[LevelScrollView] no song row template: the list stays empty");
        return;
    }
    engine::Transform* parent = content ? &content->transform() : &gameObject()->transform();
    bool recordedFree = false;
    // The order is made before songs are filtered by difficulty, so a song that gets no row still
    // counts towards the VIP spacing.
    for (const std::string& name : OrderLevels(*app, *levels, vipLevelStartIndex, vipLevelGap)) {
        const SongData* song = app->GetSongData(name);
        if (!song || !song->HasDifficulty(difficulty)) continue;
        engine::Object* row = world->Instantiate(*songButtonTemplate, parent);
        SongButton* button = row ? row->GetComponent<SongButton>() : nullptr;
        if (!button) {
            engine::Log::Error("[LevelScrollView] the song row template holds no SongButton");
            if (row) engine::Object::Destroy(row);
            return;
        }
        row->SetName(song->name);  // a row goes by its song (scripts and the inspector find it)
        // Setup must run for every row, which |= ensures; a short-circuiting || would skip it
        // after the first true.
        recordedFree |= button->Setup(this, *song, difficulty);
        songButtonList.emplace_back(row);
    }
    // Free songs are owned from their first row; the record goes up once per build.
    if (recordedFree) app->UploadData();
}

void LevelScrollView::ClearSongList() {
    for (const auto& r : songButtonList)
        if (engine::Object* o = r.Get()) engine::Object::Destroy(o);
    songButtonList.clear();
}

SongButton* LevelScrollView::FindRow(const std::string& levelName) const {
    for (const auto& r : songButtonList)
        if (engine::Object* o = r.Get())
            if (auto* b = o->GetComponent<SongButton>(); b && b->GetLevelName() == levelName) return b;
    return nullptr;
}

void LevelScrollView::Select(const std::string& levelName, BeatmapDifficulty difficulty,
                             bool showInterstitial) {
    // The interstitial may end after this list is gone, so the callback holds a Ref and its own
    // copies of the name and difficulty.
    engine::Ref<LevelScrollView> self(this);
    Game* game = Game::Instance();
    if (!showInterstitial || !game) {
        Proceed(self, levelName, difficulty);
        return;
    }
    game->ShowInterstitial([self, levelName, difficulty] { Proceed(self, levelName, difficulty); });
}

void LevelScrollView::Proceed(engine::Ref<LevelScrollView> self, std::string levelName,
                              BeatmapDifficulty difficulty) {
    LevelScrollView* list = self.Get();
    if (!list) return;
    // Stored first because StartLevel passes on only the level name.
    if (GameApplication* app = GameApplication::Instance()) app->SetActiveDifficulty(difficulty);
    if (LevelSelectionView* v = list->view.Get()) v->StartLevel(levelName);
}
