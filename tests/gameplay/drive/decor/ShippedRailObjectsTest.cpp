// The shipped rail object templates: what they are made of, and that they stand clear of
// the road, so neither hides the notes or the car from the chase camera.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/anim/AnimatorController.h"
#include "engine/core/Resources.h"
#include "engine/core/Template.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystemComponent.h"
#include "gameplay/drive/decor/RingRailObject.h"
#include "gameplay/drive/decor/SmokeRailObject.h"
#include "support/FlowRig.h"

namespace {

using engine::Vec3;

class ShippedRailObjectsTest : public flowtest::FlowRig {
protected:
    void SetUp() override {
        FlowRig::SetUp();
        engine::Resources::SetAssetsRoot(DG_ASSETS_DIR);
        engine::Resources::ClearCache();
    }

    engine::Object* Load(const std::string& path) {
        auto t = engine::Resources::Load<engine::Template>(path);
        EXPECT_TRUE(t) << path;
        return t ? world->Instantiate(*t) : nullptr;
    }

    // Half the width of the road's widest piece (the outer kerb edge).
    static float RoadHalfWidth() {
        auto t = engine::Resources::Load<engine::Template>("Tracks/Straight");
        float half = 0;
        for (const auto& c : t->root["components"])
            if (c.contains("crossSectionVertices"))
                for (const auto& v : c["crossSectionVertices"])
                    half = std::max(half, std::fabs(v["position"][0].get<float>()));
        return half;
    }
};

TEST_F(ShippedRailObjectsTest, TheRingPulsesToTheBeatOverTheWholeRoad) {
    engine::Object* o = Load("DriveGame/Rail/Ring");
    ASSERT_TRUE(o);
    auto* ring = o->GetComponent<DriveGame::RingRailObject>();
    ASSERT_TRUE(ring);
    EXPECT_EQ(ring->cycle.colors.size(), 3u);
    ASSERT_EQ(ring->renderers.size(), 1u);
    engine::MeshRenderer* r = ring->renderers[0].Get();
    ASSERT_TRUE(r && r->mesh);
    EXPECT_TRUE(r->sharedMaterial()->HasProperty(ring->colorPropertyName));

    // The animation: its state starts at the "Offset" the ring sets, and the pulse only
    // ever grows the ring.
    ASSERT_TRUE(ring->animator);
    const auto& c = ring->animator->controller();
    ASSERT_TRUE(c);
    const int offset = c->FindParameter(DriveGame::AnimatedRailObject::OFFSET_PARAMETER);
    ASSERT_GE(offset, 0);
    const auto& state = c->states[static_cast<size_t>(c->defaultState)];
    EXPECT_EQ(state.cycleOffset, offset);
    ASSERT_GE(state.clip, 0);
    const auto& clip = c->clips[static_cast<size_t>(state.clip)];
    EXPECT_TRUE(clip.loop);
    EXPECT_FLOAT_EQ(clip.length, ring->cycleLength);
    float minScale = 1e9f;
    for (const auto& curve : clip.curves)
        for (const auto& k : curve.curves)
            for (const auto& key : k.keys) minScale = std::min(minScale, key.value);
    EXPECT_GE(minScale, 1.0f);

    // The model stands outside the kerbs or above the car and the chase camera (4.5 above
    // the car): the car, the notes on the lanes and the camera pass through the opening.
    const float roadHalf = RoadHalfWidth();
    EXPECT_GT(roadHalf, 6.0f);
    EXPECT_EQ(r->transform().localScale(), Vec3(1, 1, 1));
    int inTheWay = 0;
    for (Vec3 v : r->mesh->Vertices())
        if (std::fabs(v.x) <= roadHalf + 0.5f && v.y <= 5.0f) inTheWay++;
    EXPECT_EQ(inTheWay, 0);
    EXPECT_LE(r->mesh->GetBounds().Min().y, 0.01f) << "it stands on the ground";
}

TEST_F(ShippedRailObjectsTest, TheSmokeRisesInTwoColumnsBesideTheRoad) {
    engine::Object* o = Load("DriveGame/Rail/Smoke");
    ASSERT_TRUE(o);
    auto* smoke = o->GetComponent<DriveGame::SmokeRailObject>();
    ASSERT_TRUE(smoke);
    EXPECT_EQ(smoke->cycle.colors.size(), 3u);
    ASSERT_EQ(smoke->particleSystemRenderers.size(), 2u);
    const float roadHalf = RoadHalfWidth();
    for (const auto& ref : smoke->particleSystemRenderers) {
        engine::ParticleSystemComponent* ps = ref.Get();
        ASSERT_TRUE(ps && ps->material);
        SCOPED_TRACE(ps->gameObject()->name());
        EXPECT_TRUE(ps->material->HasProperty(smoke->colorPropertyName));
        // Emitting up; the widest a particle can get toward the road stays off it.
        const engine::Transform& t = ps->transform();
        EXPECT_GT(t.forward().y, 0.99f);
        const auto& s = ps->settings();
        const float reach = s.startSpeed.max * s.startLifetime.max;
        const float inner = std::fabs(t.position().x) - s.shapeRadius -
                            reach * std::sin(s.coneAngle * engine::kDeg2Rad) - s.startSize.max / 2;
        EXPECT_GT(inner, roadHalf);
    }
}

}  // namespace
