// The shipped hold-line template builds its ribbon on a child raised above the road.
#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "engine/render/MeshRenderer.h"
#include "gameplay/drive/lines/Line.h"
#include "support/FlowRig.h"

namespace {

// Loads the line template from the real assets, instantiates it and builds a bent three-point
// hold, checking that the parts are wired together and no error is logged.
class ShippedLineTest : public flowtest::FlowRig {};

TEST_F(ShippedLineTest, TheLineTemplateDrawsARibbonThroughItsPath) {
    engine::Resources::SetAssetsRoot(DG_ASSETS_DIR);
    engine::Resources::ClearCache();
    // Capturing starts before the load, so errors from loading and instantiating count as well as
    // those from Init.
    engine::LogCapture log;
    auto t = engine::Resources::Load<engine::Template>("DriveGame/Lines/Line");
    ASSERT_TRUE(t);
    engine::Object* o = world->Instantiate(*t);
    ASSERT_TRUE(o);
    auto* line = o->GetComponent<DriveGame::Line>();
    ASSERT_TRUE(line && line->meshFilter);
    EXPECT_NE(line->meshFilter->gameObject(), o);
    EXPECT_GT(line->meshFilter->transform().localPosition().y, 0) << "above the road, not in it";
    std::vector<engine::Vec3> path{{0, 0, 10}, {3, 0, 30}, {0, 0, 50}};
    line->Init(path);
    // Three path points alone would make three rows of two vertices, so more than 6 means the
    // ribbon was split between them.
    EXPECT_GT(line->meshFilter->mesh->VertexCount(), 6u);
    EXPECT_TRUE(line->meshFilter->mesh->IsValid());
    EXPECT_TRUE(line->meshFilter->sharedMaterial());
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 0u);
}

}  // namespace
