#include "app/GameStart.h"

#include "app/QuickStart.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/Resources.h"
#include "engine/core/Template.h"
#include "engine/store/Folders.h"
#include "engine/store/Preferences.h"
#include "services/ads/MopubMediation.h"

GameStart::GameStart(const GameStartOptions& options) : options_(options) {
    if (!options_.dataDir.empty()) engine::Folders::SetPersistentData(options_.dataDir);
    engine::Log::OpenFile(engine::Folders::PersistentData());
    engine::Preferences::OpenShared(engine::Folders::PersistentData() + "/" + engine::Preferences::kFileName);
    engine::PlatformConfig pc;
    pc.headless = options_.headless;
    pc.width = options_.width;
    pc.height = options_.height;
    pc.frameCap = options_.frameCap;
    platform_ = std::make_unique<engine::Platform>(pc);
}

GameStart::~GameStart() = default;

bool GameStart::Boot() {
    engine::World& w = world();
    if (!options_.scene.empty()) {
        if (w.LoadScene(options_.scene)) return true;
        engine::Log::Error("[drivegame] could not load scene " + options_.scene);
        return false;
    }
    // The ad network's set-up runs while the game loads; the mediator hears of its end.
    MopubMediation::BeginSdkSetup();
    engine::Scene* game = w.LoadScene("Game");
    if (!game) return false;
    if (auto ui = engine::Resources::Load<engine::Template>("UI/UIManager")) w.Instantiate(*ui);
    quickStart_ =
        engine::Ref<QuickStart>(engine::Object::Create("QuickStart", game)->AddComponent<QuickStart>());
    return true;
}
