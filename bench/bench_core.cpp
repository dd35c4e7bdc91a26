// Per-frame dispatch cost and template instantiation cost of the engine core.
#include <benchmark/benchmark.h>

#include "engine/core/Component.h"
#include "engine/core/Time.h"
#include "engine/core/TypeRegistry.h"
#include "engine/core/World.h"

namespace {

// Each update does one float addition, so the dispatch around it is what the timing shows.
class Spinner : public engine::Component {
    DG_COMPONENT("BenchSpinner")
public:
    float angle = 0;
    // The key "angle" and the registered name BenchSpinner must match the JSON built in
    // BM_Instantiate1000ObjectTemplate.
    template <class V>
    void Fields(V& v) {
        v("angle", angle);
    }
    void Update() override { angle += engine::Time::deltaTime(); }
};
DG_REGISTER_COMPONENT(Spinner)

void BM_Dispatch10kComponents(benchmark::State& state) {
    engine::World world(std::make_unique<engine::ManualClock>(1.0 / 60.0));
    for (int i = 0; i < 100; i++) {
        engine::Object* parent = engine::Object::Create("p");
        for (int j = 0; j < 100; j++) engine::Object::Create("c", parent)->AddComponent<Spinner>();
    }
    // One tick runs before the timed loop, so first-frame work on the new components stays out of
    // the figure.
    world.Tick();
    for (auto _ : state) world.Tick();
    // 100 parents with 100 children each make 10,000 spinners, so the item rate is per component
    // update.
    state.SetItemsProcessed(state.iterations() * 10000);
}
BENCHMARK(BM_Dispatch10kComponents)->Unit(benchmark::kMicrosecond);

void BM_Instantiate1000ObjectTemplate(benchmark::State& state) {
    engine::World world(std::make_unique<engine::ManualClock>(1.0 / 60.0));
    engine::Json root = {{"name", "Root"}, {"children", engine::Json::array()}};
    // 999 children and the root make 1000 objects; the root carries no component.
    for (int i = 0; i < 999; i++)
        root["children"].push_back({{"name", "n" + std::to_string(i)},
                                    {"transform", {{"position", {i, 0, 0}}}},
                                    {"components", {{{"type", "BenchSpinner"}, {"angle", 1.0}}}}});
    engine::Template t;
    t.root = root;
    for (auto _ : state) {
        engine::Object* o = world.Instantiate(t);
        benchmark::DoNotOptimize(o);
        // Only Instantiate is timed. The copy is destroyed and the world ticked with the timer
        // stopped, so copies do not pile up between iterations.
        state.PauseTiming();
        engine::Object::Destroy(o);
        world.Tick();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_Instantiate1000ObjectTemplate)->Unit(benchmark::kMillisecond);

}  // namespace
