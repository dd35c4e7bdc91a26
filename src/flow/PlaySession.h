#pragma once
// Plays one song's level outside the game's menus (the play-level tool, its tests and
// benchmarks) through the game's own path: the "Game" scene with its flow controller and
// application object, the catalogues, the view manager with the HUD, and the flow
// controller's level loading (the song's scene, its bundle's clip "music" and the chart of
// the difficulty). A chart file can stand in for the bundle's own, the steering bot can take
// the wheel, and the result is reported once the level declares it.
//
// It needs a world with the engine's services around it (a Platform); whatever of the game
// is already there is used. Without the start-up sequence the player's record (where the
// level's coins go) is bound to the device only.
#include <functional>
#include <memory>
#include <string>

#include "engine/core/Handle.h"

class Game;

namespace DriveGame {

class DriveLevel;

class PlaySession {
public:
    struct Options {
        std::string song;                   // a bundle of the streaming assets' "Songs"
        std::string difficulty = "normal";  // "easy" ... "expert_plus" (or "expert+")
        std::string beatmapFile;            // played in place of the bundle's chart when set
        bool bot = false;
        bool views = true;  // the view manager and the HUD over the level
        // The car when the catalogue has none (no game data archive could be read).
        std::string fallbackCarTemplate = "DriveGame/Cars/Coupe";
    };

    struct Result {
        bool won = false;
        int score = 0;
        int good = 0, normal = 0, bad = 0, none = 0;  // recorded results of notes
        int maxCombo = 0;
        int checkpoints = 0;
        int coins = 0;
        double songTime = 0;  // the song clock when the result came
    };

    // The engine's frame: the loading runs over frames, so Start calls it until the level
    // runs or the load has given up.
    using Tick = std::function<void()>;

    PlaySession() = default;
    PlaySession(const PlaySession&) = delete;
    PlaySession& operator=(const PlaySession&) = delete;
    ~PlaySession();

    // Returns once the level's first frame has run: true, or false with the reason when the
    // level cannot be played (the load has then gone back to the song list).
    bool Start(const Options& options, const Tick& tick, std::string* error);
    // The level has declared a win or a loss.
    bool IsOver() const;
    Result GetResult() const;
    DriveLevel* GetLevel() const;
    Game* GetGame() const;

    // One line: "win|loss score=... good=... normal=... bad=... none=... combo=... checkpoints=...
    // coins=... song=...s wall=...s".
    static std::string FormatResult(const Result& result, double wallSeconds);

private:
    static void BindPlayerRecord();

    engine::Ref<Game> game;
    engine::Ref<DriveLevel> level;
    int coinsAtStart = 0;
};

}  // namespace DriveGame
