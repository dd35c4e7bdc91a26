/*
 * Lays copies of a cross-section behind a moving object and stitches them into a mesh. Awake makes
 * the holder object and measures the section from the children; Step then adds a section when due,
 * ages them all and uploads the result. verts and uvs hold the sections oldest first, n() entries
 * each, and both LaySection and AgeSections depend on that layout.
 */
#include "gameplay/drive/look/Trail.h"

#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/Time.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderSystem.h"

DG_REGISTER_COMPONENT(DriveGame::Trail)

using engine::Vec2;
using engine::Vec3;

namespace DriveGame {

void Trail::Awake() {
    engine::Object* holder = engine::Object::Create("Trail", gameObject()->scene());
    auto* renderer = holder->AddComponent<engine::MeshRenderer>();
    if (trailMaterial) renderer->SetSharedMaterial(trailMaterial);
    mesh = std::make_shared<engine::Mesh>("trail");
    renderer->mesh = mesh;
    trailObject = engine::Ref<engine::Object>(holder);
    BuildCrossSection();
    verts.clear();
    uvs.clear();
    tris.clear();
    previousPos = Vec3();
}

void Trail::BuildCrossSection() {
    const auto& children = gameObject()->children();
    if (numSlicePoints == 0) numSlicePoints = static_cast<int>(children.size());
    if (numSlicePoints > static_cast<int>(children.size())) {
        engine::Log::Error("[Trail] " + gameObject()->Path() + ": " + std::to_string(numSlicePoints) +
                           " slice points asked, " + std::to_string(children.size()) +
                           " children; using those");
        numSlicePoints = static_cast<int>(children.size());
    }
    slicePointPositions.clear();
    for (int i = 0; i < numSlicePoints; ++i)
        slicePointPositions.push_back(children[static_cast<size_t>(i)]->transform().localPosition());
    // Four points make four edges when looped and three when open.
    numSliceEdges = numSlicePoints - 1 + (loop ? 1 : 0);
    if (numSlicePoints < 2) numSliceEdges = 0;  // one point joins nothing

    slicePointTexVs.assign(static_cast<size_t>(numSlicePoints), 0.0f);
    float length = 0;
    for (int i = 0; i < numSlicePoints; ++i) {
        // V is the distance along the outline before this point, later divided by the total. A
        // looped unit square gets 0, 0.25, 0.5, 0.75; left open, its last point gets 1.
        slicePointTexVs[static_cast<size_t>(i)] = length;
        if (i < numSlicePoints - 1 || loop)
            length += (slicePointPositions[static_cast<size_t>((i + 1) % numSlicePoints)] -
                       slicePointPositions[static_cast<size_t>(i)])
                          .Length();
    }
    // Points that all coincide have no length to divide by, and their V stays 0.
    if (length > 0)
        for (float& v : slicePointTexVs) v /= length;
}

void Trail::OnDestroy() {
    if (engine::Object* o = trailObject.Get()) engine::Object::Destroy(o);
}

void Trail::Update() {
    // A trail is only ever seen: behind a renderer that draws nothing (headless play) it does
    // no work at all.
    engine::RenderSystem* rs = engine::RenderSystem::Get();
    if (rs && !rs->renderer().WalksScene()) return;
    Step(engine::Time::deltaTime());
}

void Trail::Step(float dt) {
    // AgeSections divides by the point count, so an empty section must stop here.
    if (n() == 0) return;
    const bool laid = LaySection();
    const bool dropped = AgeSections(dt);
    if (laid || dropped) {
        mesh->Clear();
        mesh->SetVertices(verts);
        mesh->SetTriangles(tris);
    }
    // Ageing changes U on every step, so the UVs are uploaded even when no section came or went.
    mesh->SetUVs(uvs);
}

bool Trail::LaySection() {
    const Vec3 p = transform().position();
    // The distance test waits until two sections exist, so the zero previousPos set in Awake never
    // holds back the first one.
    if (!isActive || (SectionCount() >= 2 && (p - previousPos).Length() <= minimumSegmentLength))
        return false;
    const uint32_t P = static_cast<uint32_t>(verts.size());
    const uint32_t count = static_cast<uint32_t>(n());
    for (int i = 0; i < n(); ++i) {
        verts.push_back(transform().TransformPoint(slicePointPositions[static_cast<size_t>(i)]));
        uvs.push_back({0, slicePointTexVs[static_cast<size_t>(i)]});
    }
    if (P >= 1) {
        for (uint32_t j = 0; j < static_cast<uint32_t>(numSliceEdges); ++j) {
            const uint32_t k = (j + 1) % count;
            // P is the new section's first vertex and P - count the previous section's. With four
            // points, P = 4 and the closing edge j = 3, k = 0, this adds 7, 3, 4 and 4, 3, 0.
            tris.insert(tris.end(), {P + j, P + j - count, P + k, P + k, P + j - count, P + k - count});
        }
    }
    previousPos = p;
    return true;
}

bool Trail::AgeSections(float dt) {
    const size_t count = static_cast<size_t>(n());
    const size_t sections = verts.size() / count;
    size_t kept = 0;
    for (size_t s = 0; s < sections; ++s) {
        // All vertices of a section share one U, so the first speaks for the rest. Survivors slide
        // down in place; kept never passes s, so no unread section is overwritten.
        const float u = uvs[s * count].x + dt * scrollSpeed;
        if (u >= MAX_U) continue;
        for (size_t i = 0; i < count; ++i) {
            verts[kept * count + i] = verts[s * count + i];
            uvs[kept * count + i] = Vec2{u, slicePointTexVs[i]};
        }
        ++kept;
    }
    if (kept == sections) return false;
    verts.resize(kept * count);
    uvs.resize(kept * count);
    // Each joint repeats the same index pattern, so cutting the tail suits the shifted vertices:
    // three looped four-point sections use 48 indices, two use 24. With none kept, kept - 1 would
    // wrap around.
    if (kept >= 1)
        tris.resize(6 * (kept - 1) * static_cast<size_t>(numSliceEdges));
    else
        tris.clear();
    return true;
}

}  // namespace DriveGame
