/*
 * Places one road piece and answers for its span, its world end pose, the height of its scenery
 * and its end caps. The end pose is stored in the piece's own frame and turned into world space on
 * request, so it follows the piece wherever it is moved. Derived pieces write that pose in
 * CreateMesh, and the caps can be placed only after that.
 */
#include "gameplay/track/RaceTrack.h"

#include <memory>

#include "engine/render/Mesh.h"

DG_REGISTER_COMPONENT(RaceTrack)

using engine::Quat;
using engine::Vec2;
using engine::Vec3;

void RaceTrack::SetActive(bool active) { gameObject()->SetActive(active); }

bool RaceTrack::IsActive() const { return gameObject()->activeSelf(); }

void RaceTrack::SetPosition(Vec3 position) { transform().SetPosition(position); }

void RaceTrack::SetRotation(Quat rotation) { transform().SetRotation(rotation); }

void RaceTrack::SetStartDistance(float d) {
    startDistance = d;
    endDistance = d + GetLength();
}

Vec3 RaceTrack::GetEndPosition() const { return transform().TransformPoint(endPosition); }

Quat RaceTrack::GetEndRotation() const { return transform().rotation() * endRotation; }

void RaceTrack::GetTransform(float, float, Vec3& position, Quat& rotation) const {
    position = Vec3::Zero();
    rotation = Quat::Identity();
}

void RaceTrack::Reset() {
    engine::Object* env = environmentRoot.Get();
    if (!env) return;
    // The height is set in world space, so this has to run after the piece is placed; moving the
    // piece later can carry the scenery off the ground again.
    Vec3 p = env->transform().position();
    env->transform().SetPosition({p.x, 0, p.z});
}

void RaceTrack::UpdateCapMesh() {
    if (engine::Object* cap = startCap.Get()) {
        cap->transform().SetLocalPositionAndRotation(Vec3::Zero(), Quat::Identity());
        cap->transform().SetLocalScale({1, 1, -1});
    }
    if (engine::Object* cap = endCap.Get()) {
        cap->transform().SetLocalPositionAndRotation(endPosition, endRotation);
        cap->transform().SetLocalScale(Vec3::One());
    }
}

void RaceTrack::CreateCapMesh() {
    engine::MeshRenderer* holder = capMeshFilter.Get();
    if (!holder) return;
    auto mesh = std::make_shared<engine::Mesh>(name() + " cap");
    const size_t n = crossSectionVertices.size();
    Vec3 c;
    for (const Vertex& v : crossSectionVertices) c += v.position;
    // An empty profile has no mean, and dividing by its count would divide by zero.
    if (n > 0) c = c / static_cast<float>(n);
    std::vector<Vec3> vertices{c};
    std::vector<Vec3> normals{Vec3::Forward()};
    std::vector<Vec2> uvs{{0.5f, 0.5f}};
    for (const Vertex& v : crossSectionVertices) {
        vertices.push_back(v.position);
        normals.push_back(Vec3::Forward());
        uvs.push_back({(v.position.x - c.x) * capUVScale + 0.5f, (v.position.y - c.y) * capUVScale + 0.5f});
    }
    std::vector<uint32_t> triangles;
    // Vertex 0 is the mean point and profile point i is vertex i + 1; the modulo closes the fan.
    // Four points give (0,1,2), (0,2,3), (0,3,4) and (0,4,1).
    for (size_t i = 0; i < n; i++) {
        triangles.push_back(0);
        triangles.push_back(static_cast<uint32_t>(i + 1));
        triangles.push_back(static_cast<uint32_t>((i + 1) % n + 1));
    }
    mesh->SetVertices(std::move(vertices));
    mesh->SetNormals(std::move(normals));
    mesh->SetUVs(std::move(uvs));
    mesh->SetTriangles(std::move(triangles));
    holder->mesh = std::move(mesh);
}
