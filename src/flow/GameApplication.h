#pragma once
// The single application object that every subsystem reads. It owns the catalogues of
// the game data archive "data.db" (songs, cars, wheels, hats, coin packs and the coin
// rules), the campaign list with its cursor and the completed levels of "game.bin", the
// garage saves, the active difficulty, the video settings and the song-bundle manifest
// with the download hooks.
//
// The game data archive lives on the device as "data.db" in the persistent-data folder;
// the build ships one as "data.db" in the streaming assets. The preferences key
// "DatabaseURL" says where the device copy came from: the address it was downloaded
// from, or "local_" + GAME_DATA_VERSION for a copy of the shipped archive. A downloaded
// archive replaces the device copy only once it has been read whole; an archive that
// fails to download or to read leaves the device copy (or, without a usable one, the
// shipped copy) in use, says why in the log, and forgets "DatabaseURL" so that the next
// start tries again.
//
// What the player has (coins, owned songs and cars, the active car) lives in the player's
// record, held by the account manager (AccountManager) and kept on the device and in the
// cloud; this object reads and changes it there. Without an account manager there is no
// record: the balance reads 0 and changes do nothing. The debug mode is a flag and the
// HUD's debug button (no console yet). Languages are in Localization.h.
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Handle.h"
#include "engine/core/Multicast.h"
#include "engine/core/Routine.h"
#include "engine/core/TypeRegistry.h"
#include "flow/BundleManifest.h"
#include "flow/Campaign.h"
#include "flow/Catalogue.h"
#include "flow/GameVideoSettings.h"
#include "flow/LevelHash.h"
#include "flow/SongBundleMap.h"
#include "shell/catalogue/BeatmapDifficulty.h"
#include "shell/catalogue/BundleDownloadQueue.h"
#include "shell/catalogue/CarSave.h"
#include "shell/events/EventChannels.h"
#include "shell/localization/Localization.h"
#include "shell/utilities/SingletonPersistent.h"

class Game;
namespace Orvane::Accounts {
class AccountRequest;
class UserData;
}  // namespace Orvane::Accounts
namespace engine {
class Template;
class Texture;
}  // namespace engine

class GameApplication : public Orvane::Utilities::SingletonPersistent<GameApplication> {
    DG_COMPONENT("GameApplication")
public:
    using LevelHash = ::LevelHash;

    static constexpr int GAME_DATA_VERSION = 6;
    static constexpr int TARGET_FRAME_RATE = 60;
    static constexpr int DATA_VERSION = 4;
    static constexpr const char* SAVED_FILE_NAME = "game.bin";
    static constexpr const char* BUNDLE_MANIFEST_NAME = "bundle_manifest";
    static constexpr const char* GAME_DATA_FILE_NAME = "data.db";
    static constexpr const char* DATABASE_URL_KEY = "DatabaseURL";
    static constexpr const char* VIDEO_SETTINGS_KEY = "VIDEO_SETTINGS";
    static constexpr const char* CAR_SAVE_PREFIX = "car_save_";
    // A garage save that cannot be read is kept under its key + this (+ ".1", ".2", ...).
    static constexpr const char* DAMAGED_SUFFIX = ".damaged";
    // The archive is larger than a service reply; it gets longer before it counts as lost.
    static constexpr int GAME_DATA_TIMEOUT = 60;

    // Raised once, when push registration becomes due.
    std::shared_ptr<BasicEvent> InitFireBaseEvent;
    // From the remote configuration.
    int PushNotificationMinLevel = 5;
    int RateLevel = 15;
    int AudioOffset = 0;      // ms, the base offset the music level adds to the player's own
    std::string DatabaseUrl;  // address of the current game data archive; empty for the shipped one

    template <class V>
    void Fields(V& v) {
        Component::Fields(v);
        v("InitFireBaseEvent", InitFireBaseEvent);
    }

    // Makes a new object named "GameApplication" carrying the component.
    static GameApplication* Create();

    void Awake() override;
    // Advances the bundle download queue.
    void Update() override;
    // Changes made to the player's record without saving (checkpoint coins) are saved when
    // the game goes to the background or quits.
    void OnApplicationPause(bool paused) override;
    void OnApplicationQuit() override;

    // Settings, the bundle manifest and the saved progress, read at once.
    void Init();

    // ---------------------------------------------------------------- catalogues

    // Fetches the archive when needed and builds the catalogues (see the top).
    engine::Routine LoadGameData();
    // Copies an archive file over the device copy and marks it as the one to read (as a
    // copy of the shipped archive is): the next LoadGameData without a configured address
    // reads it. False (logged) when the file cannot be copied.
    static bool InstallDeviceGameData(const std::string& file);
    // Builds the catalogues from the archive file; false (logged) when it cannot be read.
    bool InitGameData(const std::string& dataPath);
    // Takes a catalogue that was read whole: garage saves, car order and bundle entries follow.
    void SetCatalogue(Catalogue catalogue);
    // The "game" node of the binding tree: the coin rules under their archive keys, and
    // "coin", the balance.
    void PublishGameNode() const;
    bool HasGameData() const { return hasGameData; }
    const Catalogue& GetCatalogue() const { return catalogue; }

    const SongData* GetSongData(const std::string& name) const { return catalogue.songs.Find(name); }
    const SongData* GetSongData(int id) const { return catalogue.songs.Find(id); }
    const CarData* GetCarData(int id) const { return catalogue.cars.Find(id); }
    const CarData* GetCarData(const std::string& name) const { return catalogue.cars.Find(name); }
    const WheelData* GetWheelData(int id) const { return catalogue.wheels.Find(id); }
    const WheelData* GetWheelData(const std::string& name) const { return catalogue.wheels.Find(name); }
    const HatData* GetHatData(int id) const { return catalogue.hats.Find(id); }
    const HatData* GetHatData(const std::string& name) const { return catalogue.hats.Find(name); }
    const CoinPackData* GetCoinPackData(const std::string& name) const {
        return catalogue.coinPacks.Find(name);
    }
    const std::vector<CatalogueTable<SongData>::Item>& GetSongList() const { return catalogue.songs.List(); }
    const std::vector<CatalogueTable<CarData>::Item>& GetCarList() const { return catalogue.cars.List(); }
    const std::vector<CatalogueTable<WheelData>::Item>& GetWheelList() const {
        return catalogue.wheels.List();
    }
    const std::vector<CatalogueTable<HatData>::Item>& GetHatList() const { return catalogue.hats.List(); }
    const std::vector<CatalogueTable<CoinPackData>::Item>& GetCoinPackList() const {
        return catalogue.coinPacks.List();
    }
    const GameParams& GetGameParams() const { return catalogue.gameParams; }
    // The first car marked default, else the first car; null without cars.
    const CarData* GetDefaultCarData() const;

    // Templates "Cars/", "Wheels/", "Hats/" + name; null (logged by the loader) when absent.
    std::shared_ptr<engine::Template> GetCarTemplate(const std::string& name) const;
    std::shared_ptr<engine::Template> GetWheelTemplate(const std::string& name) const;
    std::shared_ptr<engine::Template> GetHatTemplate(const std::string& name) const;
    std::shared_ptr<engine::Texture> GetResourceTexture(const std::string& path) const;

    // ---------------------------------------------------------------- difficulty, scenes, settings

    BeatmapDifficulty GetActiveDifficulty() const { return activeDifficulty; }
    void SetActiveDifficulty(BeatmapDifficulty d) { activeDifficulty = d; }
    std::string GetActiveDifficultyString() const;
    // "easy", "normal", "hard", "insane", "expert", "expert+"; UNKNOWN for anything else.
    static BeatmapDifficulty LookupBeatmapDifficulty(std::string_view text);
    // "easy" ... "expert_plus"; empty for any other value.
    static std::string LookupBeatmapDifficultyString(BeatmapDifficulty d);

    // Whether the build holds a scene of that name; true when the list could not be made.
    bool HasScene(const std::string& name) const;

    void SetGame(Game* g);
    void SetupAdNetworks() { hasSetupAdNetworks = true; }
    bool HasSetupAdNetworks() const { return hasSetupAdNetworks; }

    GameVideoSettings& GetVideoSettings() { return videoSettings; }
    void LoadVideoSettings();
    void SaveVideoSettings();

    // ---------------------------------------------------------------- progress and campaign

    static std::optional<LevelHash> GetHash(std::string_view name) { return Campaign::GetHash(name); }
    // Reads "game.bin"; a file older than version 4 is written again at once, unless it
    // holds owned items (see below).
    void LoadData();
    // Writes "game.bin" atomically; false (logged) when that failed and the old file stays.
    // While owned items of an old file are pending it keeps writing the version-3 layout
    // with them, so that completing a level does not lose them.
    bool SaveData();
    bool HasPendingItems() const;
    // Owned-item hashes of a version-3 file, until the inventory takes them.
    std::optional<std::set<LevelHash>>& GetSavedItemHashes() { return savedItemHashes; }
    const std::set<LevelHash>& GetSavedLevelHashes() const { return campaign.SavedLevelHashes(); }

    void GenerateLevelList(std::vector<std::string> list) { campaign.GenerateLevelList(std::move(list)); }
    void UpdateLevelList() { campaign.UpdateLevelList(); }
    // Ends in the first frame in which the campaign list exists (checked at once).
    engine::Routine WaitForLevelData();
    // Drops the unplayed levels whose song is not in the catalogue or is priced VIP.
    void FilterUnplayedLevel();
    bool HasUnplayedLevel() const { return campaign.HasUnplayedLevel(); }
    bool HasLevelList() const { return campaign.HasLevelList(); }
    const std::vector<std::string>* GetLevelList() const { return campaign.GetLevelList(); }
    std::string GetRandomLevelName() const { return campaign.GetRandomLevelName(); }
    void BeginLevel() { campaign.BeginLevel(); }
    int GetLevelIndex() const { return campaign.GetLevelIndex(); }
    std::string GetLevelName() const { return campaign.GetLevelName(); }
    int GetLevelNumber() const { return campaign.GetLevelNumber(); }
    int FindLevelId(const std::string& levelName) const { return campaign.FindLevelId(levelName); }
    std::string GetNextLevelName() const { return campaign.GetNextLevelName(); }
    bool IsNextPlayLevel(int id) const { return campaign.IsNextPlayLevel(id); }
    int GetLevelIndexPos() const { return campaign.GetLevelIndexPos(); }
    // After a win; true when an unplayed campaign entry remains at the cursor.
    bool NextLevel();
    // Solo play of a song picked on the selection screen; returns its campaign index or -1.
    int SetSoloLevel(const std::string& levelName) { return campaign.SetSoloLevel(levelName); }
    void SetSoloLevelId(int id) { campaign.SetSoloLevelId(id); }
    bool IsSoloLevel() const { return campaign.IsSoloLevel(); }
    std::string GetSoloLevelName() const { return campaign.GetSoloLevelName(); }
    // Whether the level being played was already completed.
    bool PlayedLevel() const { return campaign.PlayedLevel(); }
    bool PlayedLevel(int id) const { return campaign.PlayedLevel(id); }
    // Records the level being played (or the named campaign entry) as completed and saves.
    void SaveLevel();
    void SaveLevel(const std::string& levelName);
    void RegisterPN();
    bool HasRegisteredPN() const { return hasRegisteredPN; }
    const Campaign& GetCampaign() const { return campaign; }

    // ---------------------------------------------------------------- garage saves

    // Null for a name that is not a catalogue car.
    const CarSave* GetCarSave(const std::string& name) const;
    // The stored save; nothing when none is stored or it cannot be read.
    std::optional<CarSave> LoadCar(const std::string& name) const;
    void SaveCar(const std::string& name, CarSave save);
    static CarSave CreateDefaultCarSave(const CarData& car);
    // Channels clamped to 0..1, times 255, rounded half to even, as 0xRRGGBB.
    static int GetValueFromColor(engine::Color color);
    static engine::Color GetColorFromValue(int value);
    const std::vector<std::string>& GetCarNameList() const { return carNameList; }
    // The unpacked colour of the car's save; white for a car without one.
    engine::Color GetCarColor(const std::string& name) const;
    // Each Set and Unlock answers whether something changed; a name that is not a catalogue
    // car answers false. `save` writes the car's save when it changed.
    bool SetCarColor(const std::string& name, engine::Color color, bool save);
    bool SetCarFinishType(const std::string& name, CarFinishType finish, bool save);
    bool SetCarWheel(const std::string& name, int id, bool save);
    bool UnlockCarWheel(const std::string& name, int id, bool save);
    // -1 takes the hat off.
    bool SetCarHat(const std::string& name, int id, bool save);
    bool UnlockCarHat(const std::string& name, int id, bool save);
    // Car order: the catalogue's, wrapping at both ends.
    int GetCarIndex(const std::string& name) const;
    std::string GetCarName(int index) const;
    std::string GetNextCarName(const std::string& name) const;
    std::string GetPrevCarName(const std::string& name) const;

    // ---------------------------------------------------------------- inventory and debug mode

    // The account manager's record of the player; null without an account manager.
    Orvane::Accounts::UserData* GetUserData() const;
    // 0 without a record.
    int GetCoinAmount() const;
    // Adds coins (negative to spend); the balance stays within 0..INT_MAX. Tells the flow
    // controller's coin listeners and publishes "game.coin"; saveToDisk marks the record
    // changed (saved on the device and uploaded).
    void AddCoin(int value, bool saveToDisk);
    // Whether the record holds the id (false without a record).
    bool HasSong(int id) const;
    bool HasCar(int id) const;
    void SaveSong(int id, bool saveToDisk);
    void SaveCar(int id, bool saveToDisk);
    // Owned as the screens see it: held by the record, or priced CASH or VIP (a song by
    // either of its prices).
    bool OwnsSong(const SongData& song) const;
    bool OwnsCar(const CarData& car) const;
    // Makes an owned catalogue car the active one; false when nothing changed (no record,
    // not a catalogue car, not owned, already active).
    bool SetActiveCar(int id, bool saveToDisk);
    // The active car; the default car when none is set or the set one left the catalogue
    // (the record keeps its id). Null without cars.
    const CarData* GetActiveCarData() const;
    // After the record was bound or replaced (start-up, sign-in, merge): publishes the
    // balance and sets the default car when none is active.
    void SetupUserData();
    void UploadData();
    // Whether the record holds changes made without saving.
    bool HasUnsavedUserData() const { return hasUnsavedUserData; }
    // At the start of play: carries the active car of older games and the owned cars of a
    // version-3 progress file into the record; once the record holding them is saved, the
    // progress file is written again as version 4.
    void FixSave();
    static constexpr const char* OLD_ACTIVE_CAR_KEY = "shop_active_car";

    // Best scores per song and difficulty: the device's best under "scores/" + the song's
    // leaderboard path, and the signed-in player's board entry (AccountManager).
    static constexpr const char* SCORES_PREFIX = "scores/";
    // The larger of the device's best and the player's cached board entry; 0 for neither.
    int GetHighScore(const SongData& song, BeatmapDifficulty d) const;
    // Keeps the score as the device's best when it beats the stored one.
    void UpdateLocalScore(const SongData& song, BeatmapDifficulty d, int score);
    // Uploads the score to the song's board; the request of the upload (ended FAILURE at once
    // without an account manager).
    std::shared_ptr<Orvane::Accounts::AccountRequest> UpdateRemoteScore(const SongData& song,
                                                                        BeatmapDifficulty d, int score);

    void SetDebugCode(const std::string& code) { debugCode = code; }
    const std::string& GetDebugCode() const { return debugCode; }
    // On from the first EnableDebugMode() for the rest of the run.
    bool IsDebugMode() const { return isDebugMode; }
    void EnableDebugMode();
    // Ads off while the player's record has its remove-ads flag, on again when it is cleared.
    void ApplyRemoveAds();

    // ---------------------------------------------------------------- languages

    // The binding tree and the start language (see Localization.h).
    void InitContext() { localization.InitContext(); }
    Localization& GetLocalization() { return localization; }
    const Localization& GetLocalization() const { return localization; }
    void LoadLanguage(int id) { localization.LoadLanguage(id); }
    void LoadLanguage(const std::string& language) { localization.LoadLanguage(language); }
    std::string GetLocalizedText(const std::string& id) const { return localization.GetLocalizedText(id); }
    std::string GetRandomTextId(const std::string& startTextId, const std::string& endTextId) const {
        return localization.GetRandomTextId(startTextId, endTextId);
    }
    const std::shared_ptr<engine::FontAsset>& GetFont() const { return localization.GetFont(); }
    std::shared_ptr<engine::Material> GetFontMaterial(const std::string& name) const {
        return localization.GetFontMaterial(name);
    }
    std::string GetLanguageName(int id) const { return localization.GetLanguageName(id); }
    std::string GetLanguageName() const { return localization.GetLanguageName(); }
    int GetLanguageIndex() const { return localization.GetLanguageIndex(); }
    std::shared_ptr<engine::Sprite> GetLanguageSprite(int id) const {
        return localization.GetLanguageSprite(id);
    }
    std::shared_ptr<engine::Sprite> GetLanguageSprite() const { return localization.GetLanguageSprite(); }
    static std::shared_ptr<SpriteMap> LoadSpriteMap(const std::string& name) {
        return Localization::LoadSpriteMap(name);
    }

    // ---------------------------------------------------------------- song bundles

    void LoadLocalSongBundleManifest();
    // Replaces the entries by the manifest's; entries with unsafe names are dropped (logged).
    void LoadSongBundleManifest(const BundleManifest& manifest);
    // Writes "bundle_manifest" atomically; on failure the old file stays.
    bool SaveLocalSongBundleManifest();
    // Whether the entry changed (see the manifest's rules).
    bool UpdateSongBundleMap(const std::string& name, const std::string& url, const std::string& hash);
    // The entry exists and its bundle has been downloaded.
    bool HasCachedBundle(const std::string& name) const;
    const SongBundleMap& GetSongBundleMap() const { return songBundleMap; }
    static std::string GetPersistentPath(const std::string& path);
    static std::string GetStreamingPath(const std::string& path);

    // The game's queue (Orvane::DownloadManager reporting here); Init installs it unless one is set.
    std::unique_ptr<BundleDownloadQueue> MakeDownloadManager();
    void SetDownloadManager(std::unique_ptr<BundleDownloadQueue> queue) {
        downloadManager = std::move(queue);
    }
    // Forwarded to the queue; a name that is not a safe file name is refused (logged).
    void DownloadBundle(const std::string& name, const std::string& url);
    bool IsDownloadingBundle(const std::string& name) const;
    bool IsPendingBundle(const std::string& name) const;
    bool IsErrorBundle(const std::string& name) const;
    void ReDownloadErrorBundle(const std::string& name);

    using FinishCallbacks = engine::Multicast<bool>;
    using UpdateCallbacks = engine::Multicast<float>;
    template <class T>
    void RegisterFinishDownloadBundleCallback(const std::string& name, T* target, void (T::*method)(bool)) {
        finishDownloadBundleCallbacks[name].Add(target, method);
    }
    template <class T>
    void UnregisterFinishDownloadBundleCallback(const std::string& name, T* target, void (T::*method)(bool)) {
        auto it = finishDownloadBundleCallbacks.find(name);
        if (it != finishDownloadBundleCallbacks.end()) it->second.Remove(target, method);
    }
    template <class T>
    void RegisterUpdateDownloadBundleCallback(const std::string& name, T* target, void (T::*method)(float)) {
        updateDownloadBundleCallbacks[name].Add(target, method);
    }
    template <class T>
    void UnregisterUpdateDownloadBundleCallback(const std::string& name, T* target,
                                                void (T::*method)(float)) {
        auto it = updateDownloadBundleCallbacks.find(name);
        if (it != updateDownloadBundleCallbacks.end()) it->second.Remove(target, method);
    }
    void RegisterFinishDownloadBundleCallback(const std::string& name, std::function<void(bool)> fn,
                                              engine::CallbackKey key);
    void UnregisterFinishDownloadBundleCallback(const std::string& name, const engine::CallbackKey& key);
    void RegisterUpdateDownloadBundleCallback(const std::string& name, std::function<void(float)> fn,
                                              engine::CallbackKey key);
    void UnregisterUpdateDownloadBundleCallback(const std::string& name, const engine::CallbackKey& key);
    // Called by the queue.
    void OnFinishDownloadingBundle(const std::string& name, bool result);
    void OnUpdateDownloadingBundle(const std::string& name, float progress);

private:
    bool InstallFile(const std::string& path, const char* what);
    // After a change of the record: saved (and uploaded) at once, or marked unsaved.
    void RecordChanged(bool save);
    // Runs change on the named car's save; writes it when it changed and `save` is set.
    template <class Change>
    bool ChangeCarSave(const std::string& name, bool save, Change change);
    bool InstallShipped();

    Catalogue catalogue;
    bool hasGameData = false;
    std::map<std::string, CarSave> carSaves;
    std::vector<std::string> carNameList;
    BeatmapDifficulty activeDifficulty = BeatmapDifficulty::NORMAL;
    Campaign campaign;
    std::optional<std::set<LevelHash>> savedItemHashes;
    bool hasRegisteredPN = false;
    bool hasSetupAdNetworks = false;
    bool removeAdsApplied = false;
    std::optional<std::vector<std::string>> scenesInBuild;
    GameVideoSettings videoSettings;
    SongBundleMap songBundleMap;
    std::unique_ptr<BundleDownloadQueue> downloadManager;
    std::map<std::string, FinishCallbacks> finishDownloadBundleCallbacks;
    std::map<std::string, UpdateCallbacks> updateDownloadBundleCallbacks;
    std::string debugCode;
    bool isDebugMode = false;
    engine::Ref<Game> game;
    Localization localization;
    bool hasUnsavedUserData = false;
};
