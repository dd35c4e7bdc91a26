#pragma once
// A world with the test controllers' assets folder, and a component whose
// fields the test clips animate.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/anim/Animator.h"
#include "engine/core/Resources.h"
#include "engine/core/TypeRegistry.h"
#include "engine/core/World.h"

namespace animtest {

class AnimTarget : public engine::Component {
    DG_COMPONENT("AnimTarget")
public:
    float alpha = -1;
    engine::Color tint{0.5f, 0.5f, 0.5f, 0.5f};
    int count = -1;
    bool flag = false;
    std::string label = "x";
    template <class V>
    void Fields(V& v) {
        v("alpha", alpha);
        v("tint", tint);
        v("count", count);
        v("flag", flag);
        v("label", label);
    }
};

// Frames of exactly 1/16 s (after the first, which has none).
class AnimWorld : public ::testing::Test {
protected:
    static constexpr float kFrame = 1.0f / 16.0f;
    void SetUp() override {
        engine::Resources::SetAssetsRoot(std::string(DG_TEST_FIXTURES) + "/anim");
        world = std::make_unique<engine::World>(std::make_unique<engine::ManualClock>(kFrame));
    }
    void TearDown() override {
        world.reset();
        engine::Resources::SetAssetsRoot(DG_ASSETS_DIR);
    }
    // Root (with an Animator playing the controller) > Target (AnimTarget), Panel.
    engine::Animator* Make(const std::string& controller, const std::string& root = "Root") {
        std::string text = R"({"objects":[{"name":")" + root +
                           R"(","components":[{"type":"Animator","controller":{"asset":")" + controller +
                           R"("}}],"children":[{"name":"Target","components":[{"type":"AnimTarget"}]},
                            {"name":"Panel"}]}]})";
        EXPECT_NE(world->LoadSceneFromText(text, root), nullptr);
        engine::Object* o = world->Find(root);
        return o ? o->GetComponent<engine::Animator>() : nullptr;
    }
    void Frames(int n) {
        for (int i = 0; i < n; i++) world->Tick();
    }
    std::unique_ptr<engine::World> world;
};

// Records an animator's events as "name" and ends as "end:State".
struct EventLog {
    std::vector<std::string> seen;
    void Attach(engine::Animator* a) {
        a->onEvent.Add([this](const std::string& n) { seen.push_back(n); });
        a->onClipEnd.Add([this](const std::string& n) { seen.push_back("end:" + n); });
    }
    int Count(const std::string& what) const {
        int n = 0;
        for (auto& s : seen) n += s == what;
        return n;
    }
};

}  // namespace animtest
