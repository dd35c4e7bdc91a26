/*
 * Holds the game's catalogue, level progress, garage saves, player record access and the state of
 * song bundles, and moves them between memory and their stores. Init reads the local settings, the
 * bundle manifest and the progress file; LoadGameData then picks an archive and passes it to
 * SetCatalogue, which rebuilds what depends on it. Garage edits go through ChangeCarSave, while
 * coins, songs and cars added to the player's record go through RecordChanged, which saves now or
 * leaves a flag for pause and quit. FixSave carries an older game's data into that record and
 * needs both catalogue and record in place.
 */
#include "flow/GameApplication.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <filesystem>
#include <limits>

#include "engine/core/Object.h"
#include "engine/core/Resources.h"
#include "engine/core/Template.h"
#include "engine/core/Time.h"
#include "engine/render/Texture.h"
#include "engine/store/AtomicFile.h"
#include "engine/store/Folders.h"
#include "flow/CatalogueReader.h"
#include "flow/Game.h"
#include "flow/ProgressFile.h"
#include "services/accounts/AccountManager.h"
#include "services/accounts/UserData.h"
#include "services/ads/MopubMediation.h"
#include "services/downloads/DownloadManager.h"
#include "shell/binding/Context.h"
#include "shell/catalogue/BeatmapDifficultyText.h"
#include "shell/orvane/JsonRecord.h"
#include "shell/orvane/Logger.h"
#include "shell/orvane/OfflineData.h"
#include "shell/orvane/Utils.h"

DG_REGISTER_COMPONENT(GameApplication)

namespace {

constexpr std::string_view EXCEPTION_TAG = "[Exception Catched]";

std::string Lower(std::string s) {
    for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

// Stands under DATABASE_URL_KEY where a download stores its URL, and says that the device copy
// came from a local archive. The data version is part of it: with GAME_DATA_VERSION raised from,
// say, 7 to 8, a stored "local_7" no longer equals "local_8", and LoadGameData turns to the
// shipped archive before the old device copy.
std::string LocalMarker() { return "local_" + std::to_string(GameApplication::GAME_DATA_VERSION); }

}  // namespace

GameApplication* GameApplication::Create() {
    engine::Object* host = engine::Object::Create("GameApplication");
    return host->AddComponent<GameApplication>();
}

void GameApplication::Awake() {
    SingletonPersistent::Awake();
    if (!claimed()) return;
    // The scenes of the build are the scene files; "Boot" is where the game starts.
    std::error_code ec;
    const std::filesystem::path scenes = std::filesystem::path(engine::Resources::AssetsRoot()) / "Scenes";
    if (std::filesystem::is_directory(scenes, ec)) {
        // The list exists only if the folder does. When it does not, HasScene answers true for
        // every name rather than refusing them all.
        scenesInBuild.emplace();
        for (const auto& entry : std::filesystem::directory_iterator(scenes, ec)) {
            if (entry.path().extension() != ".json") continue;
            std::string name = entry.path().stem().string();
            if (name != "Boot") scenesInBuild->push_back(name);
        }
    }
}

void GameApplication::Update() {
    if (downloadManager) downloadManager->Update();
    // The record changes under the game (a sign-in brings another player's): the ads follow.
    ApplyRemoveAds();
}

// The order matters. The manifest is read before a catalogue is set, because SetCatalogue compares
// each remote song with it and would otherwise find no bundle marked as cached. PublishGameNode
// needs Context::Root, so it follows InitContext.
void GameApplication::Init() {
    // Numbers are never read or written through the C locale in this game: the culture
    // step has nothing to set. Per-frame damping (springs, camera shake) assumes 60 frames
    // a second.
    engine::Time::SetTargetFrameRate(TARGET_FRAME_RATE);
    engine::Folders::RemoveInterruptedWrites();  // temporary files of writes killed midway
    if (!downloadManager) SetDownloadManager(MakeDownloadManager());
    LoadVideoSettings();
    LoadLocalSongBundleManifest();
    LoadData();
    InitContext();
    PublishGameNode();
}

// Writes nothing while Context::Root is null. SetCatalogue calls it again, since the coin
// parameters come from the catalogue. The coin amount is 0 as long as there is no player record.
void GameApplication::PublishGameNode() const {
    if (!Context::Root) return;
    const GameParams& p = catalogue.gameParams;
    Context::Root->SetData("game.levelCoin", ContextObject(p.levelCoin));
    Context::Root->SetData("game.checkpointCoin", ContextObject(p.checkpointCoin));
    Context::Root->SetData("game.levelVideoCoinMultiplier", ContextObject(p.levelVideoCoinMultiplier));
    Context::Root->SetData("game.coinVideoReward", ContextObject(p.coinVideoReward));
    Context::Root->SetData("game.coin", ContextObject(GetCoinAmount()));
}

// ---------------------------------------------------------------- catalogues

void GameApplication::SetCatalogue(Catalogue c) {
    // The catalogue has to be in place before the cars are walked: LoadCar looks each car up by
    // name to fill the keys its save lacks.
    catalogue = std::move(c);
    carNameList.clear();
    // The saves are rebuilt from nothing, so a pointer taken from GetCarSave earlier is dead after
    // this call.
    carSaves.clear();
    for (const auto& car : catalogue.cars.List()) {
        carNameList.push_back(car->name);
        std::optional<CarSave> save = LoadCar(car->name);
        carSaves[car->name] = save ? std::move(*save) : CreateDefaultCarSave(*car);
    }
    // Gathers whether any entry changed, so that the manifest is written once at most. The update
    // call stands to the left of ||, because short-circuiting would otherwise skip the remaining
    // songs after the first change.
    bool changed = false;
    for (const auto& song : catalogue.songs.List())
        if (song->dataPath.location == DataLocation::REMOTE)
            changed = UpdateSongBundleMap(Lower(song->name), song->dataPath.path, song->dataHash) || changed;
    if (changed) SaveLocalSongBundleManifest();
    hasGameData = true;
    PublishGameNode();
}

bool GameApplication::InitGameData(const std::string& dataPath) {
    return InstallFile(dataPath, "the archive");
}

// Reads the whole archive before touching anything: a failed read logs the reason and leaves the
// current catalogue as it was. The what argument only words the log line.
bool GameApplication::InstallFile(const std::string& path, const char* what) {
    std::string why;
    auto c = CatalogueReader::ReadFile(path, &why);
    if (!c) {
        Orvane::Logger::Error(std::string(what) + " " + path + " is not used: " + why);
        return false;
    }
    SetCatalogue(std::move(*c));
    return true;
}

// Parses the shipped bytes before copying them, so an unreadable archive does not replace the
// device copy. The result is true once the catalogue is set, even if the copy could not be
// written.
bool GameApplication::InstallShipped() {
    const std::string shipped = GetStreamingPath(GAME_DATA_FILE_NAME);
    std::string why;
    auto bytes = engine::AtomicFile::ReadBytes(shipped, CatalogueReader::MAX_ARCHIVE_BYTES, &why);
    std::optional<Catalogue> c;
    if (bytes) c = CatalogueReader::ReadBytes(*bytes, &why);
    if (!c) {
        Orvane::Logger::Error("the shipped archive " + shipped + " is not used: " + why);
        return false;
    }
    // The device copy becomes the shipped one; should that fail, the marker would point at
    // whatever the device holds, so it is dropped instead.
    if (engine::AtomicFile::Write(GetPersistentPath(GAME_DATA_FILE_NAME), std::span<const uint8_t>(*bytes),
                                  &why)) {
        Orvane::OfflineData::SetString(DATABASE_URL_KEY, LocalMarker());
    } else {
        Orvane::Logger::Error("cannot copy the shipped archive to the device: " + why);
        Orvane::OfflineData::ClearKey(DATABASE_URL_KEY);
    }
    SetCatalogue(std::move(*c));
    return true;
}

// Takes a file as the device copy without parsing it or setting the catalogue. The next
// LoadGameData with an empty DatabaseUrl finds the local marker and reads the copy; that is where
// its contents are first parsed.
bool GameApplication::InstallDeviceGameData(const std::string& file) {
    std::string why;
    auto bytes = engine::AtomicFile::ReadBytes(file, CatalogueReader::MAX_ARCHIVE_BYTES, &why);
    if (!bytes || !engine::AtomicFile::Write(GetPersistentPath(GAME_DATA_FILE_NAME),
                                             std::span<const uint8_t>(*bytes), &why)) {
        Orvane::Logger::Error("cannot take " + file + " as the game data: " + why);
        return false;
    }
    Orvane::OfflineData::SetString(DATABASE_URL_KEY, LocalMarker());
    return true;
}

// Chooses among three sources. With no DatabaseUrl it tries the device copy if the local marker
// matches, then the shipped archive, then any device copy. With a URL it tries the device copy if
// that came from the same URL, then a download; if the download fails, it takes the device copy
// whatever its origin, then the shipped archive.
engine::Routine GameApplication::LoadGameData() {
    engine::Ref<GameApplication> self(this);
    const std::string device = GetPersistentPath(GAME_DATA_FILE_NAME);
    const std::string stored = Orvane::OfflineData::GetString(DATABASE_URL_KEY);
    const std::string url = DatabaseUrl;
    std::error_code ec;
    bool deviceTried = false;
    // Reads the device copy at most once per run: a success ends the routine, so a second attempt
    // would only fail on the same file again. A missing file does not count as tried.
    auto tryDevice = [&] {
        if (deviceTried || !std::filesystem::exists(device, ec)) return false;
        deviceTried = true;
        return InstallFile(device, "the device copy");
    };

    if (url.empty()) {
        if (stored == LocalMarker() && tryDevice()) co_return;
        if (!InstallShipped() && !tryDevice()) Orvane::Logger::Error("no game data archive could be read");
        co_return;
    }
    if (stored == url && tryDevice()) co_return;

    Orvane::WebRequest request = Orvane::Utils::GetDownloadRequest(url, GAME_DATA_TIMEOUT);
    request.Request().maxBufferBytes = CatalogueReader::MAX_ARCHIVE_BYTES;
    co_await request.Send();
    // The object may have been destroyed during the wait, so no member may be touched before this
    // check.
    if (!self) co_return;

    std::string why;
    std::optional<Catalogue> downloaded;
    if (request.isNetworkError() || request.isHttpError()) {
        why = request.error();
    } else {
        const std::string& body = request.text();
        downloaded = CatalogueReader::ReadBytes(std::vector<uint8_t>(body.begin(), body.end()), &why);
    }
    // A transfer that worked but brought an unreadable archive counts as a failure too, and does
    // not reach the device copy.
    if (!downloaded) {
        // Forgotten, so that the next start asks again.
        Orvane::OfflineData::ClearKey(DATABASE_URL_KEY);
        Orvane::Logger::Error("the game data archive from " + url + " is not used: " + why);
        if (!tryDevice() && !InstallShipped()) Orvane::Logger::Error("no game data archive could be read");
        co_return;
    }
    const std::string& body = request.text();
    // The file is written before its URL is recorded. If the write fails, the key is cleared, so
    // that the next start downloads again instead of taking the device file for this URL's
    // archive. The downloaded catalogue is still used for this run.
    if (engine::AtomicFile::Write(device, std::string_view(body), &why)) {
        Orvane::OfflineData::SetString(DATABASE_URL_KEY, url);
    } else {
        Orvane::Logger::Error("cannot keep the game data archive from " + url + ": " + why);
        Orvane::OfflineData::ClearKey(DATABASE_URL_KEY);
    }
    SetCatalogue(std::move(*downloaded));
}

// Takes the first car flagged as default, or else the first in the list; null means that the
// catalogue has no cars. The pointer leads into the catalogue, so do not keep it across
// SetCatalogue.
const CarData* GameApplication::GetDefaultCarData() const {
    const auto& cars = catalogue.cars.List();
    for (const auto& car : cars)
        if (car->isDefault) return car.get();
    return cars.empty() ? nullptr : cars.front().get();
}

std::shared_ptr<engine::Template> GameApplication::GetCarTemplate(const std::string& name) const {
    return engine::Resources::Load<engine::Template>("DriveGame/Cars/" + name);
}

std::shared_ptr<engine::Template> GameApplication::GetWheelTemplate(const std::string& name) const {
    return engine::Resources::Load<engine::Template>("DriveGame/Wheels/" + name);
}

std::shared_ptr<engine::Template> GameApplication::GetHatTemplate(const std::string& name) const {
    return engine::Resources::Load<engine::Template>("DriveGame/Hats/" + name);
}

std::shared_ptr<engine::Texture> GameApplication::GetResourceTexture(const std::string& path) const {
    return engine::Resources::Load<engine::Texture>(path);
}

// ---------------------------------------------------------------- difficulty, scenes, settings

std::string GameApplication::GetActiveDifficultyString() const {
    return LookupBeatmapDifficultyString(activeDifficulty);
}

BeatmapDifficulty GameApplication::LookupBeatmapDifficulty(std::string_view text) {
    return BeatmapDifficultyText::Lookup(text);
}

std::string GameApplication::LookupBeatmapDifficultyString(BeatmapDifficulty d) {
    return BeatmapDifficultyText::BundleName(d);
}

bool GameApplication::HasScene(const std::string& name) const {
    return !scenesInBuild ||
           std::find(scenesInBuild->begin(), scenesInBuild->end(), name) != scenesInBuild->end();
}

void GameApplication::SetGame(Game* g) { game = engine::Ref<Game>(g); }

// Starts from the defaults, so an absent or unreadable record leaves none of the previous settings
// behind.
void GameApplication::LoadVideoSettings() {
    videoSettings = GameVideoSettings();
    if (!Orvane::OfflineData::ContainsKey(VIDEO_SETTINGS_KEY)) return;
    std::string why;
    auto read = Orvane::JsonRecord::FromText<GameVideoSettings>(
        Orvane::OfflineData::GetString(VIDEO_SETTINGS_KEY), &why);
    if (read)
        videoSettings = *read;
    else
        Orvane::Logger::Error("the video settings cannot be read (" + why + "); the defaults are used");
}

void GameApplication::SaveVideoSettings() {
    Orvane::OfflineData::SetString(VIDEO_SETTINGS_KEY, Orvane::JsonRecord::ToText(videoSettings));
}

// ---------------------------------------------------------------- progress and campaign

void GameApplication::LoadData() {
    // Emptied first, so that a missing or unreadable file means no progress rather than a mix with
    // what was loaded before.
    campaign.SavedLevelHashes().clear();
    if (savedItemHashes) savedItemHashes->clear();
    const std::string path = GetPersistentPath(SAVED_FILE_NAME);
    std::error_code ec;
    if (!std::filesystem::exists(path, ec)) return;
    std::string why;
    auto bytes = engine::AtomicFile::ReadBytes(path, ProgressFile::MAX_BYTES, &why);
    if (!bytes) {
        Orvane::Logger::Error("cannot read " + path + ": " + why, EXCEPTION_TAG);
        return;
    }
    // An error does not stop the load: whatever levels were read are still taken further down, and
    // the error decides whether the file is kept aside.
    ProgressFile::Contents contents = ProgressFile::Read(*bytes);
    if (!contents.error.empty()) Orvane::Logger::Error(path + ": " + contents.error, EXCEPTION_TAG);
    // The next save writes version 4 from what was read: a damaged file, or one a newer
    // game wrote, is kept beside it first so that nothing it held is gone.
    const bool newer = contents.version && *contents.version > DATA_VERSION;
    if (!contents.error.empty() || newer) {
        std::string aside, why;
        // The version wins when both cases apply: a version 5 file, damaged or not, gets ".v5",
        // and any other damaged file gets ".damaged".
        const std::string suffix = newer ? ".v" + std::to_string(*contents.version) : std::string(".damaged");
        if (engine::AtomicFile::KeepAside(path, suffix, engine::AtomicFile::Aside::Link, &aside, &why))
            Orvane::Logger::Important(
                "game.bin " +
                    (newer ? "of version " + std::to_string(*contents.version) + " (a newer game's)"
                           : std::string("as it was read")) +
                    " is kept as " + aside,
                EXCEPTION_TAG);
        else
            Orvane::Logger::Error("game.bin cannot be kept aside: " + why, EXCEPTION_TAG);
    }
    campaign.SavedLevelHashes() = std::move(contents.levels);
    // Only version 3 brings owned items. The set is engaged even when it is empty, which tells
    // FixSave that such a file was read.
    if (contents.version == 3)
        savedItemHashes = contents.items ? std::move(*contents.items) : std::set<LevelHash>();
    // A file without a known version, of the current one or of a newer one is not rewritten on
    // loading. An older file is upgraded at once unless it holds items: a version 3 file with none
    // is saved in the new form here, while one with 12 items waits for FixSave.
    if (!contents.version || *contents.version >= DATA_VERSION) return;
    if (HasPendingItems()) {
        // The owned items live only in this file until the player's record takes them.
        Orvane::Logger::Important(
            "game.bin (version " + std::to_string(*contents.version) + ") holds " +
            std::to_string(savedItemHashes->size()) +
            " owned items not stored elsewhere yet; it keeps its version until they are");
        return;
    }
    SaveData();
}

bool GameApplication::HasPendingItems() const { return savedItemHashes && !savedItemHashes->empty(); }

// While owned items are pending they are written along with the levels; otherwise a save after a
// finished level would erase their only copy. Records that do not fit are counted and logged, and
// the rest is still written. The result tells only whether the file was written.
bool GameApplication::SaveData() {
    size_t dropped = 0;
    std::vector<uint8_t> bytes =
        HasPendingItems()
            ? ProgressFile::WriteWithItems(campaign.SavedLevelHashes(), *savedItemHashes, &dropped)
            : ProgressFile::Write(campaign.SavedLevelHashes(), &dropped);
    if (dropped)
        Orvane::Logger::Error(std::to_string(dropped) + " records do not fit the progress file",
                              EXCEPTION_TAG);
    std::string why;
    if (engine::AtomicFile::Write(GetPersistentPath(SAVED_FILE_NAME), std::span<const uint8_t>(bytes), &why))
        return true;
    Orvane::Logger::Error("cannot write " + std::string(SAVED_FILE_NAME) + ": " + why, EXCEPTION_TAG);
    return false;
}

// The loop asks self before each look at the level list, because the object may be gone after a
// frame's wait. The routine then simply ends.
engine::Routine GameApplication::WaitForLevelData() {
    engine::Ref<GameApplication> self(this);
    while (self && !self->HasLevelList()) co_await engine::NextFrame();
}

// The predicate accepts a level only if the catalogue knows its song and its first price is not
// VIP, so a catalogue has to be set beforehand.
void GameApplication::FilterUnplayedLevel() {
    campaign.FilterUnplayedLevel([this](const std::string& levelName) {
        const SongData* song = GetSongData(levelName);
        return song && song->price.type != PriceType::VIP;
    });
}

bool GameApplication::NextLevel() {
    // Push registration is due whenever the step went through, i.e. the cursor was not
    // past the end already.
    const bool stepped = campaign.GetLevelIndexPos() < static_cast<int>(campaign.GetLevelIndices().size());
    const bool more = campaign.NextLevel();
    if (stepped) RegisterPN();
    return more;
}

void GameApplication::SaveLevel() {
    if (campaign.SaveLevel()) SaveData();
}

void GameApplication::SaveLevel(const std::string& levelName) {
    if (campaign.SaveLevel(levelName)) SaveData();
}

// The flag is set before the event is raised, so a repeated or nested call returns at once. The
// threshold is compared with the cursor plus the played levels: with cursor 2 and 3 played, a
// minimum of 5 lets the event through and 6 does not.
void GameApplication::RegisterPN() {
    if (hasRegisteredPN) return;
    if (campaign.GetLevelIndexPos() + campaign.GetNumPlayedLevels() < PushNotificationMinLevel) return;
    hasRegisteredPN = true;
    if (InitFireBaseEvent) InitFireBaseEvent->Raise();
}

// ---------------------------------------------------------------- garage saves

const CarSave* GameApplication::GetCarSave(const std::string& name) const {
    auto it = carSaves.find(name);
    return it == carSaves.end() ? nullptr : &it->second;
}

// Gives nullopt both for a car that was never saved and for a save that cannot be read;
// SetCatalogue puts the default save in place in either case.
std::optional<CarSave> GameApplication::LoadCar(const std::string& name) const {
    const std::string key = CAR_SAVE_PREFIX + name;
    if (!Orvane::OfflineData::ContainsKey(key)) return std::nullopt;  // never saved
    std::string text = Orvane::OfflineData::GetString(key);
    std::string why = "it is empty";
    if (!text.empty()) {
        // Keys the save lacks (an older game wrote fewer) keep the values of the car's fresh
        // save, not zeros: a save without "wheel" keeps the car's default wheel.
        const CarData* car = GetCarData(name);
        CarSave save = car ? CreateDefaultCarSave(*car) : CarSave{};
        auto j = Orvane::JsonRecord::Parse(text, &why);
        if (j && Orvane::JsonRecord::FromJson(*j, save, &why)) return save;
    }
    // The next save of this car writes over the key: what it held is kept under another,
    // never over an earlier copy.
    std::string aside = key + DAMAGED_SUFFIX;
    // Tries the plain suffix, then ".1", ".2" and so on until a key is free: with the plain one
    // and ".1" taken, the copy goes to ".2".
    for (int n = 1; Orvane::OfflineData::ContainsKey(aside); ++n)
        aside = key + DAMAGED_SUFFIX + "." + std::to_string(n);
    Orvane::Logger::Error("the garage save of " + name + " cannot be read (" + why + "); it is kept as " +
                          aside);
    Orvane::OfflineData::SetString(aside, text);
    return std::nullopt;
}

// The parameter is a copy, so ChangeCarSave may pass the very map entry that is replaced here. It
// is moved from last, after ToJson has read it.
void GameApplication::SaveCar(const std::string& name, CarSave save) {
    Orvane::OfflineData::SetString(CAR_SAVE_PREFIX + name, save.ToJson());
    carSaves[name] = std::move(save);
}

// A wheel or hat of -1 means none. The default wheel also enters the unlocked list, because
// SetCarWheel refuses a wheel that is not there and the player could not go back to it.
CarSave GameApplication::CreateDefaultCarSave(const CarData& car) {
    CarSave save;
    save.color = GetValueFromColor(car.defaultColor);
    save.finishType = static_cast<int>(car.defaultFinish);
    save.wheel = car.defaultWheel ? car.defaultWheel->id : -1;
    if (car.defaultWheel) save.unlockedWheels = {save.wheel};
    save.hat = -1;
    return save;
}

// Packs red, green and blue into one number as 0xRRGGBB and drops alpha. Channels are clamped
// first, so that a value above 1 cannot spill into its neighbour. Red 1, green 0.5 and blue 0 give
// 255 * 65536 + 128 * 256 + 0 = 16744448.
int GameApplication::GetValueFromColor(engine::Color color) {
    // std::nearbyint rounds halves to the even neighbour (0.5 * 255 gives 128).
    auto channel = [](float v) {
        return static_cast<int>(std::nearbyint(std::clamp(v, 0.0f, 1.0f) * 255.0f));
    };
    return channel(color.r) * 65536 + channel(color.g) * 256 + channel(color.b);
}

// Reverses GetValueFromColor up to its rounding: 16744448 gives 1, 128 / 255 (about 0.502) and 0.
// Alpha comes back as 1, since it is not stored.
engine::Color GameApplication::GetColorFromValue(int value) {
    return {static_cast<float>((value >> 16) & 0xFF) / 255.0f,
            static_cast<float>((value >> 8) & 0xFF) / 255.0f, static_cast<float>(value & 0xFF) / 255.0f,
            1.0f};
}

engine::Color GameApplication::GetCarColor(const std::string& name) const {
    const CarSave* save = GetCarSave(name);
    return save ? GetColorFromValue(save->color) : engine::Color{1, 1, 1, 1};
}

namespace {
bool Contains(const std::vector<int>& list, int id) {
    return std::find(list.begin(), list.end(), id) != list.end();
}
}  // namespace

// The shared path of the garage edits. The change function edits the entry in place and returns
// whether it altered anything; it must leave the entry untouched when it returns false, since
// nothing is then written. With save false the edit stays in memory until SaveCar runs for this
// car. An unknown car gives false as well.
template <class Change>
bool GameApplication::ChangeCarSave(const std::string& name, bool save, Change change) {
    auto it = carSaves.find(name);
    if (it == carSaves.end()) return false;
    if (!change(it->second)) return false;
    if (save) SaveCar(name, it->second);
    return true;
}

// Colours are compared after packing, so two that round to the same bytes count as no change.
bool GameApplication::SetCarColor(const std::string& name, engine::Color color, bool save) {
    const int value = GetValueFromColor(color);
    return ChangeCarSave(name, save, [value](CarSave& s) {
        if (s.color == value) return false;
        s.color = value;
        return true;
    });
}

bool GameApplication::SetCarFinishType(const std::string& name, CarFinishType finish, bool save) {
    const int value = static_cast<int>(finish);
    return ChangeCarSave(name, save, [value](CarSave& s) {
        if (s.finishType == value) return false;
        s.finishType = value;
        return true;
    });
}

// Refuses a wheel that is not unlocked as well as the one already on, so a caller cannot tell the
// two cases apart by the result.
bool GameApplication::SetCarWheel(const std::string& name, int id, bool save) {
    return ChangeCarSave(name, save, [id](CarSave& s) {
        if (!Contains(s.unlockedWheels, id) || s.wheel == id) return false;
        s.wheel = id;
        return true;
    });
}

// Unlocking does not put the wheel on; that takes a call to SetCarWheel. Refusing an id already
// listed keeps duplicates out.
bool GameApplication::UnlockCarWheel(const std::string& name, int id, bool save) {
    return ChangeCarSave(name, save, [id](CarSave& s) {
        if (Contains(s.unlockedWheels, id)) return false;
        s.unlockedWheels.push_back(id);
        return true;
    });
}

// A negative id takes the hat off and needs no unlocking. It is stored as -1 whatever its value,
// so that one number marks having no hat.
bool GameApplication::SetCarHat(const std::string& name, int id, bool save) {
    return ChangeCarSave(name, save, [id](CarSave& s) {
        if ((id >= 0 && !Contains(s.unlockedHats, id)) || s.hat == id) return false;
        s.hat = id < 0 ? -1 : id;
        return true;
    });
}

bool GameApplication::UnlockCarHat(const std::string& name, int id, bool save) {
    return ChangeCarSave(name, save, [id](CarSave& s) {
        if (Contains(s.unlockedHats, id)) return false;
        s.unlockedHats.push_back(id);
        return true;
    });
}

int GameApplication::GetCarIndex(const std::string& name) const {
    auto it = std::find(carNameList.begin(), carNameList.end(), name);
    return it == carNameList.end() ? -1 : static_cast<int>(it - carNameList.begin());
}

// Wraps round in both directions. The % operator keeps the sign of its left side, so n is added
// and the remainder taken again: with 3 cars, index -1 becomes 2, the last car, and index 3
// becomes 0. An empty list returns first, because a remainder by 0 is undefined.
std::string GameApplication::GetCarName(int index) const {
    const int n = static_cast<int>(carNameList.size());
    if (n == 0) return {};
    return carNameList[static_cast<size_t>(((index % n) + n) % n)];
}

// A name outside the list comes back unchanged. Stepping past the last car leads to the first
// through the wrapping in GetCarName.
std::string GameApplication::GetNextCarName(const std::string& name) const {
    const int i = GetCarIndex(name);
    return i < 0 ? name : GetCarName(i + 1);
}

std::string GameApplication::GetPrevCarName(const std::string& name) const {
    const int i = GetCarIndex(name);
    return i < 0 ? name : GetCarName(i - 1);
}

// ---------------------------------------------------------------- inventory and debug mode

Orvane::Accounts::UserData* GameApplication::GetUserData() const {
    auto* accounts = Orvane::Accounts::AccountManager::Instance();
    return accounts ? accounts->GetUserData<Orvane::Accounts::UserData>() : nullptr;
}

namespace {
void MarkChanged() {
    if (auto* accounts = Orvane::Accounts::AccountManager::Instance()) accounts->MarkUserDataChanged();
}
// Songs and cars with these price types count as owned without an entry in the player's record.
bool PricedToOwn(PriceType t) { return t == PriceType::CASH || t == PriceType::VIP; }
}  // namespace

// Takes the best of the local score, the cached account score and 0, so a result kept on only one
// side still counts: local 900 and cached 1200 give 1200.
int GameApplication::GetHighScore(const SongData& song, BeatmapDifficulty d) const {
    const std::string path = song.GetLeaderboardPath(d);
    int best = std::max(0, Orvane::OfflineData::GetInt(SCORES_PREFIX + path, 0));
    if (auto* accounts = Orvane::Accounts::AccountManager::Instance())
        if (auto cached = accounts->GetCachedUserScore(path)) best = std::max(best, cached->score);
    return best;
}

// Only raises the stored score. A missing key reads as 0, so a first score of 0 or below is not
// stored.
void GameApplication::UpdateLocalScore(const SongData& song, BeatmapDifficulty d, int score) {
    const std::string key = SCORES_PREFIX + song.GetLeaderboardPath(d);
    if (score > Orvane::OfflineData::GetInt(key, 0)) Orvane::OfflineData::SetInt(key, score);
}

std::shared_ptr<Orvane::Accounts::AccountRequest> GameApplication::UpdateRemoteScore(const SongData& song,
                                                                                     BeatmapDifficulty d,
                                                                                     int score) {
    if (auto* accounts = Orvane::Accounts::AccountManager::Instance())
        return accounts->UpdateUserScore(song.GetLeaderboardPath(d), score);
    // Without an account manager the caller still gets a request, already finished as a failure,
    // and can handle it like any other.
    auto request = Orvane::Accounts::AccountRequest::Create(false);
    request->SetDone(Orvane::Accounts::AccountRequest::ErrorCode::FAILURE);
    return request;
}

// With save false only a flag is left, so that frequent small changes do not each mark the record.
// Pause, quit or the next saving change then covers them together, because MarkChanged concerns
// the whole record.
void GameApplication::RecordChanged(bool save) {
    if (!save) {
        hasUnsavedUserData = true;
        return;
    }
    hasUnsavedUserData = false;
    MarkChanged();
}

void GameApplication::OnApplicationPause(bool paused) {
    // A phone may end a game in the background without a word: what a level added to the
    // record (checkpoint coins) is saved when the game leaves the screen.
    if (paused && hasUnsavedUserData) RecordChanged(true);
}

// Covers an exit with no pause before it; after a pause the flag is already down.
void GameApplication::OnApplicationQuit() {
    if (hasUnsavedUserData) RecordChanged(true);
}

int GameApplication::GetCoinAmount() const {
    const auto* data = GetUserData();
    return data ? data->coin : 0;
}

// Listeners are told after the record has changed, and the figure published is the record's own
// total, not the amount added. Without a record nothing is added or announced.
void GameApplication::AddCoin(int value, bool saveToDisk) {
    auto* data = GetUserData();
    if (value == 0 || !data) return;
    data->AddCoin(value);
    if (Game* g = Game::Instance()) g->NotifyCoinChanged();
    if (Context::Root) Context::Root->SetData("game.coin", ContextObject(data->coin));
    RecordChanged(saveToDisk);
}

bool GameApplication::HasSong(int id) const {
    const auto* data = GetUserData();
    return data && data->HasSong(id);
}

bool GameApplication::HasCar(int id) const {
    const auto* data = GetUserData();
    return data && data->HasCar(id);
}

void GameApplication::SaveSong(int id, bool saveToDisk) {
    auto* data = GetUserData();
    if (!data) return;
    data->AddSong(id);
    RecordChanged(saveToDisk);
}

// Adds a car id to the player's record, unlike the overload that takes a name and a CarSave, which
// stores how the car looks in the garage.
void GameApplication::SaveCar(int id, bool saveToDisk) {
    auto* data = GetUserData();
    if (!data) return;
    data->AddCar(id);
    RecordChanged(saveToDisk);
}

// Either of a song's two prices can make it count as owned, while OwnsCar looks at a single price.
bool GameApplication::OwnsSong(const SongData& song) const {
    return HasSong(song.id) || PricedToOwn(song.price.type) || PricedToOwn(song.price2.type);
}

bool GameApplication::OwnsCar(const CarData& car) const {
    return HasCar(car.id) || PricedToOwn(car.price.type);
}

// Gives false also when the car is active already, so true means that the record has changed.
bool GameApplication::SetActiveCar(int id, bool saveToDisk) {
    auto* data = GetUserData();
    const CarData* car = GetCarData(id);
    if (!data || !car || !OwnsCar(*car) || data->activeCar == id) return false;
    data->activeCar = id;
    RecordChanged(saveToDisk);
    return true;
}

const CarData* GameApplication::GetActiveCarData() const {
    auto* data = GetUserData();
    const CarData* def = GetDefaultCarData();
    if (!data || data->activeCar <= 0) {
        // Not saved: the record says "none" until the player picks a car.
        if (data && def) data->activeCar = def->id;
        return def;
    }
    const CarData* active = GetCarData(data->activeCar);
    // A car taken out of the catalogue since: drive the default one; the record keeps its
    // id in case a later catalogue brings it back.
    return active ? active : def;
}

// Brings ads, the published coin amount and the active car in line with the current record. The
// default car is filled in without marking the record as changed.
void GameApplication::SetupUserData() {
    ApplyRemoveAds();
    auto* data = GetUserData();
    if (Context::Root) Context::Root->SetData("game.coin", ContextObject(GetCoinAmount()));
    if (!data || data->activeCar > 0) return;
    if (const CarData* def = GetDefaultCarData()) data->activeCar = def->id;
}

void GameApplication::UploadData() { RecordChanged(true); }

// Moves what an older game kept outside the record into it: the active car's name and the owned
// items. Set the catalogue first, because names and hashes are matched against its cars and the
// item set is dropped at the end.
void GameApplication::FixSave() {
    auto* data = GetUserData();
    if (!data) return;  // the items stay in the progress file until there is a record
    bool changed = false;
    if (Orvane::OfflineData::ContainsKey(OLD_ACTIVE_CAR_KEY)) {
        const std::string oldName = Orvane::OfflineData::GetString(OLD_ACTIVE_CAR_KEY);
        // Cleared before the lookup, so the old name is applied once at most and cannot override a
        // car chosen later.
        Orvane::OfflineData::ClearKey(OLD_ACTIVE_CAR_KEY);
        if (const CarData* car = oldName.empty() ? nullptr : GetCarData(oldName)) {
            data->activeCar = car->id;
            changed = true;
        } else if (!oldName.empty()) {
            Orvane::Logger::Error("the older game's active car \"" + oldName + "\" is not in the catalogue");
        }
    }
    const CarData* def = GetDefaultCarData();
    if (data->activeCar < 1 && def) {
        data->activeCar = def->id;
        changed = true;
    }
    // An active car that is not priced VIP is also entered as owned, which covers a car set by the
    // two steps above.
    if (const CarData* active = GetCarData(data->activeCar);
        active && active->price.type != PriceType::VIP && !data->HasCar(active->id)) {
        data->AddCar(active->id);
        changed = true;
    }
    const bool hadItems = savedItemHashes.has_value();
    if (hadItems) {
        // The old file knows its items by hash, so the match runs the other way round: each
        // catalogue car's name is hashed and looked up in the set.
        for (const auto& car : catalogue.cars.List()) {
            if (data->HasCar(car->id)) continue;
            std::optional<LevelHash> h = GetHash(car->name);
            if (h && savedItemHashes->count(*h)) {
                data->AddCar(car->id);
                changed = true;
            }
        }
    }
    if (changed) RecordChanged(true);
    if (!hadItems) return;
    // The record holding the items is saved: the progress file no longer needs to carry them.
    savedItemHashes.reset();
    // With the set reset, HasPendingItems is false and this write leaves the items out. Keep it
    // after RecordChanged: in the reverse order, a game that ended between the two steps would
    // have the items in neither place.
    SaveData();
}

void GameApplication::EnableDebugMode() {
    if (isDebugMode) return;
    if (Game* g = game.Get()) g->ShowDebugButton();
    isDebugMode = true;
    if (MopubMediation* ads = MopubMediation::Instance()) ads->TurnOffAds();
}

// removeAdsApplied remembers the state last dealt with, so the call from Update reaches the
// mediator only after a change. Without a mediator it stays as it is, and the next Update tries
// again.
void GameApplication::ApplyRemoveAds() {
    const auto* data = GetUserData();
    const bool removeAds = data && data->removeAds;
    if (removeAds == removeAdsApplied) return;
    MopubMediation* ads = MopubMediation::Instance();
    if (!ads) return;
    removeAdsApplied = removeAds;
    // The debug mode keeps ads off whatever the record says.
    if (removeAds)
        ads->TurnOffAds();
    else if (!isDebugMode)
        ads->TurnOnAds();
}

// ---------------------------------------------------------------- song bundles

std::string GameApplication::GetPersistentPath(const std::string& path) {
    return engine::Folders::PersistentData() + "/" + path;
}

std::string GameApplication::GetStreamingPath(const std::string& path) {
    return engine::Folders::StreamingAssets() + "/" + path;
}

// A damaged manifest is deleted and the map left alone. SetCatalogue then enters remote songs the
// map lacks with their URLs, so their bundles count as not downloaded.
void GameApplication::LoadLocalSongBundleManifest() {
    if (!Orvane::Utils::IsSaveFileExist(BUNDLE_MANIFEST_NAME)) return;
    std::string why;
    std::optional<BundleManifest> manifest;
    if (auto text = Orvane::Utils::LoadString(BUNDLE_MANIFEST_NAME, &why))
        manifest = BundleManifest::FromJson(*text, &why);
    if (!manifest) {
        Orvane::Logger::Error("the bundle manifest is damaged and deleted: " + why);
        Orvane::Utils::DeleteSaveFile(BUNDLE_MANIFEST_NAME);
        return;
    }
    LoadSongBundleManifest(*manifest);
}

void GameApplication::LoadSongBundleManifest(const BundleManifest& manifest) {
    songBundleMap.Clear();
    for (const BundleItem& item : manifest.items) {
        // The name becomes the bundle's file name.
        if (!CatalogueReader::IsSafeName(item.name)) {
            Orvane::Logger::Error("the bundle manifest names an unsafe file \"" + item.name + "\"; dropped");
            continue;
        }
        songBundleMap.Set(item);
    }
}

bool GameApplication::SaveLocalSongBundleManifest() {
    BundleManifest manifest;
    manifest.items = songBundleMap.Items();
    return Orvane::Utils::SaveString(manifest.ToJson(), BUNDLE_MANIFEST_NAME);
}

// True means that the map changed and the manifest needs saving. A cached entry keeps its mark
// only while the hash matches: one with hash "a" is left alone when called with "a", while "b"
// replaces both hash and URL. An entry not yet downloaded just takes a new URL.
bool GameApplication::UpdateSongBundleMap(const std::string& name, const std::string& url,
                                          const std::string& hash) {
    BundleItem* item = songBundleMap.Find(name);
    if (!item) {
        songBundleMap.Set({name, hash, url});
        return true;
    }
    if (item->hash != hash) {
        // A bundle of another version is on the device: it is no longer "cached".
        item->hash = hash;
        item->url = url;
        return true;
    }
    if (item->url != "cached" && item->url != url) {
        item->url = url;
        return true;
    }
    return false;
}

bool GameApplication::HasCachedBundle(const std::string& name) const {
    const BundleItem* item = songBundleMap.Find(name);
    return item && item->url == "cached";
}

std::unique_ptr<BundleDownloadQueue> GameApplication::MakeDownloadManager() {
    // The queue lives inside this object, so its reports can reach it directly.
    Orvane::DownloadManager::Hooks hooks;
    hooks.onUpdate = [this](const std::string& name, float progress) {
        OnUpdateDownloadingBundle(name, progress);
    };
    hooks.onFinish = [this](const std::string& name, bool result) {
        OnFinishDownloadingBundle(name, result);
    };
    hooks.persistentPath = [](const std::string& path) { return GetPersistentPath(path); };
    return std::make_unique<Orvane::DownloadManager>(std::move(hooks));
}

// Makes the same name check as LoadSongBundleManifest before anything is fetched. A refusal here
// is only logged and runs no finish callback, so a caller must not count on one.
void GameApplication::DownloadBundle(const std::string& name, const std::string& url) {
    if (!CatalogueReader::IsSafeName(name)) {
        Orvane::Logger::Error("no download for the unsafe bundle name \"" + name + "\"");
        return;
    }
    if (!downloadManager) {
        Orvane::Logger::Error("no download queue for the bundle " + name);
        return;
    }
    downloadManager->Download(name, url);
}

bool GameApplication::IsDownloadingBundle(const std::string& name) const {
    return downloadManager && downloadManager->IsDownloadingBundle(name);
}

bool GameApplication::IsPendingBundle(const std::string& name) const {
    return downloadManager && downloadManager->IsPendingBundle(name);
}

bool GameApplication::IsErrorBundle(const std::string& name) const {
    return downloadManager && downloadManager->IsErrorBundle(name);
}

void GameApplication::ReDownloadErrorBundle(const std::string& name) {
    if (downloadManager) downloadManager->ReDownloadErrorBundle(name);
}

// Callbacks are kept by bundle name, and [] creates the list on first use, so registering works
// before the download is asked for. The key is what removes this callback again.
void GameApplication::RegisterFinishDownloadBundleCallback(const std::string& name,
                                                           std::function<void(bool)> fn,
                                                           engine::CallbackKey key) {
    finishDownloadBundleCallbacks[name].Add(std::move(fn), key);
}

void GameApplication::UnregisterFinishDownloadBundleCallback(const std::string& name,
                                                             const engine::CallbackKey& key) {
    auto it = finishDownloadBundleCallbacks.find(name);
    if (it != finishDownloadBundleCallbacks.end()) it->second.Remove(key);
}

void GameApplication::RegisterUpdateDownloadBundleCallback(const std::string& name,
                                                           std::function<void(float)> fn,
                                                           engine::CallbackKey key) {
    updateDownloadBundleCallbacks[name].Add(std::move(fn), key);
}

void GameApplication::UnregisterUpdateDownloadBundleCallback(const std::string& name,
                                                             const engine::CallbackKey& key) {
    auto it = updateDownloadBundleCallbacks.find(name);
    if (it != updateDownloadBundleCallbacks.end()) it->second.Remove(key);
}

// The entry is marked and the manifest saved before the callbacks run, so a listener that calls
// HasCachedBundle already sees the new state. After a failure the URL stays as it was. A name
// missing from the map is not recorded, yet its listeners are told.
void GameApplication::OnFinishDownloadingBundle(const std::string& name, bool result) {
    if (result) {
        if (BundleItem* item = songBundleMap.Find(name)) {
            item->url = "cached";
            SaveLocalSongBundleManifest();
        }
    }
    auto it = finishDownloadBundleCallbacks.find(name);
    if (it != finishDownloadBundleCallbacks.end()) it->second.Invoke(result);
}

// Uses find rather than [], so progress for a bundle nobody listens to does not leave an empty
// list behind.
void GameApplication::OnUpdateDownloadingBundle(const std::string& name, float progress) {
    auto it = updateDownloadBundleCallbacks.find(name);
    if (it != updateDownloadBundleCallbacks.end()) it->second.Invoke(progress);
}
