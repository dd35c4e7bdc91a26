#pragma once
// Plays one song's level outside the game's menus (the play-level tool, its tests and
// benchmarks): it sets the level up as the flow controller's level loading does (the song's
// bundle gives the clip "music" and the chart of the difficulty, the song's scene
// "Scenes/<song>" gives the level, Init and Begin go through the flow controller), optionally
// puts the steering bot at the wheel, and reports the result once the level declares it.
//
// It needs a world with the engine's services around it (a Platform) and makes the flow
// controller and the application object when there are none.
#include <string>

#include "engine/core/Handle.h"

class Game;

namespace DriveGame {

class DriveLevel;

class PlaySession {
public:
    struct Options {
        std::string song;
        std::string difficulty = "normal";  // "easy" ... "expert_plus" (or "expert+")
        std::string beatmapFile;            // played in place of the bundle's chart when set
        std::string songsFolder;            // default: the streaming assets' "Songs"
        bool bot = false;
        // The car when the catalogue has none (the game data archive is not loaded here).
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

    // False, with the reason, when the level cannot be played; nothing is left running then.
    bool Start(const Options& options, std::string* error);
    // The level has declared a win or a loss.
    bool IsOver() const;
    Result GetResult() const;
    DriveLevel* GetLevel() const;
    Game* GetGame() const;

    // One line: "win|loss score=... good=... normal=... bad=... none=... combo=... checkpoints=...
    // coins=... song=...s wall=...s".
    static std::string FormatResult(const Result& result, double wallSeconds);

private:
    engine::Ref<Game> game;
    engine::Ref<DriveLevel> level;
    int coinsAtStart = 0;
};

}  // namespace DriveGame
