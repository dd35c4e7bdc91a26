/*
 * Starts the program in two steps: the constructor prepares the store and the platform, and Boot
 * then loads a scene into that platform's world and reports failure through its return value.
 */
#include "app/GameStart.h"

#include "engine/core/Log.h"
#include "engine/store/Folders.h"
#include "engine/store/Preferences.h"
#include "flow/Boot.h"

GameStart::GameStart(const GameStartOptions& options) : options_(options) {
    // This has to come first, since the log and the preferences below both take their path from
    // PersistentData().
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
    ::Boot::SetGameInfoFile(options_.gameInfoFile);
    if (!w.LoadScene(::Boot::SCENE)) return false;
    boot_ = engine::Ref<::Boot>(::Boot::Instance());
    // A loaded scene is not enough: the boot object must also exist and not have failed its
    // creation.
    if (::Boot::CreationFailed() || !boot_) {
        engine::Log::Error("[drivegame] the start-up could not begin");
        return false;
    }
    return true;
}
