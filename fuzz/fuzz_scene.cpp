// Scene and template reader on arbitrary bytes: must never crash or leak.
#include <cstddef>
#include <cstdint>
#include <string>

#include "engine/core/Log.h"
#include "engine/core/Template.h"
#include "engine/core/World.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // A static initialiser runs once per process, so logging to stderr is off before the first
    // world is made.
    static bool once = [] {
        engine::Log::SetStderr(false);
        return true;
    }();
    (void)once;
    engine::World world(std::make_unique<engine::ManualClock>());
    std::string text(reinterpret_cast<const char*>(data), size);
    if (engine::Scene* s = world.LoadSceneFromText(text, "fuzz.json")) world.UnloadSceneAsync(s);
    if (auto t = engine::Template::FromText(text, "fuzz.json")) world.Instantiate(*t);
    // The tick follows both the unload request and the instantiation, so one frame runs over what
    // they left.
    world.Tick();
    return 0;
}
