#pragma once
// How a program starts the whole game, shared by drivegame and game-script so that the two
// cannot drift: first the store (the persistent folder, the log file, the shared
// preferences), then the platform (a window, or headless: the null renderer, the virtual
// audio device and the manual clock), then the boot scene "Boot", whose start-up sequence
// (flow/Boot.h) brings up the rest; or one named scene alone (a smoke scene).
#include <memory>
#include <string>

#include "engine/core/Handle.h"
#include "engine/platform/Platform.h"
#include "flow/Boot.h"

struct GameStartOptions {
    bool headless = false;
    // The persistent folder; empty: $XDG_DATA_HOME/drivegame.
    std::string dataDir;
    // A scene of assets/Scenes to load instead of the game; empty: the game.
    std::string scene;
    // A GameInfo JSON file in place of the boot scene's (tests); empty: the scene's.
    std::string gameInfoFile;
    // The window's size in pixels (a phone's portrait screen by default).
    int width = 540, height = 960;
    bool frameCap = true;  // off: frames as fast as they are drawn (measuring)
};

class GameStart {
public:
    // Opens the store and makes the platform.
    explicit GameStart(const GameStartOptions& options);
    ~GameStart();
    GameStart(const GameStart&) = delete;
    GameStart& operator=(const GameStart&) = delete;

    // Loads the boot scene (or the named scene) into the world; false, logged, when it
    // cannot, or when the boot object could not be created (no configuration asset).
    bool Boot();

    engine::Platform& platform() { return *platform_; }
    // The start-up sequence; null when a named scene was loaded instead.
    ::Boot* boot() const { return boot_.Get(); }
    engine::World& world() { return platform_->world(); }
    const GameStartOptions& options() const { return options_; }

private:
    GameStartOptions options_;
    std::unique_ptr<engine::Platform> platform_;
    engine::Ref<::Boot> boot_;
};
