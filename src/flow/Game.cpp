/*
 * Forwards the engine's update calls to the level while the state is RUN, so SetState alone starts
 * and stops the level's progress. Entering RESULT leads to NotifyEndResult, by way of the HUD's
 * icon when there is a HUD. Pausing and game speed share the engine's time scale: the pause count
 * decides whether it is 0 or gameSpeed.
 */
#include "flow/Game.h"

#include <cctype>

#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/Resources.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/store/Folders.h"
#include "engine/ui/EventSystem.h"
#include "gameplay/base/Level.h"
#include "gameplay/music/Level.h"
#include "services/ads/MopubMediation.h"
#include "services/analytics/TrackingManager.h"
#include "flow/GameApplication.h"
#include "engine/bundle/SongBundle.h"
#include "shell/binding/Context.h"
#include "shell/sound/SoundSystem.h"
#include "shell/views/UILayer.h"
#include "shell/views/UIManager.h"
#include "shell/views/UIView.h"
#include "flow/GameShared.h"

DG_REGISTER_COMPONENT(Game)

using namespace gameflow;

Game* Game::Instance() { return instance_.Get(); }

void Game::Awake() {
    instance_ = engine::Ref<Game>(this);
    // No click reaches a button without an event system; scenes made by hand may lack one.
    if (!engine::FindObjectOfType<engine::EventSystem>(true)) {
        engine::Object* o = engine::Object::Create("EventSystem", gameObject()->scene());
        o->AddComponent<engine::EventSystem>();
    }
    state = State::IDLE;
    pauseCount = 0;
    gameSpeed = 1;
    levelVariableMap.clear();
}

void Game::OnDestroy() { UnregisterRewardedAds(); }

void Game::Update() {
    if (state != State::RUN) return;
    Base::Level* l = level.Get();
    if (!l) return;
    // Kept for GetDeltaTime; outside RUN it holds the value of the last level frame.
    deltaTime = engine::Time::deltaTime();
    l->UpdateLevel(deltaTime);
}

void Game::FixedUpdate() {
    if (state != State::RUN) return;
    if (Base::Level* l = level.Get()) l->FixedUpdateLevel(engine::Time::fixedDeltaTime());
}

void Game::LateUpdate() {
    if (state != State::RUN) return;
    if (Base::Level* l = level.Get()) l->LateUpdateLevel(engine::Time::deltaTime());
}

// ---------------------------------------------------------------- state

void Game::SetState(State newState) {
    // Keeps a second request for RESULT from repeating the sound, the event and the icon.
    if (newState == state) return;
    state = newState;
    if (state != State::RESULT) return;
    // hasWon must be set before RESULT is entered, since it picks the sound, event and icon here.
    if (hasWon) {
        PlaySound(SoundIDs::WIN);
        GameApplication* app = GameApplication::Instance();
        if (app && app->HasLevelList())
            Orvane::SDK::TrackingManager::Instance()->SendEvent(
                "completed_level_" + std::to_string(app->GetLevelIndex()), LevelEventValue(*app));
    } else {
        PlaySound(SoundIDs::LOSE);
    }
    if (GameHud* h = GetGameHud())
        h->ShowResultIcon(hasWon);  // the HUD calls NotifyEndResult when the icon has played
    else
        NotifyEndResult();
}

UIView* Game::GetHUD() const { return hud.Get(); }

GameHud* Game::GetGameHud() const { return dynamic_cast<GameHud*>(hud.Get()); }

Base::Level* Game::GetLevel() const { return level.Get(); }

// ---------------------------------------------------------------- pause

void Game::PauseGame() {
    // Only the first pause stops time. After two pauses, one resume leaves the count at 1 and time
    // still stopped; the second restores gameSpeed.
    if (pauseCount++ == 0) engine::Time::SetTimeScale(0);
}

void Game::ResumeGame() {
    if (--pauseCount <= 0) {
        engine::Time::SetTimeScale(gameSpeed);
        pauseCount = 0;
    }
}

void Game::SetGameSpeed(float value) {
    gameSpeed = value;
    // While paused the new speed is only stored, and the last ResumeGame applies it.
    if (pauseCount <= 0) engine::Time::SetTimeScale(value);
}

// ---------------------------------------------------------------- level variables

void Game::SetLevelVariable(const std::string& name, std::any value) {
    levelVariableMap[name] = std::move(value);
}

// The pointer leads into the map: adding other names leaves it valid, clearing the variables does
// not.
const std::any* Game::GetLevelVariable(const std::string& name) const {
    auto it = levelVariableMap.find(name);
    return it == levelVariableMap.end() ? nullptr : &it->second;
}

int Game::GetLevelIntVariable(const std::string& name, int defaultValue) const {
    const std::any* v = GetLevelVariable(name);
    if (!v) return defaultValue;
    // The cast needs exactly an int; a stored bool or float gives the default and a warning,
    // whereas a missing name gives it silently.
    if (const int* i = std::any_cast<int>(v)) return *i;
    engine::Log::Warning(std::string(TAG) + "level variable \"" + name + "\" does not hold a whole number");
    return defaultValue;
}
