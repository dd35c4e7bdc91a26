#pragma once
// A motion trail. Each frame it lays down a cross-section of its object (the positions of
// its children) in world space and joins it to the previous one, so the sections form a
// tube (loop) or ribbon streaming out behind. A section's texture U is its age times
// scrollSpeed, and it is dropped once U reaches MAX_U: the trail lives MAX_U / scrollSpeed
// seconds and its texture flows along it.
//
// The mesh hangs on its own object "Trail" at the scene root (world space), made at creation
// and destroyed with the trail. Behind a renderer that draws nothing the trail does nothing.
#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/Math.h"
#include "engine/core/TypeRegistry.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"

namespace DriveGame {

class Trail : public engine::Component {
    DG_COMPONENT("DriveGame.Trail")
public:
    static constexpr float MAX_U = 1.5f;

    std::vector<engine::Vec3> slicePointPositions;
    std::vector<float> slicePointTexVs;
    std::shared_ptr<engine::Mesh> mesh;
    std::vector<engine::Vec3> verts;
    std::vector<engine::Vec2> uvs;
    std::vector<uint32_t> tris;
    int numSlicePoints = 0;  // 0: the number of children
    int numSliceEdges = 0;
    engine::Vec3 previousPos;
    float minimumSegmentLength = 0.1f;
    bool loop = true;
    float scrollSpeed = 1;
    engine::Ref<engine::Object> trailObject;
    std::shared_ptr<engine::Material> trailMaterial;
    bool isActive = true;

    template <class V>
    void Fields(V& v) {
        v("numSlicePoints", numSlicePoints);
        v("minimumSegmentLength", minimumSegmentLength);
        v("loop", loop);
        v("scrollSpeed", scrollSpeed);
        v("trailMaterial", trailMaterial);
        v("isActive", isActive);
    }

    void Awake() override;
    void Update() override;
    void OnDestroy() override;

    // While inactive no section is laid; what is drawn keeps ageing and goes.
    void SetActive(bool value) { isActive = value; }
    int SectionCount() const { return n() > 0 ? static_cast<int>(verts.size()) / n() : 0; }

    // One frame of dt seconds at the object's current pose (Update with the frame time).
    void Step(float dt);

private:
    int n() const { return numSlicePoints; }
    void BuildCrossSection();
    bool LaySection();
    bool AgeSections(float dt);
};

}  // namespace DriveGame
