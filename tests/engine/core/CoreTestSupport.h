/*
 * Recorder components append their life-cycle calls to one shared list, and WorldTest gives each
 * test an emptied list and a new World on a manual clock. A test can then compare the list, whole
 * or filtered through Only, to see which calls came and in what order.
 */
#pragma once
// Small components and a world fixture shared by the core tests.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/TypeRegistry.h"
#include "engine/core/World.h"

namespace coretest {

// The static of an inline function is one object across all source files, so recorders and tests
// see the same list.
inline std::vector<std::string>& Calls() {
    static std::vector<std::string> calls;
    return calls;
}

// Records every life-cycle call as "<label>.<call>".
class Recorder : public engine::Component {
    DG_COMPONENT("Recorder")
public:
    std::string label = "r";
    int value = 0;
    engine::Ref<engine::Object> other;
    engine::Ref<Recorder> peer;
    std::function<void(Recorder*)> onUpdate;
    template <class V>
    void Fields(V& v) {
        v("label", label);
        v("value", value);
        v("other", other);
        v("peer", peer);
    }
    void Awake() override { Calls().push_back(label + ".Awake"); }
    void OnEnable() override { Calls().push_back(label + ".OnEnable"); }
    void Start() override { Calls().push_back(label + ".Start"); }
    void Update() override {
        // Logged before the callback runs, so calls the callback sets off come later in the list.
        Calls().push_back(label + ".Update");
        if (onUpdate) onUpdate(this);
    }
    void FixedUpdate() override { Calls().push_back(label + ".FixedUpdate"); }
    void LateUpdate() override { Calls().push_back(label + ".LateUpdate"); }
    void OnDisable() override { Calls().push_back(label + ".OnDisable"); }
    void OnDestroy() override { Calls().push_back(label + ".OnDestroy"); }
};

class WorldTest : public ::testing::Test {
protected:
    void SetUp() override {
        Calls().clear();
        auto c = std::make_unique<engine::ManualClock>(0.01);
        // The move below hands the clock to the world, so the raw pointer is taken first and is
        // for use only while world lives.
        clock = c.get();
        world = std::make_unique<engine::World>(std::move(c));
    }
    void TearDown() override { world.reset(); }
    std::vector<std::string> Only(const std::string& suffix) const {
        std::vector<std::string> out;
        // The size check keeps the subtraction from wrapping around. With its dot, .Update matches
        // r.Update but not r.FixedUpdate; without the dot both match.
        for (auto& c : Calls())
            if (c.size() >= suffix.size() && c.compare(c.size() - suffix.size(), suffix.size(), suffix) == 0)
                out.push_back(c);
        return out;
    }
    engine::ManualClock* clock = nullptr;
    std::unique_ptr<engine::World> world;
};

}  // namespace coretest
