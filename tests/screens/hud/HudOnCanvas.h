#pragma once
// The shipped HUD template on the shipped interface canvas (UI/UIManager, with its canvas
// scaler), in the current world, as the flow controller shows it during a level.
#include <gtest/gtest.h>

#include "engine/core/Object.h"
#include "engine/core/Resources.h"
#include "engine/core/Template.h"
#include "engine/core/World.h"
#include "screens/hud/HUDView.h"

namespace hudtest {

// Null (with a test failure) when either template does not load.
inline HUDView* PutHudOnCanvas(engine::World& world) {
    auto manager = engine::Resources::Load<engine::Template>("UI/UIManager");
    auto hud = engine::Resources::Load<engine::Template>("UI/Views/HUD");
    EXPECT_TRUE(manager && hud);
    if (!manager || !hud) return nullptr;
    engine::Object* canvas = world.Instantiate(*manager);
    engine::Transform* foreground = canvas ? canvas->transform().Find("Foreground") : nullptr;
    EXPECT_NE(foreground, nullptr);
    if (!foreground) return nullptr;
    engine::Object* o = world.Instantiate(*hud, foreground);
    return o ? o->GetComponent<HUDView>() : nullptr;
}

}  // namespace hudtest
