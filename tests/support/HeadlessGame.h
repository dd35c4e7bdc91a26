#pragma once
// The game as the headless programs run it, for tests that go through the real loaders:
// a temporary data folder, the shipped assets, a headless platform (null renderer, virtual
// audio, manual clock), and on request the flow controller and the application object with
// a catalogue of shipped songs (every one free, with the default car "Coupe").
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/Resources.h"
#include "engine/core/Template.h"
#include "engine/core/World.h"
#include "engine/platform/Platform.h"
#include "flow/Catalogue.h"
#include "flow/CatalogueReader.h"
#include "flow/Game.h"
#include "flow/GameApplication.h"
#include "shell/binding/Context.h"
#include "support/FrameRunner.h"
#include "support/TempDataFolder.h"

namespace testsupport {

class HeadlessGameTest : public ::testing::Test {
protected:
    // A song of the catalogue: its name and the scene that holds its level.
    struct Song {
        std::string name;
        std::string scene;
    };

    explicit HeadlessGameTest(std::string folderPrefix = "headless-game") : prefix(std::move(folderPrefix)) {}

    void SetUp() override {
        engine::Log::SetStderr(false);
        data.emplace(prefix);
        ASSERT_FALSE(data->path().empty());
        data->SetStreamingAssets(std::string(DG_ASSETS_DIR) + "/StreamingAssets");
        engine::Resources::SetAssetsRoot(DG_ASSETS_DIR);
        engine::Resources::ClearCache();
        engine::PlatformConfig pc;
        pc.headless = true;
        platform = std::make_unique<engine::Platform>(pc);
    }

    void TearDown() override {
        platform.reset();
        engine::Resources::ClearCache();
        data.reset();
        engine::Log::SetStderr(true);
    }

    // The binding tree, the view manager when asked for, the flow controller, the
    // application object and the catalogue of `songs`.
    void MakeFlow(const std::vector<Song>& songs, bool withViews = false) {
        Context::Init();
        engine::World& w = platform->world();
        if (withViews) {
            auto ui = engine::Resources::Load<engine::Template>("UI/UIManager");
            ASSERT_TRUE(ui);
            w.Instantiate(*ui);
        }
        game = engine::Object::Create("Game", w.persistentScene())->AddComponent<Game>();
        app = GameApplication::Create();
        Catalogue c;
        std::string error;
        for (const Song& song : songs) {
            SongData s;
            s.id = static_cast<int>(c.songs.List().size()) + 1;
            s.name = song.name;
            s.sceneName = song.scene;
            s.dataPath = {DataLocation::LOCAL_STREAMING, "Songs/" + song.name};
            s.price.type = PriceType::FREE;
            s.difficulties = {BeatmapDifficulty::EASY, BeatmapDifficulty::NORMAL};
            ASSERT_TRUE(c.songs.Add(s, &error)) << error;
        }
        CarData car;
        car.id = 1;
        car.name = "Coupe";
        car.isDefault = true;
        ASSERT_TRUE(c.cars.Add(car, &error)) << error;
        app->SetCatalogue(std::move(c));
    }

    // The flow with views over the shipped catalogue (songs, cars, prices as a player has them).
    void MakeFlowWithShippedCatalogue() {
        MakeFlow({}, true);
        std::string error;
        auto shipped =
            CatalogueReader::ReadFile(std::string(DG_ASSETS_DIR) + "/StreamingAssets/data.db", &error);
        ASSERT_TRUE(shipped) << error;
        app->SetCatalogue(std::move(*shipped));
    }

    // Frames until the condition holds, bounded by wall time: scenes and songs load on workers.
    ::testing::AssertionResult RunUntil(const std::function<bool()>& done, double seconds = kWaitSeconds) {
        return RunFramesUntil([this] { platform->Tick(); }, done, seconds);
    }
    ::testing::AssertionResult RunUntilState(Game::State s) {
        return RunUntil([&] { return game->GetState() == s && !game->IsLoadRunning(); });
    }

    std::string prefix;
    // Made in SetUp and gone in TearDown, after the platform that writes to it.
    std::optional<TempDataFolder> data;
    std::unique_ptr<engine::Platform> platform;
    Game* game = nullptr;
    GameApplication* app = nullptr;
};

}  // namespace testsupport
