// drivegame: the game in a window, or headless for tests and smoke runs.
#include <charconv>
#include <cstdio>
#include <string>
#include <string_view>

#include "engine/core/Component.h"
#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "engine/core/Template.h"
#include "engine/core/Time.h"
#include "engine/core/TypeRegistry.h"
#include "engine/core/World.h"
#include "engine/platform/Platform.h"
#include "engine/render/Image.h"
#include "engine/render/Renderer.h"
#include "engine/store/Folders.h"
#include "engine/store/Preferences.h"
#include "flow/GameApplication.h"
#include "flow/Game.h"
#include "shell/views/UIManager.h"

namespace {

struct Options {
    bool headless = false;
    long frames = 0;
    std::string dataDir;
    std::string scene;
    std::string screenshot;  // saved after the last frame (--frames), for checks under Xvfb
};

// Until the start-up sequence exists: initialise the application object, read the
// catalogues and start the campaign's first song through the flow controller.
class QuickStart : public engine::Component {
    DG_COMPONENT("QuickStart")
public:
    void Start() override { StartRoutine(Run()); }

private:
    engine::Routine Run() {
        GameApplication* app = GameApplication::Instance();
        Game* game = Game::Instance();
        if (!app || !game) {
            engine::Log::Error("[drivegame] the Game scene lacks its flow controller or application object");
            co_return;
        }
        app->Init();
        co_await app->LoadGameData();
        std::vector<std::string> songs;
        for (const auto& s : app->GetSongList()) songs.push_back(s->name);
        if (songs.empty()) {
            engine::Log::Error("[drivegame] the catalogue lists no song");
            co_return;
        }
        app->GenerateLevelList(songs);
        if (!game->BeginLevel(nullptr)) {
            engine::Log::Error("[drivegame] the first song cannot be started");
            co_return;
        }
        co_await engine::WaitUntil{[game] { return game->GetState() != Game::State::LOADING; }};
        // As the start-up sequence will: the overlay the load faded in goes once the level runs.
        if (UIManager* views = UIManager::Instance()) co_await views->FadeOutOverlay();
        if (game->GetState() == Game::State::RUN)
            engine::Log::Info("[drivegame] playing " + songs.front());
        else
            engine::Log::Error("[drivegame] the first song did not start");
    }
};
DG_REGISTER_COMPONENT(QuickStart)

void Usage() {
    std::puts(
        "usage: drivegame [--headless] [--frames N] [--data-dir DIR] [--scene NAME]\n"
        "  --headless      no window and no sound device (null renderer, virtual audio, manual clock)\n"
        "  --frames N      stop after N frames\n"
        "  --data-dir DIR  folder for saved progress and settings\n"
        "  --scene NAME    load assets/Scenes/NAME.json\n"
        "  --screenshot F  save the last frame as a PNG (with --frames)");
}

bool Parse(int argc, char** argv, Options& o) {
    for (int i = 1; i < argc; i++) {
        std::string_view a = argv[i];
        auto next = [&](std::string& out) {
            if (i + 1 >= argc) return false;
            out = argv[++i];
            return true;
        };
        std::string v;
        if (a == "--headless")
            o.headless = true;
        else if (a == "--frames") {
            if (!next(v)) return false;
            auto r = std::from_chars(v.data(), v.data() + v.size(), o.frames);
            if (r.ec != std::errc() || o.frames < 0) return false;
        } else if (a == "--data-dir") {
            if (!next(o.dataDir)) return false;
        } else if (a == "--scene") {
            if (!next(o.scene)) return false;
        } else if (a == "--screenshot") {
            if (!next(o.screenshot)) return false;
        } else if (a == "--help" || a == "-h") {
            Usage();
            std::exit(0);
        } else {
            return false;
        }
    }
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    Options opt;
    if (!Parse(argc, argv, opt)) {
        Usage();
        return 2;
    }
    if (!opt.dataDir.empty()) engine::Folders::SetPersistentData(opt.dataDir);
    engine::Log::OpenFile(engine::Folders::PersistentData());
    engine::Preferences::OpenShared(engine::Folders::PersistentData() + "/" + engine::Preferences::kFileName);
    engine::PlatformConfig pc;
    pc.headless = opt.headless;
    engine::Platform platform(pc);
    engine::World& world = platform.world();
    if (!opt.scene.empty()) {
        if (!world.LoadScene(opt.scene)) {
            engine::Log::Error("[drivegame] could not load scene " + opt.scene);
            return 1;
        }
    } else {
        engine::Scene* game = world.LoadScene("Game");
        if (!game) return 1;
        if (auto ui = engine::Resources::Load<engine::Template>("UI/UIManager")) world.Instantiate(*ui);
        engine::Object::Create("QuickStart", game)->AddComponent<QuickStart>();
    }
    // The frame is read back after everything is drawn and before it is presented.
    bool shotSaved = false;
    if (!opt.screenshot.empty()) {
        world.onRender.Add([&] {
            if (engine::Time::frameCount() != opt.frames) return;
            engine::Image frame;
            shotSaved = platform.renderer().ReadPixels(nullptr, frame) && frame.SavePng(opt.screenshot);
        });
    }
    platform.Run(opt.frames);
    if (!opt.screenshot.empty() && !shotSaved) {
        engine::Log::Error("[drivegame] could not save the screenshot " + opt.screenshot);
        return 1;
    }
    return 0;
}
