// Level loading, headless: wall time from the flow controller's LoadLevel to the first
// running frame of each demo song (scene, bundle, music clip, chart, level start). The
// budget is 250 ms a song.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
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
#include "flow/GameApplication.h"
#include "shell/binding/Context.h"
#include "flow/Game.h"

namespace {

void BM_LoadLevel(benchmark::State& state) {
    const std::string song = "demo_song_" + std::to_string(state.range(0));
    engine::Log::SetStderr(false);
    std::string dir = (std::filesystem::temp_directory_path() / "bench-level-load-XXXXXX").string();
    if (!mkdtemp(dir.data())) {
        state.SkipWithError("no temporary folder");
        return;
    }
    engine::Folders::SetPersistentData(dir);
    engine::Folders::SetStreamingAssets(std::string(DG_ASSETS_DIR) + "/StreamingAssets");
    engine::Preferences::OpenShared(dir + "/" + engine::Preferences::kFileName);
    engine::Resources::SetAssetsRoot(DG_ASSETS_DIR);
    engine::PlatformConfig pc;
    pc.headless = true;
    {
        engine::Platform platform(pc);
        Context::Init();
        Game* game = engine::Object::Create("Game", platform.world().persistentScene())->AddComponent<Game>();
        GameApplication* app = GameApplication::Create();
        Catalogue c;
        SongData s;
        s.id = 1;
        s.name = song;
        s.sceneName = song;
        s.dataPath = {DataLocation::LOCAL_STREAMING, "Songs/" + song};
        s.price.type = PriceType::FREE;
        s.difficulties = {BeatmapDifficulty::NORMAL};
        CarData car;
        car.id = 1;
        car.name = "Coupe";
        car.isDefault = true;
        std::string error;
        c.songs.Add(s, &error);
        c.cars.Add(car, &error);
        app->SetCatalogue(std::move(c));
        app->GenerateLevelList({song});
        app->BeginLevel();
        for (auto _ : state) {
            game->LoadLevel(false, nullptr);
            // Headless frames are short: the song decodes on a worker over many of them.
            const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(10);
            while ((game->GetState() != Game::State::RUN || game->IsLoadRunning()) &&
                   std::chrono::steady_clock::now() < until)
                platform.Tick();
            if (game->GetState() != Game::State::RUN || !game->GetLevel()) {
                state.SkipWithError(("the level " + song + " did not start").c_str());
                break;
            }
        }
        game->BackToPlaylist();
        for (int i = 0; i < 10; ++i) platform.Tick();
    }
    engine::Resources::ClearCache();
    engine::Preferences::CloseShared();
    engine::Folders::SetPersistentData("");
    std::error_code ec;
    std::filesystem::remove_all(dir, ec);
}

BENCHMARK(BM_LoadLevel)->DenseRange(1, 3)->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace
