#pragma once
// A headless game with one song in its catalogue, for the level benchmarks: the demo songs as
// shipped, and "long_song", an 8-minute song built for the benchmarks (bench/long_song.json)
// that plays on demo_song_1's scene. The game reads a streaming-assets folder of its own that
// links the shipped files and adds the long song.
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/Resources.h"
#include "engine/core/World.h"
#include "engine/platform/Platform.h"
#include "engine/store/Folders.h"
#include "engine/store/Preferences.h"
#include "flow/Catalogue.h"
#include "flow/Game.h"
#include "flow/GameApplication.h"
#include "shell/binding/Context.h"

namespace levelbench {

// 0: the long song; 1-3: the demo songs.
inline std::string SongName(int64_t arg) {
    return arg == 0 ? "long_song" : "demo_song_" + std::to_string(arg);
}

// The process's peak and present resident memory, MB (/proc/self/status).
inline double StatusMB(const char* key) {
    std::ifstream in("/proc/self/status");
    std::string k;
    while (in >> k) {
        if (k == key) {
            double kb = 0;
            in >> kb;
            return kb / 1024.0;
        }
        std::getline(in, k);
    }
    return 0;
}

class Rig {
public:
    // False (with the reason) when the folders cannot be made.
    bool Start(const std::string& song, std::string& error) {
        engine::Log::SetStderr(false);
        dir_ = (std::filesystem::temp_directory_path() / "bench-level-XXXXXX").string();
        if (!mkdtemp(dir_.data())) {
            error = "no temporary folder";
            return false;
        }
        namespace fs = std::filesystem;
        const fs::path shipped = fs::path(DG_ASSETS_DIR) / "StreamingAssets";
        const fs::path assets = fs::path(dir_) / "StreamingAssets";
        std::error_code ec;
        fs::create_directories(assets / "Songs", ec);
        for (const auto& e : fs::directory_iterator(shipped, ec))
            if (e.path().filename() != "Songs")
                fs::create_symlink(e.path(), assets / e.path().filename(), ec);
        for (const auto& e : fs::directory_iterator(shipped / "Songs", ec))
            fs::create_symlink(e.path(), assets / "Songs" / e.path().filename(), ec);
        fs::create_symlink(fs::path(DG_BENCH_SONGS_DIR) / "long_song", assets / "Songs" / "long_song", ec);
        if (!fs::exists(assets / "Songs" / song)) {
            error = "no bundle for " + song;
            return false;
        }
        engine::Folders::SetPersistentData(dir_);
        engine::Folders::SetStreamingAssets(assets.string());
        engine::Preferences::OpenShared(dir_ + "/" + engine::Preferences::kFileName);
        engine::Resources::SetAssetsRoot(DG_ASSETS_DIR);
        engine::PlatformConfig pc;
        pc.headless = true;
        platform_ = std::make_unique<engine::Platform>(pc);
        Context::Init();
        game_ = engine::Object::Create("Game", platform_->world().persistentScene())->AddComponent<Game>();
        GameApplication* app = GameApplication::Create();
        Catalogue c;
        SongData s;
        s.id = 1;
        s.name = song;
        s.sceneName = song == "long_song" ? "demo_song_1" : song;
        s.dataPath = {DataLocation::LOCAL_STREAMING, "Songs/" + song};
        s.price.type = PriceType::FREE;
        s.difficulties = {BeatmapDifficulty::NORMAL};
        CarData car;
        car.id = 1;
        car.name = "Coupe";
        car.isDefault = true;
        c.songs.Add(s, &error);
        c.cars.Add(car, &error);
        app->SetCatalogue(std::move(c));
        app->GenerateLevelList({song});
        app->BeginLevel();
        error.clear();
        return true;
    }

    // LoadLevel, then frames until the level runs; the wall time, or a negative one when the
    // level did not start within 20 s.
    double LoadToFirstRunningFrame() {
        const auto start = std::chrono::steady_clock::now();
        game_->LoadLevel(false, nullptr);
        const auto until = start + std::chrono::seconds(20);
        while ((game_->GetState() != Game::State::RUN || game_->IsLoadRunning()) &&
               std::chrono::steady_clock::now() < until)
            platform_->Tick();
        if (game_->GetState() != Game::State::RUN || !game_->GetLevel()) return -1;
        return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    }

    void Tick() { platform_->Tick(); }
    Game& game() { return *game_; }

    ~Rig() {
        if (game_) {
            game_->BackToPlaylist();
            for (int i = 0; i < 10; ++i) platform_->Tick();
        }
        platform_.reset();
        engine::Resources::ClearCache();
        engine::Preferences::CloseShared();
        engine::Folders::SetPersistentData("");
        std::error_code ec;
        if (!dir_.empty()) std::filesystem::remove_all(dir_, ec);
    }

private:
    std::string dir_;
    std::unique_ptr<engine::Platform> platform_;
    Game* game_ = nullptr;
};

}  // namespace levelbench
