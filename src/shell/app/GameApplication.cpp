/*
 * Keeps the campaign's state and answers questions about it from a cursor into the levels still
 * open. GenerateLevelList stores the names; UpdateLevelList derives the hashes, the indices of
 * open levels and the counts from them and from the completed hashes. levelIndexPos points into
 * levelIndices, not into levelList, whereas a solo id indexes levelList directly. SaveLevel
 * records a hash but leaves the derived lists alone, so the level stays under the cursor until the
 * next UpdateLevelList.
 */
#include "shell/app/GameApplication.h"

#include <algorithm>

#include "engine/core/Object.h"
#include "engine/data/Digest.h"
#include "shell/game/Game.h"
#include "shell/orvane/Logger.h"

DG_REGISTER_COMPONENT(GameApplication)

GameApplication* GameApplication::Create() {
    engine::Object* host = engine::Object::Create("GameApplication");
    return host->AddComponent<GameApplication>();
}

void GameApplication::Awake() { SingletonPersistent::Awake(); }

const SongData* GameApplication::GetSongData(const std::string& name) const {
    auto it = songMap.find(name);
    return it == songMap.end() ? nullptr : &it->second;
}

bool GameApplication::HasCachedBundle(const std::string& name) const {
    auto it = songBundleMap.find(name);
    return it != songBundleMap.end() && it->second.url == "cached";
}

std::string GameApplication::GetActiveDifficultyString() const {
    return LookupBeatmapDifficultyString(activeDifficulty);
}

std::string GameApplication::LookupBeatmapDifficultyString(BeatmapDifficulty d) {
    switch (d) {
        case BeatmapDifficulty::EASY:
            return "easy";
        case BeatmapDifficulty::NORMAL:
            return "normal";
        case BeatmapDifficulty::HARD:
            return "hard";
        case BeatmapDifficulty::INSANE:
            return "insane";
        case BeatmapDifficulty::EXPERT:
            return "expert";
        case BeatmapDifficulty::EXPERT_PLUS:
            return "expert_plus";
        default:
            return "";
    }
}

std::optional<GameApplication::LevelHash> GameApplication::GetHash(std::string_view name) {
    auto digest = engine::Digest::Md5(name);
    if (!digest) return std::nullopt;
    LevelHash h;
    // Runs from the highest byte down so that byte 0 ends up lowest: a digest that starts 01 02
    // and goes on with zeros gives low = 0x0201.
    for (int i = 7; i >= 0; --i) h.low = (h.low << 8) | (*digest)[i];
    for (int i = 15; i >= 8; --i) h.high = (h.high << 8) | (*digest)[i];
    return h;
}

void GameApplication::GenerateLevelList(std::vector<std::string> list) {
    levelList = std::move(list);
    UpdateLevelList();
}

void GameApplication::UpdateLevelList() {
    if (!levelList) {
        levelHashList.clear();
        return;
    }
    levelIndices.clear();
    numPlayedLevels = 0;
    levelHashList.assign(levelList->size(), std::nullopt);
    for (size_t i = 0; i < levelList->size(); ++i) {
        levelHashList[i] = GetHash((*levelList)[i]);
        // A name that could not be hashed counts as open. Of three names with the first completed,
        // levelIndices becomes {1, 2}, numPlayedLevels 1 and startLevelNumber 3 - 2 + 1 = 2.
        if (levelHashList[i] && savedLevelHashes.count(*levelHashList[i]))
            numPlayedLevels++;
        else
            levelIndices.push_back(static_cast<int>(i));
    }
    startLevelNumber = static_cast<int>(levelList->size() - levelIndices.size()) + 1;
}

int GameApplication::GetLevelIndex() const {
    if (IsSoloLevel()) return soloLevelId + 1;
    if (levelIndexPos >= 0 && levelIndexPos < static_cast<int>(levelIndices.size()))
        return levelIndices[levelIndexPos] + 1;
    return -1;
}

std::string GameApplication::GetLevelName() const {
    if (!levelList || levelList->empty()) return "";
    if (IsSoloLevel())
        return soloLevelId < static_cast<int>(levelList->size()) ? (*levelList)[soloLevelId] : "";
    if (levelIndexPos < 0) return "";
    // Past the last open level the name falls back to the end of the list, while GetLevelIndex
    // gives -1 for the same cursor.
    if (levelIndexPos >= static_cast<int>(levelIndices.size())) return levelList->back();
    return (*levelList)[levelIndices[levelIndexPos]];
}

bool GameApplication::PlayedLevel() const {
    int index = GetLevelIndex();
    // GetLevelIndex counts from 1 and gives -1 for no level; the overload takes a 0-based id.
    return index >= 1 && PlayedLevel(index - 1);
}

bool GameApplication::PlayedLevel(int id) const {
    if (id < 0 || id >= static_cast<int>(levelHashList.size()) || !levelHashList[id]) return false;
    return savedLevelHashes.count(*levelHashList[id]) > 0;
}

void GameApplication::SaveLevel() {
    if (!levelList) return;
    int index;
    if (IsSoloLevel()) {
        index = soloLevelId;
    } else {
        if (levelIndexPos < 0 || levelIndexPos >= static_cast<int>(levelIndices.size())) return;
        index = levelIndices[levelIndexPos];
    }
    if (index < 0 || index >= static_cast<int>(levelHashList.size())) return;
    if (!levelHashList[index]) {
        Orvane::Logger::Error("SaveLevel: no hash for \"" + (*levelList)[index] + "\"", "[GameApplication]");
        return;
    }
    // A set, so completing the same level again leaves a single record.
    savedLevelHashes.insert(*levelHashList[index]);
}

void GameApplication::AddCoin(int value, bool saveToDisk) {
    if (value == 0) return;
    // 30 coins and a value of -50 leave 0, not -20. Overspending is not refused here, so a caller
    // that must have the full price compares GetCoinAmount first.
    coinAmount = std::max(coinAmount + value, 0);
    if (Game* g = Game::Instance()) g->NotifyCoinChanged();
}

void GameApplication::EnableDebugMode() {
    if (isDebugMode) return;
    if (Game* g = game.Get()) g->ShowDebugButton();
    isDebugMode = true;
}

void GameApplication::SetGame(Game* g) { game = engine::Ref<Game>(g); }
