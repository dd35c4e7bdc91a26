#pragma once
// The single application object every subsystem reads. So far it holds what the flow
// controller and the levels ask of it: the song catalogue and bundle manifest entries, the
// campaign list with its cursor and completed levels, the active difficulty, the remote
// configuration's audio offset and rate level, the coin balance and the debug mode.
//
// Completed levels are kept in memory; writing them to "game.bin" belongs to the progress
// file, which is not part of this object yet.
#include <cstdint>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Handle.h"
#include "engine/core/TypeRegistry.h"
#include "shell/app/BeatmapDifficulty.h"
#include "shell/app/BundleItem.h"
#include "shell/app/GameParams.h"
#include "shell/app/SongData.h"
#include "shell/utilities/SingletonPersistent.h"

class Game;

class GameApplication : public Orvane::Utilities::SingletonPersistent<GameApplication> {
    DG_COMPONENT("GameApplication")
public:
    // A level name's MD5 digest as two little-endian halves, ordered by high, then low.
    struct LevelHash {
        uint64_t low = 0;
        uint64_t high = 0;
        bool operator==(const LevelHash&) const = default;
        bool operator<(const LevelHash& o) const { return high != o.high ? high < o.high : low < o.low; }
    };

    // From the remote configuration.
    int RateLevel = 15;
    int AudioOffset = 0;  // ms, the base offset the music level adds to the player's own

    // Catalogue (filled by the game data archive's reader).
    std::map<std::string, SongData> songMap;
    std::map<std::string, BundleItem> songBundleMap;
    GameParams gameParams;

    // Makes a new object named "GameApplication" carrying the component.
    static GameApplication* Create();

    void Awake() override;

    // Catalogue.
    const SongData* GetSongData(const std::string& name) const;
    const GameParams& GetGameParams() const { return gameParams; }
    // The manifest entry exists and its bundle has been downloaded.
    bool HasCachedBundle(const std::string& name) const;

    // Difficulty.
    BeatmapDifficulty GetActiveDifficulty() const { return activeDifficulty; }
    void SetActiveDifficulty(BeatmapDifficulty d) { activeDifficulty = d; }
    std::string GetActiveDifficultyString() const;
    // "easy" ... "expert_plus"; empty for any other value.
    static std::string LookupBeatmapDifficultyString(BeatmapDifficulty d);

    // Campaign.
    static std::optional<LevelHash> GetHash(std::string_view name);
    void GenerateLevelList(std::vector<std::string> list);
    void UpdateLevelList();
    bool HasLevelList() const { return levelList.has_value(); }
    void BeginLevel() { levelIndexPos = 0; }
    void SetSoloLevelId(int id) { soloLevelId = id; }
    bool IsSoloLevel() const { return soloLevelId >= 0; }
    // 1-based number of the level in the campaign list; -1 when the cursor names none.
    int GetLevelIndex() const;
    std::string GetLevelName() const;
    int GetLevelIndexPos() const { return levelIndexPos; }
    // Whether the level being played was already completed.
    bool PlayedLevel() const;
    bool PlayedLevel(int id) const;
    // Records the level being played as completed.
    void SaveLevel();

    // Coins.
    int GetCoinAmount() const { return coinAmount; }
    // Adds coins (negative to spend); the balance never drops below 0.
    void AddCoin(int value, bool saveToDisk);

    // Debug mode: on from the first EnableDebugMode() for the rest of the run.
    bool IsDebugMode() const { return isDebugMode; }
    void EnableDebugMode();

    void SetGame(Game* g);

private:
    BeatmapDifficulty activeDifficulty = BeatmapDifficulty::NORMAL;
    std::set<LevelHash> savedLevelHashes;
    std::optional<std::vector<std::string>> levelList;
    std::vector<std::optional<LevelHash>> levelHashList;
    std::vector<int> levelIndices;
    int numPlayedLevels = 0;
    int startLevelNumber = 0;
    int levelIndexPos = 0;
    int soloLevelId = -1;
    int coinAmount = 0;
    bool isDebugMode = false;
    engine::Ref<Game> game;
};
