/*
 * Turns a hold's path points into a flat ribbon mesh and deletes the line once the car has left it
 * behind. Init(path) moves the object to the first point, samples the spline through AddPoint,
 * then stitches the resulting vertex pairs into triangles. BeginLevel looks up the driving level
 * whose distance UpdateLevel compares with the end given to the other Init.
 */
#include "gameplay/drive/lines/Line.h"

#include <utility>

#include "engine/core/Log.h"
#include "engine/render/Mesh.h"
#include "gameplay/drive/DriveLevel.h"
#include "gameplay/track/CurveRaceTrack.h"

DG_REGISTER_COMPONENT(DriveGame::Line)

using engine::Vec3;

namespace DriveGame {

// Init(path) moves the object through this pointer, so Awake has to run before it.
void Line::Awake() { cachedTransform = &transform(); }

void Line::BeginLevel() {
    LevelItem::BeginLevel();
    driveLevel = engine::Ref<DriveLevel>(dynamic_cast<DriveLevel*>(GetLevel()));
}

void Line::UpdateLevel(float dt) {
    LevelItem::UpdateLevel(dt);
    DriveLevel* l = driveLevel.Get();
    if (l && endPosition.z < l->GetCurrentDistance() - UNSPAWN_DISTANCE) Delete();
}

void Line::Init(std::vector<Vec3>& path) {
    auto mesh = std::make_shared<engine::Mesh>("line");
    if (engine::MeshRenderer* holder = meshFilter.Get()) holder->mesh = mesh;
    positions.clear();
    normals.clear();
    uvs.clear();
    triangles.clear();
    if (path.empty()) return;

    // A copy, because the loop overwrites path[0] while o is still being subtracted.
    const Vec3 o = path[0];
    for (Vec3& p : path) p = p - o;
    cachedTransform->SetPosition(o);
    if (path.size() < 2) return;  // one note: no direction to draw a ribbon along
    if (!(splitDistance > 0)) {
        engine::Log::Error("[Line] " + name() + ": splitDistance must be positive");
        return;
    }

    // Points at z 0 and 10 gain neighbours at -10 and 20: four points, one segment.
    path.insert(path.begin(), path[0] * 2 - path[1]);
    path.push_back(path[path.size() - 1] * 2 - path[path.size() - 2]);

    const std::vector<Vec3> ups(path.size(), Vec3::Up());
    const size_t segments = path.size() - 3;
    for (size_t k = 0; k < segments; k++) {
        const CurveRaceTrack::CurveData road = CurveRaceTrack::CreateCurveData(path, ups, k, 0);
        const CurveData seg{road.a, road.b, road.c, road.d, road.t};
        AddPoint(seg, seg.t.y);
        std::vector<std::pair<float, float>> stack{{seg.t.y, seg.t.z}};
        while (!stack.empty()) {
            const auto [lo, hi] = stack.back();
            stack.pop_back();
            const float mid = (lo + hi) * 0.5f;
            // Float precision ends the halving of an interval that cannot be split further.
            const bool canSplit = mid > lo && mid < hi;
            if (canSplit && (seg.GetPosition(lo) - seg.GetPosition(hi)).Length() > splitDistance) {
                // The far half is pushed first, so the near half is popped first and samples come
                // out in rising t.
                stack.emplace_back(mid, hi);
                stack.emplace_back(lo, mid);
            } else {
                // An accepted interval adds just its midpoint. Knots are added as the start of
                // their segment, and the last one after the loop.
                AddPoint(seg, mid);
            }
        }
        if (k + 1 == segments) AddPoint(seg, seg.t.z);
    }

    const uint32_t n = static_cast<uint32_t>(positions.size());
    // Each sample is two vertices: three samples give n = 6 and two quads, the first being (0, 3,
    // 1) and (0, 2, 3).
    for (uint32_t i = 0; i + 1 < n / 2; i++) {
        const uint32_t c = 2 * i;
        triangles.insert(triangles.end(), {c, c + 3, c + 1, c, c + 2, c + 3});
    }
    mesh->SetVertices(positions);
    mesh->SetNormals(normals);
    mesh->SetUVs(uvs);
    mesh->SetTriangles(triangles, 0);
}

void Line::AddPoint(const CurveData& segment, float t) {
    const Vec3 p = segment.GetPosition(t);
    Vec3 v = segment.GetVelocity(t);
    v.y = 0;  // the ribbon stays level across, whatever the slope
    v = v.Normalized();
    // Heading (0, 0, 1) gives side (1, 0, 0), so width 1 puts the pair 0.5 to either side of p in
    // x.
    const Vec3 side(v.z, 0, -v.x);
    positions.push_back(p - side * (width * 0.5f));
    positions.push_back(p + side * (width * 0.5f));
    normals.push_back(Vec3::Up());
    normals.push_back(Vec3::Up());
    uvs.emplace_back(0, 0);
    uvs.emplace_back(0, 1);
}

}  // namespace DriveGame
