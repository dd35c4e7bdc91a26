#pragma once
// A fresh world with a manual clock for each test of the shell's scene code.
#include <gtest/gtest.h>

#include <memory>

#include "engine/core/Clock.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"

namespace shelltest {

class WorldTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Log::SetStderr(false);
        auto c = std::make_unique<engine::ManualClock>(0.01);
        clock = c.get();
        world = std::make_unique<engine::World>(std::move(c));
    }
    void TearDown() override {
        world.reset();
        engine::Log::SetStderr(true);
    }
    engine::ManualClock* clock = nullptr;
    std::unique_ptr<engine::World> world;
};

}  // namespace shelltest
