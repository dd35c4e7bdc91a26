// Frame cost of the driving level with the null renderer: a whole frame of the hardest demo
// chart played by the steering bot (road streaming, note spawning, hit tests, items, the
// render walk), the road streaming alone, and the placing of one note's target.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/platform/Platform.h"
#include "engine/store/Folders.h"
#include "engine/store/Preferences.h"
#include "gameplay/drive/DriveLevel.h"
#include "flow/PlaySession.h"
#include "gameplay/drive/targets/Target.h"

namespace {

// A headless platform with its saves in a scratch folder.
struct Headless {
    Headless() {
        engine::Log::SetStderr(false);
        std::string tmpl = (std::filesystem::temp_directory_path() / "bench-drive-XXXXXX").string();
        if (mkdtemp(tmpl.data())) dir = tmpl;
        engine::Folders::SetPersistentData(dir);
        engine::Preferences::OpenShared(dir + "/" + engine::Preferences::kFileName);
        engine::PlatformConfig pc;
        pc.headless = true;
        platform = std::make_unique<engine::Platform>(pc);
    }
    ~Headless() {
        platform.reset();
        engine::Preferences::CloseShared();
        std::error_code ec;
        std::filesystem::remove_all(dir, ec);
    }
    std::string dir;
    std::unique_ptr<engine::Platform> platform;
};

bool StartSession(DriveGame::PlaySession& s, engine::Platform& platform, benchmark::State& state) {
    DriveGame::PlaySession::Options o;
    o.song = "demo_song_1";
    o.difficulty = "expert_plus";
    o.bot = true;
    std::string error;
    if (s.Start(o, [&] { platform.Tick(); }, &error)) return true;
    state.SkipWithError(error.c_str());
    return false;
}

void BM_DriveLevelFrame(benchmark::State& state) {
    Headless h;
    auto session = std::make_unique<DriveGame::PlaySession>();
    if (!StartSession(*session, *h.platform, state)) return;
    for (auto _ : state) {
        h.platform->Tick();
        if (session->IsOver()) {
            state.PauseTiming();
            // The next session's load takes the ended level down.
            session = std::make_unique<DriveGame::PlaySession>();
            const bool ok = StartSession(*session, *h.platform, state);
            state.ResumeTiming();
            if (!ok) return;
        }
    }
}
BENCHMARK(BM_DriveLevelFrame)->Unit(benchmark::kMicrosecond);

// The road alone: each step the car moves a 60th of a second further, pieces behind it are
// taken up and recycled ahead, and the car's and the camera's poses are asked for.
void BM_RoadStreaming(benchmark::State& state) {
    Headless h;
    DriveGame::PlaySession session;
    if (!StartSession(session, *h.platform, state)) return;
    DriveGame::DriveLevel* level = session.GetLevel();
    float d = level->GetCurrentDistance();
    const float step = level->runSpeed / 60.0f;
    engine::Vec3 p;
    engine::Quat r;
    for (auto _ : state) {
        d += step;
        level->ProcessTrack(d);
        benchmark::DoNotOptimize(level->GetTransform(d, 1.5f, p, r));
        benchmark::DoNotOptimize(level->GetTransform(d + 0.5f * level->runSpeed, 1.5f, p, r));
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_RoadStreaming)->Unit(benchmark::kNanosecond);

// One block placed on the road 400 units ahead: the template copied, adopted as an item, its
// road pose asked for and the targets placed just before it searched for links.
void BM_SpawnTarget(benchmark::State& state) {
    Headless h;
    DriveGame::PlaySession session;
    if (!StartSession(session, *h.platform, state)) return;
    DriveGame::DriveLevel* level = session.GetLevel();
    const float d = level->GetCurrentDistance() + 400;
    std::vector<DriveGame::Target*> spawned;
    int n = 0;
    for (auto _ : state) {
        spawned.push_back(level->SpawnPoint(d + static_cast<float>(n % 64), 0, level->blockSmallTemplate));
        if (++n % 256 == 0) {
            state.PauseTiming();
            for (DriveGame::Target* t : spawned)
                if (t) engine::Object::Destroy(t->gameObject());
            spawned.clear();
            h.platform->Tick();
            state.ResumeTiming();
        }
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_SpawnTarget)->Unit(benchmark::kMicrosecond);

}  // namespace
